// Effect 400: takes hold only when the state animation of its parent effect
// caster played on the target.
#pragma once

#include "battleai/effects/effectmodule.h"
#include "battleai/effects/efftype.h"

namespace battleai {

class Eff400 : public EffectModule {
 public:
  static constexpr int kEffect = eEFFECT_400;
  using EffectModule::EffectModule;
  // True when the parent caster's get_stateanimation_result on the target
  // is above 0; false without a parent caster.
  bool on_enter(InnerEffect* innereffect) override;
};

}  // namespace battleai
