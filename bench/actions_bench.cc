// Decision speed: one action_selector run for a free character whose attack
// sequence holds four skills, with its rival in range, on the sample
// configuration. The host is a small in-memory engine over the null host
// that keeps just the state the selector reads, and its attack entry stores
// the sequence position, so that successive runs walk the whole sequence.
//
// Reports ns per call and heap allocations per call (counted by the
// replaced global operator new of bench_support.cc; the goal is 0 once warm).
//
// Run: build/bench/actions_bench [benchmark flags]
#include <benchmark/benchmark.h>

#include <array>
#include <cmath>
#include <memory>

#include "battleai/actions/actionhelper.h"
#include "battleai/boot/boot.h"
#include "battleai/datadefs/attrtype.h"
#include "battleai/host/nullhost.h"
#include "battleai/layer.h"
#include "bench_support.h"

namespace battleai::bench {
namespace {

// A fighter that keeps what the selector reads and writes.
class Fighter : public NullCharacter {
 public:
  Fighter(double myid, double x) : myid_(myid) {
    attrs_[AttrType::X] = x;
    attrs_[AttrType::HP] = 1000;
  }

  double get_myid() override { return myid_; }
  double get_attr(int attr) override { return attrs_[static_cast<std::size_t>(attr)]; }
  void set_attr(int attr, double value) override { attrs_[static_cast<std::size_t>(attr)] = value; }
  int get_currentaction() override { return action_; }
  void set_currentaction(int action) override { action_ = action; }
  double get_actionatt(int slot) override { return slots_[static_cast<std::size_t>(slot)]; }
  void set_actionatt(int slot, double value) override {
    slots_[static_cast<std::size_t>(slot)] = value;
  }
  std::span<const IdLevel> get_skill_list() override { return skills_; }
  double get_skilllevel(double skillid) override {
    for (const IdLevel& s : skills_) {
      if (s.id == skillid) return s.level;
    }
    return 0;
  }
  bool has_skill(double skillid) override { return get_skilllevel(skillid) > 0; }
  IdLevel get_normalskill() override { return skills_[0]; }
  double get_skillseqindex() override { return seqindex_; }
  void set_skillseqindex(double index) override { seqindex_ = index; }
  Character* get_currenttarget() override { return target_; }
  void set_currenttarget(Character* target) override { target_ = target; }
  CharacterList get_tmp_rivals() override { return rivals_; }
  double get_direction() override { return 1; }
  bool canbeattack(Character*, bool) override { return true; }

  std::array<IdLevel, 5> skills_{};
  std::array<Character*, 1> rivals_{};

 private:
  double myid_;
  std::array<double, 38> attrs_{};
  std::array<double, 16> slots_{};
  int action_ = 0;
  double seqindex_ = -1;
  Character* target_ = nullptr;
};

class Context : public NullAiContext {
 public:
  double get_randomnumber() override { return 50; }
  bool is_characterinbattlefield(Character*) override { return true; }
  bool is_monster_can_move(Character*) override { return true; }
};

class Controller : public NullAiActionController {
 public:
  // The host's attack entry: the attack starts and the position is stored.
  void attackaction_enter(Character* character, double seqindex, double, double, bool, double,
                          bool) override {
    character->set_currentaction(1);
    if (seqindex > -1) character->set_skillseqindex(seqindex);
    ++attacks;
  }
  void enter_idleaction(Character* character, double, Character*) override {
    character->set_currentaction(0);
    ++idles;
  }
  double distance_to_character(Character* a, Character* b) override {
    return std::fabs(a->get_attr(AttrType::X) - b->get_attr(AttrType::X));
  }
  long long attacks = 0;
  long long idles = 0;
};

void BM_ActionSelectorFreeCharacter(benchmark::State& state) {
  NullHost host;
  Context context;
  Controller controller;
  QuietConsole console;
  HostServices services = host.services();
  services.aicontext = &context;
  services.aiactioncontroller = &controller;
  std::unique_ptr<Layer> layer = boot(SampleBootOptions(services, console));
  ActionHelper& actions = layer->g_actionhelper();

  // Character 101 of the sample: sequence [0, 2, 0, 3], every skill in range.
  Fighter me(1, 0);
  Fighter rival(2, 100);
  me.set_attr(AttrType::ID, 101);
  me.set_attr(AttrType::AInterval, 30);
  me.skills_ = {IdLevel{1001, 1}, IdLevel{1002, 1}, IdLevel{1003, 1}, IdLevel{1006, 1},
                IdLevel{1020, 1}};
  me.rivals_[0] = &rival;

  for (int i = 0; i < 64; ++i) {  // warm: every record read once
    me.set_currentaction(0);
    actions.action_selector(&me);
  }
  const long long attacks_before = controller.attacks;
  const AllocationMeter meter;
  for (auto _ : state) {
    me.set_currentaction(0);
    actions.action_selector(&me);
  }
  const double runs = static_cast<double>(state.iterations());
  state.counters["allocs_per_call"] = meter.per_iteration(state);
  state.counters["attacks_per_call"] =
      static_cast<double>(controller.attacks - attacks_before) / runs;
}
BENCHMARK(BM_ActionSelectorFreeCharacter);

}  // namespace
}  // namespace battleai::bench

BENCHMARK_MAIN();
