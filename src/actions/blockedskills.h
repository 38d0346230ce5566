// Effect 294 blocks skills that move anybody: the question the ultra asks
// before it is cast, presence first. (The dead skill asks the module alone,
// which tests the presence itself.) Internal to the action modules.
#pragma once

#include "battleai/effects/effecthelper.h"
#include "battleai/layer.h"
#include "effects/effects.h"

namespace battleai {

// Whether skill `skillid` is blocked for `character`: asked of the module
// only when the character carries effect 294.
inline bool is_skillid_blocked(Layer& layer, Character* character, double skillid) {
  return character->has_effect(eEFFECT_294) &&
         layer.g_effecthelper().get_eff<Eff294>().is_skillidblocked(character, skillid);
}

}  // namespace battleai
