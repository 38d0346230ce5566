// Target lock: the one character that a character should attack next,
// chosen before any skill searches.
#pragma once

namespace battleai {

class Character;
class Layer;

// The character that `character` (never nullptr) attacks next, or nullptr.
// `is_judgeby297` is true when the caller's skill is single-target: rivals
// that effect 297 hides from the character are then passed over.
Character* locktarget(Layer& layer, Character* character, bool is_judgeby297 = false);

// Whether `attacker` faces `target` along X: direction 1 faces targets at the
// same X or greater, direction -1 targets at the same X or smaller.
bool is_facingtarget(Character* attacker, Character* target);

}  // namespace battleai
