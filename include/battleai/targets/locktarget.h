// Target lock: the one character that a character should attack next,
// chosen before any skill searches.
#pragma once

namespace battleai {

class Character;
class Layer;
class OwnEffects;

// The character that `character` (never nullptr) attacks next, or nullptr.
// `is_judgeby297` is true when the caller's skill is single-target: rivals
// that effect 297 hides from the character are then passed over. A character
// in a duel locks nobody but its duel target; in a duel whose opponent the
// host does not name (is_induel true, get_duel_target nullptr) it locks
// nobody, as target search then finds nobody. is_induel is asked only when
// get_duel_target answers nullptr.
Character* locktarget(Layer& layer, Character* character, bool is_judgeby297 = false);
// The same within a decision that asks about the character's own effects
// through `own` (made for `character`).
Character* locktarget(Layer& layer, Character* character, bool is_judgeby297,
                      const OwnEffects& own);

// Whether `attacker` faces `target` along X: direction 1 faces targets at the
// same X or greater, direction -1 targets at the same X or smaller.
bool is_facingtarget(Character* attacker, Character* target);

}  // namespace battleai
