/*
 * Opens the inner effect with a shield value worked out from its record and skill level, and hands
 * later hurts to the absorb it inherits from AbsorbShield.
 */
#include "effects/eff312.h"

#include "battleai/config/records.h"
#include "effects/opening.h"

namespace battleai {

namespace {

// The flat value, not divided by 100.
double shield_value(InnerEffect* innereffect, const InnerEffectRecord& record) {
  const double level = innereffect->get_skill_level();
  // A missing changevalue or levelup counts as 0. With 50, 10 and level 3 the value is 80 before
  // limited() is applied.
  const double value = record.changevalue.value_or(0) + record.levelup.value_or(0) * level;
  return AbsorbShield::limited(value, record, level);
}

}  // namespace

bool Eff312::on_enter(InnerEffect* innereffect) {
  return open_innereffect(layer_, innereffect,
                          {.changevalue = shield_value,
                           .changevalue_at = ChangeValueAt::kBeforeCooldown,
                           .clean_same_type = false,
                           .ignore_hitlabel = false});
}

double Eff312::trigger(Character* target, double, double hpdelta, bool is_simu) {
  return absorb(target, hpdelta, is_simu);
}

}  // namespace battleai
