// A layer for tests of hurt on target, heal and redirection: the hurt rig
// with the layer's own hurttarget, a target without defences (its repels
// are 0, so avoidance leaves an amount unchanged) and stand-ins for the
// layer-run effects that hurt on target asks and that are not built yet.
#pragma once

#include <functional>
#include <memory>
#include <ostream>

#include "battleai/bridges/hitlabelhelper.h"
#include "hurt/layereffects.h"
#include "support/hurt_rig.h"

namespace battleai {

inline void PrintTo(const HurtResult& r, std::ostream* os) {
  *os << "{" << r.hitresult << ", " << r.blockresult << ", " << r.amount << "}";
}

}  // namespace battleai

namespace battleai::testing {

// One stand-in for every layer-run operation hurttarget asks: each answers
// `answer` (or what `fn` gives) and records its arguments.
class LayerEffectStandIn : public EffectModule,
                           public AbsorbShieldOperation,
                           public RepelShieldOperation,
                           public HurtReboundOperation,
                           public OneTimeHurtOperation,
                           public HurtTallyOperation {
 public:
  LayerEffectStandIn(Layer& layer, int number, double answer)
      : EffectModule(layer, number), answer(answer) {}
  double trigger_withparam(Character*, double hpdelta, bool is_simu) override {
    return note(hpdelta, is_simu);
  }
  double trigger(Character*, double, double hpdelta, bool is_simu) override {
    return note(hpdelta, is_simu);
  }
  double check_do(Character*, double, double hpdelta) override { return note(hpdelta, false); }
  void on_onetimehurt(Character*) override { note(0, false); }
  double check_do(Character*, Character*, double hpdelta) override { return note(hpdelta, false); }
  double check_do_simu(Character*, Character*, double hpdelta) override {
    return note(hpdelta, true);
  }

  double answer;
  std::function<double(double)> fn;  // answers from the value asked, when set
  int asked = 0;
  double last_value = 0;
  bool last_simu = false;

 private:
  double note(double value, bool is_simu) {
    ++asked;
    last_value = value;
    last_simu = is_simu;
    return fn ? fn(value) : answer;
  }
};

class TargetRig : public HurtRig {
 public:
  TargetRig() {
    hurt().standins().hurttarget = nullptr;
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

  // A stand-in for layer-run effect `number`, put on `holder` (has_effect).
  LayerEffectStandIn& stand_in(int number, double answer, TestCharacter* holder = nullptr) {
    auto module = std::make_unique<LayerEffectStandIn>(*layer, number, answer);
    LayerEffectStandIn& ref = *module;
    add_module(number, std::move(module));
    (holder != nullptr ? holder : target)->state.effects.insert(number);
    return ref;
  }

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
