// Whole attack cycles, tick by tick: the actions entered and the host calls
// that shape each cycle (attack_world.h describes the world).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "attack_world.h"
#include "support/layer_fixture.h"

namespace battleai::testing {
namespace {

using Log = std::vector<std::string>;

// Plays one AttackWorld scenario per test and then compares slices of the host's call log with the
// exact calls expected. The world reports each step through a callback that appends its title to
// ticks, so the last title tells at which tick the character left its attack.
class AttackScenarioTest : public RecordLayerFixture {
 protected:
  AttackScenarioTest()
      : world(host, *layer,
              [this](std::string_view title) { ticks.push_back(std::string(title)); }) {}

  // The logged entries that contain any of `needles`, in order.
  Log trace(std::initializer_list<std::string_view> needles) {
    return host.log().filter_any(needles);
  }
  // Actions entered by the host and the skill's execs due, in order.
  Log actions() {
    // The first needle covers every entry that starts with enter_, such as idling. The attack
    // entries begin with attackaction_ and need needles of their own.
    return trace({"aiactioncontroller.enter_", "aiactioncontroller.attackaction_enter",
                  "aiactioncontroller.attackaction_force_enter", "execute_execidintick",
                  "aicontext.execute_exec"});
  }

  // Declared before world, whose callback appends to it, so it is built first and destroyed last.
  std::vector<std::string> ticks;
  AttackWorld world;
};

// Builds the log text expected for one tick of a skill at level 1. The delta is the local tick
// less the start tick, so an attack that starts at tick 1 logs 0 at tick 1.
std::string Execs(double skillid, double delta) {
  return FormatCall("aiskillcontroller", "execute_execidintick", skillid, 1.0, delta,
                    std::string("char 1"), std::string("char 2"));
}
const char* const kIdle = "aiactioncontroller.enter_idleaction(char 1, 1, char 1)";
const char* const kNormalEntry =
    "aiactioncontroller.attackaction_enter(char 1, 0, 1001, 1, true, 0, false)";

// The skill lasts 3 ticks from start tick 1. Tick 4 has delta 3 and is still within its time; tick
// 5 has delta 4, which is past it, so the selector is asked then.
TEST_F(AttackScenarioTest, ANormalAttackRunsItsTicksThenWaitsOutItsCoolDown) {
  world.normal_attack();
  // The attack ends at tick 5; the selector's next entry is refused while the
  // attack still runs, which sets the cool-down; at tick 6 the selector waits.
  EXPECT_EQ(actions(), (Log{kNormalEntry, Execs(1001, 0), Execs(1001, 1), Execs(1001, 2),
                            Execs(1001, 3), Execs(1001, 4), kNormalEntry, Execs(1001, 5), kIdle}));
  EXPECT_EQ(world.c.state.skillseqindex, 0);
  EXPECT_EQ(world.c.state.actionatt[ActionAttType::SKILL_ACTION_CD], 5);
  EXPECT_EQ(world.c.state.currentaction, IDLE_ACTION);
  EXPECT_EQ(host.log().count("aiactioncontroller.attackaction_exit(char 1)"), 1u);
  EXPECT_EQ(ticks.back(), "tick 6");
}

// At tick 9 the ending is set to start at tick 10, so its execs at 1 and 2 fall on ticks 11 and
// 12. It lasts max(1 + 2, 2 + 1) = 3 ticks, and tick 14, with delta 4, is the first past it.
TEST_F(AttackScenarioTest, ARepeatSkillReleasesUntilItsBudgetIsSpentThenPlaysItsEnding) {
  world.repeat_skill_with_ending();
  const Log expected = {
      "aiactioncontroller.attackaction_enter(char 1, -1, 1003, 1, true, 0, false)",
      Execs(1003, 0),
      Execs(1003, 1),
      Execs(1003, 2),
      Execs(1003, 3),  // first round, ticks 1-4
      Execs(1003, 0),
      Execs(1003, 1),
      Execs(1003, 2),
      Execs(1003, 3),  // a release, ticks 5-8
      Execs(1003, 0),  // tick 9: budget spent
      "aicontext.execute_exec(20001, 1003, 1, char 1, nil, char 2, 0, false, 0)",  // tick 11
      "aicontext.execute_exec(20002, 1003, 1, char 1, nil, char 2, 0, false, 0)",  // tick 12
      kIdle,                                                                       // tick 14
  };
  EXPECT_EQ(actions(), expected);
  EXPECT_EQ(ticks.back(), "tick 14");
  // Left by an ending that followed a spent budget; an interrupted repeat skill does not get this
  // tag.
  EXPECT_TRUE(world.c.state.tags.count("attacknotinterrupt"));
  EXPECT_FALSE(world.c.state.tags.count("repeatskillending"));  // erased by the exit
}

// From 70 energy at 30 a tick the balance goes 40, 10, -20. The payment is made before the check,
// so the last one may take the balance below zero.
TEST_F(AttackScenarioTest, AnEnergySkillPaysEachTickAfterItsFirstRoundUntilEnergyRunsOut) {
  world.energy_skill_until_energy_runs_out();
  EXPECT_EQ(trace({"update_energy", "enter_idleaction"}),
            (Log{"char 1.update_energy(40)", "char 1.update_energy(10)",
                 "char 1.update_energy(-20)", kIdle}));
  EXPECT_EQ(ticks.back(), "tick 8");  // first round ticks 1-5, paid ticks 6, 7, 8
  EXPECT_EQ(world.c.state.vals["currentenergyskilltick"], Value(3.0));
}

// Each release takes 2 off the repeat count, 5 to 3 to 1, and 1 is too little for another. Rounds
// end at ticks 5 and 9, and each new one starts on the tick after.
TEST_F(AttackScenarioTest, AnAccumulateSkillReleasesAgainWhileItsRepeatsLast) {
  world.accumulate_skill_that_repeats();
  EXPECT_EQ(
      trace({"set_actionatt(15", "attackaction_enter", "enter_idleaction"}),
      (Log{"aiactioncontroller.attackaction_enter(char 1, -1, 1005, 1, true, 0, false)",
           "char 1.set_actionatt(15, 3)", "char 1.set_actionatt(15, 1)", kNormalEntry, kIdle}));
  EXPECT_EQ(trace({"set_starttick"}), (Log{"char 1.set_starttick(1)", "char 1.set_starttick(6)",
                                           "char 1.set_starttick(10)"}));
}

// Of the 120 energy nothing is left after a cost of 100: the surplus is lost to the cap and not
// carried over.
TEST_F(AttackScenarioTest, AnUltraPaysItsCappedEnergyAndRunsAsAnAttack) {
  world.ultra();
  EXPECT_EQ(trace({"update_energy", "attackaction_enter", "on_event", "add_trackultra",
                   "enter_idleaction"}),
            (Log{"char 1.update_energy(0)",
                 "aiactioncontroller.attackaction_enter(char 1, -1, 1002, 1, true, 0, true)",
                 "aicontext.add_trackultra(0, 1)", "aicontext.on_event(castultra, char 1)",
                 kNormalEntry, kIdle}));
  EXPECT_EQ(host.log().count("char 1.add_tag(ultraskill)"), 1u);
  EXPECT_EQ(world.c.state.vals["canultraskill"], Value(0.0));
}

// The scenario makes the dead skill uncastable once it has started. The death that follows its 2
// ticks is therefore not replaced by a second cast and reaches the dead action.
TEST_F(AttackScenarioTest, ADeadSkillIsCastInsteadOfDyingAndTheCharacterDiesAfterIt) {
  world.dead_skill();
  EXPECT_EQ(
      trace({"attackaction_force_enter", "execute_execidintick", "set_currentaction", "on_event"}),
      (Log{"aiactioncontroller.attackaction_force_enter(char 1, -1, 1006, 1, true, 0, false)",
           "char 1.set_currentaction(1)", Execs(1006, 0), Execs(1006, 1), Execs(1006, 2),
           Execs(1006, 3), "char 1.set_currentaction(15)",
           "aicontext.on_event(herodead250, char 1)"}));
  EXPECT_EQ(world.c.state.currentaction, DEAD_ACTION1);
  EXPECT_FALSE(world.c.state.tags.count("deadattacking"));
  EXPECT_EQ(host.log().count("char 2.update_energy(20)"), 1u);  // the killer's energy
}

}  // namespace
}  // namespace battleai::testing
