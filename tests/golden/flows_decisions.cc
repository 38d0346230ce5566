// Golden flows of decisions: the action selector and the skill picker.
#include "battleai/actions/actionhelper.h"
#include "battleai/actions/actiontype.h"
#include "battleai/datadefs/attrtype.h"
#include "battleai/datadefs/teamside.h"
#include "golden/golden.h"

namespace battleai::testing::golden {
namespace {

// A free character of the sample configuration (character 101: skills 1001,
// 1002, 1003, 1006, 1020; sequence [0, 2, 0, 3]) and one rival. It decides
// again after each action; between decisions the flow plays the host's part
// (the attack entry stores the sequence position, actions end).
BATTLEAI_GOLDEN_FLOW(decision_free_character) {
  flow.boot();
  TestCharacter& me = flow.host.add_character(1, kOur);
  TestCharacter& rival = flow.host.add_character(2, kEnemy);
  flow.host.link_teams();
  me.state.attrs[AttrType::ID] = 101;
  me.state.attrs[AttrType::HP] = 1000;
  me.state.attrs[AttrType::AInterval] = 30;
  me.state.skills = {{1001, 1}, {1002, 1}, {1003, 2}, {1006, 3}, {1020, 1}};
  rival.state.attrs[AttrType::X] = 100;
  rival.state.attrs[AttrType::HP] = 1000;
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

}  // namespace
}  // namespace battleai::testing::golden
