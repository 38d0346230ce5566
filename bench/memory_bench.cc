// Memory: the heap bytes held by
//   ConfigPreload     one configuration loaded in file mode (every table
//                     decoded), per MB of its JSON ("bytes_per_json_mb");
//   ConfigPerRecord   the per-record caches of one configuration store that
//                     fetched every record of the record tables from its
//                     host, per MB of the records' JSON (the host keeps the
//                     JSON; talents, fetched by level, are left out);
//   BootedLayer       one layer booted on a shared configuration (the
//                     configuration itself not counted);
//   Battle5v5         one running 5v5 battle of the reference engine (engine
//                     plus layer) at its tick 300, on a shared configuration.
// The configuration of the first two is generated at start (scale 0.25, about
// 8 MB, the shapes of the real tables; --scale=N for another). Bytes are the
// usable sizes of the blocks the C library gives (counted by the replaced
// operator new of bench_support.cc, glibc only). The time of these
// benchmarks means nothing.
#include <benchmark/benchmark.h>

#include <simdjson.h>

#include <unistd.h>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <utility>

#include "battleai/boot/boot.h"
#include "battleai/config/configdata.h"
#include "battleai/config/configstore.h"
#include "battleai/config/loadconfig.h"
#include "battleai/engine/battle.h"
#include "battleai/host/nullhost.h"
#include "battleai/layer.h"
#include "bench_support.h"
#include "config_gen.h"

namespace battleai::bench {
namespace {

std::filesystem::path g_folder;  // the generated configuration, ending in '/'
double g_json_bytes = 0;         // its tables' bytes

std::string read_whole(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

constexpr double kMB = 1e6;

void report(benchmark::State& state, double bytes, const char* name) {
  state.counters[name] = bytes;
  if (!counts_bytes()) state.SetLabel("bytes not counted on this C library");
}

void BM_ConfigPreload(benchmark::State& state) {
  double bytes = 0;
  for (auto _ : state) {
    const long long before = live_bytes();
    SharedConfig config = load_config(g_folder.string(), nullptr, nullptr);
    bytes = static_cast<double>(live_bytes() - before);
    benchmark::DoNotOptimize(config.get());
  }
  report(state, bytes / (g_json_bytes / kMB), "bytes_per_json_mb");
  state.counters["json_mb"] = g_json_bytes / kMB;
}
BENCHMARK(BM_ConfigPreload)->Unit(benchmark::kMillisecond)->Iterations(1);

// A host that serves every record of the generated tables as its JSON text.
class RecordHost : public NullAiContext {
 public:
  void load(const std::filesystem::path& folder) {
    simdjson::ondemand::parser parser;
    for (std::string_view table : kConfigTables) {
      const int kind = record_kind_of_table(table);
      if (kind == 0) continue;
      const simdjson::padded_string text(read_whole(folder / (std::string(table) + ".txt")));
      simdjson::ondemand::document doc = parser.iterate(text);
      for (auto field : doc.get_object()) {
        const std::string key(std::string_view(field.unescaped_key()));
        simdjson::ondemand::value v = field.value();
        std::string_view json;
        if (v.type() == simdjson::ondemand::json_type::array) {
          simdjson::ondemand::array a = v.get_array();
          json = a.raw_json();
        } else {
          simdjson::ondemand::object o = v.get_object();
          json = o.raw_json();
        }
        records[{kind, std::stod(key)}] = std::string(json);
      }
    }
  }
  bool offers_configdata_json() const override { return true; }
  std::optional<std::string_view> get_configdata_json(int kind, double id) override {
    const auto it = records.find({kind, id});
    if (it == records.end()) return std::nullopt;
    return std::string_view(it->second);
  }
  std::map<std::pair<int, double>, std::string> records;
};

class NoFiles : public FileReader {
 public:
  std::optional<std::string> read_file(const std::string&) override { return std::nullopt; }
};

void BM_ConfigPerRecord(benchmark::State& state) {
  RecordHost host;
  host.load(g_folder);
  QuietConsole console;
  NoFiles files;
  double bytes = 0;
  double json = 0;
  for (auto _ : state) {
    json = 0;
    const long long before = live_bytes();
    {
      ConfigStore store("SERVER", console, files, host);
      for (const auto& [key, text] : host.records) {
        const auto [kind, id] = key;
        bool fetched = true;
        switch (static_cast<RecordKind>(kind)) {
          case RecordKind::kCharacter:
            benchmark::DoNotOptimize(store.get_characterdata(id));
            break;
          case RecordKind::kSkill:
            benchmark::DoNotOptimize(store.get_skilldata(id));
            break;
          case RecordKind::kHurt:
            benchmark::DoNotOptimize(store.get_hurtdata(id));
            break;
          case RecordKind::kEffect:
            benchmark::DoNotOptimize(store.get_effectdata(id));
            break;
          case RecordKind::kSummonExec:
            benchmark::DoNotOptimize(store.get_summonexecdata(id));
            break;
          case RecordKind::kSummonProp:
            benchmark::DoNotOptimize(store.get_summonpropdata(id));
            break;
          case RecordKind::kProjectile:
            benchmark::DoNotOptimize(store.get_projectiledata(id));
            break;
          default:
            fetched = false;
            break;
        }
        if (fetched) json += static_cast<double>(text.size());
      }
      bytes = static_cast<double>(live_bytes() - before);
    }
  }
  report(state, bytes / (json / kMB), "bytes_per_json_mb");
  state.counters["json_mb"] = json / kMB;
}
BENCHMARK(BM_ConfigPerRecord)->Unit(benchmark::kMillisecond)->Iterations(1);

const SharedConfig& sample_config() {
  static QuietConsole console;
  static const SharedConfig config = load_config(BATTLEAI_EXAMPLES_DIR, nullptr, &console);
  return config;
}

void BM_BootedLayer(benchmark::State& state) {
  NullHost host;
  QuietConsole console;
  const SharedConfig& config = sample_config();
  double bytes = 0;
  for (auto _ : state) {
    const long long before = live_bytes();
    BootOptions options = SampleBootOptions(host.services(), console);
    options.config = config;
    std::unique_ptr<Layer> layer = boot(options);
    bytes = static_cast<double>(live_bytes() - before);
    benchmark::DoNotOptimize(layer.get());
  }
  report(state, bytes, "bytes");
}
BENCHMARK(BM_BootedLayer)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_Battle5v5(benchmark::State& state) {
  const engine::Scenario scenario =
      engine::load_scenario(std::string(BATTLEAI_BATTLES_DIR) + "5v5.json");
  static QuietConsole console;
  const SharedConfig config = load_config(scenario.configfolder, nullptr, &console);
  engine::BattleOptions options;
  options.config = config;
  options.seed = 1;
  double bytes = 0;
  for (auto _ : state) {
    const long long before = live_bytes();
    engine::Battle battle(scenario, options);
    for (int i = 0; i < 300 && battle.step(); ++i) {
    }
    bytes = static_cast<double>(live_bytes() - before);
    benchmark::DoNotOptimize(battle.tick());
  }
  report(state, bytes, "bytes");
}
BENCHMARK(BM_Battle5v5)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
}  // namespace battleai::bench

int main(int argc, char** argv) {
  double scale = 0.25;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg.rfind("--scale=", 0) == 0) scale = std::stod(arg.substr(8));
  }
  char pattern[] = "/tmp/battleai_memory_XXXXXX";
  const char* dir = mkdtemp(pattern);
  if (dir == nullptr) return 1;
  battleai::bench::g_folder = std::filesystem::path(dir) / "";
  battleai::bench::ConfigGenerator gen(scale);
  battleai::bench::g_json_bytes = static_cast<double>(gen.write(battleai::bench::g_folder));
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::filesystem::remove_all(dir);
  return 0;
}
