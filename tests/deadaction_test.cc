// The dead action: the dead skill, effects 213 and 103, dying with what a
// death sets off, the killer's energy, and the forced path.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "attack_fixture.h"
#include "battleai/actions/deadaction.h"
#include "battleai/datadefs/characterdataopcode.h"

namespace battleai::testing {
namespace {

using Log = std::vector<std::string>;

// C (myid 1, kOur) dies; its friend F (3, kOur); rival E (2) killed it.
// Killing gives 20 energy (the sample system configuration).
class DeadActionTest : public AttackFixture {
 public:
  // Members are initialised in declaration order, so F joins the host before the body runs and
  // link_teams is called with C, E and F already there.
  DeadActionTest() : f(host.add_character(3, kOur)), dead(actions.deadaction()) {
    host.link_teams();
    // The tests tell the two skills apart: 1001 is cast as the normal skill and 1002 is not.
    // Condition 7 on 1002 also serves as the counterexample to condition 15 in the charging test.
    add_character_record(900, "[1001,1002]");
    add_skill(1001, {{kConfCastCondition, "1"}});
    add_skill(1002, {{kConfCastCondition, "7"}});
    // A death at tick 50 starts its action at tick 51.
    c.state.localtick = 50;
    c.state.data[CD_KILLER] = Value(&e);  // get_killer_myid reads it
    // With the 20 for the kill this makes update_energy(50). That 50 is 30 + 20 and has nothing to
    // do with the tick 50 above.
    e.state.attrs[AttrType::Energy] = 30;
  }

  // Clears the log first, so counts made afterwards cover this one call. The character's state is
  // not reset: a test that enters again after a death has to put C back into another action
  // itself, since a dead C ignores the call.
  void enter(double deadtype = 1) {
    host.log().clear();
    dead.enter(&c, deadtype, false);
  }
  // Judged by the logged call since the last clear, not by the HP, which is still 0 from an
  // earlier death when a test kills C several times.
  bool died() { return host.log().count("char 1.update_hp(0)") > 0; }

  TestCharacter& f;
  DeadAction& dead;
};

TEST_F(DeadActionTest, DeadTypesGiveTheirDeadActionsFor40Ticks) {
  // Type 0 has no action of its own and ends in DEAD_ACTION3, just like type 3.
  const std::pair<double, int> cases[] = {
      {1, DEAD_ACTION1}, {2, DEAD_ACTION2}, {3, DEAD_ACTION3}, {0, DEAD_ACTION3}};
  for (const auto& [deadtype, action] : cases) {
    // Without this reset the second case would find C already dead and keep the first case's
    // action.
    c.state.currentaction = IDLE_ACTION;
    enter(deadtype);
    EXPECT_EQ(c.state.currentaction, action) << deadtype;
    // The start is the local tick plus one: 50 + 1 = 51.
    EXPECT_EQ(c.state.starttick, 51) << deadtype;
    EXPECT_EQ(c.state.totaltick, 40) << deadtype;
    EXPECT_EQ(c.state.attrs[AttrType::HP], 0) << deadtype;
  }
}

TEST_F(DeadActionTest, DyingRunsItsStepsInOrder) {
  c.state.currentaction = IDLE_ACTION;
  enter();
  // The killer is asked once the idle action is left and cleaned up.
  const Log expected = {
      "char 1.get_currentaction()",  // leaving the idle action
      "char 1.erase_tag(hurtresultstack)",
      "char 1.erase_tag(unactionable)",
      "char 1.erase_tag(besuppressed)",
      "aieffectcaster.eff279_check_do_exit_action(char 1, 0)",
      "aiactioncontroller.cleanup(char 1, false)",
      "char 1.set_currentaction(15)",
      "char 1.get_killer_myid()",
      "char 1.set_val(actioncausermyid, 2)",
      "char 1.update_hp(0)",
      "char 1.get_localtick()",
      "char 1.set_starttick(51)",
      "char 1.set_totaltick(40)",
      "char 1.exit_duel()",
      "aiactioncontroller.deadaction_adjust_teampos(char 1, false)",
      "char 1.get_teamside()",
      "char 1.marks_on_selfenterdead()",
      "aicontext.trigger_marks_on_character_dead()",
      "aicontext.remove_marks_on_character_dead(char 1)",
      "char 1.is_summon()",
      "aicontext.get_character_by_myid(2)",
      "char 2.get_teamside()",
      "char 2.get_attr(12)",
      "char 2.update_energy(50)",
      "aihitlabel.execute(100040, 20, char 2)",
      "aicontext.on_event(herodead250, char 1)",
      "char 1.get_currentfriendlist()",
      "char 1.on_frienddead(char 1)",
      "char 3.on_frienddead(char 1)",
  };
  const Log& log = host.log().entries();
  // std::search wants the expected calls as one unbroken run. Other calls may come before or after
  // it, but one logged in between fails the test, so a new host call inside this stretch must be
  // added to the list.
  EXPECT_NE(std::search(log.begin(), log.end(), expected.begin(), expected.end()), log.end())
      << host.log().str();
  // The killer's id is fetched once and serves twice: as the causer and, later, to look up the
  // character that gets the energy.
  EXPECT_EQ(host.log().count("get_killer_myid"), 1u);
  // Checked apart from the list because this question falls outside the unbroken run.
  EXPECT_EQ(host.log().count("eff279_check_do_enter_action(char 1, 15)"), 1u);
}

TEST_F(DeadActionTest, NoEnergyForASummonsOrAnAllysDeathOrASuicide) {
  struct Case {
    const char* name;
    bool summon;
    TestCharacter* killer;
  };
  TestCharacter* none = nullptr;
  const Case cases[] = {
      {"a summon dies", true, &e},
      {"an ally kills", false, &f},
      {"the character killed itself", false, &c},
      {"the killer is gone", false, none},
  };
  for (const Case& k : cases) {
    c.state.currentaction = IDLE_ACTION;
    c.state.is_summon = k.summon;
    // Overwrites the killer set by the fixture. The last case stores a null pointer, and C must
    // still die from it.
    c.state.data[CD_KILLER] = Value(static_cast<Character*>(k.killer));
    enter();
    EXPECT_TRUE(died()) << k.name;
    EXPECT_EQ(host.log().count("update_energy"), 0u) << k.name;
    // 100040 is the label that shows the 20 energy on the killer, so it has to be missing whenever
    // the energy is.
    EXPECT_EQ(host.log().count("100040"), 0u) << k.name;
  }
}

TEST_F(DeadActionTest, ASummonIsMarkedKilledAndRunsItsDeadRuns) {
  c.state.is_summon = true;
  enter();
  EXPECT_TRUE(has_tag(c, "summonkilled"));
  // The whole filtered list is compared, so an extra dead run or another order than 1, 3, 4 fails
  // too.
  EXPECT_EQ(host.log().filter("check_execute_deadrun"),
            (Log{"aisummoncaster.check_execute_deadrun(char 1, 1)",
                 "aisummoncaster.check_execute_deadrun(char 1, 3)",
                 "aisummoncaster.check_execute_deadrun(char 1, 4)"}));
}

TEST_F(DeadActionTest, OnlyAMonsterNotRevivedGivesItsReward) {
  const struct {
    int side;
    bool revived;
    std::size_t claims;
  } cases[] = {{kEnemy, false, 1}, {kEnemy, true, 0}, {kOur, false, 0}};
  for (const auto& k : cases) {
    c.state.currentaction = IDLE_ACTION;
    c.state.teamside = k.side;
    // Tags outlive a death here, so the revived tag of the second case would otherwise leak into
    // the third.
    c.state.tags.clear();
    if (k.revived) c.state.tags["revived"] = 1;
    enter();
    EXPECT_EQ(host.log().count("deadaction_claim_monster_dead_reward(char 1)"), k.claims);
  }
}

TEST_F(DeadActionTest, Effect103KeepsTheCharacterAliveUnlessEffect213Acts) {
  c.state.currentaction = ATTACK_ACTION;
  host.aieffectcaster.set_special(&c, 103, 1);
  enter();
  EXPECT_FALSE(died());
  EXPECT_EQ(c.state.currentaction, ATTACK_ACTION);
  EXPECT_EQ(c.state.actionatt[ActionAttType::SKILL_ACTION_CD], 5);

  // Effect 103 is still set to 1 from above. C dies all the same, and 103 is not even asked,
  // because the answer for 213 settles it first.
  host.aieffectcaster.set_answer("check_do_213", &c, Value(true));
  enter();
  EXPECT_TRUE(died());
  EXPECT_EQ(host.log().count("check_exert_special_effect(char 1, 103"), 0u);
}

TEST_F(DeadActionTest, TheDeadSkillIsCastInsteadOfDying) {
  TestSpecialSkill& deadskill = host.add_special_skill(c, 2, 1002, 1, 4);
  enter();
  EXPECT_FALSE(died());
  EXPECT_TRUE(has_tag(c, "deadattacking"));
  // The 4 given to add_special_skill comes back as the argument after the skill id. The final true
  // is what changes to false for the normal skill.
  EXPECT_EQ(host.log().filter("attackaction_force_enter"),
            (Log{"aiactioncontroller.attackaction_force_enter(char 1, -1, 1002, 4, true, 0, "
                 "true)"}));

  // While it casts, a further killing blow changes nothing.
  enter();
  EXPECT_FALSE(died());
  EXPECT_EQ(host.log().count("attackaction_force_enter"), 0u);

  // A dead skill that cannot be cast, or under effect 296, lets it die.
  c.state.currentaction = IDLE_ACTION;
  deadskill.state.castable = false;
  enter();
  EXPECT_TRUE(died());
  c.state.currentaction = IDLE_ACTION;
  // Castable again, so that the refusal can no longer come from the skill and effect 296 has to
  // cause the death.
  deadskill.state.castable = true;
  c.state.effects.insert(296);
  enter();
  EXPECT_TRUE(died());
}

TEST_F(DeadActionTest, Effect294BlockingAMovingDeadSkillLetsTheCharacterDie) {
  add_skill(1031, {{kConfCastCondition, "0"}}, "[30001,0,0,0]");  // a move exec: it moves
  host.add_special_skill(c, 2, 1031, 1, 1);
  c.state.effects.insert(294);
  enter();
  EXPECT_TRUE(died());
  EXPECT_EQ(host.log().count("attackaction_force_enter"), 0u);
  // An exact count: a second query of effect 294 elsewhere on this path would fail the test, even
  // if the outcome stayed the same.
  EXPECT_EQ(host.log().count("char 1.has_effect(294)"), 1u) << "asked by the blocker alone";

  c.state.currentaction = IDLE_ACTION;
  c.state.effects.clear();
  enter();
  EXPECT_FALSE(died());
  EXPECT_EQ(host.log().count("char 1.has_effect(294)"), 1u);
}

TEST_F(DeadActionTest, TheDeadSkillOfTheNormalSkillIsNoUltra) {
  host.add_special_skill(c, 2, 1001, 0, 1);
  enter();
  // Skill 1001 gives false as the last argument, where 1002 gives true.
  EXPECT_EQ(host.log().count("attackaction_force_enter(char 1, -1, 1001, 1, true, 0, false)"), 1u);
}

TEST_F(DeadActionTest, ADyingChargerOfCondition15EndsItsCharging) {
  add_skill(1015, {{kConfCastCondition, "15"}});
  c.state.currentaction = ATTACK_ACTION;
  c.state.in_accu_state = true;
  c.state.actionatt[ActionAttType::SKILL_ID] = 1015;
  enter();
  EXPECT_EQ(host.log().count("attackaction_forceendaccu(char 1)"), 1u);
  EXPECT_TRUE(died());

  c.state.currentaction = ATTACK_ACTION;
  // The same attack action with a skill of condition 7: nothing ends the charging.
  c.state.actionatt[ActionAttType::SKILL_ID] = 1002;  // condition 7
  enter();
  EXPECT_EQ(host.log().count("attackaction_forceendaccu"), 0u);
}

TEST_F(DeadActionTest, ASecondEnterChangesNothing) {
  enter();
  ASSERT_TRUE(died());
  c.state.attrs[AttrType::HP] = 30;  // would show any second death
  enter(2);
  // The second call reads the current action twice and stops there. Type 2 would have given
  // DEAD_ACTION2, so the unchanged DEAD_ACTION1 below shows that the type was ignored.
  EXPECT_EQ(host.log().entries(),
            (Log{"char 1.get_currentaction()", "char 1.get_currentaction()"}));
  EXPECT_EQ(c.state.currentaction, DEAD_ACTION1);
  dead.force_enter(&c);
  EXPECT_EQ(c.state.attrs[AttrType::HP], 30);
}

TEST_F(DeadActionTest, ForceEnterTakesTheShortPath) {
  // The dead skill and effect 103 could both keep C alive on the normal path. They are set up so
  // that their absence from the log below means the forced path passes them by.
  TestSpecialSkill& deadskill = host.add_special_skill(c, 2, 1002, 1, 4);
  (void)deadskill;
  host.aieffectcaster.set_special(&c, 103, 1);
  c.state.currentaction = ATTACK_ACTION;
  // On the enemy side C is a monster that owes a reward, which the forced path still claims.
  c.state.teamside = kEnemy;
  host.log().clear();
  dead.force_enter(&c);
  EXPECT_EQ(c.state.currentaction, DEAD_ACTION1);
  EXPECT_EQ(c.state.totaltick, 40);
  EXPECT_EQ(c.state.actionatt[ActionAttType::SKILL_ACTION_CD], 5);
  // These are substrings of log entries. get_character_by_myid is among them because the killer is
  // looked up only to give it energy; its id is still read for the causer.
  for (const char* absent : {"check_exert_special_effect(char 1, 103", "can_cast",
                             "marks_on_selfenterdead", "remove_marks_on_character_dead",
                             "update_energy", "check_execute_deadrun", "get_character_by_myid"}) {
    EXPECT_EQ(host.log().count(absent), 0u) << absent;
  }
  EXPECT_TRUE(host.log().count("deadaction_adjust_teampos(char 1, false)") == 1);
  EXPECT_TRUE(host.log().count("deadaction_claim_monster_dead_reward(char 1)") == 1);
  EXPECT_TRUE(host.log().count("aicontext.trigger_marks_on_character_dead()") == 1);
  EXPECT_TRUE(host.log().count("aicontext.on_event(herodead250, char 1)") == 1);
  // F is told although C's side was changed after the teams were linked.
  EXPECT_TRUE(host.log().count("char 3.on_frienddead(char 1)") == 1);
  // The killer becomes the causer once the attack is left and cleaned up.
  EXPECT_EQ(host.log().filter_any(
                {"cleanup(", "set_currentaction(", "get_killer_myid", "set_val(actioncausermyid"}),
            (Log{"aiactioncontroller.cleanup(char 1, false)", "char 1.set_currentaction(15)",
                 "char 1.get_killer_myid()", "char 1.set_val(actioncausermyid, 2)"}));

  // A summon is marked instead of closing the ranks.
  c.state.currentaction = IDLE_ACTION;
  // The idle action set above is needed as well, since a C that is already dead would ignore the
  // second call.
  c.state.is_summon = true;
  host.log().clear();
  dead.force_enter(&c);
  EXPECT_TRUE(has_tag(c, "summonkilled"));
  EXPECT_EQ(host.log().count("deadaction_adjust_teampos"), 0u);
}

TEST_F(DeadActionTest, TheActionHelperForwardsBothEntries) {
  // Type 2 is used because it differs from the DEAD_ACTION1 of the forced entry, so a type lost on
  // the way would show.
  actions.enter_deadaction(&c, 2, false);
  EXPECT_EQ(c.state.currentaction, DEAD_ACTION2);
  c.state.currentaction = IDLE_ACTION;
  actions.force_enter_deadaction(&c);
  EXPECT_EQ(c.state.currentaction, DEAD_ACTION1);
}

}  // namespace
}  // namespace battleai::testing
