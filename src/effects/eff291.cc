/*
 * Entry copies three record fields into the inner effect's inner data, and check_do later reads
 * them back to decide which inner effects match the attacker. The matching amounts are added up
 * and floored once at the end. Only the returned number carries the result; no hurt is dealt here.
 */
#include "effects/eff291.h"

#include <cmath>

#include "battleai/datadefs/attrtype.h"
#include "battleai/effects/effecthelper.h"
#include "battleai/effects/getinnereffdata.h"
#include "battleai/layer.h"
#include "effects/innereffectlists.h"
#include "effects/opening.h"

namespace battleai {

namespace {

// Keeps an absent field distinct from 0, since 0 is a meaningful side in applies.
Value value_of(OptNum field) {
  return field ? Value(*field) : Value();
}

// An absent "cid" or "ts" matches no attacker.
bool applies(const Value& cid, const Value& ts, double attackerid, bool same_side) {
  if (!cid.is_number() || !ts.is_number()) return false;
  const double id = cid.as_number();
  // Written as a negated test so that a NaN id is rejected too.
  if (!(id < 0 || id == attackerid)) return false;
  const double side = ts.as_number();
  return side == 2 || (side == 0 && same_side) || (side == 1 && !same_side);
}

}  // namespace

bool Eff291::on_enter(InnerEffect* innereffect) {
  if (!open_innereffect(layer_, innereffect, {.changevalue = default_changevalue})) return false;
  const InnerEffectRecord* record = get_innereffdata(layer_, innereffect);
  // Without a record the three keys are still set, but empty, so applies then rejects every
  // attacker.
  const InnerEffectRecord none{};
  const InnerEffectRecord& r = record != nullptr ? *record : none;
  innereffect->set_innerdata(keys::ct, value_of(r.changetype));
  innereffect->set_innerdata(keys::cid, value_of(r.targetattribute));
  innereffect->set_innerdata(keys::ts, value_of(r.valuebase));
  return true;
}

double Eff291::check_do(Character* attacker, Character* holder, double hpdelta) {
  const InnerEffectLists::Lease innereffects =
      layer_.g_effecthelper().innereffectlists().copy(holder->get_innereffects(kEffect));
  if (innereffects.empty()) return 0;
  const double attackerid = attacker->get_attr(AttrType::ID);
  const int attackerside = attacker->get_teamside();
  const int holderside = holder->get_teamside();
  const bool same_side = attackerside == holderside;
  double extra = 0;
  for (InnerEffect* innereffect : innereffects) {
    const Value cid = innereffect->get_innerdata(keys::cid);
    const Value ts = innereffect->get_innerdata(keys::ts);
    if (!applies(cid, ts, attackerid, same_side)) continue;
    // A "ct" that is no number reads as 0 and takes the flat branch.
    const double ct = innereffect->get_innerdata(keys::ct).as_number(0);
    const double changevalue = innereffect->get_changevalue();
    // With a change value of 2500 and a hurt of 400, the share gives 25 * 400 / 100 = 100, the
    // flat form 25.
    extra += ct == 1 ? changevalue / 100 * hpdelta / 100 : changevalue / 100;
  }
  // Flooring the sum keeps fractions: two flat values of 150 give 3, not 2.
  return std::floor(extra);
}

}  // namespace battleai
