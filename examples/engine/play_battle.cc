// A tool that plays one battle with the reference engine and prints its
// result.
//
//   play_battle <scenario file>
#include <cinttypes>
#include <cstdio>
#include <exception>

#include "battleai/engine/battle.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: play_battle <scenario file>\n");
    return 2;
  }
  try {
    namespace engine = battleai::engine;
    const engine::Scenario scenario = engine::load_scenario(argv[1]);
    engine::BattleOptions options;  // seed, trace sink, shared configuration
    engine::Battle battle(scenario, options);
    const engine::BattleResult& result = battle.run();  // winner, ticks, per character, digest
    std::printf("%s: winner side %d after %.0f ticks, digest %016" PRIx64 "\n",
                scenario.name.c_str(), result.winner, result.ticks, result.digest);
    return result.fault.empty() ? 0 : 2;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "play_battle: %s\n", e.what());
    return 1;
  }
}
