// Effect 301: clears one hurt tally (effect 288) of its target.
#pragma once

#include "battleai/effects/effectmodule.h"
#include "battleai/effects/efftype.h"

namespace battleai {

class Eff301 : public EffectModule {
 public:
  static constexpr int kEffect = eEFFECT_301;
  using EffectModule::EffectModule;
  // Standard opening without a change value, then the tally of group
  // targetattribute (floored) goes.
  bool on_enter(InnerEffect* innereffect) override;
};

}  // namespace battleai
