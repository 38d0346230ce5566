// Writes the replay fuzzer's scenario folder and seed logs.
//
//   make_verify_seeds <examples folder/> <out folder>
//
// BATTLEAI_VERIFY_ROOT (the folder fuzz_verify confines its logs to) gets a
// copy of the sample battle configuration (config_battle/) and the sample
// battles (battles/*.json) cut to a short tick limit, so that a seed replays
// quickly; <out>/fuzz_verify gets the event log of each, as simulate --log
// writes it.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>

#include "battleai/engine/battle.h"
#include "battleai/engine/scenario.h"
#include "battleai/engine/trace.h"
#include "battleai/engine/verify.h"

namespace {

namespace fs = std::filesystem;
using namespace battleai::engine;

constexpr const char* kTickLimit = "40";

class Lines : public TraceSink {
 public:
  void record(const Event& e) override { text += EventLog::format(e) + "\n"; }
  std::string text;
};

std::string read(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

void write(const fs::path& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary);
  out << text;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: make_verify_seeds <examples folder/> <out folder>\n");
    return 2;
  }
  const fs::path examples = argv[1];
  const fs::path root = BATTLEAI_VERIFY_ROOT;
  const fs::path seeds = fs::path(argv[2]) / "fuzz_verify";
  try {
    fs::create_directories(root / "battles");
    fs::create_directories(seeds);
    fs::copy(examples / "config_battle", root / "config_battle",
             fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    const std::regex limit("\"tick_limit\"\\s*:\\s*[0-9]+");
    for (const fs::directory_entry& entry : fs::directory_iterator(examples / "battles")) {
      if (entry.path().extension() != ".json") continue;
      const fs::path battle = root / "battles" / entry.path().filename();
      write(battle, std::regex_replace(read(entry.path()), limit,
                                       std::string("\"tick_limit\": ") + kTickLimit));
      const Scenario scenario = load_scenario(battle.string());
      Lines lines;
      BattleOptions options;
      options.trace = &lines;
      Battle(scenario, options).run();
      write(seeds / entry.path().filename().replace_extension(".log"),
            log_header(scenario, scenario.seed) + "\n" + lines.text);
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "make_verify_seeds: %s\n", e.what());
    return 1;
  }
  return 0;
}
