// Absorb shields. Each inner effect is one shield whose change value is the
// hurt it can still absorb. A hurt on the target is absorbed by the shields
// in list order: a shield that the hurt uses up breaks (change value 0,
// temporarily invalid and not valid, inner data "isbroken" 1, interface
// effect removed) and runs its break executions, params 1 to 5; the shield
// that holds keeps what the hurt left of it. A shield that ends by time runs
// its expiry executions, params 6 onward, unless the battle is decided.
//
// Effect 273 absorbs any hurt; effect 312 (effects/eff312.h) absorbs
// physical and magical hurt and sizes its shield without an attribute part.
#pragma once

#include "battleai/effects/effectmodule.h"
#include "battleai/effects/efftype.h"

namespace battleai {

struct InnerEffectRecord;

// What effects 273 and 312 share: absorbing, breaking, executions and the end.
class AbsorbShield : public EffectModule {
 public:
  using EffectModule::EffectModule;
  // The expiry executions of a shield that ends with value left.
  void on_exit(InnerEffect* innereffect) override;

  // The shield value of a new inner effect, floored only when limits apply:
  // `value` clamped to the upper limit, then to the lower one (the lower
  // wins when it lies above the upper), both / 100.
  static double limited(double value, const InnerEffectRecord& record, double skill_level);

 protected:
  // The shield's record; every field absent when there is none.
  const InnerEffectRecord& record_of(InnerEffect* innereffect);
  // The floored sum of the shield values taken in against `hpdelta`. A
  // simulation changes nothing and answers the same amount.
  double absorb(Character* target, double hpdelta, bool is_simu);

 private:
  // Runs the ids above 0 at 1-based positions `first` to `last` of the
  // shield's params (`last` past the end stops at the end).
  void run_execs(InnerEffect* shield, Character* target, std::size_t first, std::size_t last);
};

class Eff273 : public AbsorbShield {
 public:
  static constexpr int kEffect = eEFFECT_ABSORB_ALLTYPE_HURT_SHIELD;
  using AbsorbShield::AbsorbShield;
  // Shield value: the target's attribute `changetype` (when it is an
  // attribute, above 0 and below ATTR_CNT) x (targetattribute + valuebase x
  // L) / 100, plus (changevalue + levelup x L) / 100; L the skill level.
  // Opening: no same-type clean, no hit-label switch, cooldown last.
  bool on_enter(InnerEffect* innereffect) override;

  // The hurt the target's shields absorb of `hpdelta` (hurt on target).
  double trigger_withparam(Character* target, double hpdelta, bool is_simu);
  // trigger_withparam, not simulated; for the host.
  double trigger(Character* target, double hpdelta);
};

}  // namespace battleai
