// Effect 312: an absorb shield against physical and magical hurt (see
// effects/eff273.h for how shields absorb, break and end).
#pragma once

#include "effects/eff273.h"

namespace battleai {

class Eff312 : public AbsorbShield {
 public:
  static constexpr int kEffect = eEFFECT_312;
  using AbsorbShield::AbsorbShield;
  // Shield value: changevalue + levelup x L, not divided by 100; the limits
  // are. Opening: no same-type clean, no hit-label switch, cooldown last.
  bool on_enter(InnerEffect* innereffect) override;

  // The hurt the target's shields absorb of `hpdelta`; `hurttype` is not
  // used (hurt on target asks only for physical and magical hurts).
  double trigger(Character* target, double hurttype, double hpdelta, bool is_simu);
};

}  // namespace battleai
