// Effect 291: the holder takes extra hurt from a chosen attacker or side.
// Inner data: "ct" (1: the change value is a share of the hurt, percent x
// 100; otherwise a flat value x 100), "cid" (the attacker's ID attribute,
// below 0 any attacker) and "ts" (0 the holder's side, 1 the other side, 2
// either).
#pragma once

#include "battleai/effects/effectmodule.h"
#include "battleai/effects/efftype.h"

namespace battleai {

class Eff291 : public EffectModule {
 public:
  static constexpr int kEffect = eEFFECT_291;
  using EffectModule::EffectModule;
  // Standard opening with the default change value, then "ct", "cid" and
  // "ts" from changetype, targetattribute and valuebase.
  bool on_enter(InnerEffect* innereffect) override;

  // The extra hurt the holder takes from `attacker` on a hurt of `hpdelta`,
  // summed over its inner effects 291 and floored.
  double check_do(Character* attacker, Character* holder, double hpdelta);
};

}  // namespace battleai
