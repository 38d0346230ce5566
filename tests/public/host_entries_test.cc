// What a host reaches of the layer-run effects through the public headers
// alone: the lifecycle, the named operations it calls itself and the delay
// hooks. This program is built without the layer's source folder on its
// include path, so an entry that needs an internal header does not compile.
#include <gtest/gtest.h>

#include <string>
#include <vector>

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

// 312: the shield of physical and magical hurt, with the simulation that
// changes nothing and answers the same; a hurt of 0 or less takes nothing.
TEST(HostEntries, PhysicalMagicalShieldTrigger) {
  DecisionWorld w;
  EXPECT_EQ(Effects(w).eff312_trigger(&w.me, 0, 30, false), 0) << "no shield";
  AddEffectExec(w.host, 70312, {{312, {}, "[40012]"}});
  TestInnerEffect& shield = AddInner(w.host, w.me, 312, 70312, &w.rival);
  shield.state.changevalue = 100;
  EXPECT_EQ(Effects(w).eff312_trigger(&w.me, 0, -50, false), 0);
  EXPECT_EQ(Effects(w).eff312_trigger(&w.me, 1, 120, true), 100);
  EXPECT_EQ(shield.state.changevalue, 100) << "a simulation breaks nothing";
  EXPECT_EQ(Effects(w).eff312_trigger(&w.me, 1, 30, false), 100);
  EXPECT_EQ(shield.state.changevalue, 70);
  EXPECT_EQ(Effects(w).eff312_trigger(&w.me, 0, 70, false), 70) << "used up exactly";
  EXPECT_EQ(shield.state.changevalue, 0);
  EXPECT_EQ(Runs(w, 40012), 1u);
  EXPECT_EQ(Effects(w).eff312_trigger(&w.me, 0, 30, false), 0) << "a broken shield takes nothing";
}

// 283: the rebound of the hurt types the inner effect reacts to, none while
// the effect cools down.
TEST(HostEntries, ReboundCheck) {
  DecisionWorld w;
  EXPECT_EQ(Effects(w).eff283_check_do(&w.me, 0, 55), 0) << "no effect 283";
  TestInnerEffect& ie = w.host.add_innereffect(w.me, 283);
  ie.state.changevalue = 5000;
  ie.state.innerdata["ct"] = Value(1.0);
  ie.state.innerdata["ht"] = Value(0.0);
  EXPECT_EQ(Effects(w).eff283_check_do(&w.me, 0, 55), 27);  // floor(50 x 55 / 100)
  EXPECT_EQ(Effects(w).eff283_check_do(&w.me, 1, 55), 0) << "a magical hurt";
  w.me.state.remaineffectcd[283] = 10;
  EXPECT_EQ(Effects(w).eff283_check_do(&w.me, 0, 55), 0);
}

// 287: the executions on every second one-time hurt.
TEST(HostEntries, OneTimeHurtCounter) {
  DecisionWorld w;
  Effects(w).eff287_on_onetimehurt(&w.me);  // no effect 287
  AddEffectExec(w.host, 70287, {{287, {}, "[40087,0]"}});
  TestInnerEffect& ie = AddInner(w.host, w.me, 287, 70287, &w.rival);
  ie.state.innerdata["x"] = Value(2.0);
  std::vector<std::size_t> runs;
  for (int hurt = 0; hurt < 4; ++hurt) {
    Effects(w).eff287_on_onetimehurt(&w.me);
    runs.push_back(Runs(w, 40087));
  }
  EXPECT_EQ(runs, (std::vector<std::size_t>{0, 1, 1, 2}));
}

// 288 for a hurt the host is about to apply: the share absorbed, counted in
// the tally; the simulation answers the same and counts nothing; a hurt
// from the holder's own side absorbs nothing.
TEST(HostEntries, HurtTallyCheck) {
  DecisionWorld w;
  EXPECT_EQ(Effects(w).eff288_check_do(&w.me, &w.rival, 99), 0) << "no effect 288";
  TestCharacter& mate = w.host.add_character(3, kOur);
  TestInnerEffect& ie = w.host.add_innereffect(w.me, 288);
  ie.state.changevalue = 2500;
  ie.state.innerdata["mid"] = Value(5.0);
  EXPECT_EQ(Effects(w).eff288_check_do_simu(&w.me, &w.rival, 99), 24);
  const auto& tallies = w.layer->g_cachehelper().cache().eff288;
  EXPECT_TRUE(!tallies.has_value() || tallies->empty()) << "the simulation counted";
  EXPECT_EQ(Effects(w).eff288_check_do(&w.me, &w.rival, 99), 24);  // floor(99 x 0.25)
  EXPECT_EQ(Effects(w).eff288_check_do(&w.me, &mate, 99), 0);
  EXPECT_EQ(Effects(w).eff288_check_do_simu(&w.me, &mate, 99), 0);
  ASSERT_TRUE(tallies.has_value());
  const HurtTally& tally = tallies->at(1).at(5);
  EXPECT_EQ(tally.allhpdelta, 99);
  EXPECT_EQ(tally.hpdeltareduce, 24);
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
