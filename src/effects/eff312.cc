#include "effects/eff312.h"

#include "battleai/config/records.h"

namespace battleai {

bool Eff312::on_enter(InnerEffect* innereffect) {
  if (innereffect->get_is_debuffed()) return false;
  const InnerEffectRecord& record = record_of(innereffect);
  const double level = innereffect->get_skill_level();
  const double value = record.changevalue.value_or(0) + record.levelup.value_or(0) * level;
  return enter_with(innereffect, limited(value, record, level));
}

double Eff312::trigger(Character* target, double, double hpdelta, bool is_simu) {
  return absorb(target, hpdelta, is_simu);
}

}  // namespace battleai
