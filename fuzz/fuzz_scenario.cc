// Scenario files: the input is a scenario's JSON text, read as a file of
// examples/battles/ (so that "../config_battle" names the sample battle
// configuration). A scenario that reads is played, at most 50
// ticks, on the sample configuration with the battle's invariants: hit
// points within 0 and the maximum, the tick limit kept, the battle ending.
// ScenarioError and ConfigError are clean refusals; anything else is a fault.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "battleai/config/loadconfig.h"
#include "battleai/engine/battle.h"
#include "battleai/engine/scenario.h"
#include "battleai/error.h"
#include "fuzz_support.h"

namespace {

using namespace battleai;

constexpr double kTickCap = 50;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static fuzzing::SilentConsole console;
  static const SharedConfig config =
      load_config(std::string(BATTLEAI_BATTLES_DIR) + "../config_battle/", nullptr, &console);
  const std::string text(reinterpret_cast<const char*>(data), size);
  engine::Scenario scenario;
  try {
    scenario = engine::parse_scenario(std::string(BATTLEAI_BATTLES_DIR) + "fuzz.json", text);
  } catch (const engine::ScenarioError&) {
    return 0;
  } catch (const ConfigError&) {
    return 0;
  }
  if (scenario.tick_limit > kTickCap) scenario.tick_limit = kTickCap;
  engine::BattleOptions options;
  options.config = config;  // whatever folder the scenario names
  try {
    engine::Battle battle(scenario, options);
    bool more = true;
    while (more) {
      more = battle.step();
      for (const engine::CharacterView& c : battle.characters()) {
        if (!(c.hp >= 0 && c.hp <= c.hptop)) std::abort();
      }
      if (battle.tick() > scenario.tick_limit) std::abort();
    }
    if (!battle.finished()) std::abort();
  } catch (const engine::ScenarioError&) {
  }
  return 0;
}
