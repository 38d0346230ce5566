// Golden flows of decisions: the action selector and the skill picker.
#include "battleai/actions/actionhelper.h"
#include "battleai/actions/actiontype.h"
#include "battleai/datadefs/attrtype.h"
#include "battleai/datadefs/teamside.h"
#include "golden/golden.h"

namespace battleai::testing::golden {
namespace {

// A free character of the sample configuration (character 101: skills 1001,
// 1002, 1003, 1006, 1020; sequence [0, 2, 0, 3]) and one rival in range,
// set up directly (nothing recorded).
struct FreeCharacter {
  explicit FreeCharacter(GoldenFlow& flow)
      : me(flow.host.add_character(1, kOur)), rival(flow.host.add_character(2, kEnemy)) {
    flow.host.link_teams();
    me.state.attrs[AttrType::ID] = 101;
    me.state.attrs[AttrType::HP] = 1000;
    me.state.attrs[AttrType::AInterval] = 30;
    me.state.skills = {{1001, 1}, {1002, 1}, {1003, 2}, {1006, 3}, {1020, 1}};
    rival.state.attrs[AttrType::X] = 100;
    rival.state.attrs[AttrType::HP] = 1000;
  }
  TestCharacter& me;
  TestCharacter& rival;
};

// The free character decides again after each action; between decisions the
// flow plays the host's part (the attack entry stores the sequence position,
// actions end). With effect presence the target lock asks the character's
// set and leaves out its questions about effects it does not carry.
void FreeCharacterDecides(GoldenFlow& flow, bool presence) {
  flow.boot();
  flow.host.aieffectcaster.offer_presence = presence;
  FreeCharacter world(flow);
  TestCharacter& me = world.me;
  TestCharacter& rival = world.rival;
  ActionHelper& actions = flow.layer->g_actionhelper();

  flow.step("the first skill of the sequence, the rival in range");
  actions.action_selector(&me);

  flow.step("the second skill of the sequence");
  me.state.currentaction = IDLE_ACTION;
  me.state.skillseqindex = 0;
  actions.action_selector(&me);

  flow.step("the fourth skill swaps for the normal attack on a draw of 10 (chance 30)");
  me.state.currentaction = IDLE_ACTION;
  me.state.skillseqindex = 2;
  flow.host.aicontext.script_randomnumber({10});
  actions.action_selector(&me);

  flow.step("the rival out of range: the character moves");
  me.state.currentaction = IDLE_ACTION;
  me.state.skillseqindex = 3;
  rival.state.attrs[AttrType::X] = 400;
  actions.action_selector(&me);

  flow.step("the rival behind: the character turns");
  me.state.currentaction = IDLE_ACTION;
  rival.state.attrs[AttrType::X] = -100;
  actions.action_selector(&me);

  flow.step("cooling down: effect 240 skips it with skill 1003");
  me.state.currentaction = IDLE_ACTION;
  rival.state.attrs[AttrType::X] = 100;
  me.state.actionatt[ActionAttType::SKILL_ACTION_CD] = 4;
  flow.host.aieffectcaster.set_answer("check_do_240", &me, Value(1003.0));
  actions.action_selector(&me);
}
BATTLEAI_GOLDEN_FLOW(decision_free_character) {
  FreeCharacterDecides(flow, false);
}
BATTLEAI_GOLDEN_FLOW(decision_free_character_presence) {
  FreeCharacterDecides(flow, true);
}

// The same character under special skills and effects that change its pick;
// with effect presence the effects it carries are asked and act the same.
void SpecialSkillsAndEffects(GoldenFlow& flow, bool presence) {
  flow.boot();
  flow.host.aieffectcaster.offer_presence = presence;
  FreeCharacter world(flow);
  TestCharacter& me = world.me;
  ActionHelper& actions = flow.layer->g_actionhelper();

  flow.step("a castable special skill of condition 16");
  TestSpecialSkill& special = flow.host.add_special_skill(me, 16, 1003, 2, 2);
  actions.action_selector(&me);

  flow.step("only the ultra (effect 124): the sequence pick waits the attack interval");
  special.state.castable = false;
  me.state.currentaction = IDLE_ACTION;
  me.state.effects = {124};
  actions.action_selector(&me);

  flow.step("the range skill of effect 183 (index 3), no swap on a draw of 90");
  me.state.currentaction = IDLE_ACTION;
  me.state.effects = {183};
  flow.host.aieffectcaster.state.rangeskillindex = 3;
  flow.host.aicontext.script_randomnumber({90});
  actions.action_selector(&me);

  flow.step("effect 248: the normal skill on itself, without a draw");
  me.state.currentaction = IDLE_ACTION;
  me.state.effects = {};
  flow.host.aieffectcaster.set_special(&me, 248, 1);
  actions.action_selector(&me);
}
BATTLEAI_GOLDEN_FLOW(decision_special_skills_and_effects) {
  SpecialSkillsAndEffects(flow, false);
}
BATTLEAI_GOLDEN_FLOW(decision_special_skills_and_effects_presence) {
  SpecialSkillsAndEffects(flow, true);
}

}  // namespace
}  // namespace battleai::testing::golden
