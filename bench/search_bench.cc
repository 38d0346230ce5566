// Search speed: one TargetHelper::search over 40 rival candidates for the
// random pick (7), the relative box around the source (8) and the nearest
// rival (19). The host is the null host with fighters that keep a position
// and answer every findability question yes; the draw is always 0.
//
// Reports ns per search and heap allocations per search (counted by the
// replaced global operator new of bench_support.cc; the goal is 0 once warm).
//
// Run: build/bench/search_bench [benchmark flags]
#include <benchmark/benchmark.h>

#include <array>
#include <memory>
#include <vector>

#include "battleai/boot/boot.h"
#include "battleai/datadefs/attrtype.h"
#include "battleai/datadefs/characterdataopcode.h"
#include "battleai/host/nullhost.h"
#include "battleai/layer.h"
#include "battleai/targets/targethelper.h"
#include "bench_support.h"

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

class SearchBench {
 public:
  SearchBench() : source_(1, 0, 0) {
    layer_ = boot(SampleBootOptions(host_.services(), console_));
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
  QuietConsole console_;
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
  const AllocationMeter meter;
  for (auto _ : state) {
    SearchParams params = bench.params(type);
    helper.search(params, out);
    found += out.size();
    benchmark::DoNotOptimize(out.data());
  }
  const double runs = static_cast<double>(state.iterations());
  state.counters["allocs_per_call"] = meter.per_iteration(state);
  state.counters["found_per_call"] = static_cast<double>(found) / runs;
}
BENCHMARK(BM_Search)->Arg(7)->Arg(8)->Arg(19)->ArgName("type");

}  // namespace
}  // namespace battleai::bench

BENCHMARK_MAIN();
