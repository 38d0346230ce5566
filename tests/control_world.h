// Control effects played across attacks on the test host, shared by the
// scenario tests (which assert what happened) and the golden call-log flows
// (which record every host call). The attack world (attack_world.h) gives
// the character C, its rival E and the host that plays attacks through the
// layer.
#pragma once

#include <string>

#include "attack_world.h"
#include "battleai/actions/actiontype.h"
#include "battleai/effects/effecthelper.h"
#include "support/effect_records.h"

namespace battleai::testing {

class ControlWorld {
 public:
  // Records of the scenarios' effects.
  static constexpr double kForce = 70295;      // 295: a fall-down of 4 ticks, allowed in it
  static constexpr double kHold = 70292;       // 292: holds back 150 (any) and 305 (any)
  static constexpr double kDebuff = 70150;     // 150 running on E
  static constexpr double kHidden = 70305;     // 305 of type 2, offered to E by C's attack
  static constexpr double kHiddenCaster = 50;  // the effect caster of that execution on E

  ControlWorld(TestHost& host, Layer& layer, AttackWorld::StepFn step)
      : host(host), layer(layer), world(host, layer, std::move(step)) {
    AddEffectExec(host, kForce,
                  {{295, {{kTargetAttribute, FALL_DOWN_ACTION}, {kChangeValue, 4}}, "[12]"}});
    AddEffectExec(host, kHold, {{292, {}, "[150,2,305,2]"}});
    AddEffectExec(host, kDebuff, {{150, {{kChangeValue, -20}}}});
    AddEffectExec(host, kHidden, {{305, {{kTargetAttribute, 2}}}});
  }

  EffectHelper& effects() { return layer.g_effecthelper(); }
  void step(const std::string& title) { world.step(title); }

  // C attacks; effect 295 throws it into a fall-down and keeps it there
  // while it runs; once it ends, C attacks again.
  void attack_interrupted_by_295() {
    TestCharacter& c = world.c;
    step("a free character chooses its normal attack");
    layer.g_actionhelper().action_selector(&c);
    world.play(1, 1);
    step("effect 295 forces a fall-down for 4 ticks");
    TestInnerEffect& force = AddInner(host, c, 295, kForce, &world.e);
    effects().on_enter(295, &force);
    step("the fall-down is over while effect 295 runs: the selector forces it again");
    c.state.currentaction = IDLE_ACTION;
    c.state.localtick = 5;
    layer.g_actionhelper().action_selector(&c);
    step("effect 295 ends");
    effects().on_exit(295, &force);
    c.state.innereffects.erase(295);
    c.state.currentaction = IDLE_ACTION;
    step("free again, the character attacks");
    c.state.localtick = 10;
    layer.g_actionhelper().action_selector(&c);
    world.play(11);
  }

  // E carries an effect 292 that suspends its running 150 and holds back
  // the 305 that C's attack casts on it; when the 292 ends after the attack,
  // the 150 resumes and the 305 starts (the host enters it through the
  // layer).
  void effect_held_back_across_an_attack() {
    TestCharacter& e = world.e;
    step("effect 292 enters on the rival, suspending its effect 150");
    TestInnerEffect& debuff = AddInner(host, e, 150, kDebuff, &world.c);
    debuff.state.changevalue = -20;
    TestInnerEffect& hold = AddInner(host, e, 292, kHold, &e);
    effects().on_enter(292, &hold);
    TestEffectCaster& caster = host.add_effectcaster(e, kHiddenCaster, kHidden);
    caster.state.on_cast = [this, &e](double, Character*) {
      TestInnerEffect& hidden = AddInner(host, e, 305, kHidden, &world.c);
      effects().on_enter(305, &hidden);
    };
    step("a free character chooses its normal attack");
    layer.g_actionhelper().action_selector(&world.c);
    step("the attack's effect execution offers effect 305 to the rival: held back");
    held = effects().innereffect_check_delayed(&caster, &e, 0);
    world.play(1);
    step("effect 292 ends after the attack");
    effects().on_exit(292, &hold);
  }

  TestHost& host;
  Layer& layer;
  AttackWorld world;
  bool held = false;  // the answer of the delay hook during the attack
};

}  // namespace battleai::testing
