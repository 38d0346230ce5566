// Target lock: who a character attacks next. Forced and confirmed targets
// win outright; otherwise the nearest candidate of the pool that the
// character may attack, in pool order on ties.
#include "battleai/targets/locktarget.h"

#include "battleai/actions/actionhelper.h"
#include "battleai/datadefs/attrtype.h"
#include "battleai/effects/effecthelper.h"
#include "battleai/layer.h"
#include "battleai/targets/targethelper.h"
#include "common/services.h"
#include "effects/effects.h"
#include "targets/owneffects.h"
#include "targets/scratchlists.h"

namespace battleai {

namespace {

// Candidates this far away or farther are never locked.
constexpr double kFarthestDistance = 100000000;

// The duel that restricts the lock: the duel target, and whether the
// character is in a duel at all. A character in a duel whose opponent the
// host does not name locks nobody but a confirmed or taunting target that is
// its opponent, which it cannot be: nobody, as target search finds nobody.
struct Duel {
  Character* target = nullptr;
  bool holds = false;
};

// Whether the duel lets the character lock `candidate`.
bool duel_allows(const Duel& duel, Character* candidate) {
  if (!duel.holds) return true;
  if (duel.target == nullptr) return false;
  const double duel_myid = duel.target->get_myid();
  const double candidate_myid = candidate->get_myid();
  return duel_myid == candidate_myid;
}

// A fixed target (confirmed, or forced by a taunt) holds unless the character
// is in a duel with somebody else.
Character* fixed_target(const Duel& duel, Character* current) {
  if (current != nullptr && !duel_allows(duel, current)) return nullptr;
  return current;
}

// Whether the character may lock `candidate` (the first failing test wins).
bool is_lockable(Layer& layer, const OwnEffects& own, Character* character, Character* candidate,
                 const Duel& duel, bool is_charmed, bool is_judgeby297) {
  if (is_charmed && candidate == character) return false;
  if (!candidate->canbeattack(character, false)) return false;
  if (is_judgeby297 && candidate->has_effect(eEFFECT_297) &&
      !layer.g_effecthelper().get_eff<Eff297>().is_findable(candidate, character)) {
    return false;
  }
  if (!duel_allows(duel, candidate)) return false;
  if (own.has(eEFFECT_293) && !is_facingtarget(character, candidate)) return false;
  return true;
}

}  // namespace

Character* locktarget(Layer& layer, Character* character, bool is_judgeby297) {
  // The character's own effects (248, 253, 280, and 293 for every
  // candidate) through its presence set.
  const OwnEffects own(layer, character);
  return locktarget(layer, character, is_judgeby297, own);
}

Character* locktarget(Layer& layer, Character* character, bool is_judgeby297,
                      const OwnEffects& own) {
  EffectHelper& effects = layer.g_effecthelper();
  if (own.may(eEFFECT_FORCE_ATTACK_SELF) &&
      effects.get_eff<eEFFECT_FORCE_ATTACK_SELF>().check_do(character, 0) > 0) {
    return character;
  }

  Duel duel;
  duel.target = character->get_duel_target();
  Character* current = character->get_currenttarget();
  // Without a named opponent, ask whether a duel holds all the same.
  duel.holds = duel.target != nullptr || character->is_induel();
  if (character->is_currenttargetconfirmed()) return fixed_target(duel, current);
  if (character->is_in_taunt()) return fixed_target(duel, current);

  // A character charmed by effect 253 turns on its own side.
  const bool is_charmed = (own.may(eEFFECT_TAUNT_EXTRA) &&
                           effects.get_eff<eEFFECT_TAUNT_EXTRA>().check_do(character, 0) > 0) ||
                          character->has_tag(keys::summonincharm253);
  CharacterList pool;
  if (is_charmed) {
    pool = character->get_tmp_friends();
  } else {
    // Charmed by the host: its temporary rivals are already the right pool.
    if (!character->is_in_charm() && !character->is_in_half_charm() &&
        own.has(eEFFECT_FOCUS_TARGET)) {
      Character* focus = character->get_target_for_focus();
      if (focus != nullptr && !ActionHelper::is_deadaction(focus->get_currentaction())) {
        return focus;
      }
    }
    pool = character->get_tmp_rivals();
  }

  AiActionController& controller = aiactioncontroller(layer);
  Character* winner = nullptr;
  double best = kFarthestDistance;
  // The pool is the host's: copy it before asking the host about each entry.
  const CharacterCopy candidates(layer.g_targethelper().lists(), pool);
  for (Character* candidate : candidates) {
    if (candidate == nullptr) continue;
    if (!is_lockable(layer, own, character, candidate, duel, is_charmed, is_judgeby297)) continue;
    const double distance = controller.distance_to_character(character, candidate);
    if (distance < best) {
      best = distance;
      winner = candidate;
    }
  }
  return winner;
}

bool is_facingtarget(Character* attacker, Character* target) {
  const double direction = attacker->get_direction();
  const double attacker_x = attacker->get_attr(AttrType::X);
  const double target_x = target->get_attr(AttrType::X);
  return (direction == 1 && attacker_x <= target_x) || (direction == -1 && target_x <= attacker_x);
}

}  // namespace battleai
