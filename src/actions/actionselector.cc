// The action selector. A run goes through its checks in a fixed order; the
// first check that decides ends the run:
//
//   captain, dead, effect 129, dead attack done, effect 295, adjusting,
//   effect 266; pick a skill; silences (effects 115, 114, 124); the skill id,
//   the swap to the normal attack (effect 248 or chance); the skill record;
//   level, range, search type and target lock; the target choice;
//   "skonbegin"; no target; then in range and in the battlefield: the
//   cool-down (effect 240 may skip it), facing, the attack and a slip
//   (effects 239, 230); otherwise the move towards the target.
#include "battleai/actions/actionselector.h"

#include <cmath>
#include <string>

#include "battleai/actions/actionhelper.h"
#include "battleai/actions/attackaction.h"
#include "battleai/actions/pickskill.h"
#include "battleai/actions/thinactions.h"
#include "battleai/config/configdatahelper.h"
#include "battleai/datadefs/attrtype.h"
#include "battleai/effects/effecthelper.h"
#include "battleai/error.h"
#include "battleai/host/keys.h"
#include "battleai/layer.h"
#include "battleai/skills/skillhelper.h"
#include "battleai/targets/locktarget.h"
#include "battleai/targets/targethelper.h"
#include "common/fpconv.h"
#include "common/services.h"
#include "effects/effects.h"
#include "targets/owneffects.h"

namespace battleai {

namespace {

constexpr int kCaptainRole = 2;

constexpr double kNormalAttack = 0;
constexpr double kUltra = 1;
constexpr int kSwapCondition = 6;  // swaps for the normal attack by chance
constexpr int kSpecialCondition16 = 16;
constexpr double kSearchConfirmedOrRandom = 41;

// Real search types that name a special skill target when their search
// finds anybody: highest (30 to 32) and lowest (45 to 47) attribute.
bool is_attrsearch(double realtype) {
  return (realtype >= 30 && realtype <= 32) || (realtype >= 45 && realtype <= 47);
}

// Cast conditions whose skills ignore the skill action cool-down.
bool ignores_cooldown(int castcondition) {
  return castcondition == 13 || castcondition == 16 || castcondition == 17;
}

// Effects, one small function each.

// Effect 129: the character is held and does nothing.
bool is_held(Layer& layer, const OwnEffects& own, Character* character) {
  if (!own.may(eEFFECT_WUDI_NOSKILL_DISPEAR)) return false;
  return layer.g_effecthelper().get_eff<eEFFECT_WUDI_NOSKILL_DISPEAR>().check_do(character, 0) > 0;
}

bool is_forcedtoattackself(Layer& layer, const OwnEffects& own, Character* character) {
  if (!own.may(eEFFECT_FORCE_ATTACK_SELF)) return false;
  return layer.g_effecthelper().get_eff<eEFFECT_FORCE_ATTACK_SELF>().check_do(character, 0) > 0;
}

// Effect 295 forces the character back into its out-of-control action (it
// answers 0 to a character without the effect).
bool forces_action_again(Layer& layer, const OwnEffects& own, Character* character, int action) {
  if (!own.may(Eff295::kEffect)) return false;
  return layer.g_effecthelper().get_eff<Eff295>().check_do(character, action) > 0;
}

bool is_vertigo(Layer& layer, const OwnEffects& own, Character* character) {
  if (!own.has(eEFFECT_STATE_VERTIGO)) return false;
  return layer.g_effecthelper().get_eff<eEFFECT_STATE_VERTIGO>().check_do(character).truthy();
}

double skipcooldown_skillid(Layer& layer, Character* character) {
  return layer.g_effecthelper().get_eff<eEFFECT_SKIP_SKILLCD_NCAST>().check_do(character);
}

// Effect 239's slip after an attack has started: a fall-down for the slip
// length, and effect 230's reaction to it.
void slip(Layer& layer, const OwnEffects& own, Character* character) {
  if (!own.has(eEFFECT_SLIP_NCAST)) return;
  EffectHelper& effects = layer.g_effecthelper();
  Eff239& eff239 = effects.get_eff<eEFFECT_SLIP_NCAST>();
  InnerEffect* slipeff = eff239.check_do(character);
  if (slipeff == nullptr) return;
  const double ticks = eff239.get_slipticklen(slipeff);
  if (!(ticks >= 0)) return;
  Character* origin = slipeff->get_origin();
  layer.g_actionhelper().outofcontrolaction().enter(character, ticks, FALL_DOWN_ACTION, origin);
  character->set_actionatt(ActionAttType::EFFECT_ID, 0);
  if (own.has(eEFFECT_CAST_ON_HURT_RESULT)) {
    effects.get_eff<eEFFECT_CAST_ON_HURT_RESULT>().check_do(character);
  }
}

// Entries of other actions.

void enter_attack(Layer& layer, Character* character, double seqindex, double skillid,
                  double level) {
  layer.g_actionhelper().attackaction().enter(character, seqindex, skillid, level, true, 0, false);
}

void force_enter_attack(Layer& layer, Character* character, double seqindex, double skillid,
                        double level) {
  layer.g_actionhelper().attackaction().force_enter(character, seqindex, skillid, level, true, 0,
                                                    false);
}

// A dead skill has ended with the character at 0 hit points: dead type 1,
// not fatal.
void enter_deadaction(Layer& layer, Character* character) {
  layer.g_actionhelper().enter_deadaction(character, 1, false);
}

void store_position(const OwnEffects& own, Character* character, double position) {
  if (own.has(eEFFECT_OTHER_SKLIST)) {
    character->set_skillseqindex2(position);
  } else {
    character->set_skillseqindex(position);
  }
}

// A silenced pick: the sequence moves on past it, the attack slot names
// the skill, and the character waits.
void pass_over(Layer& layer, const OwnEffects& own, Character* character, const SkillPick& pick,
               double skillindex) {
  if (pick.seqindex > -1) {
    store_position(own, character, pick.seqindex);
    const double skillid = layer.g_skillhelper().get_skillid_byindex(character, skillindex);
    character->set_actionatt(ActionAttType::SKILL_ID, skillid);
  }
}

}  // namespace

void ActionSelector::captain_action_selector(Character* character) {
  aiactioncontroller(layer_).captain_action_selector(character);
}

void ActionSelector::idle(Character* character, double ticks) {
  layer_.g_actionhelper().idleaction().enter(character, ticks, character);
}

void ActionSelector::idle_interval(Character* character) {
  const double interval = character->get_attr(AttrType::AInterval);
  idle(character, interval);
}

void ActionSelector::action_selector(Character* character) {
  if (character->get_roletype() == kCaptainRole) {
    captain_action_selector(character);
    return;
  }
  if (ActionHelper::is_deadaction(character->get_currentaction())) return;
  // The questions about the character's own effects go through its presence
  // set from here on.
  const OwnEffects own(layer_, character);
  if (is_held(layer_, own, character)) return;

  // The dead skill has been cast: live on, or die now.
  if (character->has_tag(keys::deadattacking)) {
    character->erase_tag(keys::deadattacking);
    if (character->get_attr(AttrType::HP) > 0) {
      character->set_actionatt(ActionAttType::OLD_ACTION, ATTACK_ACTION);
      idle(character, 1);
    } else {
      enter_deadaction(layer_, character);
    }
    return;
  }

  if (forces_action_again(layer_, own, character, character->get_currentaction())) return;
  if (aicontext(layer_).is_needadjusting(character)) {
    layer_.g_actionhelper().moveaction().enter(character);
    return;
  }
  if (is_vertigo(layer_, own, character)) return;

  const SkillPick pick = layer_.g_actionhelper().pickskill(character, own);
  if (pick.skillindex == -1 && !(pick.specialskillid > 0)) {
    idle(character, 1);
    return;
  }
  select_skill(character, pick, own);
}

// Silences, the skill id, the swap to the normal attack and the record.
void ActionSelector::select_skill(Character* character, const SkillPick& pick,
                                  const OwnEffects& own) {
  bool is_nonormal = own.has(eEFFECT_NO_ATTACK_MARK);
  bool is_noskill = own.has(eEFFECT_NO_SKILL_MARK);
  const bool is_onlyultra = own.has(eEFFECT_ONLY_FINAL_SKILL);
  if (aiskillcontroller(layer_).is_targetignoresilencebyskillindex(character, pick.skillindex)) {
    is_nonormal = false;
    is_noskill = false;
  }

  double skillindex = pick.skillindex;
  if (skillindex == kNormalAttack && (is_nonormal || is_onlyultra)) {
    pass_over(layer_, own, character, pick, skillindex);
    idle_interval(character);
    return;
  }
  if (skillindex != kNormalAttack && is_noskill) {
    skillindex = kNormalAttack;
  } else if (skillindex != kNormalAttack && is_onlyultra && skillindex != kUltra) {
    pass_over(layer_, own, character, pick, skillindex);
    idle_interval(character);
    return;
  }

  double skillid = pick.specialskillid > 0
                       ? pick.specialskillid
                       : layer_.g_skillhelper().get_skillid_byindex(character, skillindex);

  // Effect 248 makes the character attack itself with its normal skill;
  // otherwise a skill of cast condition 6 may swap for it by chance.
  const bool is_forceself = is_forcedtoattackself(layer_, own, character);
  if (is_forceself || swaps_to_normalattack(skillid)) {
    // The level that get_normalskill answers is not used: the level is
    // read for the final skill id below, whichever way it was chosen.
    skillid = character->get_normalskill().id;
  }

  if (!(skillid > 0)) {
    idle_interval(character);
    return;
  }
  const SkillRecord* skill = layer_.g_datahelper().get_skilldata(skillid);
  if (skill == nullptr) {
    idle_interval(character);
    return;
  }
  select_target_and_act(character, pick, skillid, *skill, is_forceself, own);
}

inline bool ActionSelector::swaps_to_normalattack(double skillid) {
  if (!(skillid > 0)) return false;
  const SkillRecord* skill = layer_.g_datahelper().get_skilldata(skillid);
  if (skill == nullptr || skill->castcode != kSwapCondition) return false;
  if (!skill->castparams.present()) {
    throw AssertionError("skill " + std::to_string(clamp_cast<long long>(skillid)) +
                         ": cast condition 6 needs a number or a list at conf position 11");
  }
  const OptNum chance = skill->castparams.first();
  if (!chance) return false;  // an empty list: no chance, no draw
  const double draw = aicontext(layer_).get_randomnumber();
  return draw < *chance;
}

// Level, range, target lock and target choice; then attack, turn or move.
void ActionSelector::select_target_and_act(Character* character, const SkillPick& pick,
                                           double skillid, const SkillRecord& skill,
                                           bool is_forceself, const OwnEffects& own) {
  const double level = character->get_skilllevel(skillid);
  const double range = skill.range.value_or(0);
  TargetHelper& targets = layer_.g_targethelper();
  const double realtype = targets.get_realsearchtype(skill.searchtype.value_or(0)).realtype;
  const bool is_single = targets.is_skilltargetforsingle(&skill);
  Character* target = locktarget(layer_, character, is_single, own);
  character->set_specialskilltarget(nullptr);

  if (is_forceself) {
    target = character;
    character->set_currenttarget(character);
  } else if (realtype == kSearchConfirmedOrRandom) {
    // A confirmed target that is gone is replaced by a new confirmed one.
    if (character->is_currenttargetconfirmed()) {
      Character* current = character->get_currenttarget();
      if (current == nullptr || ActionHelper::is_deadaction(current->get_currentaction())) {
        const CharacterList found =
            targets.search_by_skill(skillid, character, character, target, true);
        if (!found.empty()) {
          target = found.front();
          character->set_currenttarget(target);
          character->set_is_currenttargetconfirmed(true);
        }
      }
    }
  } else {
    // An attribute search that finds anybody makes the locked target the
    // special skill target, which the character then faces.
    if (is_attrsearch(realtype)) {
      const CharacterList found =
          targets.search_by_skill(skillid, character, character, target, true);
      if (!found.empty()) character->set_specialskilltarget(target);
    }
    character->set_currenttarget(target);
  }

  if (character->has_tag(keys::skonbegin) && character->get_tag(keys::skonbegin) == 2) return;
  if (target == nullptr) {
    idle(character, 1);
    return;
  }

  const double distance = aiactioncontroller(layer_).distance_to_character(character, target);
  if (!(distance > range) && aicontext(layer_).is_characterinbattlefield(character)) {
    attack_in_range(character, pick, skillid, level, skill, target, own);
    return;
  }
  character->set_actionatt(ActionAttType::NEXT_SKILL_ID, skillid);
  layer_.g_actionhelper().moveaction().enter(character);
}

// The cool-down (which effect 240 may skip), facing, the attack, a slip.
void ActionSelector::attack_in_range(Character* character, const SkillPick& pick, double skillid,
                                     double level, const SkillRecord& skill, Character* target,
                                     const OwnEffects& own) {
  double nocd_skillid = 0;
  double nocd_level = 0;
  if (character->get_actionatt(ActionAttType::SKILL_ACTION_CD) > 0) {
    if (ignores_cooldown(skill.castcode)) {
      character->set_actionatt(ActionAttType::SKILL_ACTION_CD, 0);
    }
    nocd_skillid = skipcooldown_skillid(layer_, character);
    if (nocd_skillid > 0) nocd_level = character->get_skilllevel(nocd_skillid);
    if (!(nocd_skillid > 0 && nocd_level > 0)) {
      idle(character, 1);
      return;
    }
    // A special skill of condition 16 goes before the skipping skill.
    if (pick.specialskillid > 0 && pick.specialcondition == kSpecialCondition16) {
      nocd_skillid = 0;
      nocd_level = 0;
    }
    character->set_actionatt(ActionAttType::SKILL_ACTION_CD, 0);
  }

  Character* facing = character->get_specialskilltarget();
  if (facing == nullptr) facing = target;
  if (!own.has(eEFFECT_NO_TURN_ACTION)) {
    const double direction = character->get_direction();
    const double facing_x = facing->get_attr(AttrType::X);
    const double own_x = character->get_attr(AttrType::X);
    if (direction * (facing_x - own_x) < 0) {
      layer_.g_actionhelper().on_action_selector_turntotarget(character);
      return;
    }
  }

  if (nocd_skillid > 0 && nocd_level > 0) {
    aieffectcaster(layer_).change_special_effect(character, eEFFECT_SKIP_SKILLCD_NCAST, 1);
    force_enter_attack(layer_, character, pick.seqindex - 1, nocd_skillid, nocd_level);
    character->add_tag(keys::nocdattack);
  } else {
    enter_attack(layer_, character, pick.seqindex, skillid, level);
  }
  slip(layer_, own, character);
}

}  // namespace battleai
