// A layer for tests of hurt on target, heal and redirection: the hurt rig
// with the layer's own hurttarget and a target without defences (its repels
// are 0, so avoidance leaves an amount unchanged).
#pragma once

#include <memory>
#include <ostream>

#include "battleai/bridges/hitlabelhelper.h"
#include "hurt/layereffects.h"
#include "hurt/standins.h"
#include "support/hurt_rig.h"

namespace battleai {

inline void PrintTo(const HurtResult& r, std::ostream* os) {
  *os << "{" << r.hitresult << ", " << r.blockresult << ", " << r.amount << "}";
}

}  // namespace battleai

namespace battleai::testing {

class TargetRig : public HurtRig {
 public:
  explicit TargetRig(bool legacy_results = false) : HurtRig(FightTable::typical(), legacy_results) {
    internal::hurt_standins(hurt()).hurttarget = nullptr;
    for (TestCharacter* c : {attacker, target}) {
      SetAttrs(*c, {{AttrType::BARepel, 0}, {AttrType::MARepel, 0}});
    }
  }

  // A hurt of `amount` from the typical hurt exec 20001 of skill 1001.
  static HurtParam param(double amount, double hurttype = PHYSICAL_HURT_TYPE) {
    return make_hurtparam(nullptr, 1001, 10, amount, hurttype, kNoProperty, NORMAL_HIT, 20001,
                          false, 20001);
  }
  HurtResult hit(HurtParam& p) { return hurt().hurttarget(attacker, target, p); }
  HurtResult hit(HurtParam&& p) { return hurt().hurttarget(attacker, target, p); }

  void special(TestCharacter* c, int effect, double answer) {
    host.aieffectcaster.set_special(c, effect, answer);
  }
  void answer(std::string_view operation, TestCharacter* c, const Value& v) {
    host.aieffectcaster.set_answer(operation, c, v);
  }
  double hp(TestCharacter* c) const { return c->state.attrs[AttrType::HP]; }
  std::size_t count(const std::string& needle) { return calls(needle).size(); }
};

}  // namespace battleai::testing
