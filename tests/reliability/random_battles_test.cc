// Random battles: random teams of the sample battle configuration's units at
// random levels, places, waves and seeds, each played to its end under the
// engine's invariants. BATTLEAI_RANDOM_BATTLES sets how many (default 500);
// the same battles give the same digests when replayed and when played on
// several threads at once.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "battleai/config/loadconfig.h"
#include "battleai/engine/battle.h"
#include "battleai/engine/scenario.h"
#include "battleai/engine/trace.h"
#include "support/battle_invariants.h"

namespace battleai::engine {
namespace {

constexpr double kUnits[] = {201, 202, 203, 204, 205, 301, 302, 303};

std::size_t battle_count() {
  const char* n = std::getenv("BATTLEAI_RANDOM_BATTLES");
  return n != nullptr ? std::strtoull(n, nullptr, 10) : 500;
}

// The scenario text of random battle `index`. Only the generator's raw
// output is used (no std distributions), so every standard library makes
// the same battles.
std::string random_scenario(std::uint64_t index) {
  std::mt19937_64 rng(0x5eed0000u + index);
  auto below = [&rng](std::uint64_t n) { return rng() % n; };
  std::string text = "{\"config\": \"../config_battle\", \"seed\": " + std::to_string(rng() >> 16) +
                     ", \"tick_limit\": " + std::to_string(300 + below(2700)) +
                     ", \"ultra_policy\": \"" + (below(4) == 0 ? "never" : "ready") + "\"";
  const std::uint64_t waves = 1 + below(3);
  for (const char* side : {"our", "enemy"}) {
    const bool enemy = side[0] == 'e';
    text += std::string(", \"") + side + "\": [";
    const std::uint64_t count = 1 + below(5);
    for (std::uint64_t i = 0; i < count; ++i) {
      if (i > 0) text += ", ";
      const double x = (enemy ? 1.0 : -1.0) * static_cast<double>(100 + below(500));
      text += "{\"id\": " + std::to_string(static_cast<int>(kUnits[below(std::size(kUnits))])) +
              ", \"level\": " + std::to_string(1 + below(20)) +
              ", \"x\": " + std::to_string(static_cast<int>(x)) +
              ", \"y\": " + std::to_string(static_cast<int>(below(300)) - 150) +
              ", \"juexinglevel\": " + std::to_string(below(3)) +
              ", \"cluster\": " + std::to_string(enemy ? 1 + i % waves : 1) + "}";
    }
    text += "]";
  }
  return text + "}";
}

Scenario scenario_of(std::uint64_t index) {
  return parse_scenario(std::string(BATTLEAI_BATTLES_DIR) + "random.json", random_scenario(index));
}

// The largest figures the hurt guards saw over the battles played.
void take_largest(HurtGuardStats& largest, const HurtGuardStats& s) {
  largest.share_depth = std::max(largest.share_depth, s.share_depth);
  largest.share_parts = std::max(largest.share_parts, s.share_parts);
  largest.followup_depth = std::max(largest.followup_depth, s.followup_depth);
  largest.reentries = std::max(largest.reentries, s.reentries);
  largest.transfer_depth = std::max(largest.transfer_depth, s.transfer_depth);
}

// Plays one battle with the invariants; answers its digest.
std::uint64_t play_checked(const Scenario& scenario, const SharedConfig& config,
                           HurtGuardStats& largest) {
  BattleOptions options;
  options.config = config;
  BattleResult result;
  EXPECT_EQ(play_with_invariants(scenario, options, &result), "");
  EXPECT_EQ(result.fault, "");           // the sample configuration raises none
  EXPECT_EQ(result.guards.trips(), 0u);  // nor trips a guard of the hurts
  take_largest(largest, result.guards);
  return result.digest;
}

std::uint64_t play(const Scenario& scenario, const SharedConfig& config) {
  BattleOptions options;
  options.config = config;
  Battle battle(scenario, options);
  return battle.run().digest;
}

TEST(RandomBattlesTest, InvariantsHoldAndBattlesReplay) {
  const SharedConfig config = load_config(std::string(BATTLEAI_BATTLES_DIR) + "../config_battle/");
  const std::size_t n = battle_count();
  std::vector<std::uint64_t> digests;
  HurtGuardStats largest;
  for (std::uint64_t i = 0; i < n; ++i) {
    SCOPED_TRACE("random battle " + std::to_string(i) + ": " + random_scenario(i));
    const Scenario scenario = scenario_of(i);
    digests.push_back(play_checked(scenario, config, largest));
    if (::testing::Test::HasFailure()) return;
    // Every tenth battle again, untraced: the trace changes nothing.
    if (i % 10 == 0) {
      EXPECT_EQ(play(scenario, config), digests.back());
    }
  }
  std::printf(
      "hurt guards, largest seen: shares %llu deep, %llu parts; follow-ups %llu deep, "
      "%llu re-entries; transfers %llu deep\n",
      static_cast<unsigned long long>(largest.share_depth),
      static_cast<unsigned long long>(largest.share_parts),
      static_cast<unsigned long long>(largest.followup_depth),
      static_cast<unsigned long long>(largest.reentries),
      static_cast<unsigned long long>(largest.transfer_depth));
  // Four threads on one configuration play the first battles again.
  const std::size_t shared = std::min<std::size_t>(n, 16);
  std::vector<std::uint64_t> threaded(shared);
  std::vector<std::thread> threads;
  for (std::size_t t = 0; t < 4; ++t) {
    threads.emplace_back([&, t] {
      for (std::size_t i = t; i < shared; i += 4)
        threaded[i] = play(scenario_of(i), config);
    });
  }
  for (std::thread& t : threads)
    t.join();
  for (std::size_t i = 0; i < shared; ++i)
    EXPECT_EQ(threaded[i], digests[i]) << "random battle " << i;
}

// The watch itself: an attack after the attacker's death is caught, one
// before it is not.
TEST(RandomBattlesTest, TheWatchCatchesADeadCharacterAttacking) {
  InvariantWatch watch(nullptr);
  Event attack;
  attack.kind = EventKind::kAction;
  attack.code = ATTACK_ACTION;
  attack.actor = 3;
  watch.record(attack);
  EXPECT_EQ(watch.broken, "");
  Event death;
  death.kind = EventKind::kDeath;
  death.actor = 3;
  watch.record(death);
  attack.tick = 9;
  watch.record(attack);
  EXPECT_NE(watch.broken.find("dead myid 3 attacks"), std::string::npos) << watch.broken;
}

}  // namespace
}  // namespace battleai::engine
