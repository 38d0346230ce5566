/*
 * Works out how much of a hurt goes back to the attacker. on_enter copies the kind of share, the
 * hurt type and the limits from the record into inner data, and check_do uses that copy with the
 * change value without reading the record again. No hurt is dealt here; the caller gets the
 * amount.
 */
#include "effects/eff283.h"

#include <cmath>

#include "battleai/effects/effecthelper.h"
#include "battleai/effects/getinnereffdata.h"
#include "battleai/error.h"
#include "battleai/layer.h"
#include "effects/innereffectlists.h"
#include "effects/opening.h"

namespace battleai {

namespace {

// Keeps an absent field apart from 0: check_do raises on a nil "ct", and a nil "ht" reacts to no
// hurt.
Value value_of(OptNum field) {
  return field ? Value(*field) : Value();
}

bool reacts_to(const Value& ht, double hurttype) {
  if (!ht.is_number()) return false;
  const double wanted = ht.as_number();
  return wanted == -1 || wanted == hurttype || (wanted == 3 && hurttype == -1);
}

}  // namespace

bool Eff283::on_enter(InnerEffect* innereffect) {
  if (!open_innereffect(layer_, innereffect, {.changevalue = default_changevalue})) return false;
  const InnerEffectRecord* record = get_innereffdata(layer_, innereffect);
  const InnerEffectRecord none{};
  const InnerEffectRecord& r = record != nullptr ? *record : none;
  innereffect->set_innerdata(keys::ct, value_of(r.changetype));
  innereffect->set_innerdata(keys::ht, value_of(r.valuebase));
  // An absent limit field counts as 0. A base of 5000 with growth 1000 gives (5000 + 1000 x 3) /
  // 100 = 80 at level 3.
  if (r.limitonoff == 1) {
    const double level = innereffect->get_skill_level();
    const double high =
        (r.limitvalupperbase.value_or(0) + r.limitvaluppergrowth.value_or(0) * level) / 100;
    const double low =
        (r.limitvallowerbase.value_or(0) + r.limitvallowergrowth.value_or(0) * level) / 100;
    innereffect->set_innerdata(keys::lon, 1);
    innereffect->set_innerdata(keys::lhigh, high);
    innereffect->set_innerdata(keys::llow, low);
  }
  return true;
}

double Eff283::check_do(Character* holder, double hurttype, double hpdelta) {
  if (holder->get_remaineffectcd(kEffect) > 0) return 0;
  const InnerEffectLists::Lease innereffects =
      layer_.g_effecthelper().innereffectlists().copy(holder->get_innereffects(kEffect));
  double rebound = 0;
  for (InnerEffect* innereffect : innereffects) {
    const Value ct = innereffect->get_innerdata(keys::ct);
    // Tested before the hurt type, so a missing "ct" raises even for a hurt that this inner effect
    // would pass over.
    if (ct.is_nil()) throw AssertionError("changetype is nil!");
    const Value ht = innereffect->get_innerdata(keys::ht);
    if (!reacts_to(ht, hurttype)) continue;
    const double changevalue = innereffect->get_changevalue();
    // With change value 2500 and a hurt of 400, the share is 25 x 400 / 100 = 100 and the flat
    // value is 25.
    double one = ct == Value(1) ? changevalue / 100 * hpdelta / 100 : changevalue / 100;
    if (innereffect->get_innerdata(keys::lon) == Value(1)) {
      const double high = innereffect->get_innerdata(keys::lhigh).as_number(0);
      if (high < one) one = high;
      const double low = innereffect->get_innerdata(keys::llow).as_number(0);
      if (one < low) one = low;
    }
    rebound += one;
  }
  // Floored once, after the sum: two parts of 10.6 give 21, not 20.
  return std::floor(rebound);
}

}  // namespace battleai
