// A host that takes the reference engine as a package: it loads a scenario,
// plays the battle twice on one shared configuration and checks that the
// battle ended, that the same seed gave the same digest, and that another
// seed is played too.
//
//   consumer_battle <scenario file>
#include <cinttypes>
#include <cstdio>
#include <exception>

#include "battleai/config/loadconfig.h"
#include "battleai/engine/battle.h"
#include "battleai/engine/scenario.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: consumer_battle <scenario file>\n");
    return 2;
  }
  try {
    const battleai::engine::Scenario scenario = battleai::engine::load_scenario(argv[1]);
    battleai::engine::BattleOptions options;
    options.config = battleai::load_config(scenario.configfolder);
    battleai::engine::Battle first(scenario, options);
    const battleai::engine::BattleResult one = first.run();
    battleai::engine::Battle again(scenario, options);
    const battleai::engine::BattleResult two = again.run();
    if (!one.fault.empty() || !first.finished()) {
      std::fprintf(stderr, "consumer_battle: the battle did not end: %s\n", one.fault.c_str());
      return 1;
    }
    if (one.digest != two.digest || one.ticks != two.ticks) {
      std::fprintf(stderr, "consumer_battle: one seed, two digests\n");
      return 1;
    }
    options.seed = scenario.seed + 1;
    battleai::engine::Battle other(scenario, options);
    if (!other.run().fault.empty()) {
      std::fprintf(stderr, "consumer_battle: the battle of the next seed stopped\n");
      return 1;
    }
    std::printf("consumer_battle: %s, winner side %d after %.0f ticks, digest %016" PRIx64 "\n",
                scenario.name.c_str(), one.winner, one.ticks, one.digest);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "consumer_battle: %s\n", e.what());
    return 1;
  }
  return 0;
}
