// Effect 292: suspending running inner effects, holding back offered ones
// through the framework's delay hooks, resuming and casting them at exit.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battleai/context/datacachehelper.h"
#include "battleai/datadefs/attrtype.h"
#include "effects/effects.h"
#include "support/decision_world.h"
#include "support/effect_records.h"

namespace battleai {
namespace {

using ::battleai::testing::AddEffectExec;
using ::battleai::testing::AddInner;
using ::battleai::testing::DecisionWorld;
using ::battleai::testing::TestEffectCaster;
using ::battleai::testing::TestInnerEffect;
using namespace ::battleai::testing;
using Log = std::vector<std::string>;

constexpr double kHold = 70292;     // an effect 292
constexpr double kHold2 = 70293;    // a second one
constexpr double kOffered = 70150;  // an inner effect 150 (changevalue 5)

EffectHelper& Effects(DecisionWorld& w) {
  return w.layer->g_effecthelper();
}

const DelayRecord* DelaysOf(DecisionWorld& w, const TestInnerEffect& hold) {
  auto& table = w.layer->g_cachehelper().cache().eff292;
  if (!table) return nullptr;
  auto it = table->find(hold.state.uid);
  return it == table->end() ? nullptr : &it->second;
}

bool Suspended(const TestInnerEffect& ie) {
  return ie.state.temp_invalid && !ie.state.valid && !ie.state.ui_effect_shown &&
         !ie.state.body_effect_shown;
}
bool Running(const TestInnerEffect& ie) {
  return !ie.state.temp_invalid && ie.state.valid && ie.state.ui_effect_shown &&
         ie.state.body_effect_shown;
}

// Pair (150, 2): the running inner effects 150 are suspended at entry, the
// offered ones held back (the host's position counts from 0, the record's
// from 1) and, at exit, the suspended resumed and the held back cast in
// order of arrival.
TEST(Eff292, SuspendsAtEntryHoldsBackAndGivesBothBackAtExit) {
  DecisionWorld w;
  AddEffectExec(w.host, kHold, {{292, {}, "[150,2]"}});
  AddEffectExec(w.host, kOffered, {{150, {{kChangeValue, 5}}}});
  AddEffectExec(w.host, 70151, {{118, {{kChangeValue, 5}}}, {150, {{kChangeValue, 5}}}});
  TestInnerEffect& a = AddInner(w.host, w.me, 150, kOffered, &w.rival);
  TestInnerEffect& b = AddInner(w.host, w.me, 150, kOffered, &w.rival);
  TestInnerEffect& hold = AddInner(w.host, w.me, 292, kHold, &w.rival);
  TestEffectCaster& first = w.host.add_effectcaster(w.me, 77, kOffered);
  TestEffectCaster& second = w.host.add_effectcaster(w.me, 78, 70151);

  ASSERT_TRUE(Effects(w).on_enter(292, &hold));
  EXPECT_TRUE(Suspended(a));
  EXPECT_TRUE(Suspended(b));
  EXPECT_TRUE(Running(hold));

  EXPECT_TRUE(Effects(w).innereffect_is_delayed(&first, &w.me, 0));
  ASSERT_NE(DelaysOf(w, hold), nullptr);
  EXPECT_TRUE(DelaysOf(w, hold)->delayedeff.empty()) << "asking records nothing";
  EXPECT_TRUE(Effects(w).innereffect_check_delayed(&second, &w.me, 1));
  EXPECT_FALSE(Effects(w).innereffect_check_delayed(&second, &w.me, 0)) << "the 118 is not held";
  EXPECT_TRUE(Effects(w).innereffect_check_delayed(&first, &w.me, 0));
  EXPECT_EQ(DelaysOf(w, hold)->delayedeff, (std::vector<std::pair<double, int>>{{78, 1}, {77, 0}}));

  w.host.log().clear();
  Effects(w).on_exit(292, &hold);
  EXPECT_TRUE(Running(a));
  EXPECT_TRUE(Running(b));
  EXPECT_TRUE(hold.state.temp_invalid);
  EXPECT_EQ(
      w.host.log().filter("cast_"),
      (Log{"ie 1.cast_ui_effect(3600)", "ie 1.cast_body_effect(3600)", "ie 2.cast_ui_effect(3600)",
           "ie 2.cast_body_effect(3600)", "effectcaster 78.cast_innereffect_by_idx(1, char 1)",
           "effectcaster 77.cast_innereffect_by_idx(0, char 1)"}));
  EXPECT_EQ(DelaysOf(w, hold), nullptr) << "the delay record goes at exit";
}

// The exit types: a running inner effect is judged by its running change
// value (types 0, 1) or its record (3 to 5); an offered one by its record.
TEST(Eff292, ExitTypesAcceptRunningAndOfferedInnerEffects) {
  struct Case {
    const char* name;
    double exittype;
    double running;  // the running inner effect's change value
    double changetype;
    double changevalue;  // of the record
    bool suspended;
    bool held;
  };
  const Case cases[] = {
      {"0, running above 0, record below", 0, 5, 0, -5, true, false},
      {"0, running below 0, record above", 0, -5, 0, 5, false, true},
      {"1, running below 0, record above", 1, -5, 0, 5, true, false},
      {"1, running above 0, record below", 1, 5, 0, -5, false, true},
      {"2 always", 2, 0, 0, 0, true, true},
      {"3 above 10000", 3, 0, 1, 10001, true, true},
      {"3 at 10000", 3, 0, 1, 10000, false, false},
      {"3 of another change type", 3, 0, 2, 20000, false, false},
      {"4 below 10000", 4, 0, 1, 9999, true, true},
      {"4 at 10000", 4, 0, 1, 10000, false, false},
      {"5 of change type 1", 5, 0, 1, 0, true, true},
      {"5 of change type 0", 5, 0, 0, 0, false, false},
      {"6 never", 6, 5, 1, 20000, false, false},
  };
  for (const Case& c : cases) {
    DecisionWorld w;
    AddEffectExec(w.host, kHold, {{292, {}, "[117," + RenderArg(c.exittype) + "]"}});
    AddEffectExec(w.host, 70117,
                  {{117, {{kChangeType, c.changetype}, {kChangeValue, c.changevalue}}}});
    TestInnerEffect& running = AddInner(w.host, w.me, 117, 70117, &w.rival);
    running.state.changevalue = c.running;
    TestInnerEffect& hold = AddInner(w.host, w.me, 292, kHold, &w.rival);
    TestEffectCaster& offered = w.host.add_effectcaster(w.me, 77, 70117);
    ASSERT_TRUE(Effects(w).on_enter(292, &hold)) << c.name;
    EXPECT_EQ(running.state.temp_invalid, c.suspended) << c.name;
    EXPECT_EQ(Effects(w).innereffect_is_delayed(&offered, &w.me, 0), c.held) << c.name;
    EXPECT_EQ(Effects(w).innereffect_check_delayed(&offered, &w.me, 0), c.held) << c.name;
  }
}

// Two effects 292 that hold back the same kind: the first in list order
// records the offered inner effect; when it exits it passes it on to the
// second, which casts it when it exits in turn.
TEST(Eff292, PassesHeldBackEffectsToASecondEffect292) {
  DecisionWorld w;
  AddEffectExec(w.host, kHold, {{292, {}, "[150,2]"}});
  AddEffectExec(w.host, kHold2, {{292, {}, "[150,0]"}});
  AddEffectExec(w.host, kOffered, {{150, {{kChangeValue, 5}}}});
  TestInnerEffect& hold = AddInner(w.host, w.me, 292, kHold, &w.rival);
  TestInnerEffect& hold2 = AddInner(w.host, w.me, 292, kHold2, &w.rival);
  TestEffectCaster& offered = w.host.add_effectcaster(w.me, 77, kOffered);
  ASSERT_TRUE(Effects(w).on_enter(292, &hold));
  ASSERT_TRUE(Effects(w).on_enter(292, &hold2));
  ASSERT_TRUE(Effects(w).innereffect_check_delayed(&offered, &w.me, 0));
  EXPECT_EQ(DelaysOf(w, hold)->delayedeff.size(), 1u);
  EXPECT_EQ(DelaysOf(w, hold2), nullptr);

  Effects(w).on_exit(292, &hold);
  EXPECT_EQ(w.host.log().count("cast_innereffect_by_idx"), 0u);
  ASSERT_NE(DelaysOf(w, hold2), nullptr);
  EXPECT_EQ(DelaysOf(w, hold2)->delayedeff, (std::vector<std::pair<double, int>>{{77, 0}}));

  Effects(w).on_exit(292, &hold2);
  EXPECT_EQ(w.host.log().filter("cast_innereffect_by_idx"),
            Log{"effectcaster 77.cast_innereffect_by_idx(0, char 1)"});
}

// A held-back entry whose effect caster is gone is dropped; the others are
// still cast. A 292 whose target is gone at exit gives nothing back.
TEST(Eff292, DropsEntriesWhoseCasterIsGoneAndStopsWithoutATarget) {
  for (bool target_gone : {false, true}) {
    DecisionWorld w;
    AddEffectExec(w.host, kHold, {{292, {}, "[150,2]"}});
    AddEffectExec(w.host, kOffered, {{150, {{kChangeValue, 5}}}});
    TestInnerEffect& running = AddInner(w.host, w.me, 150, kOffered, &w.rival);
    TestInnerEffect& hold = AddInner(w.host, w.me, 292, kHold, &w.rival);
    TestEffectCaster& gone = w.host.add_effectcaster(w.me, 77, kOffered);
    TestEffectCaster& kept = w.host.add_effectcaster(w.me, 78, kOffered);
    ASSERT_TRUE(Effects(w).on_enter(292, &hold));
    ASSERT_TRUE(Effects(w).innereffect_check_delayed(&gone, &w.me, 0));
    ASSERT_TRUE(Effects(w).innereffect_check_delayed(&kept, &w.me, 0));
    w.me.state.effectcasters.erase(77);
    hold.state.target_gone = target_gone;

    EXPECT_NO_THROW(Effects(w).on_exit(292, &hold));
    const Log cast =
        target_gone ? Log{} : Log{"effectcaster 78.cast_innereffect_by_idx(0, char 1)"};
    EXPECT_EQ(w.host.log().filter("cast_innereffect_by_idx"), cast) << target_gone;
    EXPECT_EQ(running.state.temp_invalid, target_gone) << target_gone;
    EXPECT_EQ(DelaysOf(w, hold) != nullptr, target_gone)
        << "the record stays until the battle clears";
  }
}

// Attribute effects: suspending takes back the change of an effect whose
// exit takes it back (exitclear 1), on the origin too for type 3; resuming
// applies it again. The attribute balance (252) never touches its origin,
// and an exitclear 0 effect, whose change was not taken back, is not applied
// a second time.
TEST(Eff292, TakesBackAndReappliesAttributeChanges) {
  struct Case {
    const char* name;
    int effect;
    double type;
    double exitclear;
    double target_suspended, origin_suspended;
  };
  const Case cases[] = {
      {"type 3", 117, 3, 1, 100, 100},
      {"type 3 balance", 252, 3, 1, 100, 50},
      {"type 1", 117, 1, 1, 100, 50},
      {"exitclear 0", 117, 3, 0, 150, 50},
  };
  constexpr int kAttr = AttrType::PHY_AT;
  for (const Case& c : cases) {
    DecisionWorld w;
    AddEffectExec(w.host, kHold, {{292, {}, "[" + std::to_string(c.effect) + ",2]"}});
    AddEffectExec(
        w.host, 70117,
        {{c.effect, {{kType, c.type}, {kTargetAttribute, kAttr}, {kExitClear, c.exitclear}}}});
    // The host applied +50 on the target and -50 on the origin.
    w.me.state.attrs[kAttr] = 150;
    w.rival.state.attrs[kAttr] = 50;
    TestInnerEffect& attr = AddInner(w.host, w.me, c.effect, 70117, &w.rival);
    attr.state.attr_effect = true;
    attr.state.changevalue = 50;
    attr.state.attr_realchangevalue = 50;
    attr.state.attr_realchangevalue_origin = -50;
    TestInnerEffect& hold = AddInner(w.host, w.me, 292, kHold, &w.rival);

    ASSERT_TRUE(Effects(w).on_enter(292, &hold)) << c.name;
    EXPECT_EQ(w.me.state.attrs[kAttr], c.target_suspended) << c.name;
    EXPECT_EQ(w.rival.state.attrs[kAttr], c.origin_suspended) << c.name;
    Effects(w).on_exit(292, &hold);
    EXPECT_EQ(w.me.state.attrs[kAttr], 150) << c.name;
    EXPECT_EQ(w.rival.state.attrs[kAttr], 50) << c.name;
    EXPECT_EQ(attr.state.attr_realchangevalue, 50) << c.name;
    EXPECT_EQ(attr.state.attr_realchangevalue_origin, -50) << c.name;
  }
}

// Two pairs of the same number resume a suspended inner effect once.
TEST(Eff292, ResumesEachSuspendedEffectOnce) {
  DecisionWorld w;
  constexpr int kAttr = AttrType::PHY_AT;
  AddEffectExec(w.host, kHold, {{292, {}, "[117,0,117,2]"}});
  AddEffectExec(w.host, 70117, {{117, {{kTargetAttribute, kAttr}, {kExitClear, 1}}}});
  w.me.state.attrs[kAttr] = 150;
  TestInnerEffect& attr = AddInner(w.host, w.me, 117, 70117, &w.rival);
  attr.state.attr_effect = true;
  attr.state.changevalue = 50;
  attr.state.attr_realchangevalue = 50;
  TestInnerEffect& hold = AddInner(w.host, w.me, 292, kHold, &w.rival);
  ASSERT_TRUE(Effects(w).on_enter(292, &hold));
  EXPECT_EQ(w.me.state.attrs[kAttr], 100);
  Effects(w).on_exit(292, &hold);
  EXPECT_EQ(w.me.state.attrs[kAttr], 150);
  EXPECT_EQ(w.host.log().count("apply_attr_on_target"), 2u) << "one take-back, one re-apply";
}

// The hooks ask nothing more of a character without effect 292; a
// temporarily invalid or erased effect 292 holds nothing back.
TEST(Eff292, HooksAndHoldersThatHoldNothingBack) {
  DecisionWorld w;
  AddEffectExec(w.host, kHold, {{292, {}, "[150,2]"}});
  AddEffectExec(w.host, kOffered, {{150, {{kChangeValue, 5}}}});
  TestEffectCaster& offered = w.host.add_effectcaster(w.me, 77, kOffered);
  w.host.log().clear();
  EXPECT_FALSE(Effects(w).innereffect_check_delayed(&offered, &w.me, 0));
  EXPECT_FALSE(Effects(w).innereffect_is_delayed(&offered, &w.me, 0));
  EXPECT_EQ(w.host.log().entries(), (Log{"char 1.has_effect(292)", "char 1.has_effect(292)"}));

  TestInnerEffect& hold = AddInner(w.host, w.me, 292, kHold, &w.rival);
  hold.state.temp_invalid = true;
  EXPECT_FALSE(Effects(w).innereffect_check_delayed(&offered, &w.me, 0));
  hold.state.temp_invalid = false;
  hold.state.erased = true;
  EXPECT_FALSE(Effects(w).innereffect_check_delayed(&offered, &w.me, 0));
  hold.state.erased = false;
  EXPECT_TRUE(Effects(w).innereffect_check_delayed(&offered, &w.me, 0));
}

}  // namespace
}  // namespace battleai
