// Effect 285: one execution chosen by an awakening level ("juexinglevel"):
// the origin's when `targetattribute` is 15, else the target's; the id is
// the params entry at the level + 1, floored, and 0 (handed to the host
// all the same) when the list has no entry there. It runs before hit labels
// are switched off and the cooldown starts.
#pragma once

#include "battleai/effects/effectmodule.h"
#include "battleai/effects/efftype.h"

namespace battleai {

class Eff285 : public EffectModule {
 public:
  static constexpr int kEffect = eEFFECT_285;
  using EffectModule::EffectModule;
  bool on_enter(InnerEffect* innereffect) override;
};

}  // namespace battleai
