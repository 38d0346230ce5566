// Configuration load speed. At start a large configuration is generated into
// a temporary folder; the benchmarks then report, on the same bytes, in pairs
// that do like work:
//   DomParse      simdjson's DOM parse of the eleven tables held in memory,
//                 with one warm parser (the yardstick of DecodeTables)
//   DecodeTables  the one-pass decode of the same texts into typed records,
//                 with one warm parser
//   DomLoad       a DOM load: reading the eleven files, building a parser
//                 and parsing each table into a document that is kept (the
//                 yardstick of Preload)
//   Preload       a whole file-mode preload: reading the files, building its
//                 parser, decoding and storing (what boot pays)
//   PerRecord/*   decoding one host answer (the record of its kind nearest to
//                 250 bytes) in per-record mode, with a reused parser
// Every benchmark warms up before it is timed, so that no side pays for
// first touching the allocator's and the page cache's memory. Compare
// Preload with DomLoad and DecodeTables with DomParse within one run.
// Run: build-rel/bench/config_load_bench [--scale=N] [benchmark flags]
#include <benchmark/benchmark.h>

#include <simdjson.h>

#include <unistd.h>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "battleai/config/configstore.h"
#include "battleai/host/nullhost.h"
#include "battleai/platform.h"
#include "config/decoder.h"
#include "config_gen.h"

namespace battleai::bench {
namespace {

// What the benchmarks share; built once in main before they run.
struct Workload {
  std::filesystem::path folder;
  std::vector<std::string> texts;  // the eleven tables, in load order
  std::size_t bytes = 0;
  std::string hurt, skill, effect;  // single records
};

std::string read_whole(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

class QuietConsole : public Console {
 public:
  void print(std::string_view) override {}
};

void DomParse(benchmark::State& state, const Workload& w) {
  std::vector<simdjson::padded_string> padded;
  for (const std::string& t : w.texts)
    padded.emplace_back(t);
  simdjson::dom::parser parser;
  for (auto _ : state) {
    for (const simdjson::padded_string& p : padded) {
      simdjson::dom::element doc;
      if (parser.parse(p).get(doc)) state.SkipWithError("parse failed");
      benchmark::DoNotOptimize(doc);
    }
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * w.bytes));
}

void DomLoad(benchmark::State& state, const Workload& w) {
  PlainFileReader reader;  // the reader boot uses on desktop and server platforms
  const std::string folder = w.folder.string() + "/";
  for (auto _ : state) {
    // Fresh for every load, as the preload's parser and records are.
    simdjson::dom::parser parser;
    std::vector<simdjson::dom::document> docs(kConfigTables.size());
    for (std::size_t i = 0; i < kConfigTables.size(); ++i) {
      const std::optional<std::string> text =
          reader.read_file(folder + std::string(kConfigTables[i]) + ".txt");
      simdjson::dom::element root;
      if (!text || parser.parse_into_document(docs[i], text->data(), text->size()).get(root)) {
        state.SkipWithError("load failed");
      }
      benchmark::DoNotOptimize(root);
    }
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * w.bytes));
}

void DecodeTables(benchmark::State& state, const Workload& w) {
  std::vector<std::string> texts = w.texts;
  simdjson::ondemand::parser parser;
  for (auto _ : state) {
    ConfigData data;
    for (std::size_t i = 0; i < texts.size(); ++i) {
      config_internal::decode_table(i, kConfigTables[i].data(), texts[i], parser, data);
    }
    benchmark::DoNotOptimize(data.hurts.size());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * w.bytes));
}

void Preload(benchmark::State& state, const Workload& w) {
  QuietConsole console;
  PlainFileReader reader;  // the reader boot uses on desktop and server platforms
  NullAiContext host;
  const std::string folder = w.folder.string() + "/";
  for (auto _ : state) {
    ConfigStore store("SERVER", console, reader, host);
    benchmark::DoNotOptimize(&store.preload_allconfigdata(folder));
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * w.bytes));
}

template <typename R>
void PerRecord(benchmark::State& state, const std::string* json, RecordKind kind) {
  config_internal::RecordParser parser;
  ConfigPools pools;
  for (auto _ : state) {
    R r = parser.decode<R>(kind, 1, *json, pools);
    benchmark::DoNotOptimize(r);
    pools.numbers.clear();
    pools.lists.clear();
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * json->size()));
  state.counters["bytes"] = static_cast<double>(json->size());
}

}  // namespace
}  // namespace battleai::bench

int main(int argc, char** argv) {
  using namespace battleai::bench;
  double scale = 1;
  std::vector<char*> args;
  for (int i = 0; i < argc; ++i) {
    const std::string a = argv[i];
    if (a.rfind("--scale=", 0) == 0) {
      scale = std::stod(a.substr(8));
    } else {
      args.push_back(argv[i]);
    }
  }
  int n = static_cast<int>(args.size());

  Workload workload;
  workload.folder = std::filesystem::temp_directory_path() /
                    ("battleai_config_bench_" + std::to_string(::getpid()));
  ConfigGenerator gen(scale);
  workload.bytes = gen.write(workload.folder);
  for (std::string_view table : battleai::kConfigTables) {
    workload.texts.push_back(read_whole(workload.folder / (std::string(table) + ".txt")));
  }
  workload.hurt = gen.one_hurt(250);
  workload.skill = gen.one_skill(250);
  workload.effect = gen.one_effect(250);
  std::fprintf(stderr, "generated %.1f MB of configuration in %s\n", workload.bytes / 1e6,
               workload.folder.c_str());

  constexpr double kWarmUp = 0.5;  // seconds run untimed before each benchmark
  benchmark::RegisterBenchmark("DomParse", DomParse, workload)
      ->Unit(benchmark::kMillisecond)
      ->MinWarmUpTime(kWarmUp);
  benchmark::RegisterBenchmark("DecodeTables", DecodeTables, workload)
      ->Unit(benchmark::kMillisecond)
      ->MinWarmUpTime(kWarmUp);
  benchmark::RegisterBenchmark("DomLoad", DomLoad, workload)
      ->Unit(benchmark::kMillisecond)
      ->MinWarmUpTime(kWarmUp);
  benchmark::RegisterBenchmark("Preload", Preload, workload)
      ->Unit(benchmark::kMillisecond)
      ->MinWarmUpTime(kWarmUp);
  benchmark::RegisterBenchmark("PerRecord/hurt", PerRecord<battleai::HurtRecord>, &workload.hurt,
                               battleai::RecordKind::kHurt)
      ->MinWarmUpTime(kWarmUp);
  benchmark::RegisterBenchmark("PerRecord/skill", PerRecord<battleai::SkillRecord>, &workload.skill,
                               battleai::RecordKind::kSkill)
      ->MinWarmUpTime(kWarmUp);
  benchmark::RegisterBenchmark("PerRecord/effect", PerRecord<battleai::EffectExecRecord>,
                               &workload.effect, battleai::RecordKind::kEffect)
      ->MinWarmUpTime(kWarmUp);

  benchmark::Initialize(&n, args.data());
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::filesystem::remove_all(workload.folder);
  return 0;
}
