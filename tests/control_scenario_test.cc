// Control effects across whole attacks (control_world.h describes them).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "control_world.h"
#include "support/layer_fixture.h"

namespace battleai::testing {
namespace {

using Log = std::vector<std::string>;

// Runs whole control scenarios through a ControlWorld and judges them afterwards from the order
// and number of entries in the host log and from the state left on the characters.
class ControlScenarioTest : public RecordLayerFixture {
 protected:
  // The base fixture is built before the members, so host and layer already exist when world takes
  // them; the callback discards its text.
  ControlScenarioTest() : world(host, *layer, [](std::string_view) {}) {}

  // The actions the host entered, in order.
  Log actions() {
    Log out;
    for (const std::string& entry : host.log().entries()) {
      if (entry.find("outofcontrolaction_enter") != std::string::npos ||
          entry.find("attackaction_enter") != std::string::npos)
        out.push_back(entry);
    }
    return out;
  }

  ControlWorld world;
};

// Compared as a whole string, so the resumed attack must be entered with the same arguments as the
// first.
const char* const kNormalEntry =
    "aiactioncontroller.attackaction_enter(char 1, 0, 1001, 1, true, 0, false)";

TEST_F(ControlScenarioTest, AnAttackInterruptedByEffect295Resumes) {
  world.attack_interrupted_by_295();
  const Log actions_entered = actions();
  // Fatal on purpose: with fewer than five entries, begin() + 5 below would run past the end.
  ASSERT_GE(actions_entered.size(), 5u);
  EXPECT_EQ(
      Log(actions_entered.begin(), actions_entered.begin() + 5),
      (Log{kNormalEntry, "aiactioncontroller.outofcontrolaction_enter(char 1, 4, 12, char 2)",
           "aiactioncontroller.outofcontrolaction_enter(char 1, 4, 12, char 2)",
           "aiactioncontroller.outofcontrolaction_enter(char 1, 0, 12, char 2)", kNormalEntry}));
  // The first attack ran its first tick only; the resumed one ran to its end.
  EXPECT_NE(world.world.c.state.currentaction, ATTACK_ACTION);
  EXPECT_EQ(host.log().count("execute_execidintick(1001, 1, 0,"), 2u);
  EXPECT_EQ(host.log().count("execute_execidintick(1001, 1, 1,"), 1u);
  EXPECT_EQ(host.log().count("execute_execidintick(1001, 1, 5,"), 1u);
  // The interrupted attack has to exit too, so two entries give two exits.
  EXPECT_EQ(host.log().count("attackaction_exit"), 2u);
}

TEST_F(ControlScenarioTest, Effect292HoldsAnEffectBackAcrossAnAttack) {
  world.effect_held_back_across_an_attack();
  EXPECT_TRUE(world.held);
  TestCharacter& e = world.world.e;
  ASSERT_EQ(e.state.innereffects[305].size(), 1u) << "started once, after the attack";
  EXPECT_EQ(e.state.counters["cannotbefoundbyteamrelativetypecnt"][{0}], 1);
  EXPECT_EQ(e.state.counters["cannotbefoundbyteamrelativetypecnt"][{1}], 1);
  // The 305 started only after the 292 ended, and the 150 was back first.
  const Log order = host.log().filter("ie ");
  // Zero doubles as "not found". The loop keeps the last resume but the first start, the strictest
  // pairing: resumes at 4 and 9 with a start at 7 fail, since 7 is not above 9.
  std::size_t resumed = 0;
  std::size_t started = 0;
  for (std::size_t i = 0; i < order.size(); ++i) {
    if (order[i] == "ie 1.set_valid(true)") resumed = i;
    // A prefix test; the dot keeps "ie 30." from matching.
    if (order[i].rfind("ie 3.", 0) == 0 && started == 0) started = i;
  }
  EXPECT_GT(resumed, 0u);
  EXPECT_GT(started, resumed);
  EXPECT_EQ(host.log().filter("cast_innereffect_by_idx"),
            Log{"effectcaster 50.cast_innereffect_by_idx(0, char 2)"});
}

}  // namespace
}  // namespace battleai::testing
