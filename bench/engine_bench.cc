// Whole battles with the reference engine: battles per second of the
// 1v1, 5v5, 10v10 and 20v20 samples on one thread and of the 5v5 on
// several, the cost of a tick per living character, logs of a 5v5 verified
// per second, what booting a battle costs, and the heap allocations per
// battle tick once the battle is warm, the layer's and the engine's apart
// (counted by the replaced global operator new of
// bench_support.cc, told apart by allocation_sides.h).
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>

#include "allocation_sides.h"
#include "battleai/config/loadconfig.h"
#include "battleai/engine/batch.h"
#include "battleai/engine/battle.h"
#include "battleai/engine/trace.h"
#include "battleai/engine/verify.h"
#include "bench_support.h"

namespace {

using namespace battleai;
using namespace battleai::engine;

const Scenario& scenario_named(const char* name) {
  // Loaded once each; the samples are small.
  static const Scenario duel = load_scenario(std::string(BATTLEAI_BATTLES_DIR) + "duel.json");
  static const Scenario five = load_scenario(std::string(BATTLEAI_BATTLES_DIR) + "5v5.json");
  static const Scenario ten = load_scenario(std::string(BATTLEAI_BATTLES_DIR) + "10v10.json");
  static const Scenario twenty = load_scenario(std::string(BATTLEAI_BATTLES_DIR) + "20v20.json");
  const std::string n(name);
  if (n == "duel") return duel;
  if (n == "10v10") return ten;
  if (n == "20v20") return twenty;
  return five;
}

const Scenario& sample() {
  return scenario_named("5v5");
}

SharedConfig shared_config() {
  static bench::QuietConsole console;
  static const SharedConfig config = load_config(sample().configfolder, nullptr, &console);
  return config;
}

// Every iteration plays the same seeds, so that runs of two builds (and
// iteration counts) compare like work.
constexpr std::uint64_t kSeeds = 8;

// Ticks and living-character ticks (a character counted in each tick it
// fights) of the seeds' battles, played once untimed.
struct BattleSize {
  double ticks = 0;
  double living_ticks = 0;
};

BattleSize measure(const Scenario& scenario) {
  BattleOptions options;
  options.config = shared_config();
  BattleSize size;
  for (std::uint64_t seed = 1; seed <= kSeeds; ++seed) {
    options.seed = seed;
    Battle battle(scenario, options);
    while (battle.step()) {
      for (const CharacterView& c : battle.characters()) {
        if (!c.dead) size.living_ticks += 1;
      }
    }
    size.ticks += battle.tick();
  }
  return size;
}

// Battles per second of one scenario on one thread (items per second),
// seeds 1 to 8 in each iteration, one shared configuration; and the time
// of a tick per living character ("us_per_char_tick"): a battle's cost
// over the characters it keeps alive, tick by tick. The goal is a cost
// per character that stays flat as battles grow (20v20 within 1.2 times
// 5v5). Living means not dead (a summon put to sleep still counts).
void BM_Battle(benchmark::State& state, const char* name) {
  const Scenario& scenario = scenario_named(name);
  const BattleSize size = measure(scenario);
  BattleOptions options;
  options.config = shared_config();
  for (auto _ : state) {
    for (std::uint64_t seed = 1; seed <= kSeeds; ++seed) {
      options.seed = seed;
      Battle battle(scenario, options);
      benchmark::DoNotOptimize(battle.run().ticks);
    }
  }
  const double battles = static_cast<double>(state.iterations() * kSeeds);
  state.SetItemsProcessed(static_cast<std::int64_t>(battles));
  state.counters["ticks_per_battle"] = size.ticks / kSeeds;
  state.counters["living_per_tick"] = size.living_ticks / size.ticks;
  // Seconds per iteration over the living ticks of an iteration, in µs.
  state.counters["us_per_char_tick"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * size.living_ticks / 1e6,
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK_CAPTURE(BM_Battle, 1v1, "duel")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Battle, 5v5, "5v5")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Battle, 10v10, "10v10")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Battle, 20v20, "20v20")->Unit(benchmark::kMillisecond);

// Booting a battle alone: the layer and the characters, no tick.
void BM_BattleSetUp(benchmark::State& state) {
  BattleOptions options;
  options.config = shared_config();
  for (auto _ : state) {
    Battle battle(sample(), options);
    benchmark::DoNotOptimize(battle.tick());
  }
}
BENCHMARK(BM_BattleSetUp)->Unit(benchmark::kMicrosecond);

// Battles per second on T threads (items per second), and the speedup over
// the one-thread run of the same program run ("speedup"; goal 0.9 T up to
// the core count). Every T plays the same 384 seeds (32 a thread on 12
// threads), for at least two seconds: battles differ in length (the 5v5's
// from about 700 to 2300 ticks), so seed counts that grew with T would
// compare unlike work.
//
// "cpu_ratio" is the process's CPU time per battle over that of /1: near 1
// when the threads do not slow each other down (no contention for locks,
// the allocator or cache lines), whatever else runs on the machine; a
// speedup short of T with a cpu_ratio near 1 is time the threads spent
// waiting for a core or for the last battles of the batch.
constexpr std::uint64_t kBatchSeeds = 384;
double one_thread_rate = 0;  // battles per second of BM_Batch5v5/1, once it ran
double one_thread_cpu = 0;   // CPU seconds per battle of BM_Batch5v5/1

void BM_Batch5v5(benchmark::State& state) {
  const unsigned threads = static_cast<unsigned>(state.range(0));
  BatchOptions options;
  options.seeds = kBatchSeeds;
  options.threads = threads;
  // A few battles first, untimed: the configuration's pages, the caches and
  // each thread's allocator are warm when the timed batch starts.
  BatchOptions warm = options;
  warm.seeds = 2 * threads;
  benchmark::DoNotOptimize(run_batch(sample(), warm).battles);
  const auto start = std::chrono::steady_clock::now();
  const std::clock_t cpu_start = std::clock();
  for (auto _ : state) {
    const BatchResult result = run_batch(sample(), options);
    benchmark::DoNotOptimize(result.battles);
  }
  const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
  const double battles = static_cast<double>(state.iterations() * options.seeds);
  const double rate = battles / elapsed.count();
  const double cpu = static_cast<double>(std::clock() - cpu_start) / CLOCKS_PER_SEC / battles;
  if (threads == 1) {
    one_thread_rate = rate;
    one_thread_cpu = cpu;
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(options.seeds));
  if (one_thread_rate > 0) {
    state.counters["speedup"] = rate / one_thread_rate;
    state.counters["speedup_per_thread"] = rate / one_thread_rate / threads;
    state.counters["cpu_ratio"] = cpu / one_thread_cpu;
  }
}
BENCHMARK(BM_Batch5v5)
    ->Arg(1)
    ->Arg(2)
    ->Arg(4)
    ->Arg(8)
    ->Arg(12)
    ->MinTime(2)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// Heap allocations per tick after the first 200 ticks: all of them
// ("allocs_per_tick"), and by the side that made them (allocation_sides.h):
// the layer's ("layer_allocs_per_tick", goal 0) and the engine's own
// ("engine_allocs_per_tick"). Telling the sides apart unwinds every
// allocation, so the time of this benchmark means nothing.
void BM_TickAllocations(benchmark::State& state) {
  BattleOptions options;
  options.config = shared_config();
  double allocs = 0;
  double layer = 0;
  double engine = 0;
  double ticks = 0;
  std::uint64_t seed = 1;
  for (auto _ : state) {
    state.PauseTiming();
    options.seed = seed++;
    Battle battle(sample(), options);
    for (int i = 0; i < 200 && battle.step(); ++i) {
    }
    state.ResumeTiming();
    const long long before = bench::allocations();
    const bench::AllocationSides sides;
    double steps = 0;
    while (battle.step())
      steps += 1;
    allocs += static_cast<double>(bench::allocations() - before);
    layer += static_cast<double>(sides.layer());
    engine += static_cast<double>(sides.engine());
    ticks += steps + 1;
  }
  state.counters["allocs_per_tick"] = allocs / ticks;
  if (bench::AllocationSides::available()) {
    state.counters["layer_allocs_per_tick"] = layer / ticks;
    state.counters["engine_allocs_per_tick"] = engine / ticks;
  } else {
    state.SetLabel("sides not told apart: no symbol table");
  }
}
BENCHMARK(BM_TickAllocations)->Unit(benchmark::kMillisecond)->Iterations(20);

// Logs verified per second (items per second) for the 5v5 sample at its
// seed, as a verification service runs them: /0 on the configuration it
// keeps loaded (VerifyOptions::config), /1 as `battleai verify` does, the
// log read from its file and the configuration loaded for each.
void BM_Verify5v5(benchmark::State& state) {
  const bool from_file = state.range(0) == 1;
  const std::string log_path = (std::filesystem::temp_directory_path() /
                                ("battleai_verify_bench_" + std::to_string(getpid()) + ".jsonl"))
                                   .string();
  {
    std::FILE* log = std::fopen(log_path.c_str(), "wb");
    const std::string header = log_header(sample(), sample().seed, log_path) + "\n";
    std::fwrite(header.data(), 1, header.size(), log);
    EventLog events(log);
    BattleOptions options;
    options.config = shared_config();
    options.trace = &events;
    Battle battle(sample(), options);
    battle.run();
    std::fclose(log);
  }
  std::ifstream in(log_path, std::ios::binary);
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  VerifyOptions options;
  if (!from_file) options.config = shared_config();
  std::uint64_t events = 0;
  for (auto _ : state) {
    const VerifyResult r =
        from_file ? verify_log(log_path, options) : verify_log_text(log_path, text, options);
    if (!r.agree) state.SkipWithError("the replay parts from its own log");
    events += r.events;
  }
  std::filesystem::remove(log_path);
  state.SetItemsProcessed(state.iterations());
  state.counters["events_per_log"] =
      static_cast<double>(events) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_Verify5v5)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
BENCHMARK_MAIN();
