// The dead action: the dead skill, dying, and what a death sets off.
#include "battleai/actions/deadaction.h"

#include <cmath>

#include "actions/attackkeys.h"
#include "battleai/actions/actionhelper.h"
#include "battleai/actions/attackaction.h"
#include "battleai/bridges/casters.h"
#include "battleai/bridges/hitlabelhelper.h"
#include "battleai/config/configdatahelper.h"
#include "battleai/datadefs/attrtype.h"
#include "battleai/datadefs/teamside.h"
#include "battleai/layer.h"
#include "battleai/targets/targethelper.h"
#include "common/services.h"
#include "effects/effects.h"
#include "targets/scratchlists.h"

namespace battleai {

namespace {

using namespace attackkeys;

constexpr int kDeadSkillCondition = 2;  // cast condition of the dead skill

// Dead-run conditions of a summon's death, in the order they run.
constexpr int kSummonDeadRuns[] = {1, 3, 4};

// Effect 103 keeps a character alive unless effect 213 overrides it.
bool is_kept_alive(Layer& layer, Character* character) {
  EffectHelper& effects = layer.g_effecthelper();
  if (effects.get_eff<eEFFECT_IGNORE_NO_DIE>().check_do(character)) return false;
  return effects.get_eff<eEFFECT_NO_DIE>().check_do(character, 0) > 0;
}

}  // namespace

void DeadAction::enter(Character* character, double deadtype, bool is_fatal) {
  (void)is_fatal;
  if (character->get_currentaction() == ATTACK_ACTION) {
    if (character->has_tag(keys::deadattacking)) return;
    end_charging(character);
    const double interval = character->get_attr(AttrType::AInterval);
    character->set_actionatt(ActionAttType::SKILL_ACTION_CD, interval);
  }
  if (is_dead_actiontype(character->get_currentaction())) return;
  if (is_kept_alive(layer_, character)) return;
  if (!character->has_effect(eEFFECT_296) && cast_deadskill(character)) return;

  const double killermyid = start_dying(character, deadaction_of_type(deadtype));
  aiactioncontroller(layer_).deadaction_adjust_teampos(character, false);
  const int teamside = character->get_teamside();
  claim_reward(character, teamside);

  character->marks_on_selfenterdead();
  AiContext& context = aicontext(layer_);
  context.trigger_marks_on_character_dead();
  context.remove_marks_on_character_dead(character);

  if (character->is_summon()) {
    character->add_tag(keys::summonkilled);
    SummonCasterBridge summons(layer_);
    for (int condition : kSummonDeadRuns)
      summons.check_execute_deadrun(character, condition);
  } else {
    reward_killer(character, killermyid, teamside);
  }

  context.on_event(kEventHeroDead, character);
  tell_friends(character);
  layer_.g_actionhelper().did_enter_action(character);
}

void DeadAction::force_enter(Character* character) {
  if (character->get_currentaction() == ATTACK_ACTION) {
    const double interval = character->get_attr(AttrType::AInterval);
    character->set_actionatt(ActionAttType::SKILL_ACTION_CD, interval);
  }
  if (is_dead_actiontype(character->get_currentaction())) return;

  start_dying(character, DEAD_ACTION1);
  if (character->is_summon()) {
    character->add_tag(keys::summonkilled);
  } else {
    aiactioncontroller(layer_).deadaction_adjust_teampos(character, false);
  }
  const int teamside = character->get_teamside();
  claim_reward(character, teamside);

  AiContext& context = aicontext(layer_);
  context.trigger_marks_on_character_dead();
  context.on_event(kEventHeroDead, character);
  tell_friends(character);
  layer_.g_actionhelper().did_enter_action(character);
}

// A charging skill of cast condition 15 stops charging when its caster dies.
void DeadAction::end_charging(Character* character) {
  if (!character->is_in_accu_state()) return;
  const double skillid = character->get_actionatt(ActionAttType::SKILL_ID);
  const SkillRecord* skill = layer_.g_datahelper().get_skilldata(skillid);
  if (skill != nullptr && skill->castcode == 15) {
    layer_.g_actionhelper().attackaction().force_end_accu(character);
  }
}

// The dead skill replaces dying when the character may cast it. True when
// its attack was entered.
bool DeadAction::cast_deadskill(Character* character) {
  SpecialSkill* deadskill = character->get_special_skill(kDeadSkillCondition);
  if (deadskill == nullptr || !deadskill->can_cast(character)) return false;
  const double skillid = deadskill->get_skillid();
  if (layer_.g_effecthelper().get_eff<Eff294>().is_skillidblocked(character, skillid)) {
    return false;
  }
  const double level = deadskill->get_skilllevel();

  bool is_ultra = false;
  const double id = character->get_attr(AttrType::ID);
  if (const CharacterRecord* record = layer_.g_datahelper().get_characterdata(id)) {
    is_ultra = record->sk.num(2) == skillid;
  }
  character->add_tag(keys::deadattacking);
  layer_.g_actionhelper().attackaction().force_enter(character, -1, skillid, level, true, 0,
                                                     is_ultra);
  return true;
}

// Leaves the current action for the dead action, at 0 hit points for 40
// ticks from the next tick, out of any duel. The killer, asked once the old
// action is left and cleaned up, is the action's causer; its myid is
// returned.
double DeadAction::start_dying(Character* character, int deadaction) {
  ActionHelper& actions = layer_.g_actionhelper();
  actions.exit_action(character);
  actions.cleanup(character, false);
  character->set_currentaction(deadaction);
  const double killermyid = character->get_killer_myid();
  character->set_val(keys::actioncausermyid, killermyid);
  character->update_hp(0);
  const double localtick = character->get_localtick();
  character->set_starttick(localtick + 1);
  character->set_totaltick(kDeadActionTicks);
  character->exit_duel();
  return killermyid;
}

// A monster that was not revived gives its reward.
void DeadAction::claim_reward(Character* character, int teamside) {
  if (teamside == kEnemy && !character->has_tag(keys::revived)) {
    aiactioncontroller(layer_).deadaction_claim_monster_dead_reward(character);
  }
}

// A killer of the other side gains the energy of a kill, shown over it.
void DeadAction::reward_killer(Character* character, double killermyid, int teamside) {
  Character* killer = aicontext(layer_).get_character_by_myid(killermyid);
  if (killer == nullptr || killer == character) return;
  if (killer->get_teamside() == teamside) return;
  const SystemConfig* system = layer_.g_datahelper().get_systemconfig();
  const double gain = system != nullptr ? system->get_energy.value_or(0) : 0;
  const double energy = killer->get_attr(AttrType::Energy);
  killer->update_energy(energy + gain);
  layer_.g_hitlabel().execute(kHitLabelKillerEnergy, gain, killer);
}

void DeadAction::tell_friends(Character* character) {
  ScratchLists::Lease friends = layer_.g_targethelper().lists().borrow();
  const CharacterList list = character->get_currentfriendlist();
  friends->assign(list.begin(), list.end());
  for (Character* each : *friends)
    each->on_frienddead(character);
}

}  // namespace battleai
