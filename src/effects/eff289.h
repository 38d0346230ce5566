// Effect 289: pays the hurt tally of one group of its origin (effect 288)
// back to its target as a new hurt, scaled and limited.
#pragma once

#include "battleai/effects/effectmodule.h"
#include "battleai/effects/efftype.h"

namespace battleai {

class Eff289 : public EffectModule {
 public:
  static constexpr int kEffect = eEFFECT_289;
  using EffectModule::EffectModule;
  // Standard opening without a change value, then the pay-back. Record:
  // targetattribute floored the group, hurttype - 1 the hurt type,
  // (changevalue + levelup x L) / 10000 the ratio, valuebase 1 all counted
  // hurt (else the counted absorption), the limits base + growth x L (not
  // / 100), label the hit label.
  bool on_enter(InnerEffect* innereffect) override;
};

}  // namespace battleai
