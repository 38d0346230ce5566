/*
 * Raises counters on the target on entry and lowers the same ones on exit. The type is stored as
 * the change value when the inner effect opens, and both methods choose the counters from that
 * stored value, so raising and lowering stay paired.
 */
#include "effects/eff305.h"

#include <array>
#include <cmath>

#include "effects/counts.h"
#include "effects/opening.h"

namespace battleai {

namespace {

// Index paths of one element, naming the slot inside the counter.
constexpr std::array<double, 1> kIndex0 = {0};
constexpr std::array<double, 1> kIndex1 = {1};

// The relative team type: the record's targetattribute, floored; absent
// matches no type.
double type_changevalue(InnerEffect*, const InnerEffectRecord& record) {
  return record.targetattribute ? std::floor(*record.targetattribute) : kAbsentChangeValue;
}

bool counts_index0(double type) {
  return type == 0 || type == 2;
}
bool counts_index1(double type) {
  return type == 1 || type == 2;
}

}  // namespace

bool Eff305::on_enter(InnerEffect* innereffect) {
  if (!open_innereffect(layer_, innereffect, {.changevalue = type_changevalue})) return false;
  Character* target = innereffect->get_target();
  const double type = innereffect->get_changevalue();
  // The two tests are independent: type 2 passes both and raises both slots, while an absent type
  // raises neither. A type of 1.7 was floored to 1 and raises index 1.
  if (counts_index0(type)) raise_counter(target, keys::cannotbefoundbyteamrelativetypecnt, kIndex0);
  if (counts_index1(type)) raise_counter(target, keys::cannotbefoundbyteamrelativetypecnt, kIndex1);
  return true;
}

void Eff305::on_exit(InnerEffect* innereffect) {
  Character* target = innereffect->get_targetsafe();
  if (target == nullptr) return;
  const double type = innereffect->get_changevalue();
  if (counts_index0(type)) lower_counter(target, keys::cannotbefoundbyteamrelativetypecnt, kIndex0);
  if (counts_index1(type)) lower_counter(target, keys::cannotbefoundbyteamrelativetypecnt, kIndex1);
}

}  // namespace battleai
