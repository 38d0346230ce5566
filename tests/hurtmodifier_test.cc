// Hurt modifiers 282, 283, 286, 287, 290 and 291: their deciding rules and
// what they store on entering.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battleai/datadefs/attrtype.h"
#include "battleai/datadefs/teamside.h"
#include "battleai/error.h"
#include "battleai/hurt/hurthelper.h"
#include "effects/effects.h"
#include "hurt/standins.h"
#include "support/innereffect_record.h"
#include "support/layer_fixture.h"

namespace battleai {
namespace {

using ::battleai::testing::InnerEffectSpec;
using ::battleai::testing::RecordLayerFixture;
using ::battleai::testing::TestCharacter;
using ::battleai::testing::TestInnerEffect;

// Checks effects that change or answer a hurt, each from two directions. Tests of the deciding
// rules use add() to put a ready inner effect on the holder and then call check_do or
// on_onetimehurt. Tests of entering use enter(), which writes a record, links the inner effect to
// it and runs on_enter, after which the stored change value and inner data are read back. Some
// tests go on to use what was entered, which ties the stored form to the rule that reads it. All
// share one holder, a rival attacker and a mate of the holder.
class ModifierTest : public RecordLayerFixture {
 protected:
  ModifierTest()
      : holder(host.add_character(2, kEnemy)),
        attacker(host.add_character(1, kOur)),
        mate(host.add_character(3, kEnemy)) {
    // The ID differs from the myid, so a choice of 900 matches the attacker only if the ID is what
    // gets compared.
    attacker.state.attrs[AttrType::ID] = 900;
    mate.state.attrs[AttrType::ID] = 901;
  }

  EffectHelper& effects() { return layer->g_effecthelper(); }

  // An inner effect of `effect` on the holder, cast by the attacker at skill
  // level 3, with `changevalue` and inner data `data`.
  TestInnerEffect& add(int effect, double changevalue,
                       std::map<std::string, Value, std::less<>> data = {}) {
    TestInnerEffect& ie = host.add_innereffect(holder, effect);
    ie.state.changevalue = changevalue;
    ie.state.innerdata = std::move(data);
    ie.state.skill_id = 1001;
    ie.state.skill_level = 3;
    // The origin is the source that effect 286 heals with and effect 287 runs its executions for.
    ie.state.origin = &attacker;
    return ie;
  }
  // The same, entered from a record written from `spec`.
  TestInnerEffect& enter(int effect, InnerEffectSpec spec, bool expected = true) {
    // The spec is passed by value, so a test can change its own copy and enter it again.
    spec.effect = effect;
    // Each entry gets an execution id of its own, the first being 60001, so a later record cannot
    // replace an earlier one.
    const double execid = ++next_execid;
    add_record(RecordKind::kEffect, execid, spec.json());
    // Starts at 0, so a value found afterwards was stored by on_enter.
    TestInnerEffect& ie = add(effect, 0);
    ie.state.innerexec = {execid, effect, 0};
    // Dropped here so that calls() afterwards shows only what entering itself did.
    host.log().clear();
    EXPECT_EQ(effects().on_enter(effect, &ie), expected);
    return ie;
  }

  TestCharacter& holder;    // myid 2, enemy side
  TestCharacter& attacker;  // myid 1, our side, ID 900
  TestCharacter& mate;      // myid 3, the holder's side, ID 901
  double next_execid = 60000;
};

// The holder's change values are its labels, and one that is also among the attacker's labels is
// enough: 5 is not in [3], but 3 is. A running cooldown of 282 on the holder blocks the effect
// even when a label matches.
TEST_F(ModifierTest, Effect282ForcesCriticalHitsFromLabelledAttackers) {
  struct Case {
    const char* name;
    std::vector<double> labels;  // of the holder's inner effects
    const char* attackerlabels;
    double cooldown;
    double expected;
  };
  const Case cases[] = {
      {"label 7 among 3 and 7", {7}, "[3,7]", 0, 1},
      {"label 7 against 3 and 5", {7}, "[3,5]", 0, 0},
      {"the second inner effect's label", {5, 3}, "[3]", 0, 1},
      {"the holder's cooldown of 282 running", {7}, "[3,7]", 1, 0},
      {"no inner effects", {}, "[3,7]", 0, 0},
  };
  double id = 900;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    holder.state.innereffects.clear();
    // A fresh ID for each case gives it a label record of its own, so a record already read for an
    // earlier case cannot answer for it.
    attacker.state.attrs[AttrType::ID] = ++id;
    add_record(RecordKind::kCharacter, id, std::string(R"({"label":)") + c.attackerlabels + "}");
    for (double label : c.labels)
      add(282, label);
    holder.state.remaineffectcd[282] = c.cooldown;
    EXPECT_EQ(effects().get_eff<Eff282>().check_do(&holder, &attacker), c.expected);
  }
}

TEST_F(ModifierTest, Effect282TakesItsLabelBeforeTheHitLabelSwitch) {
  InnerEffectSpec spec;
  spec.changevalue = 7;
  // In the other modifiers this grows the value with the skill level, which would make 307 at
  // level 3. A label is an identifier and must stay 7.
  spec.levelup = 100;  // not used
  TestInnerEffect& ie = enter(282, spec);
  EXPECT_EQ(ie.state.changevalue, 7);
  std::vector<std::string> changes;
  for (const std::string& call : host.log().entries()) {
    // Keeps the calls that act on an inner effect and drops the reads, so the order below is that
    // of the changes alone.
    if (call.find("ie ") == 0 && call.find(".get_") == std::string::npos) changes.push_back(call);
  }
  const std::string me = "ie " + testing::RenderArg(ie.state.uid);
  EXPECT_EQ(changes, (std::vector<std::string>{me + ".check_clean_same_type_exec()",
                                               me + ".set_changevalue(7)",
                                               me + ".set_is_ignorehitlabel(true)"}));
  EXPECT_EQ(calls("start_innereffect_cd").size(), 1u);

  // Without a record there is no label: an assertion.
  TestInnerEffect& orphan = add(282, 0);
  // Points to an execution that has no record.
  orphan.state.innerexec = {69999, 282, 0};
  try {
    effects().on_enter(282, &orphan);
    ADD_FAILURE() << "no assertion";
  } catch (const AssertionError& e) {
    EXPECT_NE(std::string(e.what()).find("get_innereffdata not implemented!"), std::string::npos);
  }
}

// The attacker is at the back when (attacker X - target X) * direction is not above 0. Facing 1
// with 40 against 100 gives -60 and counts; facing -1 with 99 against 100 gives 1 and does not.
// Equal X counts for both directions.
TEST_F(ModifierTest, Effect290AtTheTargetsBack) {
  struct Case {
    const char* name;
    double direction, targetx, attackerx;
    bool has_effect;
    bool expected;
  };
  const Case cases[] = {
      {"facing 1, same X", 1, 100, 100, true, true},
      {"facing 1, attacker ahead", 1, 100, 101, true, false},
      {"facing 1, attacker behind", 1, 100, 40, true, true},
      {"facing -1, same X", -1, 100, 100, true, true},
      {"facing -1, attacker ahead", -1, 100, 99, true, false},
      {"without effect 290", 1, 100, 40, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    holder.state.direction = c.direction;
    holder.state.attrs[AttrType::X] = c.targetx;
    attacker.state.attrs[AttrType::X] = c.attackerx;
    attacker.state.effects.clear();
    if (c.has_effect) attacker.state.effects.insert(290);
    // The attacker carries effect 290 and comes first; in the check of 282 the holder comes first.
    EXPECT_EQ(effects().get_eff<Eff290>().check_do(&attacker, &holder), c.expected);
  }
}

// The change value is stored times 100. With ct 1 it is a percentage of the hurt, so 2000 is 20%
// of 55 = 11; with ct 0 it is a flat amount, so 2050 is 20.5, floored to 20. Flooring comes after
// the sum: 5.5 + 5.5 gives 11, where flooring each would give 10.
TEST_F(ModifierTest, Effect291ExtraHurtByAttackerAndSide) {
  struct Effect {
    // cid is the ID of the one attacker meant, or -1 for anyone. ts limits the side: 0 takes the
    // holder's mates, 1 its rivals, 2 both.
    double changevalue, ct, cid, ts;
  };
  struct Case {
    const char* name;
    std::vector<Effect> effects;
    bool from_mate;
    double hurt;
    double expected;
  };
  const Case cases[] = {
      {"20% of 55, floored", {{2000, 1, -1, 2}}, false, 55, 11},
      {"a flat 20.5", {{2050, 0, -1, 2}}, false, 55, 20},
      {"the chosen attacker", {{2000, 1, 900, 2}}, false, 55, 11},
      {"another attacker", {{2000, 1, 901, 2}}, false, 55, 0},
      {"side 1 and a rival", {{2000, 1, -1, 1}}, false, 55, 11},
      {"side 1 and a mate", {{2000, 1, -1, 1}}, true, 55, 0},
      {"side 0 and a mate", {{2000, 1, -1, 0}}, true, 55, 11},
      {"side 0 and a rival", {{2000, 1, -1, 0}}, false, 55, 0},
      {"summed, then floored", {{550, 0, -1, 2}, {550, 0, -1, 2}}, false, 55, 11},
  };
  // An inner effect 291 without its choice of attacker matches nobody.
  {
    holder.state.innereffects.clear();
    // ct and ts would let this attacker through, so the 0 comes from the missing cid alone.
    add(291, 2000, {{"ct", Value(1)}, {"ts", Value(2)}});
    EXPECT_EQ(effects().get_eff<Eff291>().check_do(&attacker, &holder, 55), 0);
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    holder.state.innereffects.clear();
    for (const Effect& e : c.effects)
      add(291, e.changevalue, {{"ct", Value(e.ct)}, {"cid", Value(e.cid)}, {"ts", Value(e.ts)}});
    TestCharacter& from = c.from_mate ? mate : attacker;
    EXPECT_EQ(effects().get_eff<Eff291>().check_do(&from, &holder, c.hurt), c.expected);
  }
}

TEST_F(ModifierTest, Effect291StoresItsChoiceOnEntering) {
  InnerEffectSpec spec;
  spec.changevalue = 2000;
  spec.levelup = 100;
  spec.changetype = 1;
  // The attacker's ID, stored as cid; the change type becomes ct and the value base ts.
  spec.targetattribute = 900;
  spec.valuebase = 1;
  TestInnerEffect& ie = enter(291, spec);
  // 2000 + 3 * 100 for skill level 3, kept in hundredths.
  EXPECT_EQ(ie.state.changevalue, 2300);
  EXPECT_EQ(ie.state.innerdata["ct"], Value(1));
  EXPECT_EQ(ie.state.innerdata["cid"], Value(900));
  EXPECT_EQ(ie.state.innerdata["ts"], Value(1));
  // 23% of 100, from an attacker that fits both the chosen ID and the rival side.
  EXPECT_EQ(effects().get_eff<Eff291>().check_do(&attacker, &holder, 100), 23);
}

// Each amount is a share (ct 1) or flat (ct 0), and is cut to the upper limit before it is raised
// to the lower one, so the lower wins: 50% of 40 is 20, cut to 10, raised to 25. Only the sum is
// floored: 12.5% of 10 twice is 2.5, which gives 2. A running cooldown of 283 on the holder gives
// 0.
TEST_F(ModifierTest, Effect283Rebound) {
  struct Effect {
    // ht is the hurt type the effect answers: -1 takes any, 3 a typeless hurt, and other values
    // that same type.
    double changevalue, ct, ht;
    bool limits = false;
    double lhigh = 0, llow = 0;
  };
  struct Case {
    const char* name;
    std::vector<Effect> effects;
    double hurttype, hurt;
    double cooldown;
    double expected;
  };
  const Case cases[] = {
      {"type 3 reacts to a typeless hurt", {{5000, 1, 3}}, -1, 40, 0, 20},
      {"type 3 ignores a physical hurt", {{5000, 1, 3}}, 0, 40, 0, 0},
      {"any type: physical", {{5000, 1, -1}}, 0, 40, 0, 20},
      {"any type: typeless", {{5000, 1, -1}}, -1, 40, 0, 20},
      {"magical only", {{5000, 1, 1}}, 0, 40, 0, 0},
      {"a flat 50 cut to 30", {{5000, 0, -1, true, 30, 0}}, 0, 40, 0, 30},
      {"a share of 20 raised to 25", {{5000, 1, -1, true, 100, 25}}, 0, 40, 0, 25},
      {"the lower limit wins over the upper", {{5000, 1, -1, true, 10, 25}}, 0, 40, 0, 25},
      {"limits off", {{5000, 0, -1, false, 30, 0}}, 0, 40, 0, 50},
      {"summed, then floored", {{1250, 1, -1}, {1250, 1, -1}}, 0, 10, 0, 2},
      {"cooling down", {{5000, 1, -1}}, 0, 40, 1, 0},
  };
  // A suspended inner effect 283 rebounds too.
  {
    holder.state.innereffects.clear();
    holder.state.remaineffectcd[283] = 0;
    add(283, 5000, {{"ct", Value(1)}, {"ht", Value(-1)}}).state.temp_invalid = true;
    EXPECT_EQ(effects().get_eff<Eff283>().check_do(&holder, 0, 40), 20);
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    holder.state.innereffects.clear();
    holder.state.remaineffectcd[283] = c.cooldown;
    for (const Effect& e : c.effects) {
      std::map<std::string, Value, std::less<>> data = {{"ct", Value(e.ct)}, {"ht", Value(e.ht)}};
      // The limit keys are left out altogether when limits are off, the same form that entering
      // stores.
      if (e.limits) {
        data["lon"] = Value(1);
        data["lhigh"] = Value(e.lhigh);
        data["llow"] = Value(e.llow);
      }
      add(283, e.changevalue, data);
    }
    EXPECT_EQ(effects().get_eff<Eff283>().check_do(&holder, c.hurttype, c.hurt), c.expected);
  }
}

TEST_F(ModifierTest, Effect283WithoutItsChangeTypeIsAnAssertion) {
  add(283, 5000, {{"ht", Value(0)}});  // reacts to nothing asked, still checked
  try {
    // Type 1 does not match the stored 0, so the change type must be looked for before the types
    // are compared.
    effects().get_eff<Eff283>().check_do(&holder, 1, 40);
    ADD_FAILURE() << "no assertion";
  } catch (const AssertionError& e) {
    EXPECT_NE(std::string(e.what()).find("changetype is nil!"), std::string::npos);
  }
}

TEST_F(ModifierTest, Effect283KeepsLimitsOnlyWhenSwitchedOnExactly) {
  InnerEffectSpec spec;
  spec.changevalue = 5000;
  spec.levelup = 100;
  spec.changetype = 0;
  spec.valuebase = -1;
  spec.limitvalupperbase = 3000;
  spec.limitvaluppergrowth = 100;
  spec.limitvallowerbase = 500;
  spec.limitvallowergrowth = 10;
  spec.limitonoff = 1;
  TestInnerEffect& on = enter(283, spec);
  // The change value stays in hundredths, 5000 + 3 * 100, while the limits below are stored
  // already divided: (3000 + 300) / 100 = 33 and (500 + 30) / 100 = 5.3.
  EXPECT_EQ(on.state.changevalue, 5300);
  EXPECT_EQ(on.state.innerdata["ct"], Value(0));
  EXPECT_EQ(on.state.innerdata["ht"], Value(-1));
  EXPECT_EQ(on.state.innerdata["lon"], Value(1));
  EXPECT_EQ(on.state.innerdata["lhigh"], Value(33));
  EXPECT_EQ(on.state.innerdata["llow"], Value(5.3));
  // Any value other than 1 counts as off, even a nonzero one.
  spec.limitonoff = 2;
  TestInnerEffect& off = enter(283, spec);
  EXPECT_EQ(off.state.innerdata.count("lon"), 0u);
  EXPECT_EQ(off.state.innerdata.count("lhigh"), 0u);
  // Leaves only the limited inner effect on the holder; the second one would add its own share to
  // the sum.
  holder.state.innereffects[283] = {&on};
  // A flat 53 cut to the upper limit of 33.
  EXPECT_EQ(effects().get_eff<Eff283>().check_do(&holder, 0, 40), 33);
}

TEST_F(ModifierTest, Effect286HealsAShareOfTheLastOneTimeHurt) {
  struct Heal {
    Character* source;
    Character* target;
    double value, hitlabel, skillid;
    bool is_simu;
    double markid;
  };
  std::vector<Heal> heals;
  // Records each heal and answers with the full value, so the amount stored on the inner effect
  // can be compared with the amount asked for.
  internal::hurt_standins(layer->g_hurthelper()).healtarget =
      [&](Character* s, Character* t, double value, double hitlabel, double skillid, bool is_simu,
          double markid) {
        heals.push_back({s, t, value, hitlabel, skillid, is_simu, markid});
        return value;
      };
  InnerEffectSpec spec;
  spec.changevalue = 4000;
  spec.levelup = 1000;  // 70% at level 3
  // Must be set before entering, because the heal is worked out and given on entry.
  holder.state.tags["lastonetimehurt"] = 200;
  TestInnerEffect& ie = enter(286, spec);
  // Stops the test when no heal was given, since the first entry is read next.
  ASSERT_EQ(heals.size(), 1u);
  EXPECT_EQ(heals[0].source, &attacker);
  EXPECT_EQ(heals[0].target, &holder);
  // (4000 + 3 * 1000) / 10000 of 200 is 140.
  EXPECT_EQ(heals[0].value, 140);
  EXPECT_EQ(heals[0].hitlabel, 100002);
  EXPECT_EQ(heals[0].skillid, 1001);
  EXPECT_FALSE(heals[0].is_simu);
  EXPECT_EQ(heals[0].markid, 0);
  // The percentage is replaced by the amount healed.
  EXPECT_EQ(ie.state.changevalue, 140);
  // No hit-label switch; the same-type clean and the cooldown.
  EXPECT_TRUE(calls("set_is_ignorehitlabel").empty());
  EXPECT_EQ(calls("check_clean_same_type_exec").size(), 1u);
  EXPECT_EQ(calls("start_innereffect_cd").size(), 1u);

  // Without an earlier hurt no heal is asked for at all, and the change value ends at 0 instead of
  // keeping the percentage.
  holder.state.tags["lastonetimehurt"] = 0;
  TestInnerEffect& none = enter(286, spec);
  EXPECT_EQ(heals.size(), 1u);
  EXPECT_EQ(none.state.changevalue, 0);
}

// Each inner effect keeps its own count, c, against its own limit, x. Limits 3 and 2 meet on the
// sixth hurt, where both run, in the order in which they were entered.
TEST_F(ModifierTest, Effect287RunsItsExecutionsEveryNOneTimeHurts) {
  InnerEffectSpec every3;
  every3.changevalue = 300;
  // The 0 in the middle is skipped, and the execution after it still runs.
  every3.params = {40001, 0, 40002};
  TestInnerEffect& third = enter(287, every3);
  // 300 in hundredths, so the executions run on every third hurt.
  EXPECT_EQ(third.state.innerdata["x"], Value(3));
  InnerEffectSpec every2;
  every2.changevalue = 200;
  every2.params = {40009};
  enter(287, every2);
  host.log().clear();
  std::vector<std::vector<double>> runs;
  host.aicontext.state.on_execute_exec = [&](double execid, Character*, Character*) {
    // Needs an open list for the current hurt, which is why the loop adds one before each call.
    runs.back().push_back(execid);
  };
  for (int hurt = 1; hurt <= 6; ++hurt) {
    runs.emplace_back();
    effects().get_eff<Eff287>().on_onetimehurt(&holder);
  }
  EXPECT_EQ(runs, (std::vector<std::vector<double>>{
                      {}, {40009}, {40001, 40002}, {40009}, {}, {40001, 40002, 40009}}));
  // The first run falls on the second hurt. It carries the skill and level of the inner effect,
  // its origin as source and the holder as target.
  EXPECT_EQ(calls("execute_exec(").front(),
            "aicontext.execute_exec(40009, 1001, 3, char 1, nil, char 2, 0, false, 0)");
  // The count starts again once the limit is reached, as it just was on the sixth hurt.
  EXPECT_EQ(third.state.innerdata["c"], Value(0));
}

// An execution that adds an inner effect 287 to the holder: the one-time
// hurt goes on over the inner effects it started with.
TEST_F(ModifierTest, Effect287ExecutionsThatAddCountersDoNotJoinTheRunningCount) {
  InnerEffectSpec every1;
  // A limit of 1, so both counters run their execution on this single hurt.
  every1.changevalue = 100;
  every1.params = {40001};
  enter(287, every1);
  enter(287, every1);
  TestInnerEffect* added = nullptr;
  host.aicontext.state.on_execute_exec = [&](double, Character*, Character*) {
    // Adds only once, in the middle of the walk over the holder's inner effects. A limit of 1
    // would make the new counter run at once if the walk reached it.
    if (added == nullptr) added = &add(287, 100, {{"x", Value(1)}});
  };
  effects().get_eff<Eff287>().on_onetimehurt(&holder);
  EXPECT_EQ(calls("execute_exec(").size(), 2u);
  ASSERT_NE(added, nullptr);
  // No count was ever written, so the new counter was not visited during this hurt.
  EXPECT_EQ(added->state.innerdata.count("c"), 0u);
}

// A holder without the effect is the usual case: the checks answer 0 and the counter runs nothing,
// with no error for the missing data.
TEST_F(ModifierTest, ModifiersWithoutInnerEffectsAnswerNothing) {
  EXPECT_EQ(effects().get_eff<Eff282>().check_do(&holder, &attacker), 0);
  EXPECT_EQ(effects().get_eff<Eff283>().check_do(&holder, 0, 40), 0);
  EXPECT_EQ(effects().get_eff<Eff291>().check_do(&attacker, &holder, 40), 0);
  effects().get_eff<Eff287>().on_onetimehurt(&holder);
  EXPECT_TRUE(calls("execute_exec").empty());
}

TEST_F(ModifierTest, DebuffedModifiersDoNotTakeHold) {
  for (const int effect : {282, 283, 286, 287, 290, 291}) {
    SCOPED_TRACE(effect);
    // No record is written for it, so a debuffed inner effect has to be turned away before the
    // record is read; effect 282 raises an assertion without one.
    TestInnerEffect& ie = add(effect, 5);
    ie.state.debuffed = true;
    EXPECT_FALSE(effects().on_enter(effect, &ie));
    EXPECT_EQ(ie.state.changevalue, 5);
    EXPECT_TRUE(ie.state.innerdata.empty());
  }
  EXPECT_TRUE(calls("start_innereffect_cd").empty());
}

}  // namespace
}  // namespace battleai
