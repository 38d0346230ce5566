// Ultra casting: whether the ultra may be cast, its target, and the cast.
#include <algorithm>
#include <cmath>
#include <span>

#include "actions/attackkeys.h"
#include "actions/blockedskills.h"
#include "battleai/actions/actiontype.h"
#include "battleai/actions/attackaction.h"
#include "battleai/config/configdatahelper.h"
#include "battleai/datadefs/attrtype.h"
#include "battleai/layer.h"
#include "battleai/skills/skillhelper.h"
#include "battleai/targets/characterhelper.h"
#include "battleai/targets/targethelper.h"
#include "common/fpconv.h"
#include "common/services.h"
#include "effects/effects.h"
#include "targets/scratchlists.h"

namespace battleai {

namespace {

using namespace attackkeys;

// Random search types whose rivals may all be dead when the ultra is asked for.
bool is_randomtype_needing_rivals(double realtype) {
  return realtype == 7 || realtype == 23 || realtype == 25 || realtype == 26 || realtype == 41;
}

// Search types whose caster turns to the first target found before the ultra.
bool is_turningtype(double realtype) {
  return (realtype >= 30 && realtype <= 32) || (realtype >= 45 && realtype <= 47);
}

// A missing search type counts as 0, and a fraction is dropped before the lookup.
double realsearchtype_of(const SkillRecord& skill) {
  return get_realsearchtype(std::floor(skill.searchtype.value_or(0))).realtype;
}

// The ready value moved up for accumulate skills (3, 4) and, when
// `with_energy`, for energy skills (5, 6).
double mapped_result(const SkillRecord& skill, double readyvalue, bool with_energy) {
  // Other values pass through unchanged. A ready value of 1 becomes 3 for an accumulate skill, and
  // 2 becomes 6 for an energy skill. The accumulate test comes first, so it decides for a skill
  // that is both.
  if (readyvalue != kUltraReady && readyvalue != kUltraAwakened) return readyvalue;
  if (is_accumulateskill(skill)) return readyvalue + 2;
  if (with_energy && is_energyskill(skill)) return readyvalue + 4;
  return readyvalue;
}

// Effects asked about the ultra.
bool is_forced_selfattack(Layer& layer, Character* character) {
  return layer.g_effecthelper().get_eff<eEFFECT_FORCE_ATTACK_SELF>().check_do(character, 0) > 0;
}
bool is_findable_297(Layer& layer, Character* target, Character* searcher) {
  return layer.g_effecthelper().get_eff<eEFFECT_297>().is_findable(target, searcher);
}
// Silence (effect 114) keeps the ultra back unless the skill ignores it.
bool is_silenced(Layer& layer, Character* character, double skillid) {
  return !layer.g_skillhelper().is_targetignoresilencebyskillid(character, skillid) &&
         character->has_effect(eEFFECT_NO_SKILL_MARK);
}

}  // namespace

// The ultra's skill id: element 2 of the character record's `sk`, or for
// the awakened ultra element 3 x awakening level + 1 of its `jxj`, as
// written (only the test whether the ultra may be cast floors it); 0 when
// the record or the element is missing.
double AttackAction::ultra_skillid(Character* character, bool awakened) {
  const double id = character->get_attr(AttrType::ID);
  const CharacterRecord* record = layer_.g_datahelper().get_characterdata(id);
  if (record == nullptr) return 0;
  if (!awakened) return record->sk.num(2).value_or(0);
  const double level = character->get_val(keys::juexinglevel).as_number();
  // Level 0 asks for element 1 and level 2 for element 7. A position of 0 from whole_position is
  // treated as a missing element.
  const double position = 3 * level + 1;
  const std::size_t at = whole_position(position);
  if (at == 0) return 0;
  return record->jxj.num(at).value_or(0);
}

// The gate shared by can_cast_ultra and cast_ultra. The cast runs it again instead of relying on
// an earlier answer, since the fight may have moved on in between.
bool AttackAction::refused(Character* character) {
  const int action = character->get_currentaction();
  if (is_dead_actiontype(action) || action == EFFECT_ACTION) return true;
  if (!aicontext(layer_).get_is_fighting()) return true;
  if (character->get_attr(AttrType::HP) <= 0) return true;
  return layer_.g_characterhelper().is_rivalteam_alldead_for_checkultra(character);
}

// Checks the character's own state first, then the target, and last range and energy. Although it
// reads like a plain question, it can replace or clear the character's current target through
// check_target.
double AttackAction::can_cast_ultra(Character* character, bool is_external) {
  (void)is_external;
  const double readyvalue = character->get_val(keys::canultraskill).as_number();
  if (readyvalue <= 0) return kUltraNotPossible;
  if (refused(character)) return kUltraRefused;

  const std::span<const IdLevel> skills = character->get_skill_list();
  // The size test must come first, as the second entry is read right after it.
  if (skills.size() < 2 || skills[1].id < 1) return kUltraRefused;
  if (character->has_tag(keys::energyskill) || character->has_tag(keys::repeatskill) ||
      character->has_tag(keys::besuppressed)) {
    return kUltraRefused;
  }
  // The tag counts only during an attack action; in another action it does not hold the ultra
  // back.
  if (character->get_currentaction() == ATTACK_ACTION &&
      character->has_tag(keys::nointerruptbyultra))
    return kUltraRefused;
  if (character->has_effect(eEFFECT_NO_UltraSkill)) return kUltraRefused;
  if (character->has_effect(eEFFECT_FORCE_ATTACK_SELF) && is_forced_selfattack(layer_, character))
    return kUltraRefused;

  // Silence is judged on the normal ultra's id, even when the awakened one is ready.
  double ultraid = std::floor(ultra_skillid(character, false));
  if (is_silenced(layer_, character, ultraid)) return kUltraRefused;

  ConfigDataHelper& data = layer_.g_datahelper();
  const double effectid = character->get_actionatt(ActionAttType::EFFECT_ID);
  // The effect action being run may forbid ultras. A missing record or a missing noultra value
  // forbids nothing.
  if (effectid > 0) {
    const EffectExecRecord* effect = data.get_effectdata(effectid);
    if (effect != nullptr && effect->noultra.value_or(0) > 0) return kUltraRefused;
  }
  if (character->has_tag(keys::unactionable)) return kUltraRefused;
  if (!aicontext(layer_).is_characterinbattlefield(character)) return kUltraRefused;

  double result = check_target(character, readyvalue);
  if (result > 0) {
    // On success check_target returns the ready value it was given, so this comparison still tells
    // which of the two ultras is meant.
    if (result == kUltraAwakened) ultraid = ultra_skillid(character, true);
    const SkillRecord* skill = data.get_skilldata(ultraid);
    if (skill == nullptr) return kUltraNotPossible;
    // The target is read again because check_target may have replaced it. A distance equal to the
    // range is accepted, while a missing range counts as 0 and refuses a target at a positive
    // distance.
    if (Character* target = character->get_currenttarget()) {
      const double distance = aiactioncontroller(layer_).distance_to_character(character, target);
      if (skill->range.value_or(0) < distance) return kUltraRefused;
    }
    if (character->get_attr(AttrType::Energy) < skill->ultraenergy.value_or(0))
      return kUltraRefused;
    // Energy skills are not marked here: their ready value stays 1 or 2, whereas cast_ultra
    // reports 5 or 6 for them.
    result = mapped_result(*skill, result, false);
  }
  return result;
}

// Returns the ready value when the ultra has something to hit. A hidden or dead target is replaced
// on the character itself, so the range check in can_cast_ultra and a later cast see the new one.
double AttackAction::check_target(Character* character, double readyvalue) {
  Character* target = character->get_currenttarget();
  if (target == nullptr) return kUltraNotPossible;
  const double ultraid = ultra_skillid(character, readyvalue == kUltraAwakened);
  const SkillRecord* skill = layer_.g_datahelper().get_skilldata(ultraid);
  if (skill == nullptr) return kUltraNotPossible;
  if (is_skillid_blocked(layer_, character, ultraid)) return kUltraRefused;

  TargetHelper& targets = layer_.g_targethelper();
  CharacterHelper& characters = layer_.g_characterhelper();
  // A single-target ultra whose target hides behind effect 297 looks for another.
  if (targets.is_skilltargetforsingle(skill) && target->has_effect(eEFFECT_297) &&
      !is_findable_297(layer_, target, character)) {
    Character* locked = characters.locktarget(character, true);
    if (locked == nullptr) return kUltraRefused;
    character->set_currenttarget(locked);
    target = locked;
  }

  const double realtype = realsearchtype_of(*skill);
  // The replacement must be a different character, compared by myid. If the lock returns the same
  // dead target, or none, the current target is cleared and the ultra is not possible.
  if (realtype == 1 && is_dead_actiontype(target->get_currentaction())) {
    Character* locked = characters.locktarget(character, false);
    bool replaced = false;
    if (locked != nullptr) {
      const double lockedmyid = locked->get_myid();
      const double targetmyid = target->get_myid();
      replaced = lockedmyid != targetmyid;
    }
    if (!replaced) {
      character->set_currenttarget(nullptr);
      return kUltraNotPossible;
    }
    character->set_currenttarget(locked);
    target = locked;
  }

  // For types that are not random, one search with the possibly replaced target decides. Only
  // whether it found anyone matters; the list itself is dropped.
  if (!istargettyperandom(realtype)) {
    const CharacterList found =
        targets.search_by_skill(ultraid, character, character, target, false);
    return found.empty() ? kUltraNotPossible : readyvalue;
  }

  bool alldead = false;
  if (is_randomtype_needing_rivals(realtype)) {
    ScratchLists::Lease rivals = targets.lists().borrow();
    const CharacterList tmp = character->get_tmp_rivals();
    rivals->assign(tmp.begin(), tmp.end());
    // Starts as true, so a character without rivals is treated like one whose rivals are all dead.
    // One living rival is enough to end the loop.
    alldead = true;
    for (Character* rival : *rivals) {
      if (!is_dead_actiontype(rival->get_currentaction())) {
        alldead = false;
        break;
      }
    }
  }
  // Random types outside is_randomtype_needing_rivals skip the loop and depend on the adjusting
  // distance alone.
  if (!alldead && aicontext(layer_).get_adjustingdistance() <= 0) return readyvalue;
  return kUltraNotPossible;
}

// Makes its own checks and does not call check_target, so range and target are not tested here.
// Each refusal returns before the freeze record is pushed, which leaves the ready value and the
// energy untouched. After that point the cast runs through to the end.
double AttackAction::cast_ultra(Character* character, bool is_external) {
  if (refused(character)) return kUltraRefused;

  double ultraid = ultra_skillid(character, false);
  if (is_silenced(layer_, character, ultraid)) return kUltraRefused;
  if (character->has_effect(eEFFECT_NO_UltraSkill)) return kUltraRefused;
  if (is_forced_selfattack(layer_, character)) return kUltraRefused;
  if (character->get_currentaction() == ATTACK_ACTION &&
      character->has_tag(keys::nointerruptbyultra))
    return kUltraRefused;

  // Must be read before the value is reset below, since both the choice of skill and the returned
  // result depend on it.
  const double readyvalue = character->get_val(keys::canultraskill).as_number();
  if (readyvalue == kUltraAwakened) ultraid = ultra_skillid(character, true);

  double level = 0;
  {
    const std::span<const IdLevel> skills = character->get_skill_list();
    if (skills.empty()) return kUltraRefused;
    bool listed = false;
    // The ultra must be in the character's skill list, as its level comes from there. The ids are
    // compared exactly, without flooring, and the first match wins.
    for (const IdLevel& entry : skills) {
      if (entry.id == ultraid) {
        level = entry.level;
        listed = true;
        break;
      }
    }
    if (!listed) return kUltraNotPossible;
  }

  if (is_skillid_blocked(layer_, character, ultraid)) return kUltraRefused;
  const SkillRecord* skill = layer_.g_datahelper().get_skilldata(ultraid);
  if (skill == nullptr) return kUltraNotPossible;

  AiContext& context = aicontext(layer_);
  const double freezetime = skill->freezetime.value_or(0);
  // The freeze is recorded only when the skill has a freeze time and the character's ifultralock
  // is above 0.
  if (freezetime > 0 && character->get_val(keys::ifultralock).as_number() > 0) {
    UltraFreezeRecord record;
    record.freeze_time = freezetime;
    record.skill_length = layer_.g_skillhelper().calculate_skill_length(ultraid);
    record.myid = character->get_myid();
    record.clusternum = character->get_val(keys::clusternum).as_number();
    record.tick = context.get_currenttick();
    record.freeze_time2 = freezetime;
    record.teamside = character->get_teamside();
    context.pushfront_ultrafreeze(record);
  }

  const double result = mapped_result(*skill, readyvalue, true);
  // With the value at 0, can_cast_ultra answers kUltraNotPossible until it is set again.
  character->set_val(keys::canultraskill, 0.0);

  // Energy skills pay nothing at this point. For others the energy is capped before the cost is
  // taken: with 1200 energy, a maximum of 1000 and a cost of 1000, 0 is left and not 200. Without
  // a configured maximum there is no cap.
  if (!is_energyskill(*skill)) {
    double energy = character->get_attr(AttrType::Energy);
    const SystemConfig* system = layer_.g_datahelper().get_systemconfig();
    if (system != nullptr && system->max_energy.has_value()) {
      energy = std::min(energy, *system->max_energy);
    }
    character->update_energy(energy - skill->energycost.value_or(0));
  }

  // The turn has to come before enter, so that the attack starts with the new facing. When the
  // search finds nobody, the facing stays as it is.
  if (is_turningtype(realsearchtype_of(*skill))) {
    Character* target = character->get_currenttarget();
    const CharacterList found =
        layer_.g_targethelper().search_by_skill(ultraid, character, character, target, true);
    if (!found.empty()) {
      Character* first = found.front();
      aiactioncontroller(layer_).forceturntotarget(character, first);
    }
  }

  enter(character, -1, ultraid, level, true, 0, true);

  // Tracking, the callback and the event follow enter, so whoever is told finds the attack already
  // entered. Only external casts are tracked.
  if (is_external) {
    const double tick = context.get_currenttick();
    const double myid = character->get_myid();
    context.add_trackultra(tick, myid);
  }
  // The callback is optional. It receives the mapped result, the same value the caller gets back.
  if (BattleCallback* callback = context.get_aicallback()) {
    const double myid = character->get_myid();
    const double id = character->get_attr(AttrType::ID);
    const int teamside = character->get_teamside();
    callback->character_did_cast_ultra_skill(myid, id, teamside, result);
  }
  context.on_event(kEventCastUltra, character);
  return result;
}

}  // namespace battleai
