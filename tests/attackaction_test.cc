// The attack action: entry (re-entry rule, skill kinds, attack speed), the
// per-tick update (repeat interrupt, ending, energy and repeat rounds, end of
// the action's time), the forced end of charging and the repeat ending cache.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "attack_fixture.h"
#include "battleai/context/aicontexthelper.h"
#include "battleai/context/datacachehelper.h"

namespace battleai::testing {
namespace {

using Log = std::vector<std::string>;

// Each needle is found in `log` after the one before it.
::testing::AssertionResult InOrder(const CallLog& log, const std::vector<std::string>& needles) {
  // `at` is shared by the whole list and never moves back, so the order of the needles matters.
  // Entries that match no needle are skipped, which lets a test name only the steps it cares
  // about.
  std::size_t at = 0;
  for (const std::string& needle : needles) {
    // A needle matches as a substring, so a needle without its closing arguments also matches
    // longer entries.
    while (at < log.size() && log.entries()[at].find(needle) == std::string::npos)
      ++at;
    if (at == log.size())
      return ::testing::AssertionFailure() << "missing in order: " << needle << "\n" << log.str();
    // Stepping past the matched entry stops one log entry from satisfying two needles; the same
    // needle given twice needs two entries.
    ++at;
  }
  return ::testing::AssertionSuccess();
}

// An ordinary skill that an ultra may interrupt and that may be replaced at once.
const std::initializer_list<std::pair<int, std::string>> kOrdinary = {{kConfCastCondition, "1"},
                                                                      {kConfSearchType, "1"},
                                                                      {kConfInterruptByUltra, "1"},
                                                                      {kConfBreakWhenEnter, "1"}};

// Drives `impl_enter` directly on character `c`. Whether `currentaction` is idle or already an
// attack decides if a call is a fresh entry or a re-entry, so tests that enter repeatedly must set
// it back themselves.
class AttackEnterTest : public AttackFixture {
 protected:
  AttackEnterTest() {
    add_skill(1001, kOrdinary);
    skill_length(1001, 6);
    // Expected ticks follow from this value: an ordinary entry at local tick 10 stores start tick
    // 11, and a forced one remembers 10 as the old tick.
    c.state.localtick = 10;
  }

  void enter(double skillid, bool is_ultra = false, bool forced = false, double seqindex = 2) {
    // Clearing here makes every count and order check cover one entry alone. The character's state
    // is not reset, so tags and values of an earlier entry stay until a test clears them.
    host.log().clear();
    attack.impl_enter(&c, seqindex, skillid, 1, true, 0, is_ultra, forced);
  }
  // Read from the log and not from the state, because in the re-entry cases `currentaction` is
  // already the attack action before the call and would look the same either way.
  bool entered() { return host.log().count("char 1.set_currentaction(1)") > 0; }
};

TEST_F(AttackEnterTest, AttackSpeedScalesTheTotalAndAPositiveTotalNeverDropsToZero) {
  struct Case {
    const char* name;
    double speed, change, total, expected;
  };
  // The total is scaled by the changed speed over 100: 3 ticks at 100 + 50 give 4.5, stored as 4,
  // and 3 ticks at 10 + 10 give 0.6, which is raised to 1. The third row has speed 150 but no
  // change, so its 3 ticks stay 3; in the fourth, -20 + 10 is still not positive.
  const Case cases[] = {
      {"3 ticks at speed 20 become 1", 10, 10, 3, 1},
      {"3 ticks at speed 150 become 4", 100, 50, 3, 4},
      {"no change from effect 251 leaves the total", 150, 0, 3, 3},
      {"a speed of 0 or less leaves the total", -20, 10, 3, 3},
      {"a total of 0 stays 0", 100, 50, 0, 0},
  };
  for (const Case& k : cases) {
    // Without this the second row would meet a running attack and take the re-entry path, which
    // sets a cool-down and leaves the total alone.
    c.state.currentaction = IDLE_ACTION;
    c.state.attackspeed = k.speed;
    host.aieffectcaster.set_special(&c, 251, k.change);
    skill_length(1001, k.total);
    enter(1001);
    EXPECT_EQ(c.state.totaltick, k.expected) << k.name;
    EXPECT_EQ(c.state.attackspeed, k.speed + k.change) << k.name;
    // The speed is written back just when effect 251 changed it, so a change of 0 must leave no
    // `set_attackspeed` entry in the log.
    EXPECT_EQ(host.log().count("set_attackspeed"), k.change != 0 ? 1u : 0u) << k.name;
  }
}

TEST_F(AttackEnterTest, ARunningAttackIsReplacedOnlyByForceUltraOrOverASkippedCoolDown) {
  struct Case {
    const char* name;
    bool forced, ultra;
    std::vector<std::string> tags;
    double interval;
    bool entered;
    double cooldown;
  };
  // There are three results, not two: the entry goes through, it is turned into a cool-down, or it
  // is dropped with the cool-down left at 0. An ultra stopped by a tag is dropped, while an
  // ordinary attack stores the interval. The ultra that gets in stores the interval too, but the
  // forced entry does not.
  const Case cases[] = {
      {"an ordinary attack only sets the cool-down", false, false, {}, 5, false, 5},
      {"an interval of 0 sets a cool-down of 2", false, false, {}, 0, false, 2},
      {"over a skipped cool-down attack", false, false, {"nocdattack"}, 5, true, 5},
      {"an ultra replaces it", false, true, {}, 5, true, 5},
      {"not an ultra under nointerruptbyultra", false, true, {"nointerruptbyultra"}, 5, false, 0},
      {"nothing before its first tick", false, true, {"attacknobrokenwhenenter"}, 5, false, 0},
      {"not even forced before its first tick",
       true,
       false,
       {"attacknobrokenwhenenter"},
       5,
       false,
       0},
      {"a forced entry replaces it", true, false, {"nointerruptbyultra"}, 5, true, 0},
  };
  for (const Case& k : cases) {
    c.state.currentaction = ATTACK_ACTION;
    // The tags must go between rows, since a leftover `attacknobrokenwhenenter` would block each
    // later entry, forced ones included.
    c.state.tags.clear();
    for (const std::string& tag : k.tags)
      c.state.tags[tag] = 1;
    c.state.attrs[AttrType::AInterval] = k.interval;
    // Starting from 0 lets the check below tell a cool-down that was written from one that was not
    // touched.
    c.state.actionatt[ActionAttType::SKILL_ACTION_CD] = 0;
    enter(1001, k.ultra, k.forced);
    EXPECT_EQ(entered(), k.entered) << k.name;
    EXPECT_EQ(c.state.actionatt[ActionAttType::SKILL_ACTION_CD], k.cooldown) << k.name;
    if (!k.entered) {
      EXPECT_EQ(c.state.currentaction, ATTACK_ACTION) << k.name;
    }
  }
}

TEST_F(AttackEnterTest, AForcedEntryRemembersTheInterruptedActionAndKeepsTheSequence) {
  c.state.currentaction = ATTACK_ACTION;
  // Differs from the skill's own length of 6, so the remembered total of 7 can only be the one
  // from before the new attack overwrote it.
  c.state.totaltick = 7;
  // With this count present, an exit that did not spare the follow-skill effects would have
  // something to act on; the task count at the end must still be 0.
  c.state.tags["foskeffcnt"] = 2;
  enter(1001, false, true, 3);
  EXPECT_EQ(c.state.actionatt[ActionAttType::OLD_ACTION], ATTACK_ACTION);
  EXPECT_EQ(c.state.actionatt[ActionAttType::OLD_TOTAL_TICK], 7);
  EXPECT_EQ(c.state.actionatt[ActionAttType::OLD_TICK], 10);
  // Position 3 was passed in, yet it is not stored: a forced attack stands outside the skill
  // sequence and must not move it.
  EXPECT_EQ(c.state.skillseqindex, -1);
  // The forced attack's own exit spares the follow-skill tick effects.
  EXPECT_TRUE(InOrder(host.log(), {"char 1.add_tag(exitattackbyforceattack)",
                                   "aiactioncontroller.attackaction_exit(char 1)",
                                   "char 1.erase_tag(exitattackbyforceattack)"}));
  EXPECT_EQ(layer->g_aihelper().scheduled_task_count(), 0u);
}

TEST_F(AttackEnterTest, AnOrdinaryEntryRunsItsStepsInOrder) {
  // Entry turns fighting on when it finds it off, so it has to start as off for the
  // `set_is_fighting(true)` step to appear.
  host.aicontext.state.is_fighting = false;
  enter(1001);
  // The exit check of effect 279 and the cleanup come before the new action is set, and the enter
  // check comes last, when skill, start tick and total are all in place. The start tick is 10 + 1
  // and the total is the skill length of 6.
  EXPECT_TRUE(InOrder(host.log(), {
                                      "aicontext.get_is_fighting()",
                                      "aicontext.set_is_fighting(true)",
                                      "aieffectcaster.eff279_check_do_exit_action(char 1, 0)",
                                      "aiactioncontroller.cleanup(char 1, false)",
                                      "char 1.set_currentaction(1)",
                                      "char 1.set_val(actioncausermyid, 1)",
                                      "char 1.set_skillseqindex(2)",
                                      "char 1.set_actionatt(1, 1001)",
                                      "char 1.set_actionatt(2, 1)",
                                      "char 1.set_actionatt(9, 0)",
                                      "char 1.set_starttick(11)",
                                      "aiskillcontroller.calculate_skilllength(1001)",
                                      "aieffectcaster.check_exert_special_effect(char 1, 251, 100)",
                                      "char 1.set_totaltick(6)",
                                      "aimarkcaster.check_excute_effect(char 1, 1001, 1, -1, -1, "
                                      "0, 0, 0, nil)",
                                      "char 1.on_startcastskill(1001)",
                                      "aieffectcaster.eff279_check_do_enter_action(char 1, 1)",
                                  }));
  // The skill may be interrupted by an ultra and replaced at once, and the entry is no ultra, so
  // none of the tags that the flag test expects may be added.
  EXPECT_EQ(host.log().count("add_tag"), 0u);
  EXPECT_EQ(c.state.currentaction, ATTACK_ACTION);
}

// With effect presence the entry asks the character's set once and its
// own effect questions (126, 251, 309) only for the numbers in it.
TEST_F(AttackEnterTest, WithPresenceTheEntryAsksOnlyOwnEffectsOfTheSet) {
  host.aieffectcaster.offer_presence = true;
  enter(1001);
  // One question for the whole set stands in for the separate ones, so the three counts that
  // follow must be 0 while the character has none of these effects.
  EXPECT_EQ(host.log().count("get_present_effects"), 1u) << host.log().str();
  EXPECT_EQ(host.log().count("has_effect"), 0u);
  EXPECT_EQ(host.log().count("check_exert_special_effect"), 0u);
  EXPECT_EQ(host.log().count("get_innereffects"), 0u);
  EXPECT_EQ(c.state.skillseqindex, 2);

  // Back to idle, so that the second call is again a fresh entry and reaches the effect questions.
  c.state.currentaction = IDLE_ACTION;
  c.state.effects.insert(126);
  host.aieffectcaster.set_special(&c, 251, 100);
  host.log().clear();
  enter(1001);
  // Effects 126 and 251 are now in the set, so the entry does ask about both; presence spares
  // questions about absent effects and nothing else.
  EXPECT_TRUE(InOrder(host.log(), {"aieffectcaster.get_present_effects(char 1)",
                                   "char 1.has_effect(126)",
                                   "aieffectcaster.check_exert_special_effect(char 1, 251, 100)"}))
      << host.log().str();
  // The answer about 126 still has its consequence: the position goes to the second sequence
  // index, where the first entry wrote `skillseqindex`.
  EXPECT_EQ(c.state.skillseqindex2, 2);
}

TEST_F(AttackEnterTest, SkillFlagsTagTheAttack) {
  add_skill(1005,
            {{kConfCastCondition, "1"}, {kConfInterruptByUltra, "0"}, {kConfBreakWhenEnter, "0"}});
  // `ultraskill` comes from the ultra argument, the other two tags from the two "0" flags of the
  // skill. These are the tags that the re-entry test above puts in by hand to block a later entry.
  enter(1005, true);
  EXPECT_TRUE(has_tag(c, "ultraskill"));
  EXPECT_TRUE(has_tag(c, "nointerruptbyultra"));
  EXPECT_TRUE(has_tag(c, "attacknobrokenwhenenter"));
}

TEST_F(AttackEnterTest, ASkillWithoutRecordIdlesOneTick) {
  // No test adds a record for 4040. The id is still stored before the entry falls back to one tick
  // of idling, and the enter check of effect 279 is never reached.
  enter(4040);
  EXPECT_TRUE(InOrder(host.log(), {"char 1.set_actionatt(1, 4040)",
                                   "aiactioncontroller.enter_idleaction(char 1, 1, char 1)"}));
  EXPECT_EQ(host.log().count("eff279_check_do_enter_action"), 0u);
}

TEST_F(AttackEnterTest, UnderEffect126TheSecondSequencePositionIsStored) {
  c.state.effects.insert(126);
  enter(1001);
  EXPECT_EQ(c.state.skillseqindex2, 2);
  // The two indexes exclude each other: under effect 126 the first one must not take the position
  // as well.
  EXPECT_EQ(c.state.skillseqindex, -1);
}

TEST_F(AttackEnterTest, SearchType26MarksItsFirstTargetOnlyWhenNotForced) {
  // The conf value 1026 has to be treated as search type 26 here, while a later test writes the
  // same type as plain 26.
  add_skill(1006, {{kConfCastCondition, "1"}, {kConfSearchType, "1026"}});
  c.state.vals["firstroundconfirm26target"] = Value(&e);
  // The forced entry runs first, with the target value already in place, so a missing flag is due
  // to the forcing and not to a missing value.
  enter(1006, false, true);
  EXPECT_EQ(host.log().count("flagfirstfound26target"), 0u);
  c.state.currentaction = IDLE_ACTION;
  enter(1006);
  EXPECT_EQ(c.state.vals["flagfirstfound26target"], Value(true));
  // The ordinary entry uses the value up; if it stayed, a later entry of the same type could mark
  // a target from an earlier round.
  EXPECT_EQ(c.state.vals.count("firstroundconfirm26target"), 0u);
}

TEST_F(AttackEnterTest, SkillKindsSetTheirLengthsValuesAndTags) {
  AiSkillControllerState& lengths = host.aiskillcontroller.state;
  add_skill(1101, {{kConfCastCondition, "7"}});
  add_skill(1102, {{kConfCastCondition, "15"}});
  // The last cast parameter, 1, is repeat type 1, which is why `repeatskillnointerrupt` is among
  // the tags expected for this skill.
  add_skill(1103, {{kConfCastCondition, "20"}, {kConfCastParams, "[0,2,3,1]"}});
  add_skill(1104, {{kConfCastCondition, "19"}});
  // All four share the plain length 30, so a total of 12, 8 or 9 proves that the length of the
  // skill's own kind was read. Skill 1102 has no such length and keeps 30.
  for (double id : {1101, 1102, 1103, 1104})
    skill_length(id, 30);
  lengths.accu_skill_length[1101] = 12;
  lengths.repeat_first_round_length[1103] = 8;
  lengths.repeat_max_tick[1103] = 20;
  lengths.energy_first_round_length[1104] = 9;
  c.state.nextalternateaccumaxtick[1101] = 4;
  c.state.currentalternateaccumaxtick[1102] = 3;

  enter(1101);
  EXPECT_EQ(c.state.totaltick, 12);
  // The value prepared for the next round, 4, becomes the current one on entry. Skill 1102 goes
  // the other way: its current value of 3 is reset to -1.
  EXPECT_EQ(c.state.currentalternateaccumaxtick[1101], 4);

  c.state.currentaction = IDLE_ACTION;
  enter(1102);
  EXPECT_EQ(c.state.totaltick, 30);
  EXPECT_EQ(c.state.currentalternateaccumaxtick[1102], -1);

  c.state.currentaction = IDLE_ACTION;
  enter(1103);
  EXPECT_EQ(c.state.totaltick, 8);
  EXPECT_EQ(c.state.vals["currentrepeatskillmaxrepeattick"], Value(20.0));
  EXPECT_EQ(c.state.vals["currentrepeatskillid"], Value(1103.0));
  EXPECT_EQ(c.state.vals["currentrepeatskilltick"], Value(0.0));
  for (const char* tag : {"extendrepeatoncrit", "repeatskillnointerrupt", "repeatskill",
                          "repeatskillfirstround", "repeatskillfirstbasicround"}) {
    EXPECT_TRUE(has_tag(c, tag)) << tag;
  }
  // Just the entry of 1103 is in the log here, so it alone must have registered the listener,
  // exactly once.
  EXPECT_EQ(host.log().count("aicontext.add_event_listener(castultra, char 1)"), 1u);

  c.state.currentaction = IDLE_ACTION;
  // The repeat tags of skill 1103 would otherwise remain and make the last check, that an energy
  // skill is not tagged as a repeat skill, fail.
  c.state.tags.clear();
  enter(1104);
  EXPECT_EQ(c.state.totaltick, 9);
  EXPECT_EQ(c.state.vals["currentenergyskillid"], Value(1104.0));
  EXPECT_EQ(c.state.vals["currentenergyskilltick"], Value(0.0));
  EXPECT_TRUE(has_tag(c, "energyskill"));
  EXPECT_TRUE(has_tag(c, "energyskillfirstround"));
  EXPECT_FALSE(has_tag(c, "repeatskill"));
}

// ---------------------------------------------------------------------------
// update

// A running attack of skill `skillid` from start tick 10 for `total` ticks.
class AttackUpdateTest : public AttackFixture {
 protected:
  // Skill ids are chosen by path: 1001 is ordinary, 1003 and 1004 repeat with and without an
  // ending, 1007 and 1008 spend energy with and without a tick budget of their own in the conf, in
  // reverse order.
  AttackUpdateTest() {
    add_skill(1001, kOrdinary);
    // Repeat skill with ending execs at 5 and 10 (lengths 8 and 2), and one without.
    add_skill(1003, {{kConfCastCondition, "20"}, {kConfCastParams, "[0,2,1,2]"}},
              "[30001,0,5,2, 30002,0,10,2, 30003,0,40,1, 0,0,50,2]");
    add_skill(1004, {{kConfCastCondition, "20"}, {kConfCastParams, "[0,2,1,2]"}}, "[30003,0,4,1]");
    // Energy skill costing 10 per tick.
    add_skill(1007, {{kConfCastCondition, "19"}, {kConfEnergyCost, "10"}});
    // The parameter 2 is this skill's tick budget. Skill 1007 has no such parameter and falls back
    // to the total ticks of the action, 5 in these tests.
    add_skill(1008,
              {{kConfCastCondition, "19"}, {kConfEnergyCost, "10"}, {kConfCastParams, "[2]"}});
    host.aiskillcontroller.state.exec_length = {{30001, 8}, {30002, 2}, {30003, 50}};
    // The lengths 4 and 3 differ from the default total of 5, so a total replaced by a new release
    // shows in the state.
    host.aiskillcontroller.state.accumulate_release_length = {
        {1001, 4}, {1003, 3}, {1007, 5}, {1008, 5}};
    c.state.roletype = 2;  // the action selector hands a captain to the host at once
  }

  // Writes the running attack straight into the state, without an entry, so that a test can
  // combine tags and values freely. The elapsed ticks are `localtick - starttick`: with the
  // defaults, 12 is 2 ticks in and 16 is 6 ticks in, past the total of 5. Tags and values carry
  // over from one run to the next.
  void run(double skillid, double localtick, double starttick = 10, double total = 5) {
    c.state.currentaction = ATTACK_ACTION;
    c.state.actionatt[ActionAttType::SKILL_ID] = skillid;
    c.state.actionatt[ActionAttType::SKILL_LV] = 1;
    c.state.localtick = localtick;
    c.state.starttick = starttick;
    c.state.totaltick = total;
    host.log().clear();
    attack.update(&c);
  }
  void tags(std::initializer_list<const char*> names) {
    for (const char* name : names)
      c.state.tags[name] = 1;
  }
  // Looks for the one-tick idle that the character causes itself, which is how an attack ends
  // without asking the selector.
  bool idled() { return host.log().count("enter_idleaction(char 1, 1, char 1)") > 0; }
  bool selected() { return host.log().count("captain_action_selector(char 1)") > 0; }
  // Counts the regular execs of a tick only. Those of a repeat skill's ending go through
  // `aicontext.execute_exec` and do not show up here.
  std::size_t execs() { return host.log().count("execute_execidintick"); }
};

TEST_F(AttackUpdateTest, BeforeTheStartTickNothingHappens) {
  run(1001, 9);
  // The whole log is compared, so even one further read or write before the start tick would fail
  // the test.
  EXPECT_EQ(host.log().entries(),
            (Log{"char 1.get_localtick()", "char 1.get_starttick()", "char 1.get_totaltick()"}));
}

TEST_F(AttackUpdateTest, ATickRunsTheExecsDueAndLowersTheHitStun) {
  c.state.actionatt[ActionAttType::YINGZHI] = 3;
  tags({"attacknobrokenwhenenter"});
  // 12 - 10 = 2 is the elapsed tick handed to the skill controller, and the hit stun falls by one,
  // from 3 to 2.
  run(1001, 12);
  EXPECT_EQ(c.state.actionatt[ActionAttType::YINGZHI], 2);
  EXPECT_EQ(host.log().count("aiskillcontroller.execute_execidintick(1001, 1, 2, char 1, char 2)"),
            1u);
  // The guard against replacement lasts until the attack has had its first tick; were it kept,
  // even a forced entry could not replace this attack later.
  EXPECT_FALSE(has_tag(c, "attacknobrokenwhenenter"));
  EXPECT_FALSE(selected());
}

TEST_F(AttackUpdateTest, TheEndingTickIsTheLatestEndingExecEndAndIsComputedOncePerBattle) {
  // The exec list is read in groups of four, with the tick third and a 2 in fourth place for an
  // ending exec. Exec 30003 at tick 40 ends in 1 and the group at tick 50 has exec id 0, so
  // neither counts; otherwise the result would be 50 or more.
  const RepeatSkillEnding& ending = attack.repeatskillending(1003);
  EXPECT_TRUE(ending.has_ending);
  EXPECT_EQ(ending.endingtick, 13);  // max(5 + 8, 10 + 2)
  attack.repeatskillending(1003);
  // One length question for each of the two ending execs; the second call added none because it
  // was answered from the cache.
  EXPECT_EQ(host.log().count("calculate_exec_length"), 2u);
  const RepeatSkillEnding& none = attack.repeatskillending(1004);
  EXPECT_FALSE(none.has_ending);
  EXPECT_EQ(none.endingtick, -1);

  // Clearing the battle helper drops the cached endings, so the same two questions are asked again
  // for the next battle.
  layer->g_aihelper().on_clear();
  host.log().clear();
  EXPECT_EQ(attack.repeatskillending(1003).endingtick, 13);
  EXPECT_EQ(host.log().count("calculate_exec_length"), 2u);
}

TEST_F(AttackUpdateTest, AnInterruptedRepeatSkillIdlesOrPlaysItsEndingFromTheNextTick) {
  tags({"repeatskill", "repeatskillinterrupt"});
  // Skill 1004 has no ending to play, so the interrupt sends the character to idle in the same
  // tick, before any exec runs.
  run(1004, 12);
  EXPECT_TRUE(idled());
  EXPECT_EQ(execs(), 0u);

  c.state.tags.clear();
  tags({"repeatskill", "repeatskillinterrupt"});
  run(1003, 12);
  EXPECT_FALSE(idled());
  EXPECT_FALSE(has_tag(c, "repeatskill"));
  EXPECT_TRUE(has_tag(c, "repeatskillending"));
  // An ending reached by an interrupt does not carry this tag; one reached by spending the tick
  // budget does.
  EXPECT_FALSE(has_tag(c, "repeatskillnotinterruptbeforeending"));
  // The two values of 13 are unrelated: the start is local tick 12 + 1, the total is the ending
  // tick, max(5 + 8, 10 + 2).
  EXPECT_EQ(c.state.starttick, 13);
  EXPECT_EQ(c.state.totaltick, 13);
  EXPECT_EQ(execs(), 0u);
  EXPECT_EQ(host.log().count("search_target_by_skill"), 0u);
}

TEST_F(AttackUpdateTest, NoInterruptInTheFirstBasicRoundOrForRepeatType1) {
  // Each guard is tried alone, so either one must be enough to hold the interrupt back.
  for (const char* guard : {"repeatskillfirstbasicround", "repeatskillnointerrupt"}) {
    c.state.tags.clear();
    tags({"repeatskill", "repeatskillinterrupt", guard});
    c.state.vals["currentrepeatskillid"] = Value(1003.0);
    // A budget of 20 is far from spent, so if the skill stopped repeating, the interrupt would be
    // the reason.
    c.state.vals["currentrepeatskillmaxrepeattick"] = Value(20.0);
    run(1003, 12);
    EXPECT_TRUE(has_tag(c, "repeatskill")) << guard;
    EXPECT_EQ(execs(), 1u) << guard;
  }
}

TEST_F(AttackUpdateTest, TheEndingRunsItsExecsAndEndsAfterItsTicks) {
  // Gives the target search an answer for the ending's exec, which receives its targets through
  // `execute_exec`.
  host.aiactioncontroller.state.search_results[1003] = {&e};
  tags({"repeatskillending", "repeatskillnotinterruptbeforeending"});
  run(1003, 15, 10, 13);  // delta 5: the first ending exec
  EXPECT_EQ(host.log().count("aicontext.execute_exec(30001, 1003, 1, char 1, nil, char 2"), 1u);
  EXPECT_EQ(execs(), 0u);
  EXPECT_FALSE(idled());

  // 24 - 10 = 14 lies past the ending's 13 ticks, so the action is over and the character idles.
  run(1003, 24, 10, 13);
  EXPECT_TRUE(idled());
  EXPECT_TRUE(has_tag(c, "attacknotinterrupt"));

  // The same end without `repeatskillnotinterruptbeforeending`: the character still idles but does
  // not receive `attacknotinterrupt`, so the first tag is what leads to the second.
  c.state.tags.clear();
  tags({"repeatskillending"});
  run(1003, 24, 10, 13);
  EXPECT_TRUE(idled());
  EXPECT_FALSE(has_tag(c, "attacknotinterrupt"));
}

TEST_F(AttackUpdateTest, AnEnergySkillPaysNothingInItsFirstRoundThenEveryTick) {
  c.state.vals["currentenergyskillid"] = Value(1007.0);
  c.state.vals["currentenergyskilltick"] = Value(0.0);
  c.state.attrs[AttrType::Energy] = 50;
  tags({"energyskill", "energyskillfirstround"});
  run(1007, 12);
  EXPECT_EQ(host.log().count("update_energy"), 0u);
  // The first round neither costs energy nor uses up the tick budget, so the count stays at 0.
  EXPECT_EQ(c.state.vals["currentenergyskilltick"], Value(0.0));

  c.state.tags.erase("energyskillfirstround");
  run(1007, 12);
  // 50 - 10 = 40 is written as the new energy, and the same tick raises the count from 0 to 1.
  EXPECT_EQ(host.log().count("char 1.update_energy(40)"), 1u);
  EXPECT_EQ(c.state.vals["currentenergyskilltick"], Value(1.0));
  EXPECT_FALSE(idled());
}

TEST_F(AttackUpdateTest, AnEnergySkillEndsWhenEnergyOrItsTickBudgetRunsOut) {
  struct Case {
    const char* name;
    double skillid, energy, count;
    bool ends;
  };
  // The payment comes before the decision: energy 10 drops to 0 and the skill ends, 20 drops to 10
  // and it goes on. The rows with energy 90 leave the tick count as the only possible cause of an
  // end.
  const Case cases[] = {
      {"energy 10 paying 10 runs out", 1007, 10, 0, true},
      {"energy 20 paying 10 goes on", 1007, 20, 0, false},
      {"the budget of its total ticks (5) is spent", 1007, 90, 5, true},
      {"the budget of conf 11 (2) is spent", 1008, 90, 2, true},
      {"the budget of conf 11 (2) is not yet spent", 1008, 90, 1, false},
  };
  for (const Case& k : cases) {
    // Assigning the whole map also removes `attacknotinterrupt`, which an earlier row that ended
    // has left behind.
    c.state.tags = {{"energyskill", 1}};
    c.state.vals["currentenergyskillid"] = Value(k.skillid);
    c.state.vals["currentenergyskilltick"] = Value(k.count);
    c.state.attrs[AttrType::Energy] = k.energy;
    run(k.skillid, 12);
    EXPECT_EQ(idled(), k.ends) << k.name;
    EXPECT_EQ(has_tag(c, "attacknotinterrupt"), k.ends) << k.name;
  }
}

TEST_F(AttackUpdateTest, ARepeatSkillCountsItsTicksUntilTheBudgetIsSpent) {
  struct Case {
    const char* name;
    double skillid, count, budget;
    bool idles, ending, basicround;
  };
  // Ready tick 1: the budget is spent once the count passes budget + 1; with
  // basic tick 2, repeat type 2 leaves its first basic round past 3.
  const Case cases[] = {
      {"in the first basic round", 1004, 1, 4, false, false, true},
      {"within the budget, past the first basic round", 1004, 3, 4, false, false, false},
      {"spent without an ending", 1004, 5, 4, true, false, true},
      {"spent with an ending", 1003, 5, 4, false, true, true},
  };
  // The raised count is what is compared. A count of 5 becomes 6 and passes 4 + 1, so the budget
  // is spent; 3 becomes 4, which is within 5 but past the basic round's 3; 1 becomes 2 and passes
  // neither.
  for (const Case& k : cases) {
    c.state.tags = {{"repeatskill", 1}, {"repeatskillfirstbasicround", 1}};
    c.state.vals["currentrepeatskillid"] = Value(k.skillid);
    c.state.vals["currentrepeatskilltick"] = Value(k.count);
    c.state.vals["currentrepeatskillmaxrepeattick"] = Value(k.budget);
    run(k.skillid, 12);
    // The count goes up in the spending tick as well, since it is raised before the budget is
    // looked at.
    EXPECT_EQ(c.state.vals["currentrepeatskilltick"], Value(k.count + 1)) << k.name;
    EXPECT_EQ(idled(), k.idles) << k.name;
    EXPECT_EQ(has_tag(c, "attacknotinterrupt"), k.idles) << k.name;
    EXPECT_EQ(has_tag(c, "repeatskillending"), k.ending) << k.name;
    EXPECT_EQ(has_tag(c, "repeatskillnotinterruptbeforeending"), k.ending) << k.name;
    if (k.ending) {
      EXPECT_EQ(c.state.starttick, 13) << k.name;
      // Both tags are added before the ending's ticks are set.
      EXPECT_EQ(host.log().filter_any({"erase_tag(repeatskill", "add_tag(repeatskill",
                                       "set_starttick", "set_totaltick"}),
                (Log{"char 1.erase_tag(repeatskill)", "char 1.add_tag(repeatskillending)",
                     "char 1.add_tag(repeatskillnotinterruptbeforeending)",
                     "char 1.set_starttick(13)", "char 1.set_totaltick(13)"}))
          << k.name;
    }
    // In the two spent rows the count of 6 is also past 3, yet the tag stays: once the budget is
    // spent, the tick turns to idling or the ending and leaves the basic round alone.
    EXPECT_EQ(has_tag(c, "repeatskillfirstbasicround"), k.basicround) << k.name;
  }
}

TEST_F(AttackUpdateTest, PastTheEndOfItsTimeARepeatCountIsNotRaised) {
  c.state.tags = {{"repeatskill", 1}};
  c.state.vals["currentrepeatskillid"] = Value(1003.0);
  c.state.vals["currentrepeatskilltick"] = Value(2.0);
  c.state.vals["currentrepeatskillmaxrepeattick"] = Value(20.0);
  // 16 - 10 = 6 is past the total of 5, so this tick starts a new release at 16 + 1 instead of
  // counting.
  run(1003, 16, 10, 5);
  EXPECT_EQ(c.state.vals["currentrepeatskilltick"], Value(2.0));
  EXPECT_EQ(c.state.starttick, 17);
  EXPECT_EQ(c.state.totaltick, 3);  // the release length
}

TEST_F(AttackUpdateTest, AtTheEndOfItsTimeAnAttackReleasesAgainOrTheSelectorChooses) {
  struct Case {
    const char* name;
    std::vector<std::string> tags;
    double skillid, accurepeat;
    double starttick, totaltick, accurepeat_after;
    bool selects;
  };
  // An accumulate attack with 4 repeats left releases again and keeps 2, while one with 2 left
  // hands over and stays at 2. A first round of an energy or repeat skill is followed by a release
  // like any later round, after its first-round tag is dropped.
  const Case cases[] = {
      {"an ordinary attack hands over to the selector", {}, 1001, 0, 10, 5, 0, true},
      {"an accumulate attack repeats its release", {"repeatattacking"}, 1001, 4, 17, 4, 2, false},
      {"an accumulate attack without releases left", {"repeatattacking"}, 1001, 2, 10, 5, 2, true},
      {"an energy skill's first round ends",
       {"energyskill", "energyskillfirstround"},
       1007,
       0,
       17,
       5,
       0,
       false},
      {"an energy skill releases again", {"energyskill"}, 1007, 0, 17, 5, 0, false},
      {"a repeat skill releases again",
       {"repeatskill", "repeatskillfirstround"},
       1003,
       0,
       17,
       3,
       0,
       false},
  };
  for (const Case& k : cases) {
    c.state.tags.clear();
    for (const std::string& tag : k.tags)
      c.state.tags[tag] = 1;
    // The energy and repeat values are filled in for every row; the row's tags decide which of
    // them the update uses.
    c.state.vals["currentenergyskillid"] = Value(1007.0);
    c.state.vals["currentenergyskilltick"] = Value(0.0);
    c.state.vals["currentrepeatskillid"] = Value(k.skillid);
    c.state.vals["currentrepeatskillmaxrepeattick"] = Value(20.0);
    // Enough energy to pay the cost of 10, so an energy skill cannot end here by running out.
    c.state.attrs[AttrType::Energy] = 100;
    c.state.actionatt[ActionAttType::ACCU_ATTACK_REPEAT] = k.accurepeat;
    run(k.skillid, 16, 10, 5);
    EXPECT_EQ(selected(), k.selects) << k.name;
    // Only a real end marks the attack this way. A new release keeps the action running, so the
    // tag must be absent.
    EXPECT_EQ(has_tag(c, "attacknotinterrupt"), k.selects) << k.name;
    // Rows that release again start at 16 + 1 = 17 with the release length as total; rows that
    // hand over keep 10 and 5, because the update leaves the replacing to the selector.
    EXPECT_EQ(c.state.starttick, k.starttick) << k.name;
    EXPECT_EQ(c.state.totaltick, k.totaltick) << k.name;
    EXPECT_EQ(c.state.actionatt[ActionAttType::ACCU_ATTACK_REPEAT], k.accurepeat_after) << k.name;
    EXPECT_FALSE(has_tag(c, "energyskillfirstround")) << k.name;
    EXPECT_FALSE(has_tag(c, "repeatskillfirstround")) << k.name;
  }
}

TEST_F(AttackUpdateTest, TheEndOfASearchType41Or26AttackClearsItsTargetFlags) {
  add_skill(1041, {{kConfCastCondition, "1"}, {kConfSearchType, "41"}});
  add_skill(1026, {{kConfCastCondition, "1"}, {kConfSearchType, "26"}});
  // Tick 16 is past the end of the action. Each search type resets its own flag to false, so the
  // next attack does not find a target confirmed by this one.
  run(1041, 16);
  EXPECT_EQ(c.state.vals["mattackconfirmedtarget"], Value(false));
  run(1026, 16);
  EXPECT_EQ(c.state.vals["flagfirstfound26target"], Value(false));
  run(1001, 16);
  // Skill 1001 has search type 1, so its end must write no value at all, not even a false one.
  EXPECT_EQ(host.log().count("set_val"), 0u);
}

TEST_F(AttackUpdateTest, ForceEndAccuPlaysTheEndingOrAsksTheHost) {
  c.state.localtick = 20;
  c.state.tags = {{"repeatskill", 1}};
  c.state.vals["currentrepeatskillid"] = Value(1003.0);
  // Skill 1003 has an ending, so the call starts it at 20 + 1 = 21 for 13 ticks and returns true
  // without needing an answer from the host.
  EXPECT_TRUE(attack.force_end_accu(&c));
  EXPECT_TRUE(has_tag(c, "repeatskillending"));
  EXPECT_EQ(c.state.starttick, 21);
  EXPECT_EQ(c.state.totaltick, 13);

  c.state.tags = {{"repeatskill", 1}};
  c.state.vals["currentrepeatskillid"] = Value(1004.0);
  // Skill 1004 has no ending, so the question goes to the host and its answer is the return value.
  // It is set to true here and to false below, to show that both come through.
  host.aiactioncontroller.state.forceendaccu = true;
  host.log().clear();
  EXPECT_TRUE(attack.force_end_accu(&c));
  EXPECT_EQ(host.log().count("attackaction_forceendaccu(char 1)"), 1u);
  host.aiactioncontroller.state.forceendaccu = false;
  c.state.tags.clear();
  EXPECT_FALSE(attack.force_end_accu(&c));
}

TEST_F(AttackUpdateTest, EnterAndForceEnterHandTheAttackToTheHost) {
  // These two public calls only pass their arguments on, unchanged and in order; the steps of an
  // entry are in `impl_enter`, which the tests above call directly. The mixed values make a
  // swapped argument visible in the log.
  attack.enter(&c, 2, 1001, 3, true, 1, false);
  attack.force_enter(&c, -1, 1002, 4, false, 0, true);
  EXPECT_EQ(host.log().filter("aiactioncontroller."),
            (Log{"aiactioncontroller.attackaction_enter(char 1, 2, 1001, 3, true, 1, false)",
                 "aiactioncontroller.attackaction_force_enter(char 1, -1, 1002, 4, false, 0, "
                 "true)"}));
}

}  // namespace
}  // namespace battleai::testing
