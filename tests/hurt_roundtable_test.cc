// The round table (fit into 100, the one draw and its floored sums, the
// bounds and effect 275), the defence formula and the base values.
#include <gtest/gtest.h>

#include "battleai/targets/searchparams.h"
#include "hurt/standins.h"
#include "support/hurt_rig.h"

namespace battleai::testing {
namespace {

// Checks how one hit is decided and which numbers feed that decision. A test that needs other
// fighting parameters edits a FightTable first, since the rig takes the table when it is built;
// effects, attributes and scripted draws are set on the rig afterwards, before the call under
// test. The draw tests run a whole hurt execution and sort its result into an Outcome, while the
// others call one probability, defence or base value method directly. Besides the returned
// numbers, many tests read the host's log to pin which questions were asked, and with which
// running value.
enum class Outcome { kMiss, kDodge, kCritical, kNormal };

// The names let a failed comparison print words instead of enumerator numbers. The switch has no
// default and covers the four enumerators, so the "?" is reached only by a value outside the enum.
const char* name_of(Outcome o) {
  switch (o) {
    case Outcome::kMiss:
      return "miss";
    case Outcome::kDodge:
      return "dodge";
    case Outcome::kCritical:
      return "critical";
    case Outcome::kNormal:
      return "normal";
  }
  return "?";
}

// What executehurt made of one draw: its answer and the label it showed.
Outcome outcome_of(HurtRig& rig, double result) {
  // Critical and normal hits are told by the returned value. A miss and a dodge return neither of
  // these, so only the label shown tells them apart: 100009 on char 1 for a miss, 100007 on char 2
  // for a dodge.
  if (result == CRITICAL_HIT) return Outcome::kCritical;
  if (result == NORMAL_HIT) return Outcome::kNormal;
  if (!rig.calls("aihitlabel.execute(100009, 0, char 1)").empty()) return Outcome::kMiss;
  // This expectation does not stop the function: a result with no known label is still reported as
  // a dodge, but the test fails here as well.
  EXPECT_EQ(rig.calls("aihitlabel.execute(100007, 0, char 2)").size(), 1u);
  return Outcome::kDodge;
}

// Probabilities as stored (x100), pinned by their bounds; the draw; the outcome.
struct DrawCase {
  // In hundredths of a percent, so 7000 means 70 and 1060 means 10.6.
  double miss, dodge, crit;
  double draw;
  Outcome expected;
};

// The running sums are A = floor(miss), B = floor(A + dodge) and C from B and the crit. A draw
// below A misses, below B dodges, up to and including C is critical, and above C is normal. With
// 30 / 20 / 10 the sums are 30, 50 and 60, so 60 is critical and 60.5 is normal. The inclusive
// last step is why a crit of 0 still takes a draw that equals the sum exactly.
TEST(RoundTableTest, DrawAgainstFlooredRunningSums) {
  const DrawCase cases[] = {
      // Nothing to miss, dodge or crit: only a draw of exactly 0 is critical.
      {0, 0, 0, 0, Outcome::kCritical},
      {0, 0, 0, 1, Outcome::kNormal},
      // 70 / 50 / 20: the dodge is cut to 30 and the crit to 0.
      {7000, 5000, 2000, 0, Outcome::kMiss},
      {7000, 5000, 2000, 69, Outcome::kMiss},
      {7000, 5000, 2000, 70, Outcome::kDodge},
      {7000, 5000, 2000, 99, Outcome::kDodge},
      {7000, 5000, 2000, 100, Outcome::kCritical},
      {7000, 5000, 2000, 101, Outcome::kNormal},
      // 10.6 / 5.7: A = 10 and B = floor(10 + 5.7) = 15.
      {1060, 570, 0, 9, Outcome::kMiss},
      {1060, 570, 0, 10, Outcome::kDodge},
      {1060, 570, 0, 14.9, Outcome::kDodge},
      {1060, 570, 0, 15, Outcome::kCritical},
      {1060, 570, 0, 15.5, Outcome::kNormal},
      // A miss above 100 leaves nothing to the others.
      {15000, 5000, 5000, 99, Outcome::kMiss},
      {15000, 5000, 5000, 100, Outcome::kCritical},
      // 30 / 20 / 10: C = 60 is still critical.
      {3000, 2000, 1000, 59, Outcome::kCritical},
      {3000, 2000, 1000, 60, Outcome::kCritical},
      {3000, 2000, 1000, 60.5, Outcome::kNormal},
  };
  for (const DrawCase& c : cases) {
    // A new rig for each case keeps the log and the scripted draws of one case out of the next,
    // which the count of draws below relies on.
    HurtRig rig(FightTable::pinned(c.miss, c.dodge, c.crit));
    rig.host.aicontext.script_randomnumber({c.draw});
    const double result = rig.execute();
    // EXPECT_STREQ compares the text of the names, where EXPECT_EQ would compare the pointers.
    EXPECT_STREQ(name_of(outcome_of(rig, result)), name_of(c.expected))
        << "miss " << c.miss << " dodge " << c.dodge << " crit " << c.crit << " draw " << c.draw;
    // One draw settles miss, dodge and crit together; a second draw for any of them would change
    // the odds and fail here.
    EXPECT_EQ(rig.host.log().count("get_randomnumber"), 1u);
  }
}

// These three values are the starting points of the bounds and effect tests further down, so a
// change to the typical table shifts their expectations too.
TEST(RoundTableTest, TypicalProbabilities) {
  HurtRig rig;
  RoundTable& table = rig.hurt().roundtable();
  EXPECT_EQ(table.calc_missprob(rig.attacker, rig.target, PHYSICAL_HURT_TYPE), 5);
  // About 13.33. It is written as a quotient because EXPECT_EQ compares doubles exactly and a
  // rounded literal would not match.
  EXPECT_EQ(table.calc_escprob(rig.attacker, rig.target, PHYSICAL_HURT_TYPE), 12000.0 / 900);
  // The crit attribute 600 less the resistance 100 is 500, and 60 * 500 / (500 + 300 + 200) = 30.
  EXPECT_EQ(table.calc_chprob(rig.attacker, rig.target, PHYSICAL_HURT_TYPE), 30);
}

TEST(RoundTableTest, HealingHasNoMissOrDodge) {
  HurtRig rig;
  RoundTable& table = rig.hurt().roundtable();
  EXPECT_EQ(table.calc_missprob(rig.attacker, rig.target, HEALING_HURT_TYPE), 0);
  EXPECT_EQ(table.calc_escprob(rig.attacker, rig.target, HEALING_HURT_TYPE), 0);
  // The zeros come without a single call to the host: neither attributes nor effects are looked at
  // for a heal.
  EXPECT_TRUE(rig.host.log().empty());
}

// Bounds as stored; effect 275 on the source; the effect that adds to the
// probability; the expected probability.
struct BoundsCase {
  const char* what;
  // In hundredths of a percent like the table itself: 2000 is a bound of 20.
  double low, high;
  bool eff275;
  // The value of effect 108 on the target, in whole percentage points: 70 turns 13.33 into 83.33
  // before the bounds are applied again.
  double added;
  double expected;
};

TEST(RoundTableTest, DodgeBoundsAndEffect275) {
  // The typical dodge formula gives 13.33.
  const BoundsCase cases[] = {
      {"raised to p7", 2000, 6000, false, 0, 20},
      {"p8 wins over a larger p7", 5000, 4000, false, 0, 40},
      {"275 ignores p7", 2000, 6000, true, 0, 12000.0 / 900},
      {"108 clamped to p8 again", 0, 6000, false, 70, 60},
      {"275 clamps to 100", 0, 6000, true, 100, 100},
  };
  for (const BoundsCase& c : cases) {
    FightTable fight = FightTable::typical();
    // The table is indexed from 0: row 4 holds the dodge parameters, and columns 6 and 7 are p7
    // and p8.
    fight.p[4][6] = c.low;
    fight.p[4][7] = c.high;
    HurtRig rig(fight);
    if (c.eff275) rig.host.aieffectcaster.set_special(rig.attacker, 275, 1);
    // An added value of 0 leaves the probability as it was, so the cases without effect 108 can
    // share this line.
    rig.host.aieffectcaster.set_special(rig.target, 108, c.added);
    EXPECT_EQ(rig.hurt().roundtable().calc_escprob(rig.attacker, rig.target, PHYSICAL_HURT_TYPE),
              c.expected)
        << c.what;
  }
}

// Effect 108 on the target raises the dodge, yet 196 on the attacker brings the answer to exactly
// 0. It overrides the result and is not one more summand.
TEST(RoundTableTest, Effect196BypassesEvenARaisedDodge) {
  HurtRig rig;
  rig.host.aieffectcaster.set_special(rig.target, 108, 40);
  rig.host.aieffectcaster.set_special(rig.attacker, 196, 1);
  EXPECT_EQ(rig.hurt().roundtable().calc_escprob(rig.attacker, rig.target, PHYSICAL_HURT_TYPE), 0);
}

// The same table is run with and without effect 275. The cap cuts 30 to 20, and the effect lets
// the formula's 30 through.
TEST(RoundTableTest, CritBoundsAndEffect275) {
  // The typical crit formula gives 30; p8 set to 20.
  for (const bool eff275 : {false, true}) {
    FightTable fight = FightTable::typical();
    fight.p[6][7] = 2000;
    HurtRig rig(fight);
    if (eff275) rig.host.aieffectcaster.set_special(rig.attacker, 275, 1);
    EXPECT_EQ(rig.hurt().roundtable().calc_chprob(rig.attacker, rig.target, PHYSICAL_HURT_TYPE),
              eff275 ? 30 : 20);
  }
}

// Whether 5 is first raised to 10 and then lowered to 2, or lowered to -3 at once, the lower bound
// brings it back to 10. Effect 275, which frees dodge and crit from their bounds, changes nothing
// here.
TEST(RoundTableTest, MissKeepsItsBoundsUnderEffect275) {
  // The typical miss formula gives 5; p7 set to 10, and 106 lowers by 8.
  FightTable fight = FightTable::typical();
  fight.p[2][6] = 1000;
  HurtRig rig(fight);
  rig.host.aieffectcaster.set_special(rig.attacker, 275, 1);
  rig.host.aieffectcaster.set_special(rig.attacker, 106, 8);
  EXPECT_EQ(rig.hurt().roundtable().calc_missprob(rig.attacker, rig.target, PHYSICAL_HURT_TYPE),
            10);
  // The miss does not even ask for 275, so the 10 above cannot come from a check that happened to
  // have no effect.
  EXPECT_EQ(rig.host.log().count("check_exert_special_effect(char 1, 275"), 0u);
}

TEST(RoundTableTest, CritEffectsAndResistance) {
  HurtRig rig;
  RoundTable& table = rig.hurt().roundtable();
  // 170 on the target raises the crit attribute before the resistance is taken.
  rig.host.aieffectcaster.set_special(rig.target, 170, 500);
  // chp1 = 600 + 500 - 100 = 1000: 60 * 1000 / (1000 + 300 + 200) = 40, then 104 and 168.
  rig.host.aieffectcaster.set_special(rig.attacker, 104, 7);
  rig.host.aieffectcaster.set_special(rig.target, 168, -2);
  // 40 from the formula, plus 7 from effect 104 and minus 2 from effect 168.
  EXPECT_EQ(table.calc_chprob(rig.attacker, rig.target, PHYSICAL_HURT_TYPE), 45);
  // The last logged argument is the running value each effect is asked with, which pins the order:
  // 170 sees the raw attribute 600, 104 the formula's 40, and 168 the 47 that 104 left.
  EXPECT_EQ(rig.calls("check_exert_special_effect(char 2, 170, 600)").size(), 1u);
  EXPECT_EQ(rig.calls("check_exert_special_effect(char 1, 104, 40)").size(), 1u);
  EXPECT_EQ(rig.calls("check_exert_special_effect(char 2, 168, 47)").size(), 1u);

  // A resistance above the crit attribute leaves 0.
  rig.target->state.attrs[AttrType::BACritResist] = 5000;
  // The formula's part is held at 0 and does not go negative, but the two effects still apply to
  // it: 0 + 7 - 2 = 5.
  EXPECT_EQ(table.calc_chprob(rig.attacker, rig.target, PHYSICAL_HURT_TYPE), 7 - 2);
}

// Only the log is checked; the returned probability is ignored. For a friendly target the three
// questions about the target drop out (effect 171, attribute 35, effect 169), while those about
// the attacker stay.
TEST(RoundTableTest, FriendlyHealSkipsTheTargetsCritEffects) {
  for (const bool friendly : {true, false}) {
    HurtRig rig;
    rig.target->state.teamside = friendly ? kOur : kEnemy;
    rig.attacker->state.attrs[AttrType::MACrit] = 500;
    rig.host.aieffectcaster.set_special(rig.target, 171, 10);
    rig.host.aieffectcaster.set_special(rig.target, 169, 1);
    rig.hurt().roundtable().calc_chprob(rig.attacker, rig.target, HEALING_HURT_TYPE);
    // A heal always takes the magical attribute, list and effects.
    EXPECT_EQ(rig.calls("get_attr(17)").size(), 1u);
    EXPECT_EQ(rig.calls("check_exert_special_effect(char 2, 171").size(), friendly ? 0u : 1u);
    EXPECT_EQ(rig.calls("get_attr(35)").size(), friendly ? 0u : 1u);
    EXPECT_EQ(rig.calls("check_exert_special_effect(char 2, 169").size(), friendly ? 0u : 1u);
    EXPECT_EQ(rig.calls("check_exert_special_effect(char 1, 105").size(), 1u);
  }
}

// Avoidance: hurt type, target repel, low bound as stored (25.01 is 0.2501),
// base hurt, result.
struct AvoidCase {
  const char* what;
  // -1 stands for a hurt without a type, which leaves the method unchanged and unrounded.
  double hurttype;
  double repel;
  double low;
  double base;
  double expected;
};

// The result is floor(base * (1 - avoidance)). With 0.2501 on 1000 that is floor(749.9) = 749. A
// break of 200 against a repel of 100 gives no avoidance of its own, so the lower bound of 10
// percent leaves 900. A heal skips the avoidance, even a lower bound of 50 percent, but is still
// floored: 1000.5 becomes 1000.
TEST(AvoidanceTest, DefenceFormula) {
  // Typical: repel 800 - break 200 = 600; 600 / (600 + 60 * 10 + 1200) = 0.25.
  const AvoidCase cases[] = {
      {"avd 0.25 on 1000", PHYSICAL_HURT_TYPE, 800, 0, 1000, 750},
      {"avd 0.2501 on 1000 floors", PHYSICAL_HURT_TYPE, 800, 25.01, 1000, 749},
      {"typeless hurt passes unfloored", -1, 800, 0, 10.5, 10.5},
      {"break above repel meets p7", PHYSICAL_HURT_TYPE, 100, 10, 1000, 900},
      {"healing avoids nothing", HEALING_HURT_TYPE, 800, 50, 1000.5, 1000},
      {"avoidance above 1 is 1", PHYSICAL_HURT_TYPE, 800, 150, 1000, 0},
  };
  for (const AvoidCase& c : cases) {
    FightTable fight = FightTable::typical();
    // Both rows get the bounds and both repel attributes get the value, so a case does not depend
    // on which pair its hurt type reads.
    fight.p[0][6] = fight.p[1][6] = c.low;
    // The upper bound never falls below the lower one. For the case of 150 it rises from 75 to
    // 150, so an avoidance of 1.5 reaches the cut at 1; uncut, it would turn 1000 into -500.
    fight.p[0][7] = fight.p[1][7] = std::max(c.low, 75.0);
    HurtRig rig(fight);
    rig.target->state.attrs[AttrType::BARepel] = c.repel;
    rig.target->state.attrs[AttrType::MARepel] = c.repel;
    // The target comes before the attacker here, the reverse of the round table's methods.
    EXPECT_EQ(rig.hurt().getoriginalavoidancehurt(c.hurttype, rig.target, rig.attacker, c.base),
              c.expected)
        << c.what;
  }
}

// Parameters that leave a formula's denominator 0 for a level-0 source and
// target without the attributes: the 0 / 0 term counts 0, so every
// probability stays a number within its bounds and the hit is drawn as usual.
TEST(RoundTableTest, ZeroOverZeroTermsCountNothing) {
  FightTable fight = FightTable::typical();
  fight.p[0] = {0, 0, 0, 0, 0, 0, 0, 75};
  // The first value stands outside the fraction, so a miss of 2000 / 100 = 20 survives when the 0
  // / 0 term counts nothing. The first values of the dodge and crit rows count only through their
  // term and vanish with it.
  fight.p[2] = {2000, 3000, 0, 0, 0, 0, 0, 5000};
  fight.p[4] = {4000, 0, 0, 0, 0, 0, 0, 6000};
  fight.p[6] = {6000, 0, 0, 0, 0, 0, 0, 8000};
  HurtRig rig(fight);
  for (TestCharacter* c : {rig.attacker, rig.target}) {
    for (int attr : {AttrType::Lv, AttrType::BAHit, AttrType::BADodge, AttrType::BACrit,
                     AttrType::BACritResist, AttrType::BARepel, AttrType::BABreak}) {
      c->state.attrs[static_cast<std::size_t>(attr)] = 0;
    }
  }
  RoundTable& table = rig.hurt().roundtable();
  EXPECT_EQ(table.calc_missprob(rig.attacker, rig.target, PHYSICAL_HURT_TYPE), 20);
  EXPECT_EQ(table.calc_escprob(rig.attacker, rig.target, PHYSICAL_HURT_TYPE), 0);
  EXPECT_EQ(table.calc_chprob(rig.attacker, rig.target, PHYSICAL_HURT_TYPE), 0);
  // An avoidance of 0 / 0 counts 0, so the whole 100 passes.
  EXPECT_EQ(rig.hurt().getoriginalavoidancehurt(PHYSICAL_HURT_TYPE, rig.target, rig.attacker, 100),
            100);
  // Miss below 20, dodge and crit nothing: a draw of 50 is a normal hit.
  rig.host.aicontext.script_randomnumber({50});
  EXPECT_EQ(rig.execute(), NORMAL_HIT);
}

TEST(AvoidanceTest, TypelessHurtAsksNothing) {
  // The result is not looked at, because the formula table already covers it. The point is that a
  // typeless hurt returns before any attribute or effect is read.
  HurtRig rig;
  rig.hurt().getoriginalavoidancehurt(-1, rig.target, rig.attacker, 10);
  EXPECT_TRUE(rig.host.log().empty());
}

TEST(AvoidanceTest, ShortFightingParameterIsAClearError) {
  HurtRig rig;
  // A second layer on the same host, whose fighting parameter 1 is short.
  MapFileReader reader;
  reader.files = sample_files(kFolder);
  // Only this one file is replaced. The other sample files stay as they are, so the boot has all
  // it needs and the short list is the only difference.
  reader.files[std::string(kFolder) + "_fighting_parameter.txt"] = R"([{"id":1,"p":[1,2,3]}])";
  BootOptions options;
  options.platform = "SERVER";
  options.host = rig.host.services();
  options.console = &rig.console;
  // The options hold bare addresses. The reader is declared before the layer and is therefore
  // destroyed after it.
  options.file_reader = &reader;
  options.configfolder = kFolder;
  // The boot stands outside the try block: the short parameter must not stop it, and is reported
  // only once a hurt needs it.
  std::unique_ptr<Layer> layer = boot(options);
  // Every use raises: a parameter that cannot be used is never kept.
  for (int use = 0; use < 2; ++use) {
    try {
      layer->g_hurthelper().getoriginalavoidancehurt(0, rig.target, rig.attacker, 100);
      ADD_FAILURE() << "no error";
    } catch (const AssertionError& e) {
      EXPECT_STREQ(e.what(), "fighting parameter 1 has fewer than 8 values");
    }
  }
}

TEST(BaseValuesTest, PowerAndCritMultiplierByHurtType) {
  HurtRig rig;
  HurtHelper& hurt = rig.hurt();
  TestCharacter& a = *rig.attacker;
  // 150 answers as 1.5, unlike the physical 2, so the result shows which attribute was read.
  a.state.attrs[AttrType::MACritM] = 150;
  EXPECT_EQ(hurt.getbaseap(PHYSICAL_HURT_TYPE, &a), 1000);
  EXPECT_EQ(hurt.getbaseap(MAGICAL_HURT_TYPE, &a), 400);
  // A hurt without a type takes the magical power.
  EXPECT_EQ(hurt.getbaseap(-1, &a), 400);
  EXPECT_EQ(hurt.getbasechp(PHYSICAL_HURT_TYPE, &a), 2);
  EXPECT_EQ(hurt.getbasechp(MAGICAL_HURT_TYPE, &a), 1.5);
  // A heal follows the larger power; equal powers take the magical values.
  EXPECT_EQ(hurt.getbaseap(HEALING_HURT_TYPE, &a), 1000);
  EXPECT_EQ(hurt.getbasechp(HEALING_HURT_TYPE, &a), 2);
  // With both powers at 300 the power alone cannot show which side was taken; the multiplier of
  // 1.5 below does.
  a.state.attrs[AttrType::BAPower] = 300;
  a.state.attrs[AttrType::MAPower] = 300;
  EXPECT_EQ(hurt.getbaseap(HEALING_HURT_TYPE, &a), 300);
  EXPECT_EQ(hurt.getbasechp(HEALING_HURT_TYPE, &a), 1.5);
}

TEST(BaseValuesTest, BaseAmountAndChargedHurts) {
  HurtRig rig;
  HurtSpec charged;
  charged.id = 20002;
  // The hurt gains 50 for each 10 ticks of charging. Hurt 20001 is left without these values and
  // serves as the uncharged case.
  charged.accuinterval = 10;
  charged.accuattaddperinterval = 50;
  rig.add_hurt(charged);
  HurtHelper& hurt = rig.hurt();
  // 1000 * (120 + 2 * 10) / 100 + (5000 + 100 * 10) / 100.
  EXPECT_EQ(hurt.calcinithurt(rig.attacker, 10, 20001), 1460);
  // A hurt without charging does not ask the character for its action attributes at all.
  EXPECT_EQ(rig.calls("get_actionatt").size(), 0u);
  // 30 charged ticks add 30 * 50 / 10 / 100 = 1.5 to the factor.
  rig.attacker->state.actionatt[ActionAttType::ACCUMULATE_TICK] = 30;
  // The factor is 1.4 + 1.5 = 2.9, and the flat 60 is added after the multiplication, for 2960 in
  // all.
  EXPECT_EQ(hurt.calcinithurt(rig.attacker, 10, 20002), 1000 * 2.9 + 60);
  // An alternative tick count above 0 replaces the charged ticks.
  rig.attacker->state.data[CD_ALTACCUTICK] = 20.0;
  // 20 ticks add 20 * 50 / 10 / 100 = 1.0 to the factor of 1.4. The 30 charged ticks are still set
  // but no longer count.
  EXPECT_EQ(hurt.calcinithurt(rig.attacker, 10, 20002), 1000 * 2.4 + 60);
  // An unknown hurt id is an error here, whereas simucalchurt answers 0 for the same id.
  EXPECT_THROW(hurt.calcinithurt(rig.attacker, 10, 29999), AssertionError);
}

TEST(BaseValuesTest, Effect156TakesTheElementAway) {
  HurtRig rig;
  EXPECT_EQ(rig.hurt().getrealtimehurtprop(rig.attacker, kHurtHuo), kHurtHuo);
  // Set between two calls on the same rig, which shows that the element is worked out anew at each
  // call.
  rig.attacker->state.effects.insert(156);
  EXPECT_EQ(rig.hurt().getrealtimehurtprop(rig.attacker, kHurtHuo), kNoProperty);
}

class SimulationTest : public ::testing::Test {
 protected:
  // Source, hurt and skill level form a request that can be simulated as it stands; the target is
  // passed separately. Tests change single fields to break it or to turn it into a heal.
  SimulationTest() {
    params.source = rig.attacker;
    params.hurt_id = 20001;
    params.skill_level = 10;
  }
  HurtRig rig;
  SearchParams params;
};

TEST_F(SimulationTest, HurtIsWorkedOutWithoutDrawOrChange) {
  HurtParam seen;
  internal::hurt_standins(rig.hurt()).hurttarget = [&](Character*, Character*, HurtParam& p) {
    // Copied before the change below, so the checks see the parameters as the simulation handed
    // them over.
    seen = p;
    // Taking 100 off shows that the answer is the amount after this step, 1460 - 100 = 1360, and
    // not the base amount.
    p.hpdelta = p.hpdelta - 100;
    return HurtResult{HitResult::HIT_HASHURT, HitResult::HIT_UNBLOCKED, p.hpdelta};
  };
  EXPECT_EQ(rig.hurt().simucalchurt(params, rig.target), 1360);
  EXPECT_TRUE(seen.is_simu);
  EXPECT_EQ(seen.skillid, 0);
  EXPECT_EQ(seen.hittype, NORMAL_HIT);
  EXPECT_EQ(seen.hurtid, 20001);
  EXPECT_EQ(seen.casterid, 20001);
  // The hit type is fixed to a normal hit instead of being drawn, so a simulation uses up no
  // random number that a real hit would need.
  EXPECT_EQ(rig.host.log().count("get_randomnumber"), 0u);
  EXPECT_EQ(rig.host.log().count("set_data"), 0u);
  EXPECT_EQ(rig.host.log().count("check_do_262"), 0u);
}

TEST_F(SimulationTest, BypassOrNothingToSimulateGivesZero) {
  internal::hurt_standins(rig.hurt()).hurttarget = [](Character*, Character*, HurtParam& p) {
    // The amount is still in the result, so the 0 expected below follows from the bypass and not
    // from an empty hurt.
    return HurtResult{HitResult::HIT_BYPASS, HitResult::HIT_UNBLOCKED, p.hpdelta};
  };
  EXPECT_EQ(rig.hurt().simucalchurt(params, rig.target), 0);
  EXPECT_EQ(rig.hurt().simucalchurt(params, nullptr), 0);
  params.hurt_id = 29999;
  EXPECT_EQ(rig.hurt().simucalchurt(params, rig.target), 0);
  // The valid hurt id is put back so that the missing source alone accounts for the last 0.
  params.hurt_id = 20001;
  params.source = nullptr;
  EXPECT_EQ(rig.hurt().simucalchurt(params, rig.target), 0);
}

TEST_F(SimulationTest, HealIsNegative) {
  HurtSpec heal;
  heal.id = 20003;
  heal.type = HEALING_HURT_TYPE;
  rig.add_hurt(heal);
  params.hurt_id = 20003;
  internal::hurt_standins(rig.hurt()).healtarget = [](Character*, Character*, double value,
                                                      double label, double skillid, bool is_simu,
                                                      double markid) {
    // A heal starts from the same base amount as a hurt, 1000 * 1.4 + 60.
    EXPECT_EQ(value, 1460);
    EXPECT_EQ(label, 100002);
    EXPECT_EQ(skillid, 0);
    EXPECT_TRUE(is_simu);
    EXPECT_EQ(markid, 0);
    // Differs from the 1460 asked for, so the test can tell that the answer is the amount healed,
    // with its sign turned.
    return 200.0;
  };
  EXPECT_EQ(rig.hurt().simucalchurt(params, rig.target), -200);
}

}  // namespace
}  // namespace battleai::testing
