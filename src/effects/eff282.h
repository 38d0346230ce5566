// Effect 282: hurt that the holder takes from an attacker whose character
// record bears the inner effect's label (its change value) is always
// critical.
#pragma once

#include "battleai/effects/effectmodule.h"
#include "battleai/effects/efftype.h"

namespace battleai {

class Eff282 : public EffectModule {
 public:
  static constexpr int kEffect = eEFFECT_282;
  using EffectModule::EffectModule;
  // Standard opening; the change value is the record's changevalue alone,
  // set after the same-type clean. A record without it raises
  // AssertionError "get_innereffdata not implemented!".
  bool on_enter(InnerEffect* innereffect) override;

  // 1 when a label of the attacker's character record equals the change
  // value of an inner effect 282 of the holder, else 0; 0 while the
  // holder's effect 282 cools down.
  double check_do(Character* holder, Character* attacker);
};

}  // namespace battleai
