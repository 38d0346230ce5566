// Attack speed: one update tick of a running attack, on the sample
// configuration: an ordinary skill in the middle of its time, a repeat skill
// counting its repeat ticks, and an energy skill paying its energy. The host
// is a small in-memory engine over the null host; its character keeps named
// values and tags in flat arrays indexed by key id, as a real host may.
//
// Reports ns per call and heap allocations per call (counted by the
// replaced global operator new of bench_support.cc; the goal is 0 once warm).
//
// Run: build/bench/attack_bench [benchmark flags]
#include <benchmark/benchmark.h>

#include <array>
#include <memory>

#include "battleai/actions/actionhelper.h"
#include "battleai/actions/attackaction.h"
#include "battleai/boot/boot.h"
#include "battleai/datadefs/attrtype.h"
#include "battleai/host/keys.h"
#include "battleai/host/nullhost.h"
#include "battleai/layer.h"
#include "bench_support.h"

namespace battleai::bench {
namespace {

// A fighter that keeps what the attack reads and writes; values and tags of
// fixed keys live in flat arrays indexed by key id.
class Fighter : public NullCharacter {
 public:
  explicit Fighter(double myid) : myid_(myid) {}

  double get_myid() override { return myid_; }
  double get_attr(int attr) override { return attrs_[static_cast<std::size_t>(attr)]; }
  void set_attr(int attr, double value) override { attrs_[static_cast<std::size_t>(attr)] = value; }
  void update_energy(double energy) override { attrs_[AttrType::Energy] = energy; }
  double get_attackspeed() override { return 100; }

  Value get_val(Key key) override { return key.is_fixed() ? vals_[slot(key)] : Value(); }
  void set_val(Key key, const Value& value) override {
    if (key.is_fixed()) vals_[slot(key)] = value;
  }
  bool has_tag(Key name) override { return name.is_fixed() && tags_[slot(name)] > 0; }
  void add_tag(Key name) override {
    if (name.is_fixed() && tags_[slot(name)] <= 0) tags_[slot(name)] = 1;
  }
  void erase_tag(Key name) override {
    if (name.is_fixed()) tags_[slot(name)] = 0;
  }
  double get_tag(Key name) override { return name.is_fixed() ? tags_[slot(name)] : 0; }

  int get_currentaction() override { return action_; }
  void set_currentaction(int action) override { action_ = action; }
  double get_localtick() override { return localtick_; }
  double get_starttick() override { return starttick_; }
  void set_starttick(double tick) override { starttick_ = tick; }
  double get_totaltick() override { return totaltick_; }
  void set_totaltick(double ticks) override { totaltick_ = ticks; }
  double get_actionatt(int slot) override { return slots_[static_cast<std::size_t>(slot)]; }
  void set_actionatt(int slot, double value) override {
    slots_[static_cast<std::size_t>(slot)] = value;
  }
  Character* get_currenttarget() override { return target_; }
  void set_currenttarget(Character* target) override { target_ = target; }

  // Puts the fighter at `localtick` of an attack of `skillid` that started
  // at tick 10 for `totaltick` ticks.
  void attacking(double skillid, double localtick, double totaltick) {
    action_ = 1;  // ATTACK_ACTION
    slots_[1] = skillid;
    slots_[2] = 1;
    localtick_ = localtick;
    starttick_ = 10;
    totaltick_ = totaltick;
  }
  void tag(Key name) { tags_[slot(name)] = 1; }
  void val(Key key, const Value& value) { vals_[slot(key)] = value; }

  Character* target_ = nullptr;

 private:
  static std::size_t slot(Key key) { return static_cast<std::size_t>(key.id()); }

  double myid_;
  std::array<double, 38> attrs_{};
  std::array<double, 16> slots_{};
  std::array<Value, kFixedKeyCount> vals_{};
  std::array<double, kFixedKeyCount> tags_{};
  int action_ = 0;
  double localtick_ = 0;
  double starttick_ = 0;
  double totaltick_ = 0;
};

// A layer on the sample configuration over the null host.
struct World {
  World() : me(1), rival(2) {
    layer = boot(SampleBootOptions(host.services(), console));
    me.target_ = &rival;
  }
  AttackAction& attack() { return layer->g_actionhelper().attackaction(); }

  NullHost host;
  QuietConsole console;
  std::unique_ptr<Layer> layer;
  Fighter me;
  Fighter rival;
};

// Runs `tick` (which sets the fighter up and calls update) in the timed loop
// after a warm-up, and reports the heap allocations per call.
template <typename Tick>
void Measure(benchmark::State& state, Tick tick) {
  for (int i = 0; i < 64; ++i)
    tick();
  const AllocationMeter meter;
  for (auto _ : state)
    tick();
  state.counters["allocs_per_call"] = meter.per_iteration(state);
}

// Sample skill 1001: an ordinary skill, 3 ticks into its time.
void BM_AttackUpdateOrdinaryTick(benchmark::State& state) {
  World world;
  AttackAction& attack = world.attack();
  Measure(state, [&] {
    world.me.attacking(1001, 13, 20);
    attack.update(&world.me);
  });
}
BENCHMARK(BM_AttackUpdateOrdinaryTick);

// Sample skill 1020: a repeat skill counting a repeat tick within its budget.
void BM_AttackUpdateRepeatTick(benchmark::State& state) {
  World world;
  AttackAction& attack = world.attack();
  world.me.tag(keys::repeatskill);
  world.me.val(keys::currentrepeatskillid, 1020.0);
  world.me.val(keys::currentrepeatskillmaxrepeattick, 1000.0);
  Measure(state, [&] {
    world.me.attacking(1020, 13, 20);
    world.me.val(keys::currentrepeatskilltick, 4.0);
    attack.update(&world.me);
  });
}
BENCHMARK(BM_AttackUpdateRepeatTick);

// Sample skill 1019: an energy skill past its first round paying a tick.
void BM_AttackUpdateEnergyTick(benchmark::State& state) {
  World world;
  AttackAction& attack = world.attack();
  world.me.tag(keys::energyskill);
  world.me.val(keys::currentenergyskillid, 1019.0);
  Measure(state, [&] {
    world.me.attacking(1019, 13, 20);
    world.me.val(keys::currentenergyskilltick, 1.0);
    world.me.set_attr(AttrType::Energy, 1000);
    attack.update(&world.me);
  });
}
BENCHMARK(BM_AttackUpdateEnergyTick);

}  // namespace
}  // namespace battleai::bench

BENCHMARK_MAIN();
