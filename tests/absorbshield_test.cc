// Absorb shields 273 and 312: the shield value on entering, absorbing in
// list order with breaking, break and expiry executions, simulation.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "battleai/datadefs/attrtype.h"
#include "battleai/datadefs/teamside.h"
#include "effects/effects.h"
#include "support/effect_records.h"
#include "support/innereffect_record.h"
#include "support/layer_fixture.h"

namespace battleai {
namespace {

using ::battleai::testing::AddInner;
using ::battleai::testing::InnerEffectSpec;
using ::battleai::testing::RecordLayerFixture;
using ::battleai::testing::RenderArg;
using ::battleai::testing::TestCharacter;
using ::battleai::testing::TestInnerEffect;

// The exec ids of the logged execute_exec calls, in order.
std::vector<double> ExecIds(const std::vector<std::string>& calls) {
  std::vector<double> ids;
  for (const std::string& call : calls) {
    const std::size_t open = call.find("execute_exec(");
    if (open == std::string::npos) continue;
    // The search text is 13 characters long, so the substring starts at the first argument, and
    // stod stops at the comma behind it: "execute_exec(40001, 1001, 3" gives 40001.
    ids.push_back(std::stod(call.substr(open + 13)));
  }
  return ids;
}

// gtest builds a new fixture for each test, so a test starts with a target that carries no
// shields. The ids 2 and 5 are what the log prints as "char 2" and "char 5".
class ShieldTest : public RecordLayerFixture {
 protected:
  ShieldTest() : target(host.add_character(2, kEnemy)), origin(host.add_character(5, kOur)) {}

  // A shield of `effect` from record `execid` on the target, cast by the origin at skill level 3.
  TestInnerEffect& add_shield(int effect, double execid, InnerEffectSpec spec) {
    // The spec is a copy, so setting the effect here leaves the caller's spec as it was. The
    // record and the inner effect share `execid`, which ties the shield to its params.
    spec.effect = effect;
    add_record(RecordKind::kEffect, execid, spec.json());
    return AddInner(host, target, effect, execid, &origin);
  }

  // The hurt the target's shields of `effect` absorb of `hurt`.
  double absorb(int effect, double hurt, bool is_simu) {
    EffectHelper& effects = layer->g_effecthelper();
    // The two effects take the hurt through different methods: 273 has a variant with the
    // simulation flag, 312 takes an extra argument in front of the hurt. Anything but 273 is
    // treated as 312.
    if (effect == 273) return effects.get_eff<Eff273>().trigger_withparam(&target, hurt, is_simu);
    return effects.get_eff<Eff312>().trigger(&target, 0, hurt, is_simu);
  }

  TestCharacter& target;
  TestCharacter& origin;
};

TEST_F(ShieldTest, AbsorbsInListOrderAndBreaksUsedUpShields) {
  struct Shield {
    double value;
    bool temp_invalid = false;
  };
  // `values_after` and `broken` run parallel to `shields`. `absorbed` is the sum of the values of
  // the shields the hurt reached, not the hurt used up: 50 and 100 against 120 answer 150, while
  // the second shield keeps 100 - 70 = 30.
  struct Case {
    const char* name;
    std::vector<Shield> shields;
    double hurt;
    bool is_simu;
    double absorbed;
    std::vector<double> values_after;
    std::vector<bool> broken;
  };
  const Case cases[] = {
      {"100 against 100 breaks", {{100}}, 100, false, 100, {0}, {true}},
      {"100 against 30 keeps 70", {{100}}, 30, false, 100, {70}, {false}},
      {"50 then 100 against 120", {{50}, {100}}, 120, false, 150, {0, 30}, {true, false}},
      {"the same simulated", {{50}, {100}}, 120, true, 150, {50, 100}, {false, false}},
      {"40 and 50 against 120 both break", {{40}, {50}}, 120, false, 90, {0, 0}, {true, true}},
      {"a suspended shield is skipped",
       {{60, true}, {100}},
       30,
       false,
       100,
       {60, 70},
       {false, false}},
      {"the answer is floored, the value not", {{50.5}}, 10, false, 50, {40.5}, {false}},
  };
  for (const int effect : {273, 312}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.name) + " (" + std::to_string(effect) + ")");
      // One target serves all cases, so the shields of the case before have to go first; otherwise
      // they would absorb too.
      target.state.innereffects.clear();
      std::vector<TestInnerEffect*> shields;
      // Each shield has a block of ten ids: the second shield of effect 273 has record 273010,
      // break executions 273011 to 273013 and expiry execution 273016. The ids recur in later
      // cases, with the same params each time.
      double execid = 1000.0 * effect;
      for (const Shield& s : c.shields) {
        InnerEffectSpec spec;
        // Break executions at 1 to 5 (0 and below skipped), an expiry one at 6.
        spec.params = {execid + 1, 0, execid + 2, -1, execid + 3, execid + 6};
        TestInnerEffect& shield = add_shield(effect, execid, spec);
        shield.state.changevalue = s.value;
        shield.state.temp_invalid = s.temp_invalid;
        shields.push_back(&shield);
        execid += 10;
      }
      host.log().clear();
      EXPECT_EQ(absorb(effect, c.hurt, c.is_simu), c.absorbed);
      std::vector<double> expected_execs;
      for (std::size_t i = 0; i < shields.size(); ++i) {
        const auto& s = shields[i]->state;
        EXPECT_EQ(s.changevalue, c.values_after[i]) << i;
        const bool broken = c.broken[i];
        EXPECT_EQ(s.innerdata.count("isbroken"), broken ? 1u : 0u) << i;
        // A break suspends the shield as well, so temp_invalid is set both for a broken shield and
        // for one that started out suspended; the suspended one keeps `valid` and its shown
        // effect.
        EXPECT_EQ(s.temp_invalid, broken || c.shields[i].temp_invalid) << i;
        EXPECT_EQ(s.valid, !broken) << i;
        EXPECT_EQ(s.ui_effect_shown, !broken) << i;
        if (broken) {
          const double base = 1000.0 * effect + 10.0 * static_cast<double>(i);
          // A broken shield runs its three positive break ids in order, without the expiry id at
          // base + 6. With 40 and 50 against 120, the three of the first shield come before those
          // of the second.
          expected_execs.insert(expected_execs.end(), {base + 1, base + 2, base + 3});
        }
      }
      EXPECT_EQ(ExecIds(calls("execute_exec(")), expected_execs);
      // A simulated absorb answers like the real one but must leave no trace: besides the
      // unchanged values, no logged call may be a setter.
      if (c.is_simu) {
        for (const std::string& call : host.log().entries()) {
          EXPECT_EQ(call.find(".set_"), std::string::npos) << call;
        }
      }
    }
  }
}

TEST_F(ShieldTest, BreakExecutionsRunWithTheShieldsSkillOriginAndTarget) {
  InnerEffectSpec spec;
  spec.params = {40001};
  add_shield(273, 70273, spec).state.changevalue = 10;
  EXPECT_EQ(absorb(273, 10, false), 10);
  EXPECT_EQ(calls("execute_exec("),
            (std::vector<std::string>{
                "aicontext.execute_exec(40001, 1001, 3, char 5, nil, char 2, 0, false, 0)"}));
}

// The break executions may add shields to the target: the hurt goes on over
// the shields it started with.
TEST_F(ShieldTest, ExecutionsThatAddShieldsDoNotJoinTheRunningHurt) {
  InnerEffectSpec spec;
  spec.params = {40001};
  add_shield(273, 70273, spec).state.changevalue = 10;
  add_shield(273, 70274, {}).state.changevalue = 20;
  host.aicontext.state.on_execute_exec = [&](double, Character*, Character*) {
    add_shield(273, 70275, {}).state.changevalue = 1000;
  };
  // 10 and 20 are used up and 20 of the hurt is left over. Had the new shield joined, it would
  // have been reached too and the answer would be 1030.
  EXPECT_EQ(absorb(273, 50, false), 30);
  EXPECT_EQ(target.state.innereffects[273].size(), 3u);
  EXPECT_EQ(target.state.innereffects[273][2]->get_changevalue(), 1000);
}

TEST_F(ShieldTest, NoShieldsAbsorbNothing) {
  EXPECT_EQ(absorb(273, 50, false), 0);
  EXPECT_EQ(absorb(312, 50, false), 0);
  EXPECT_EQ(layer->g_effecthelper().get_eff<Eff273>().trigger(&target, 50), 0);
}

TEST_F(ShieldTest, ShieldValueOnEntering) {
  struct Case {
    const char* name;
    int effect;
    InnerEffectSpec spec;
    double value;
  };
  // At level 3 the flat part is changevalue + 3 * levelup, for 273 divided by 100: (12345 + 300) /
  // 100 = 126.45. The attribute part is targetattribute + 3 * valuebase percent of the attribute
  // that `changetype` names: 10 + 3 = 13 percent of 20000 = 2600.
  auto spec = [](double changetype, double targetattribute, double valuebase, double changevalue,
                 double levelup) {
    InnerEffectSpec s;
    s.changetype = changetype;
    s.targetattribute = targetattribute;
    s.valuebase = valuebase;
    s.changevalue = changevalue;
    s.levelup = levelup;
    return s;
  };
  // Switching the limits on also floors the value. Each limit grows with the level and is divided
  // by 100: 10000 + 3 * 100 gives 103, and 50000 + 3 * 50 gives 501.5, floored to 501.
  auto limits = [](InnerEffectSpec s, double lower, double lowergrowth, double upper,
                   double uppergrowth) {
    s.limitonoff = 1;
    s.limitvallowerbase = lower;
    s.limitvallowergrowth = lowergrowth;
    s.limitvalupperbase = upper;
    s.limitvaluppergrowth = uppergrowth;
    return s;
  };
  // Skill level 3; the target's HPTop (attribute 1) is 20000.
  const Case cases[] = {
      {"flat part alone, unfloored", 273, spec(0, 50, 0, 12345, 100), 126.45},
      {"attribute part", 273, spec(AttrType::HPTop, 10, 1, 12345, 100), 20000 * 0.13 + 126.45},
      {"index 38 is no attribute", 273, spec(38, 10, 1, 12345, 100), 126.45},
      {"within the limits, floored", 273, limits(spec(0, 0, 0, 12345, 100), 0, 0, 100000, 0), 126},
      {"the upper limit", 273, limits(spec(0, 0, 0, 12345, 100), 0, 0, 10000, 100), 103},
      {"the lower limit", 273, limits(spec(0, 0, 0, 12345, 100), 20000, 0, 90000, 0), 200},
      {"the lower limit wins over the upper", 273,
       limits(spec(0, 0, 0, 12345, 100), 50000, 50, 30000, 0), 501},
      {"312 takes the flat value whole", 312, spec(AttrType::HPTop, 10, 1, 120, 10.5), 151.5},
      {"312 limits are / 100", 312, limits(spec(0, 0, 0, 120, 10.5), 0, 0, 10000, 0), 100},
      {"312 lower over upper", 312, limits(spec(0, 0, 0, 120, 10), 50050, 0, 100, 0), 500},
  };
  target.state.attrs[AttrType::HPTop] = 20000;
  double execid = 71000;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TestInnerEffect& shield = add_shield(c.effect, ++execid, c.spec);
    host.log().clear();
    EXPECT_TRUE(layer->g_effecthelper().on_enter(c.effect, &shield));
    EXPECT_DOUBLE_EQ(shield.state.changevalue, c.value);
    // No same-type clean, no hit-label switch; the cooldown after the value.
    EXPECT_TRUE(calls("check_clean_same_type_exec").empty());
    EXPECT_TRUE(calls("set_is_ignorehitlabel").empty());
    const auto& log = host.log().entries();
    const auto set = std::find_if(log.begin(), log.end(), [](const std::string& call) {
      return call.find("set_changevalue") != std::string::npos;
    });
    ASSERT_NE(set, log.end());
    // The value call is somewhere in the log and the cooldown call is its last entry, so the
    // cooldown starts after the value is set.
    EXPECT_EQ(log.back(),
              "aieffectcaster.start_innereffect_cd(char 2, " + RenderArg(&shield) + ")");
  }
}

TEST_F(ShieldTest, DebuffedShieldDoesNotTakeHold) {
  for (const int effect : {273, 312}) {
    TestInnerEffect& shield = add_shield(effect, 70000 + effect, {});
    shield.state.debuffed = true;
    // The 7 is a marker: on_enter must turn the shield away before it stores a value, or this one
    // would be overwritten.
    shield.state.changevalue = 7;
    EXPECT_FALSE(layer->g_effecthelper().on_enter(effect, &shield));
    EXPECT_EQ(shield.state.changevalue, 7);
    EXPECT_TRUE(calls("start_innereffect_cd").empty());
  }
}

TEST_F(ShieldTest, ExpiryExecutionsAtTheEnd) {
  struct Case {
    const char* name;
    std::vector<double> params;
    bool broken;
    bool winlose;
    bool target_gone;
    std::vector<double> execs;
  };
  // Positions 1 to 5 belong to the break, position 6 and up to the expiry.
  const std::vector<double> seven = {40001, 40002, 40003, 40004, 40005, 40006, 40007};
  const Case cases[] = {
      {"params 6 and 7 run", seven, false, false, false, {40006, 40007}},
      {"five params run nothing", {40001, 40002, 40003, 40004, 40005}, false, false, false, {}},
      {"ids of 0 and below are skipped",
       {1, 2, 3, 4, 5, 0, -3, 40008},
       false,
       false,
       false,
       {40008}},
      {"a broken shield ran its executions already", seven, true, false, false, {}},
      {"the battle is decided", seven, false, true, false, {}},
      {"the target is gone", seven, false, false, true, {}},
  };
  double execid = 72000;
  for (const int effect : {273, 312}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.name) + " (" + std::to_string(effect) + ")");
      InnerEffectSpec spec;
      spec.params = c.params;
      TestInnerEffect& shield = add_shield(effect, ++execid, spec);
      shield.state.changevalue = 40;
      // Breaking leaves this mark in innerdata, as the absorb test checks, and on_exit must not
      // run the expiry executions of a shield that carries it.
      if (c.broken) shield.state.innerdata["isbroken"] = Value(1);
      shield.state.target_gone = c.target_gone;
      // Set for each case, since the context is shared and a decided battle would otherwise carry
      // over into the cases after it.
      host.aicontext.state.winlose = c.winlose;
      host.log().clear();
      layer->g_effecthelper().on_exit(effect, &shield);
      EXPECT_EQ(ExecIds(calls("execute_exec(")), c.execs);
    }
  }
}

}  // namespace
}  // namespace battleai
