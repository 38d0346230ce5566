#include "effects/eff304.h"

#include <cmath>
#include <optional>

#include "effects/counts.h"
#include "effects/opening.h"

namespace battleai {

namespace {

// The record's changevalue, floored; absent matches no kind.
double kind_changevalue(InnerEffect*, const InnerEffectRecord& record) {
  return record.changevalue ? std::floor(*record.changevalue) : kAbsentChangeValue;
}

// The tag that the inner effect counts in, if any: 0 on a summon, 1 on a
// non-summon.
std::optional<Key> counted_tag(InnerEffect* innereffect, Character* target) {
  const double kind = innereffect->get_changevalue();
  if (kind != 0 && kind != 1) return std::nullopt;
  const bool summon = target->is_summon();
  if (kind == 0 && summon) return keys::fakesummoneff_notsummon;
  if (kind == 1 && !summon) return keys::fakesummoneff_summon;
  return std::nullopt;
}

}  // namespace

bool Eff304::on_enter(InnerEffect* innereffect) {
  if (!open_innereffect(layer_, innereffect, {.changevalue = kind_changevalue})) return false;
  Character* target = innereffect->get_target();
  if (const std::optional<Key> tag = counted_tag(innereffect, target)) raise_tag(target, *tag);
  return true;
}

void Eff304::on_exit(InnerEffect* innereffect) {
  Character* target = innereffect->get_targetsafe();
  if (target == nullptr) return;
  if (const std::optional<Key> tag = counted_tag(innereffect, target)) lower_tag(target, *tag);
}

}  // namespace battleai
