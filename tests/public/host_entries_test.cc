// What a host reaches of the layer-run effects through the public headers
// alone: the lifecycle, the named operations it calls itself and the delay
// hooks. This program is built without the layer's source folder on its
// include path, so an entry that needs an internal header does not compile.
#include <gtest/gtest.h>

#include <string>

#include "battleai/context/datacachehelper.h"
#include "battleai/datadefs/teamside.h"
#include "battleai/effects/effecthelper.h"
#include "battleai/layer.h"
#include "support/decision_world.h"
#include "support/effect_records.h"

namespace battleai {
namespace {

using namespace ::battleai::testing;

EffectHelper& Effects(DecisionWorld& w) {
  return w.layer->g_effecthelper();
}

std::size_t Runs(DecisionWorld& w, double execid) {
  return w.host.log().filter("execute_exec(" + RenderArg(execid) + ",").size();
}

// 273: what the shields took; a used-up shield breaks and runs its break
// execution. A hurt of 0 or less takes nothing off a shield.
TEST(HostEntries, AbsorbShieldTrigger) {
  DecisionWorld w;
  EXPECT_EQ(Effects(w).eff273_trigger(&w.me, 30), 0) << "no shield";
  AddEffectExec(w.host, 70273, {{273, {}, "[40001]"}});
  TestInnerEffect& shield = AddInner(w.host, w.me, 273, 70273, &w.rival);
  shield.state.changevalue = 100;
  EXPECT_EQ(Effects(w).eff273_trigger(&w.me, 0), 0);
  EXPECT_EQ(Effects(w).eff273_trigger(&w.me, -50), 0);
  EXPECT_EQ(shield.state.changevalue, 100);
  EXPECT_EQ(Effects(w).eff273_trigger(&w.me, 30), 100) << "the shield held the whole hurt";
  EXPECT_EQ(shield.state.changevalue, 70);
  EXPECT_EQ(Runs(w, 40001), 0u);
  EXPECT_EQ(Effects(w).eff273_trigger(&w.me, 80), 70);
  EXPECT_EQ(shield.state.changevalue, 0);
  EXPECT_EQ(Runs(w, 40001), 1u);
}

// 288: a hurt the host applied counts in the tally of the holder's group,
// the reduced part as absorbed at the inner effect's rate; a hurt from the
// holder's own side does not count.
TEST(HostEntries, HurtTallyOnHurt) {
  DecisionWorld w;
  TestCharacter& mate = w.host.add_character(3, kOur);
  TestInnerEffect& ie = w.host.add_innereffect(w.me, 288);
  ie.state.changevalue = 2500;
  ie.state.innerdata["mid"] = Value(5.0);
  Effects(w).eff288_on_hurt(&w.me, &w.rival, 70, 100);
  Effects(w).eff288_on_hurt(&w.me, &mate, 500, 1000);
  const auto& tallies = w.layer->g_cachehelper().cache().eff288;
  ASSERT_TRUE(tallies.has_value());
  const HurtTally& tally = tallies->at(1).at(5);
  EXPECT_EQ(tally.allhpdelta, 70);
  EXPECT_EQ(tally.hpdeltareduce, 7);  // floor(30 x 0.25)
}

// 295: the actions the forcing effect allows.
TEST(HostEntries, ForcedActionCanChange) {
  DecisionWorld w;
  EXPECT_FALSE(Effects(w).eff295_can_change(&w.me, 6)) << "no effect 295";
  AddEffectExec(w.host, 70295, {{295, {}, "[6,9]"}});
  AddInner(w.host, w.me, 295, 70295, &w.rival);
  EXPECT_TRUE(Effects(w).eff295_can_change(&w.me, 6));
  EXPECT_TRUE(Effects(w).eff295_can_change(&w.me, 9));
  EXPECT_FALSE(Effects(w).eff295_can_change(&w.me, 7));
}

// 302: every execution id above 0, on request.
TEST(HostEntries, ExecutionsOnRequest) {
  DecisionWorld w;
  AddEffectExec(w.host, 70302, {{302, {}, "[40001,0,40002]"}});
  AddInner(w.host, w.me, 302, 70302, &w.rival);
  Effects(w).eff302_check_do(&w.me);
  EXPECT_EQ(Runs(w, 40001), 1u);
  EXPECT_EQ(Runs(w, 40002), 1u);
}

// 303: the execution of the move type the character entered.
TEST(HostEntries, ExecutionsWhenStruck) {
  DecisionWorld w;
  AddEffectExec(w.host, 70303, {{303, {{kTargetAttribute, 40003}}, "[2]"}});
  AddInner(w.host, w.me, 303, 70303, &w.rival);
  Effects(w).eff303_check_do_triggered_eff(&w.me, 1);
  EXPECT_EQ(Runs(w, 40003), 0u);
  Effects(w).eff303_check_do_triggered_eff(&w.me, 2);
  EXPECT_EQ(Runs(w, 40003), 1u);
}

// The lifecycle and the delay hooks: an effect 292 that entered holds an
// offered inner effect of the kind it names back.
TEST(HostEntries, LifecycleAndDelayHooks) {
  DecisionWorld w;
  AddEffectExec(w.host, 70292, {{292, {}, "[150,2]"}});
  AddEffectExec(w.host, 70150, {{150, {{kChangeValue, 5}}}});
  TestEffectCaster& offered = w.host.add_effectcaster(w.me, 77, 70150);
  EXPECT_FALSE(Effects(w).innereffect_check_delayed(&offered, &w.me, 0)) << "no effect 292";
  TestInnerEffect& hold = AddInner(w.host, w.me, 292, 70292, &w.rival);
  ASSERT_TRUE(Effects(w).on_enter(292, &hold));
  EXPECT_TRUE(Effects(w).innereffect_is_delayed(&offered, &w.me, 0));
  EXPECT_TRUE(Effects(w).innereffect_check_delayed(&offered, &w.me, 0));
  Effects(w).on_exit(292, &hold);
}

}  // namespace
}  // namespace battleai
