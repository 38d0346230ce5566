// executehurt, step by step: the early exits, the round table and its
// draw, the overrides, the crit multiplier, the amount, the hand-over to
// hurttarget or healtarget, and the follow-up. hurttarget and the death by
// hurt are stand-ins here (see HurtRig); their own tests pin them.
#include <gtest/gtest.h>

#include <algorithm>
#include <type_traits>

#include "hurt/standins.h"
#include "support/hurt_rig.h"

namespace battleai::testing {
namespace {

// The whole host-call sequence of the typical physical hit, drawn normal.
TEST(HurtPipelineTest, TypicalNormalHitCallsTheHostInOrder) {
  HurtRig rig;
  // A draw of 50 lies above the critical limit of 48, so the hit stays normal. This is the one
  // draw the sequence makes, and the draws_left check at the end confirms that it was used.
  rig.host.aicontext.script_randomnumber({50});
  EXPECT_EQ(rig.execute(), NORMAL_HIT);
  // The full log is compared, so a single added, dropped or moved host call fails here, even a
  // plain read. The order carries rules: value 11 is stored before effects 217 and 218 are asked,
  // values 12, 13 and 15 are written only after update_hp, and all four are reset after the marks
  // but before on_hurthit. The new HP is 20000 - 1460 = 18540.
  const std::vector<std::string> expected = {
      "char 2.get_attr(11)",
      "aicontext.get_configdata_json(4, 20001)",
      "aisummoncaster.can_hurtsummon(char 1, 20001, char 2, 1001)",
      "char 1.get_attr(20)",
      "char 1.get_attr(2)",
      "char 2.get_attr(2)",
      "aieffectcaster.check_exert_special_effect(char 1, 106, 5)",
      "char 2.get_attr(26)",
      "char 2.get_attr(2)",
      "char 1.get_attr(2)",
      "aieffectcaster.check_exert_special_effect(char 1, 275, 0)",
      "aieffectcaster.check_exert_special_effect(char 2, 108, 13.333333333333334)",
      "aieffectcaster.check_exert_special_effect(char 1, 196, 0)",
      "char 1.get_attr(16)",
      "aieffectcaster.check_exert_special_effect(char 2, 170, 600)",
      "char 2.get_attr(34)",
      "char 1.get_attr(2)",
      "char 2.get_attr(2)",
      "aieffectcaster.check_exert_special_effect(char 1, 275, 0)",
      "aieffectcaster.check_exert_special_effect(char 1, 104, 30)",
      "aieffectcaster.check_exert_special_effect(char 2, 168, 30)",
      "aicontext.get_randomnumber()",
      "char 1.get_talentlist()",
      "char 2.get_talentlist()",
      "char 2.has_effect(282)",
      "char 1.has_effect(235)",
      "char 1.has_effect(181)",
      "char 1.has_effect(221)",
      "char 1.has_effect(290)",
      "char 2.get_attr(11)",
      "char 1.get_attr(18)",
      "aieffectcaster.check_do_262(char 2, 1001)",
      "aieffectcaster.check_do_float(char 2, 166, 2)",
      "char 2.get_attr(36)",
      "char 1.get_attr(14)",
      "char 1.get_attr(15)",
      "char 2.has_effect(291)",
      "char 2.set_data(11, 1460)",
      "aieffectcaster.check_do_217(char 1, char 2, 1460)",
      "aieffectcaster.check_do_218(char 1, char 2, 1460, 0)",
      "char 1.has_effect(156)",
      "char 2.get_attr(11)",
      "char 2.update_hp(18540)",
      "char 2.get_attr(11)",
      "char 2.set_data(12, 1460)",
      "char 2.set_data(13, char 1)",
      "char 2.set_data(15, 20001)",
      "aieffectcaster.check_do_267(char 2, char 1)",
      "char 2.on_hurt(false, 20001, 1460, 0, char 1, 20001)",
      "aicontext.hurtcalculate_triggermark(char 2, 1001, 10, 0, 0, 1460, 100000, char 1, 20001)",
      "char 2.set_data(11, 0)",
      "char 2.set_data(12, 0)",
      "char 2.set_data(13, nil)",
      "char 2.set_data(15, 0)",
      "char 2.get_attr(11)",
      "char 2.on_hurthit(20001)",
      "char 2.get_currentaction()",
      "aicontext.handle_hurtresult(char 1, char 2, 20001)",
      "aicontext.on_releasehpskill(char 2)",
  };
  EXPECT_EQ(rig.host.log().entries(), expected);
  EXPECT_EQ(rig.target->state.attrs[AttrType::HP], 20000 - 1460);
  EXPECT_EQ(rig.host.aicontext.draws_left(), 0u);
}

// No draw is scripted in these blocks. Each block builds its own rig, so its log holds nothing
// from the exit tested before it.
TEST(HurtPipelineTest, EarlyExitsComeBeforeAnyDraw) {
  {
    HurtRig rig;
    // A null target gives 0 before the host is asked anything, even the target's HP.
    EXPECT_EQ(rig.hurt().executehurt(rig.attacker, nullptr, 20001, 1001, 10, nullptr, 0), 0);
    EXPECT_TRUE(rig.host.log().empty());
  }
  {
    HurtRig rig;
    // An HP above zero but below one already ends the hurt with 0, and the HP read is then the
    // only host call.
    rig.target->state.attrs[AttrType::HP] = 0.5;
    EXPECT_EQ(rig.execute(), 0);
    EXPECT_EQ(rig.host.log().entries(), std::vector<std::string>{"char 2.get_attr(11)"});
  }
  {
    HurtRig rig;
    // In the typical sequence get_attr(20) is the first call after can_hurtsummon, so its absence
    // below shows that the refusal ends the hurt on the spot, before the attributes for the round
    // table are read.
    rig.host.aisummoncaster.state.can_hurtsummon = false;
    EXPECT_EQ(rig.execute(), 0);
    EXPECT_EQ(rig.host.log().count("get_randomnumber"), 0u);
    EXPECT_EQ(rig.host.log().count("get_attr(20)"), 0u);
  }
  {
    HurtRig rig;
    // With the first two arguments both null the call throws, unlike the null target above, which
    // quietly returns 0.
    EXPECT_THROW(rig.hurt().executehurt(nullptr, nullptr, 20001, 1001, 10, rig.target, 0),
                 AssertionError);
    EXPECT_EQ(rig.host.log().count("get_randomnumber"), 0u);
  }
  {
    HurtRig rig;
    // No record is added for hurt id 29999. The lookup fails with an assertion instead of a 0 that
    // a caller could mistake for a miss or a dodge.
    EXPECT_THROW(rig.execute(29999), AssertionError);
    EXPECT_EQ(rig.host.log().count("get_randomnumber"), 0u);
  }
}

// Typical probabilities: miss below 5, dodge below 18, critical up to 48.
constexpr double kMissDraw = 4, kDodgeDraw = 10, kCritDraw = 20, kNormalDraw = 50;

TEST(HurtPipelineTest, CriticalHitMultiplier) {
  HurtRig rig;
  // 20 lies between the dodge limit 18 and the critical limit 48. The multiplier becomes 2.0 - 0.5
  // = 1.5, and 1460 x 1.5 = 2190.
  rig.host.aicontext.script_randomnumber({kCritDraw});
  EXPECT_EQ(rig.execute(), CRITICAL_HIT);
  // 2.0 from BACritM, minus the target's BACritMAdd 50 / 100.
  EXPECT_EQ(rig.target->state.attrs[AttrType::HP], 20000 - 2190);
  // Effect 166 is asked with 2, the multiplier before the target's 0.5 comes off.
  EXPECT_EQ(rig.calls("check_do_float(char 2, 166, 2)").size(), 1u);
  // Both sides are told of a critical hit, the target through this call and the attacker through
  // on_castcriticalhurt.
  EXPECT_EQ(rig.calls("char 2.on_criticalhitskillrelease()").size(), 1u);
  EXPECT_EQ(rig.calls("char 1.on_castcriticalhurt()").size(), 1u);
  EXPECT_EQ(rig.calls("check_do_254(char 1, char 2, 0)").size(), 1u);
  // The initial amount is stored before the multiplier.
  EXPECT_EQ(rig.calls("char 2.set_data(11, 1460)").size(), 1u);
  // The marks get the amount after the multiplier, unlike value 11 above. The comma that ends the
  // search text keeps a longer number starting with 2190 from matching.
  EXPECT_EQ(rig.calls("hurtcalculate_triggermark(char 2, 1001, 10, 0, 0, 2190,").size(), 1u);
}

TEST(HurtPipelineTest, CritMultiplierNeverBelowOne) {
  HurtRig rig;
  // The special value -3 drives the multiplier far below one. The loss of exactly 1460 shows that
  // it is held at 1, so a critical hit cannot deal less than a normal one or turn into a gain,
  // while the result is still reported as critical.
  rig.host.aieffectcaster.set_special(rig.target, 166, -3);
  rig.host.aicontext.script_randomnumber({kCritDraw});
  EXPECT_EQ(rig.execute(), CRITICAL_HIT);
  EXPECT_EQ(rig.target->state.attrs[AttrType::HP], 20000 - 1460);
}

TEST(HurtPipelineTest, Effect262MakesANormalDrawCritical) {
  HurtRig rig;
  // The answer is a percentage that does two things: it turns the normal draw critical and takes
  // the place of the attacker's 2.0. With 3.0 - 0.5 = 2.5 the loss is 1460 x 2.5 = 3650.
  rig.host.aieffectcaster.set_answer("check_do_262", rig.target, 300.0);
  rig.host.aicontext.script_randomnumber({kNormalDraw});
  EXPECT_EQ(rig.execute(), CRITICAL_HIT);
  // 3.0 from the effect, minus 0.5.
  EXPECT_EQ(rig.target->state.attrs[AttrType::HP], 20000 - 3650);
}

TEST(HurtPipelineTest, HealsTakeTheCritMultiplierReductionOnlyFromEnemies) {
  // The friendly pass and the enemy pass differ only in the target's team side, so any difference
  // in the calls comes from that alone.
  for (const bool friendly : {true, false}) {
    HurtRig rig;
    HurtSpec heal;
    heal.type = HEALING_HURT_TYPE;
    // The spec keeps its default id, so this heal is what execute(20001, 7) deals below.
    rig.add_hurt(heal);
    rig.target->state.teamside = friendly ? kOur : kEnemy;
    rig.attacker->state.attrs[AttrType::MACritM] = 300;
    rig.target->state.attrs[AttrType::MACritMAdd] = 100;
    double label = 0;
    double markid = -1;
    internal::hurt_standins(rig.hurt()).healtarget = [&](Character*, Character*, double value,
                                                         double l, double skillid, bool is_simu,
                                                         double m) {
      label = l;
      markid = m;
      EXPECT_EQ(skillid, 1001);
      EXPECT_FALSE(is_simu);
      return value;
    };
    // For the typical hurt a draw of 0 would be a miss. Here the lowest possible draw is critical,
    // so a heal has neither a miss nor a dodge range in its round table.
    rig.host.aicontext.script_randomnumber({0});
    EXPECT_EQ(rig.execute(20001, 7), CRITICAL_HIT);
    EXPECT_EQ(label, 100003);
    EXPECT_EQ(markid, 7);
    // BAPower 1000 above MAPower 400: the heal scales and crits as physical.
    EXPECT_EQ(rig.calls("char 1.get_attr(18)").size(), 1u);
    // The multiplier itself comes from attribute 18, as in the typical physical hit, but its
    // reduction goes through effect 167 and attribute 37 instead of 166 and 36. A friendly target
    // is asked for neither, so it receives the full critical heal.
    EXPECT_EQ(rig.calls("check_do_float(char 2, 167").size(), friendly ? 0u : 1u);
    EXPECT_EQ(rig.calls("char 2.get_attr(37)").size(), friendly ? 0u : 1u);
    EXPECT_EQ(rig.calls("check_do_float(char 2, 166").size(), 0u);
    // No hurt notifications for a heal.
    EXPECT_EQ(rig.calls("on_hurt").size(), 0u);
    EXPECT_EQ(rig.calls("set_data(12").size(), 1u);  // only the reset
  }
}

// Its label 7 is the attacker's.
TEST(HurtPipelineTest, Effect282OnTheTargetForcesACriticalHitEvenAgainstAMiss) {
  HurtRig rig;
  // The attacker's ID attribute picks the character record. Effect 282 fires when its changevalue,
  // 7 below, is found in that record's label list [3,7].
  rig.attacker->state.attrs[AttrType::ID] = 900;
  rig.add_record(RecordKind::kCharacter, 900, R"({"label":[3,7]})");
  rig.host.add_innereffect(*rig.target, 282).state.changevalue = 7;
  // 4 is below the miss limit 5, so without the effect this hit would return 0. The override
  // therefore has to act after the draw and on any outcome, not just on a normal hit.
  rig.host.aicontext.script_randomnumber({kMissDraw});
  EXPECT_EQ(rig.execute(), CRITICAL_HIT);
  EXPECT_EQ(rig.calls("char 2.get_innereffects(282)").size(), 1u);
}

// Effect 282 whose label the attacker does not bear leaves the draw as it is.
TEST(HurtPipelineTest, Effect282WithoutTheAttackersLabelLeavesTheDraw) {
  HurtRig rig;
  rig.attacker->state.attrs[AttrType::ID] = 900;
  // The list holds 3 and 5 but not the effect's 7, so the effect is present and yet does not
  // apply.
  rig.add_record(RecordKind::kCharacter, 900, R"({"label":[3,5]})");
  rig.host.add_innereffect(*rig.target, 282).state.changevalue = 7;
  // A normal draw is used because a wrongly forced critical hit would show up in the result; with
  // a critical draw it would stay hidden.
  rig.host.aicontext.script_randomnumber({kNormalDraw});
  EXPECT_EQ(rig.execute(), NORMAL_HIT);
}

// At the back of the target (facing -1, equal X).
TEST(HurtPipelineTest, Effect290OnTheAttackerForcesACriticalHit) {
  HurtRig rig;
  rig.attacker->state.effects.insert(290);
  // Placing the attacker at X 300 makes the boundary case of equal positions, which still counts
  // as the back of the target.
  rig.attacker->state.attrs[AttrType::X] = 300;
  rig.host.aicontext.script_randomnumber({kNormalDraw});
  EXPECT_EQ(rig.execute(), CRITICAL_HIT);
}

TEST(HurtPipelineTest, HostRunOverridesForceACriticalHit) {
  {  // 235 only turns a normal hit.
    HurtRig rig;
    // The effect has to be in the attacker's set as well as have a special value: the hurt first
    // asks has_effect and then check_exert_special_effect.
    rig.attacker->state.effects.insert(235);
    rig.host.aieffectcaster.set_special(rig.attacker, 235, 1);
    rig.host.aicontext.script_randomnumber({kNormalDraw});
    EXPECT_EQ(rig.execute(), CRITICAL_HIT);
    EXPECT_EQ(rig.calls("check_exert_special_effect(char 1, 235, 0)").size(), 1u);
    // The same rig is hit again with a draw in the dodge range, 10 being between 5 and 18. Effect
    // 235 is still in place, but the dodge stands and 0 comes back.
    rig.host.aicontext.script_randomnumber({kDodgeDraw});
    EXPECT_EQ(rig.execute(), 0);
    EXPECT_EQ(rig.calls("235").size(), 2u);  // asked no more: only has_effect
  }
  {  // 221 answering true.
    HurtRig rig;
    rig.attacker->state.effects.insert(221);
    rig.host.aieffectcaster.set_answer("check_do_221", rig.attacker, true);
    // The same dodge draw that effect 235 left alone is turned critical by effect 221, so the two
    // overrides differ in which outcomes they may replace.
    rig.host.aicontext.script_randomnumber({kDodgeDraw});
    EXPECT_EQ(rig.execute(), CRITICAL_HIT);
  }
}

// Effect 181: the answer of try_trigger, the draw, the hit type and the
// 181 calls after the draw.
TEST(HurtPipelineTest, Effect181RunsOnceAndClearsItsFlag) {
  // In the five cases try_trigger_181 is asked only when the draw is not critical already, and a
  // true answer turns even a miss critical. The flag given to trigger_181 follows the final
  // outcome, not the draw: a miss draw of 4 with a firing effect reports true, and the same draw
  // without it reports false.
  struct Case {
    bool fires;
    double draw;
    double expected;
    std::vector<std::string> calls;
  } cases[] = {
      {true,
       kNormalDraw,
       CRITICAL_HIT,
       {"aieffectcaster.try_trigger_181(char 1)", "aieffectcaster.trigger_181(char 1, true)"}},
      {false,
       kNormalDraw,
       NORMAL_HIT,
       {"aieffectcaster.try_trigger_181(char 1)", "aieffectcaster.trigger_181(char 1, false)"}},
      {true,
       kMissDraw,
       CRITICAL_HIT,
       {"aieffectcaster.try_trigger_181(char 1)", "aieffectcaster.trigger_181(char 1, true)"}},
      {false,
       kMissDraw,
       0,
       {"aieffectcaster.try_trigger_181(char 1)", "aieffectcaster.trigger_181(char 1, false)"}},
      {false, kCritDraw, CRITICAL_HIT, {"aieffectcaster.trigger_181(char 1, true)"}},
  };
  for (const Case& c : cases) {
    HurtRig rig;
    rig.attacker->state.effects.insert(181);
    rig.host.aieffectcaster.set_special(rig.attacker, 181, 1);
    rig.host.aieffectcaster.set_answer("try_trigger_181", rig.attacker, c.fires);
    rig.host.aicontext.script_randomnumber({c.draw});
    EXPECT_EQ(rig.execute(), c.expected) << c.draw;
    // The search text "181(" matches the calls named try_trigger_181 and trigger_181 but leaves
    // out has_effect(181), where the number is an argument.
    std::vector<std::string> calls = rig.calls("181(");
    EXPECT_EQ(calls, c.calls) << c.draw;
    // The running flag, value 21, is raised once and lowered once in each case, including the miss
    // that leaves early with 0. A path that forgot to lower it would keep effect 181 silent for
    // later hurts, as the next test shows.
    EXPECT_EQ(rig.calls("char 1.set_data(21, true)").size(), 1u);
    EXPECT_EQ(rig.calls("char 1.set_data(21, false)").size(), 1u);
    EXPECT_EQ(rig.attacker->state.data[CD_IS_EFF_181_RUNNING], Value(false));
  }
}

TEST(HurtPipelineTest, Effect181IsNotAskedAgainWhileRunning) {
  HurtRig rig;
  rig.attacker->state.effects.insert(181);
  rig.host.aieffectcaster.set_special(rig.attacker, 181, 1);
  // The flag is written straight into the state, so no set_data call reaches the log. It stands
  // for an outer hurt that is still handling effect 181 when this one starts.
  rig.attacker->state.data[CD_IS_EFF_181_RUNNING] = true;
  rig.host.aicontext.script_randomnumber({kNormalDraw});
  EXPECT_EQ(rig.execute(), NORMAL_HIT);
  EXPECT_TRUE(rig.calls("181(").empty());
  // A hurt that finds the flag raised must not lower it. The flag belongs to the outer hurt, and
  // clearing it here would let effect 181 run again inside that hurt.
  EXPECT_TRUE(rig.calls("set_data(21").empty());
  EXPECT_EQ(rig.attacker->state.data[CD_IS_EFF_181_RUNNING], Value(true));
}

TEST(HurtPipelineTest, MissShowsItsLabelUnlessTheSourceIsDead) {
  for (const bool dead : {false, true}) {
    HurtRig rig;
    // A dead attacker loses only the label above its head; trigger_202 still runs.
    if (dead) rig.attacker->state.currentaction = DEAD_ACTION2;
    rig.host.aicontext.script_randomnumber({kMissDraw});
    EXPECT_EQ(rig.execute(), 0);
    const auto& log = rig.host.log().entries();
    std::vector<std::string> expected = {"char 1.get_currentaction()",
                                         "aihitlabel.execute(100009, 0, char 1)",
                                         "aieffectcaster.trigger_202(char 1)"};
    // Removes the label call, the second entry, and leaves the other two side by side.
    if (dead) expected.erase(expected.begin() + 1);
    // The tail is cut to the length of the expected list, three calls or two. For a dead attacker
    // the last two must be neighbours, which proves that no label call stands between them.
    const std::vector<std::string> tail(log.end() - static_cast<std::ptrdiff_t>(expected.size()),
                                        log.end());
    EXPECT_EQ(tail, expected);
    EXPECT_EQ(rig.target->state.attrs[AttrType::HP], 20000);
  }
}

TEST(HurtPipelineTest, DodgeRunsTalentsLabelEffectAndNotice) {
  for (const double hurttype : {PHYSICAL_HURT_TYPE, MAGICAL_HURT_TYPE}) {
    HurtRig rig;
    HurtSpec spec;
    spec.type = hurttype;
    rig.add_hurt(spec);
    // These two give the magical hurt a dodge range of its own that contains the draw of 10, so
    // both passes of the loop end in a dodge.
    rig.attacker->state.attrs[AttrType::MAHit] = 500;
    rig.target->state.attrs[AttrType::MADodge] = 300;
    rig.host.aicontext.script_randomnumber({kDodgeDraw});
    EXPECT_EQ(rig.execute(), 0);
    const auto& log = rig.host.log().entries();
    // The last five calls are the whole dodge reaction. The label appears on the target here,
    // whereas a miss shows it on the attacker, and the hurt type picks trigger_203 or trigger_204.
    // on_escape comes last.
    const std::vector<std::string> tail(log.end() - 5, log.end());
    const std::vector<std::string> expected = {"char 1.get_talentlist()", "char 2.get_talentlist()",
                                               "aihitlabel.execute(100007, 0, char 2)",
                                               hurttype == PHYSICAL_HURT_TYPE
                                                   ? "aieffectcaster.trigger_203(char 2)"
                                                   : "aieffectcaster.trigger_204(char 2)",
                                               "char 2.on_escape()"};
    EXPECT_EQ(tail, expected);
  }
}

TEST(HurtPipelineTest, Effect291AddsToTheBaseAmountBeforeTheMultiplier) {
  HurtRig rig;
  // 2.74% of the initial 1460 is 40 (of any other amount, not 40).
  TestInnerEffect& eff291 = rig.host.add_innereffect(*rig.target, 291);
  // changevalue counts hundredths of a percent: 1460 x 274 / 10000 = 40.004, which is used as 40.
  eff291.state.changevalue = 274;
  eff291.state.innerdata = {{"ct", Value(1)}, {"cid", Value(-1)}, {"ts", Value(2)}};
  rig.host.aicontext.script_randomnumber({kCritDraw});
  EXPECT_EQ(rig.execute(), CRITICAL_HIT);
  // Value 11 already holds 1460 + 40, stored before the critical multiplier. Adding the same 40
  // after the multiplier would give 2190 + 40 = 2230 instead of the 2250 expected below.
  EXPECT_EQ(rig.calls("char 2.set_data(11, 1500)").size(), 1u);
  EXPECT_EQ(rig.target->state.attrs[AttrType::HP], 20000 - 2250);  // 1500 x 1.5
}

TEST(HurtPipelineTest, DistanceAndSameTargetHurtAreAskedWithOneAmount) {
  HurtRig rig;
  rig.host.aieffectcaster.set_answer("check_do_217", rig.attacker, 7.0);
  rig.host.aieffectcaster.set_answer("check_do_218", rig.attacker, 3.0);
  rig.host.aicontext.script_randomnumber({kNormalDraw});
  EXPECT_EQ(rig.execute(), NORMAL_HIT);
  // Effect 217 answers 7, yet effect 218 is still asked with 1460 and not 1467. Both answers are
  // added afterwards: 1460 + 7 + 3 = 1470, so neither effect can build on the other.
  EXPECT_EQ(rig.calls("check_do_217(char 1, char 2, 1460)").size(), 1u);
  EXPECT_EQ(rig.calls("check_do_218(char 1, char 2, 1460, 0)").size(), 1u);
  EXPECT_EQ(rig.target->state.attrs[AttrType::HP], 20000 - 1470);
}

TEST(HurtPipelineTest, RecordCarriesTheHurtAndItsMark) {
  HurtRig rig;
  HurtParam seen;
  internal::hurt_standins(rig.hurt()).hurttarget = [&](Character*, Character*, HurtParam& p) {
    // The record comes in by reference, so it is copied before the next line changes it; the
    // checks below need the amount as it was handed over.
    seen = p;
    // Lowering the record to 100 separates two amounts that are equal in a plain hit. on_hurt
    // reports the 100 from the record, while the marks still get the 1460 that executehurt keeps
    // for itself.
    p.hpdelta = 100;
    return HurtResult{HitResult::HIT_HASHURT, HitResult::HIT_UNBLOCKED, 100};
  };
  rig.attacker->state.effects.insert(156);
  HurtSpec spec;
  spec.prop = kHurtHuo;
  rig.add_hurt(spec);
  rig.host.aicontext.script_randomnumber({kNormalDraw});
  rig.execute(20001, 9);
  EXPECT_EQ(seen.hpdelta, 1460);
  EXPECT_EQ(seen.inithpdelta, 1460);
  EXPECT_EQ(seen.hurtprop, kNoProperty);  // the element as dealt now
  EXPECT_EQ(seen.hittype, NORMAL_HIT);
  EXPECT_EQ(seen.hurtid, 20001);
  EXPECT_EQ(seen.casterid, 20001);
  EXPECT_EQ(seen.skillid, 1001);
  EXPECT_EQ(seen.skill_level, 10);
  EXPECT_EQ(seen.markid, 9);
  EXPECT_FALSE(seen.is_skiprebound);
  // on_hurt reads the record's final amount; the marks take the local amount
  // and the record's own element.
  EXPECT_EQ(rig.calls("char 2.on_hurt(false, 20001, 100, 0, char 1, 20001)").size(), 1u);
  EXPECT_EQ(rig.calls("hurtcalculate_triggermark(char 2, 1001, 10, 0, 3, 1460,").size(), 1u);
}

TEST(HurtPipelineTest, BypassReturnsAtOnceAndKeepsTheLastHurtValues) {
  HurtRig rig;
  rig.script_hurttarget({HitResult::HIT_BYPASS, HitResult::HIT_UNBLOCKED, 0});
  rig.host.aicontext.script_randomnumber({kNormalDraw});
  EXPECT_EQ(rig.execute(), 0);
  const auto& log = rig.host.log().entries();
  // check_do_267 is the last call of all: on_hurt, the marks, the hit execs, on_hurthit and the
  // reset of the last-hurt values are all skipped.
  const std::vector<std::string> tail(log.end() - 5, log.end());
  const std::vector<std::string> expected = {
      "char 2.get_attr(11)", "char 2.set_data(12, 0)", "char 2.set_data(13, char 1)",
      "char 2.set_data(15, 20001)", "aieffectcaster.check_do_267(char 2, char 1)"};
  EXPECT_EQ(tail, expected);
  // Because the reset is skipped, the stored amount and hurt id outlive the call, in contrast to
  // an ordinary hit, which leaves both at 0. Code that reads these values after a bypass still
  // finds this hurt.
  EXPECT_EQ(rig.target->state.data[CD_LASTHURTEXEC_INITHURTDELTA], Value(1460.0));
  EXPECT_EQ(rig.target->state.data[CD_LASTHURTEXEC_ID], Value(20001.0));
}

TEST(HurtPipelineTest, BlockedHurtRunsMarksAndExecsButNoReaction) {
  HurtRig rig;
  HurtSpec spec;
  spec.hitexec1 = 50002;
  rig.add_hurt(spec);
  // The hit counts as a hurt but is blocked. The return value stays NORMAL_HIT, so a caller cannot
  // tell a block from the result alone.
  rig.script_hurttarget({HitResult::HIT_HASHURT, HitResult::HIT_BLOCKED, 0});
  rig.host.aicontext.script_randomnumber({kNormalDraw});
  EXPECT_EQ(rig.execute(), NORMAL_HIT);
  EXPECT_EQ(rig.calls("on_hurt(").size(), 1u);
  EXPECT_EQ(rig.calls("hurtcalculate_triggermark").size(), 1u);
  EXPECT_EQ(rig.calls("execute_exec(50002, 1001, 10, char 1, nil, char 2, 0, false, 0)").size(),
            1u);
  // A block drops only the reaction of the target; on_hurthit and on_releasehpskill still follow.
  EXPECT_EQ(rig.calls("handle_hurtresult").size(), 0u);
  EXPECT_EQ(rig.calls("on_hurthit(20001)").size(), 1u);
  EXPECT_EQ(rig.calls("on_releasehpskill(char 2)").size(), 1u);
}

TEST(HurtPipelineTest, Effect267IsRemovedWhenItReacts) {
  HurtRig rig;
  // A non-zero answer means that the effect has reacted, and the hurt then zeroes it, so it does
  // not react to the next hit. In the typical sequence, where no answer is set, the zeroing call
  // does not appear.
  rig.host.aieffectcaster.set_answer("check_do_267", rig.target, 1.0);
  rig.host.aicontext.script_randomnumber({kNormalDraw});
  rig.execute();
  EXPECT_EQ(rig.calls("aieffectcaster.zero_special_effect(char 2, 267)").size(), 1u);
}

TEST(HurtPipelineTest, Effect254OnlyForANonZeroCriticalAmount) {
  HurtRig rig;
  rig.script_hurttarget({HitResult::HIT_HASHURT, HitResult::HIT_UNBLOCKED, 0});
  HurtSpec spec;
  // All four parts of the amount are set to zero, so the multiplier has nothing to scale. The hit
  // still counts as critical and on_castcriticalhurt still runs, but effect 254 is left out.
  spec.baseapfactor = 0;
  spec.apbonus = 0;
  spec.baseextrahurt = 0;
  spec.extrahurtbonus = 0;
  rig.add_hurt(spec);
  rig.host.aicontext.script_randomnumber({kCritDraw});
  EXPECT_EQ(rig.execute(), CRITICAL_HIT);
  EXPECT_EQ(rig.calls("on_castcriticalhurt").size(), 1u);
  EXPECT_EQ(rig.calls("check_do_254").size(), 0u);
}

// Hit executions by condition: condition, param, target level, hitlevelup,
// the draw (none for 0 and unknown conditions), whether the execs run.
struct HitExecCase {
  double condition, param, targetlv, levelup;
  std::optional<double> draw;
  bool runs;
};

TEST(HurtPipelineTest, HitExecutionsByCondition) {
  // The limits differ in kind. Condition 1 includes its limit, so a draw of exactly 90 runs;
  // conditions 2 and 5 exclude theirs, so 30 and 25 do not. Condition 0 runs without a draw.
  // Conditions 6 and -1 run nothing, even with a param of 100.
  const HitExecCase cases[] = {
      {0, 0, 60, 0, std::nullopt, true},
      // 100 + (10 - 12) * 5 = 90, draw at most 90.
      {1, 5, 12, 0, 90, true},
      {1, 5, 12, 0, 90.5, false},
      {2, 30, 60, 0, 29.9, true},
      {2, 30, 60, 0, 30, false},
      // 20 + 10 * 50 / 100 = 25, draw below 25.
      {5, 20, 60, 50, 24.9, true},
      {5, 20, 60, 50, 25, false},
      {6, 100, 60, 0, std::nullopt, false},
      {-1, 100, 60, 0, std::nullopt, false},
  };
  for (const HitExecCase& c : cases) {
    HurtRig rig;
    HurtSpec spec;
    spec.hitexeccondition = c.condition;
    spec.hitexecparam = c.param;
    spec.hitlevelup = c.levelup;
    spec.hitexec1 = 50002;
    spec.hitexec3 = 30001;
    // The 0 entry is skipped, as is hitexec2, which is not set here. The rest run in the order of
    // the numbered fields first and then this list.
    spec.morehitexecs = {0, 50003};
    rig.add_hurt(spec);
    rig.target->state.attrs[AttrType::Lv] = c.targetlv;
    rig.host.aicontext.script_randomnumber({99});  // normal at either level
    // The condition's draw is queued behind the hit's draw and must come second, since the round
    // table draws first.
    if (c.draw) rig.host.aicontext.script_randomnumber({*c.draw});
    EXPECT_EQ(rig.execute(), NORMAL_HIT);
    // An empty queue shows that the condition took its draw even in the cases where it then runs
    // nothing.
    EXPECT_EQ(rig.host.aicontext.draws_left(), 0u);
    const std::vector<std::string> execs = rig.calls("execute_exec");
    const std::vector<std::string> all = {
        "aicontext.execute_exec(50002, 1001, 10, char 1, nil, char 2, 0, false, 0)",
        "aicontext.execute_exec(30001, 1001, 10, char 1, nil, char 2, 0, false, 0)",
        "aicontext.execute_exec(50003, 1001, 10, char 1, nil, char 2, 0, false, 0)"};
    EXPECT_EQ(execs, c.runs ? all : std::vector<std::string>{})
        << "condition " << c.condition << " draw " << c.draw.value_or(-1);
  }
}

TEST(HurtPipelineTest, ConditionsThreeAndFourRunOnePickedExec) {
  for (const double condition : {3.0, 4.0}) {
    HurtRig rig;
    HurtSpec spec;
    spec.hitexeccondition = condition;
    spec.hitexecparam = condition == 3 ? 100 : 0;  // both run with a draw of 0
    spec.hitexec1 = 50002;
    spec.hitexec3 = 30001;
    spec.morehitexecs = {50003};
    rig.add_hurt(spec);
    rig.host.aicontext.script_randomnumber({kNormalDraw, 0});
    // The pick is a zero-based index into the execs that are set: 50002, 30001, 50003. Index 2 is
    // therefore 50003, and the empty hitexec2 does not take up a place.
    rig.host.aicontext.script_within_range({2});
    EXPECT_EQ(rig.execute(), NORMAL_HIT);
    EXPECT_EQ(rig.calls("execute_exec"),
              std::vector<std::string>{
                  "aicontext.execute_exec(50003, 1001, 10, char 1, nil, char 2, 0, false, 0)"});
  }
}

TEST(HurtPipelineTest, SpecialEffectAndAudioRunAfterTheHitExecs) {
  HurtRig rig;
  HurtSpec spec;
  spec.hitexec2 = 50002;
  spec.hitspecialeffect = 50004;
  spec.hitaudio = 50005;
  rig.add_hurt(spec);
  rig.host.aicontext.script_randomnumber({kNormalDraw});
  // Without a mark id the last argument of the execs is nil rather than 0, so an absent mark stays
  // distinct from mark 0.
  rig.execute(20001, std::nullopt);
  EXPECT_EQ(rig.calls("execute_exec"),
            (std::vector<std::string>{
                "aicontext.execute_exec(50002, 1001, 10, char 1, nil, char 2, 0, false, nil)",
                "aicontext.execute_exec(50004, 1001, 10, char 1, nil, char 2, 0, false, nil)",
                "aicontext.execute_exec(50005, 1001, 10, char 1, nil, char 2, 0, false, nil)"}));
}

TEST(HurtPipelineTest, AudioRunsWithoutASpecialEffect) {
  HurtRig rig;
  HurtSpec spec;
  // Neither a hit exec nor a special effect is set, so the audio has to run by itself and not as a
  // companion of the special effect.
  spec.hitaudio = 50005;
  rig.add_hurt(spec);
  rig.host.aicontext.script_randomnumber({kNormalDraw});
  rig.execute();
  EXPECT_EQ(rig.calls("execute_exec"),
            std::vector<std::string>{
                "aicontext.execute_exec(50005, 1001, 10, char 1, nil, char 2, 0, false, 0)"});
}

TEST(HurtPipelineTest, HitExecsSeeTheLastHurtValues) {
  HurtRig rig;
  HurtSpec spec;
  spec.hitexec1 = 50002;
  rig.add_hurt(spec);
  std::vector<Value> seen;  // the target's last-hurt values when the hit exec runs
  // The callback runs in the middle of the hurt. It reads the target's state directly instead of
  // through host calls, so it adds nothing to the log whose order is checked below.
  rig.host.aicontext.state.on_execute_exec = [&](double, Character*, Character* t) {
    for (int opcode : {CD_LASTHURTEXEC_INITHURTDELTA, CD_LASTHURTEXEC_REALHURTDELTA,
                       CD_LASTHURTEXEC_ORIGINCHARACTER, CD_LASTHURTEXEC_ID}) {
      seen.push_back(static_cast<TestCharacter*>(t)->state.data[opcode]);
    }
  };
  rig.host.aicontext.script_randomnumber({kNormalDraw});
  rig.execute();
  const auto& log = rig.host.log().entries();
  // The checks compare positions in the log: value 12 must be written before the exec runs and
  // reset only after it. An earlier reset would leave the exec with zeros and no origin character.
  const auto exec = std::find(log.begin(), log.end(),
                              "aicontext.execute_exec(50002, 1001, 10, char 1, nil, char 2, 0, "
                              "false, 0)");
  ASSERT_NE(exec, log.end());
  const auto set12 = std::find(log.begin(), log.end(), "char 2.set_data(12, 1460)");
  const auto reset12 = std::find(log.begin(), log.end(), "char 2.set_data(12, 0)");
  EXPECT_LT(set12, exec);
  EXPECT_LT(exec, reset12);
  EXPECT_EQ(seen,
            (std::vector<Value>{Value(1460.0), Value(1460.0),
                                Value(static_cast<Character*>(rig.attacker)), Value(20001.0)}));
  // Once the hurt is over the origin is an empty value again, so the target does not keep a
  // pointer to its attacker from this hit.
  EXPECT_EQ(rig.target->state.data[CD_LASTHURTEXEC_ORIGINCHARACTER], Value());
  EXPECT_EQ(rig.target->state.data[CD_LASTHURTEXEC_ID], Value(0.0));
}

// The reaction: the target's action, effect 266, the effect action's
// record, whether it is entering, and whether handlehurtresult runs.
struct ReactCase {
  int action;
  bool vertigo;
  double effectid;
  bool entering;
  bool reacts;
};

TEST(HurtPipelineTest, ReactionInsideAnEffectAction) {
  // Outside an effect action the target reacts. Inside one it needs effect 266, or an effect
  // record that allows the reaction while the target is not entering the action. Entering blocks
  // the reaction even with record 50010.
  const ReactCase cases[] = {
      {IDLE_ACTION, false, 0, false, true},
      {EFFECT_ACTION, false, 0, false, false},
      {EFFECT_ACTION, true, 0, false, true},
      {EFFECT_ACTION, false, 50010, false, true},  // its record reacts
      {EFFECT_ACTION, false, 50010, true, false},
      {EFFECT_ACTION, false, 50011, false, false},  // its record does not
      {EFFECT_ACTION, false, 50012, false, false},  // no record
  };
  for (const ReactCase& c : cases) {
    HurtRig rig;
    // The two records differ only in the eleventh conf value, which is 1 here and 0 in the next,
    // so that value decides whether the effect action lets the target react. Id 50012 gets no
    // record and must simply count as not reacting; unlike an unknown hurt id, it does not throw.
    rig.add_record(RecordKind::kEffect, 50010, R"({"conf":[1,0,0,0,0,0,0,0,0,0,1]})");
    rig.add_record(RecordKind::kEffect, 50011, R"({"conf":[1,0,0,0,0,0,0,0,0,0,0]})");
    rig.target->state.currentaction = c.action;
    if (c.vertigo) rig.target->state.effects.insert(266);
    rig.target->state.actionatt[ActionAttType::EFFECT_ID] = c.effectid;
    rig.target->state.entereffectaction = c.entering;
    rig.host.aicontext.script_randomnumber({kNormalDraw});
    EXPECT_EQ(rig.execute(), NORMAL_HIT);
    EXPECT_EQ(rig.calls("handle_hurtresult").size(), c.reacts ? 1u : 0u)
        << c.action << " " << c.vertigo << " " << c.effectid << " " << c.entering;
  }
}

TEST(HurtPipelineTest, LethalHitGoesToDeathByHurt) {
  HurtRig rig;
  // 1000 HP is less than the 1460 of the hit, so the target cannot survive it.
  rig.target->state.attrs[AttrType::HP] = 1000;
  std::vector<double> args;
  internal::hurt_standins(rig.hurt()).characterdeadbyhurt =
      [&](Character* t, Character* s, double skillid, double level, double hurtid,
          double innereffid, const InnerEffectRecord* data) {
        EXPECT_EQ(t, rig.target);
        EXPECT_EQ(s, rig.attacker);
        EXPECT_EQ(data, nullptr);
        args = {skillid, level, hurtid, innereffid};
      };
  rig.host.aicontext.script_randomnumber({kNormalDraw});
  EXPECT_EQ(rig.execute(), NORMAL_HIT);
  EXPECT_EQ(args, (std::vector<double>{1001, 10, 20001, 0}));
  // After a death the rest of the follow-up is dropped: on_hurthit, the reaction and
  // on_releasehpskill would otherwise act on a dead target.
  EXPECT_EQ(rig.calls("on_hurthit").size(), 0u);
  EXPECT_EQ(rig.calls("handle_hurtresult").size(), 0u);
  EXPECT_EQ(rig.calls("on_releasehpskill").size(), 0u);
}

TEST(HurtPipelineTest, LethalHitEntersTheDeadActionOfTheHurt) {
  HurtRig rig;
  rig.target->state.attrs[AttrType::HP] = 1000;
  // The hit's draw, then the death kind's: below dtrate 30 gives deadtype 2.
  rig.host.aicontext.script_randomnumber({kNormalDraw, 10});
  // The draws are used in the order scripted: 50 settles the hit as normal, and 10 is then
  // compared with 30 for the kind of death.
  EXPECT_EQ(rig.execute(), NORMAL_HIT);
  EXPECT_EQ(rig.target->state.currentaction, DEAD_ACTION2);
  EXPECT_EQ(rig.target->state.data[CD_KILLER], Value(static_cast<Character*>(rig.attacker)));
}

TEST(HurtPipelineTest, TheLayersHurtTargetTakesTheHit) {
  HurtRig rig;
  internal::hurt_standins(rig.hurt()).hurttarget = nullptr;
  rig.host.aicontext.script_randomnumber({kNormalDraw});
  EXPECT_EQ(rig.execute(), NORMAL_HIT);
  EXPECT_LT(rig.target->state.attrs[AttrType::HP], 20000);
  EXPECT_EQ(rig.target->state.data[CD_LASTHURTEXEC_REALHURTDELTA], Value(0.0));
}

// Hit executions and talents may deal hurt again while the outer hurt runs.
TEST(HurtPipelineTest, HitExecutionMayDealHurtAgain) {
  HurtRig rig;
  HurtSpec outer;
  outer.hitexec1 = 50002;
  rig.add_hurt(outer);
  HurtSpec inner;
  // The inner hurt needs its own id so that its record, which has no hit execs, does not replace
  // the outer one.
  inner.id = 20002;
  rig.add_hurt(inner);
  rig.host.aicontext.state.on_execute_exec = [&](double execid, Character*, Character*) {
    // The callback fires for every exec, so the id check limits the nested hurt to the outer
    // hurt's hit exec.
    if (execid == 50002) {
      EXPECT_EQ(rig.hurt().executehurt(rig.attacker, nullptr, 20002, 1001, 10, rig.target, 0),
                NORMAL_HIT);
    }
  };
  rig.host.aicontext.script_randomnumber({kNormalDraw, kNormalDraw});
  EXPECT_EQ(rig.execute(), NORMAL_HIT);
  EXPECT_EQ(rig.target->state.attrs[AttrType::HP], 20000 - 2 * 1460);
  // The inner hurt finishes completely, its reaction included, while the outer one is still at its
  // hit execs. That is why 20002 is reported before 20001.
  EXPECT_EQ(rig.calls("handle_hurtresult"),
            (std::vector<std::string>{"aicontext.handle_hurtresult(char 1, char 2, 20002)",
                                      "aicontext.handle_hurtresult(char 1, char 2, 20001)"}));
  EXPECT_EQ(rig.target->state.data[CD_LASTHURTEXEC_ID], Value(0.0));
}

TEST(HurtPipelineTest, TalentsMayDealHurtWhileTheirListIsWalked) {
  HurtRig rig;
  // Only the second entry names an exec, 50101, so each of the two talents below runs one exec per
  // walk of the list.
  rig.add_record(RecordKind::kDomineer, 901,
                 R"([{"special_condition":[0,0,0]},{"special_condition":[1,0,50101]}])");
  rig.attacker->state.talents = {{901, 1}, {901, 1}};
  HurtSpec inner;
  inner.id = 20002;
  rig.add_hurt(inner);
  int depth = 0;
  rig.host.aicontext.state.on_execute_exec = [&](double, Character*, Character*) {
    // The guard stops at one level. The nested hurt walks the same talents and fires the same
    // exec, so without it the hurts would nest without end.
    if (depth > 0) return;
    ++depth;
    rig.hurt().executehurt(rig.attacker, nullptr, 20002, 1001, 10, rig.target, 0);
    --depth;
  };
  // One draw for the outer hurt and one for each of the two hurts nested in it.
  rig.host.aicontext.script_randomnumber({kNormalDraw, kNormalDraw, kNormalDraw});
  EXPECT_EQ(rig.execute(), NORMAL_HIT);
  // The outer walk runs the exec twice. Each run deals a nested hurt whose own walk runs it twice
  // more, so 2 + 2 x 2 = 6. A walk broken off by the nested hurt would give a smaller count.
  EXPECT_EQ(rig.calls("execute_exec(50101").size(), 6u);
  EXPECT_EQ(rig.target->state.attrs[AttrType::HP], 20000 - 3 * 1460);
  EXPECT_EQ(rig.host.aicontext.draws_left(), 0u);
}

}  // namespace
}  // namespace battleai::testing
