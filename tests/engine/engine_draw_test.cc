// The engine's range draw for ranges no integer holds.
#include <gtest/gtest.h>

#include <limits>

#include "battleai/engine/battle.h"
#include "battleai/engine/scenario.h"
#include "world.h"

namespace battleai::engine {
namespace {

TEST(EngineDrawTest, HugeAndInfiniteRangesDrawWithinTheLargestRange) {
  const Scenario scenario = load_scenario(std::string(BATTLEAI_BATTLES_DIR) + "duel.json");
  World world(scenario, BattleOptions{});
  // Both values exceed the 64-bit integer range, where converting a double to an integer is
  // undefined in C++.
  for (const double n : {1e30, std::numeric_limits<double>::infinity()}) {
    const double value = world.draw_below(n);
    EXPECT_GE(value, 0);
    // This bound is 2^64, which a double holds exactly.
    EXPECT_LT(value, 18446744073709551616.0);
  }
  // NaN compares false with every number, so a test like n < 1 misses it.
  EXPECT_EQ(world.draw_below(std::numeric_limits<double>::quiet_NaN()), 0);
  EXPECT_EQ(world.draw_below(0.5), 0);
}

}  // namespace
}  // namespace battleai::engine
