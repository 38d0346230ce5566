// Effect 283: part of the hurt the holder takes is rebounded on the
// attacker. Inner data: "ct" (1: the change value is a share of the hurt,
// percent x 100; otherwise a flat value x 100), "ht" (the hurt type it
// reacts to: -1 any, 0 physical, 1 magical, 3 typeless hurts) and, with
// limits on, "lon" 1 with the limits "lhigh" and "llow".
#pragma once

#include "battleai/effects/effectmodule.h"
#include "battleai/effects/efftype.h"

namespace battleai {

class Eff283 : public EffectModule {
 public:
  static constexpr int kEffect = eEFFECT_283;
  using EffectModule::EffectModule;
  // Standard opening with the default change value, then "ct" and "ht"
  // (changetype, valuebase) and, when limitonoff is exactly 1, "lon" and
  // the limits (base + growth x skill level) / 100.
  bool on_enter(InnerEffect* innereffect) override;

  // The rebound of a hurt `hpdelta` (before avoidance) of `hurttype` on the
  // holder, summed over its inner effects 283 (suspended ones too), each cut
  // to "lhigh" and then raised to "llow" when limits are on; floored. 0
  // while the holder's effect 283 cools down. An inner effect without "ct"
  // raises AssertionError "changetype is nil!".
  double check_do(Character* holder, double hurttype, double hpdelta);
};

}  // namespace battleai
