// Search speed: one TargetHelper::search over 40 rival candidates for the
// random pick (7), the relative box around the source (8) and the nearest
// rival (19). The host is the null host with fighters that keep a position
// and answer every findability question yes; the draw is always 0.
//
// Reports ns per search and heap allocations per search (counted by the
// replaced global operator new of this program; the goal is 0 once warm).
//
// Run: build/bench/search_bench [benchmark flags]
#include <benchmark/benchmark.h>

#include <array>
#include <atomic>
#include <cstdlib>
#include <memory>
#include <new>
#include <string_view>
#include <vector>

#include "battleai/boot/boot.h"
#include "battleai/datadefs/attrtype.h"
#include "battleai/datadefs/characterdataopcode.h"
#include "battleai/host/nullhost.h"
#include "battleai/layer.h"
#include "battleai/targets/targethelper.h"

namespace {

std::atomic<long long> g_allocations{0};

}  // namespace

// The replacements pair malloc with free; GCC takes free in a replaced
// operator delete for a mismatch with operator new.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif

void* operator new(std::size_t size) {
  g_allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
  return operator new(size);
}
void operator delete(void* p) noexcept {
  std::free(p);
}
void operator delete[](void* p) noexcept {
  std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
  std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
  std::free(p);
}

namespace battleai::bench {
namespace {

constexpr int kRivals = 40;

// A fighter at a position, findable and attackable by everybody.
class Fighter : public NullCharacter {
 public:
  Fighter(double myid, double x, double y) : myid_(myid) {
    attrs_[AttrType::X] = x;
    attrs_[AttrType::Y] = y;
    attrs_[AttrType::HP] = 100;
    attrs_[AttrType::HPTop] = 100;
  }

  double get_myid() override { return myid_; }
  double get_attr(int attr) override { return attrs_[static_cast<std::size_t>(attr)]; }
  Value get_data(int opcode) override {
    if (opcode == CD_MYID) return myid_;
    if (opcode == CD_DIRECTION) return 1.0;
    return Value();
  }
  CharacterList get_currentfriendlist() override { return friends_; }
  CharacterList get_currentrivallist() override { return rivals_; }
  bool canbeattack(Character*, bool) override { return true; }
  bool is_findabletoattacker(Character*, bool) override { return true; }
  bool is_findabletoskillcaster(Character*) override { return true; }

  std::vector<Character*> friends_;
  std::vector<Character*> rivals_;

 private:
  double myid_;
  std::array<double, 38> attrs_{};
};

class NoConsole : public Console {
 public:
  void print(std::string_view) override {}
};

class SearchBench {
 public:
  SearchBench() : source_(1, 0, 0) {
    options_.platform = "SERVER";
    options_.mainfilepath = "/srv/battleai/ai/main.mod";
    options_.host = host_.services();
    options_.console = &console_;
    options_.configfolder = BATTLEAI_EXAMPLES_DIR;
    layer_ = boot(options_);
    source_.friends_.push_back(&source_);
    for (int i = 0; i < kRivals; ++i) {
      rivals_.push_back(std::make_unique<Fighter>(100 + i, 20.0 * i, (i % 7) * 10.0 - 30));
      source_.rivals_.push_back(rivals_.back().get());
    }
  }

  SearchParams params(double type) {
    SearchParams params;
    params.skillcaster = &source_;
    params.source = &source_;
    params.search_type = type;
    params.x1 = 0;
    params.x2 = 400;
    params.y1 = -20;
    params.y2 = 20;
    return params;
  }

  TargetHelper& helper() { return layer_->g_targethelper(); }

 private:
  NullHost host_;
  NoConsole console_;
  BootOptions options_;
  std::unique_ptr<Layer> layer_;
  Fighter source_;
  std::vector<std::unique_ptr<Fighter>> rivals_;
};

void BM_Search(benchmark::State& state) {
  SearchBench bench;
  TargetHelper& helper = bench.helper();
  const double type = static_cast<double>(state.range(0));
  TargetList out;
  out.reserve(kRivals);
  for (int i = 0; i < 16; ++i) {  // warm: scratch lists grown
    SearchParams params = bench.params(type);
    helper.search(params, out);
  }
  std::size_t found = 0;
  const long long before = g_allocations.load(std::memory_order_relaxed);
  for (auto _ : state) {
    SearchParams params = bench.params(type);
    helper.search(params, out);
    found += out.size();
    benchmark::DoNotOptimize(out.data());
  }
  const long long allocations = g_allocations.load(std::memory_order_relaxed) - before;
  const double runs = static_cast<double>(state.iterations());
  state.counters["allocs_per_call"] = static_cast<double>(allocations) / runs;
  state.counters["found_per_call"] = static_cast<double>(found) / runs;
}
BENCHMARK(BM_Search)->Arg(7)->Arg(8)->Arg(19)->ArgName("type");

}  // namespace
}  // namespace battleai::bench

BENCHMARK_MAIN();
