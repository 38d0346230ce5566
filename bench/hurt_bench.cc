// Hurt speed: one executehurt of the typical physical hit
//   executehurt(attacker, nil, 20001, 1001, 10, target, 0)
// on a host that answers from flat arrays (no maps, no strings), with every
// effect question answering "none". Attacker: myid 1, our side, direction 1,
// X 100, attacking, Lv 60, HPTop and HP 20000, BAPower 1000, MAPower 400,
// BACrit 600, BACritM 200, BAHit 500, BABreak 200. Target: myid 2, enemy
// side, direction -1, X 300, idle, Lv 60, HPTop and HP 20000 (reset before
// every call), BADodge 300, BACritResist 100, BARepel 800, BACritMAdd 50.
// Hurt 20001: physical, base factor 120, bonus 2, extra hurt 5000, bonus 100,
// hit-exec condition 0 without execs, hitstunp 2, deadtype 2, dtrate 30.
// Fighting parameters as the hurt issue gives them.
//
// Reports per hit: ns (the benchmark's time), host calls, heap allocations
// (counted by the replaced global operator new; the goal is 0 once warm).
// HostCallFloor replays the host calls recorded from one typical hit in a
// plain loop with no layer logic between them: executehurt's time over the
// floor's is the layer's own cost.
//
//   TypicalHit         a normal hit (draw 50)
//   CriticalHit        a critical hit (draw 20)
//   FiveEffectsHit     a normal hit (draw 60) with five host-run effects
//                      present: 181, 221 and 235 carried by the attacker
//                      (answering "no"), 104 and 217 answering a number
//   HostCallFloor      the typical hit's host calls, replayed
//
// The hurt on target is a stand-in until it is built: it reads the target's
// HP and sets it to HP minus the amount (two host calls).
//
// Run: build/bench/hurt_bench [benchmark flags]
#include <benchmark/benchmark.h>

#include <array>
#include <atomic>
#include <bitset>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <new>
#include <sstream>
#include <string>
#include <vector>

#include "battleai/boot/boot.h"
#include "battleai/datadefs/attrtype.h"
#include "battleai/datadefs/characterdataopcode.h"
#include "battleai/host/nullhost.h"
#include "battleai/hurt/hurthelper.h"
#include "battleai/layer.h"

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

// The host calls the typical hit makes, by operation.
enum class Op {
  kGetAttr,
  kUpdateHp,
  kGetData,
  kSetData,
  kHasEffect,
  kGetTalentlist,
  kGetCurrentaction,
  kOnHurt,
  kOnHurthit,
  kOnCritRelease,
  kOnCastCrit,
  kGetRandomnumber,
  kHandleHurtresult,
  kOnReleasehpskill,
  kTriggermark,
  kCanHurtsummon,
  kSpecial,
  kFloat,
  kCheck262,
  kCheck217,
  kCheck218,
  kCheck267,
  kCheck254,
  kCheck221,
  kTry181,
  kTrigger181,
};

struct Call {
  Op op;
  Character* a = nullptr;
  Character* b = nullptr;
  int code = 0;
  double x[4] = {0, 0, 0, 0};
  Value v;
};

// Counts every host call and, while recording, keeps it for the replay.
struct Tape {
  long long calls = 0;
  bool recording = false;
  std::vector<Call> tape;
  void note(const Call& c) {
    ++calls;
    if (recording) tape.push_back(c);
  }
};

class Fighter : public NullCharacter {
 public:
  Fighter(Tape& tape, double myid, int side) : tape_(tape), myid_(myid), side_(side) {}

  double get_myid() override { return myid_; }
  int get_teamside() override { return side_; }
  double get_attr(int attr) override {
    tape_.note({Op::kGetAttr, this, nullptr, attr, {}, {}});
    return attrs[static_cast<std::size_t>(attr)];
  }
  void update_hp(double hp) override {
    tape_.note({Op::kUpdateHp, this, nullptr, 0, {hp}, {}});
    attrs[AttrType::HP] = hp < 0 ? 0 : hp;
  }
  Value get_data(int opcode) override {
    tape_.note({Op::kGetData, this, nullptr, opcode, {}, {}});
    return data[static_cast<std::size_t>(opcode)];
  }
  void set_data(int opcode, const Value& value) override {
    tape_.note({Op::kSetData, this, nullptr, opcode, {}, value});
    data[static_cast<std::size_t>(opcode)] = value;
  }
  bool has_effect(int effect) override {
    tape_.note({Op::kHasEffect, this, nullptr, effect, {}, {}});
    return effects.test(static_cast<std::size_t>(effect));
  }
  std::span<const IdLevel> get_talentlist() override {
    tape_.note({Op::kGetTalentlist, this, nullptr, 0, {}, {}});
    return {};
  }
  int get_currentaction() override {
    tape_.note({Op::kGetCurrentaction, this, nullptr, 0, {}, {}});
    return action;
  }
  void on_hurt(bool is_fromeffect, double id, double hpdelta, double hurttype, Character* source,
               double casterid) override {
    tape_.note({Op::kOnHurt, this, source, is_fromeffect, {id, hpdelta, hurttype, casterid}, {}});
  }
  void on_hurthit(double hurtid) override {
    tape_.note({Op::kOnHurthit, this, nullptr, 0, {hurtid}, {}});
  }
  void on_criticalhitskillrelease() override {
    tape_.note({Op::kOnCritRelease, this, nullptr, 0, {}, {}});
  }
  void on_castcriticalhurt() override { tape_.note({Op::kOnCastCrit, this, nullptr, 0, {}, {}}); }

  std::array<double, AttrType::ATTR_CNT> attrs{};
  std::array<Value, 64> data{};
  std::bitset<512> effects;
  int action = 0;

 private:
  Tape& tape_;
  double myid_;
  int side_;
};

std::string read_whole(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The sample configuration, with the fighting parameters of the typical hit.
class BenchFiles : public FileReader {
 public:
  std::optional<std::string> read_file(const std::string& path) override {
    if (path.ends_with("_fighting_parameter.txt")) {
      return std::string(
          R"([{"id":1,"p":[1000,120000,0,0,0,0,0,75]},{"id":2,"p":[1000,120000,0,0,0,0,0,75]},)"
          R"({"id":3,"p":[2000,3000,500,20000,50,100,0,5000]},)"
          R"({"id":4,"p":[2000,3000,500,20000,50,100,0,5000]},)"
          R"({"id":5,"p":[4000,500,30000,50,100,0,0,6000]},)"
          R"({"id":6,"p":[4000,500,30000,50,100,0,0,6000]},)"
          R"({"id":7,"p":[6000,500,20000,50,100,0,0,8000]},)"
          R"({"id":8,"p":[6000,500,20000,50,100,0,0,8000]},)"
          R"({"id":9,"p":[0,0,0,0,0,0,0,0]},{"id":10,"p":[5000,100,500,20000,0,0,0,50]}])");
    }
    const std::string name = path.substr(path.rfind('/') + 1);
    return read_whole(std::string(BATTLEAI_EXAMPLES_DIR) + name);
  }
};

class Context : public NullAiContext {
 public:
  explicit Context(Tape& tape) : tape_(tape) {}
  bool offers_configdata_json() const override { return true; }
  std::optional<std::string_view> get_configdata_json(int kind, double id) override {
    if (kind == 4 && id == 20001) return std::string_view(kHurt);
    return std::nullopt;
  }
  double get_randomnumber() override {
    tape_.note({Op::kGetRandomnumber, nullptr, nullptr, 0, {}, {}});
    return draw;
  }
  double get_currenttick() override { return 1000; }
  int get_businesstype() override { return 11; }
  void handle_hurtresult(Character* source, Character* target, double hurtid) override {
    tape_.note({Op::kHandleHurtresult, source, target, 0, {hurtid}, {}});
  }
  Value on_releasehpskill(Character* character) override {
    tape_.note({Op::kOnReleasehpskill, character, nullptr, 0, {}, {}});
    return {};
  }
  Value hurtcalculate_triggermark(Character* target, double skillid, double skill_level,
                                  double hurttype, double hurtprop, double hpdelta, double hittype,
                                  Character* source, double hurtid) override {
    tape_.note(
        {Op::kTriggermark, target, source, 0, {skillid, skill_level, hurttype, hurtprop}, {}});
    (void)hpdelta;
    (void)hittype;
    (void)hurtid;
    return {};
  }
  double draw = 50;

 private:
  static constexpr const char* kHurt =
      R"({"conf":[20001,1,0,0,0,0,0,0,0,120,2,5000,100,0,0,0,0,0,2,0,0,0,0,0,0,0,0,0,0,2,30,)"
      R"(0,0,0,0,0,0,0,0,[],0,[]]})";
  Tape& tape_;
};

class Effects : public NullAiEffectCaster {
 public:
  explicit Effects(Tape& tape) : tape_(tape) {}
  double check_exert_special_effect(Character* character, int effect, double param) override {
    tape_.note({Op::kSpecial, character, nullptr, effect, {param}, {}});
    return special[static_cast<std::size_t>(effect)];
  }
  double check_do_float(Character* character, int effect, double param) override {
    tape_.note({Op::kFloat, character, nullptr, effect, {param}, {}});
    return 0;
  }
  double check_do_262(Character* character, double skillid) override {
    tape_.note({Op::kCheck262, character, nullptr, 0, {skillid}, {}});
    return 0;
  }
  double check_do_217(Character* source, Character* target, double hpdelta) override {
    tape_.note({Op::kCheck217, source, target, 0, {hpdelta}, {}});
    return add217;
  }
  double check_do_218(Character* source, Character* target, double hpdelta,
                      double hurttype) override {
    tape_.note({Op::kCheck218, source, target, 0, {hpdelta, hurttype}, {}});
    return 0;
  }
  double check_do_267(Character* character, Character* source) override {
    tape_.note({Op::kCheck267, character, source, 0, {}, {}});
    return 0;
  }
  Value check_do_254(Character* source, Character* target, double hurttype) override {
    tape_.note({Op::kCheck254, source, target, 0, {hurttype}, {}});
    return {};
  }
  bool check_do_221(Character* source, Character* target) override {
    tape_.note({Op::kCheck221, source, target, 0, {}, {}});
    return false;
  }
  bool try_trigger_181(Character* character) override {
    tape_.note({Op::kTry181, character, nullptr, 0, {}, {}});
    return false;
  }
  void trigger_181(Character* character, bool param) override {
    tape_.note({Op::kTrigger181, character, nullptr, param, {}, {}});
  }
  std::array<double, 512> special{};
  double add217 = 0;

 private:
  Tape& tape_;
};

class Summons : public NullAiSummonCaster {
 public:
  explicit Summons(Tape& tape) : tape_(tape) {}
  bool can_hurtsummon(Character* source, double hurtid, Character* target,
                      double skillid) override {
    tape_.note({Op::kCanHurtsummon, source, target, 0, {hurtid, skillid}, {}});
    return true;
  }

 private:
  Tape& tape_;
};

class QuietConsole : public Console {
 public:
  void print(std::string_view) override {}
};

// A booted layer over the flat host with the two fighters of the typical hit.
struct Battle {
  Battle() : attacker(tape, 1, 1), target(tape, 2, 2), context(tape), effects(tape), summons(tape) {
    BootOptions options;
    options.platform = "SERVER";
    options.mainfilepath = "/srv/battleai/ai/main.lua";
    options.host = {&context, &actions, &skills, &effects, &summons,
                    &marks,   &labels,  &stats,  &audio};
    options.console = &console;
    options.file_reader = &files;
    options.configfolder = "cfg/";
    layer = boot(options);
    // The hurt on target is not built yet: the amount comes off the hit points.
    layer->g_hurthelper().standins().hurttarget = [](Character*, Character* t, HurtParam& p) {
      const double hp = t->get_attr(AttrType::HP);
      t->update_hp(hp - p.hpdelta);
      return HurtResult{HitResult::HIT_HASHURT, HitResult::HIT_UNBLOCKED, p.hpdelta};
    };
    set(attacker, {{AttrType::X, 100},
                   {AttrType::Lv, 60},
                   {AttrType::HPTop, 20000},
                   {AttrType::HP, 20000},
                   {AttrType::BAPower, 1000},
                   {AttrType::MAPower, 400},
                   {AttrType::BACrit, 600},
                   {AttrType::BACritM, 200},
                   {AttrType::BAHit, 500},
                   {AttrType::BABreak, 200}});
    set(target, {{AttrType::X, 300},
                 {AttrType::Lv, 60},
                 {AttrType::HPTop, 20000},
                 {AttrType::HP, 20000},
                 {AttrType::BADodge, 300},
                 {AttrType::BACritResist, 100},
                 {AttrType::BARepel, 800},
                 {AttrType::BACritMAdd, 50}});
    attacker.action = 1;  // attacking
    for (Fighter* f : {&attacker, &target}) {
      f->data[CD_K] = 0.0;
      f->data[CD_ENERGYADD_ONHIT] = 10.0;
      f->data[CD_TEAMSIDE] = static_cast<double>(f->get_teamside());
    }
    attacker.data[CD_DIRECTION] = 1.0;
    target.data[CD_DIRECTION] = -1.0;
  }

  static void set(Fighter& f, std::initializer_list<std::pair<int, double>> attrs) {
    for (const auto& [attr, value] : attrs)
      f.attrs[static_cast<std::size_t>(attr)] = value;
  }

  double hit() {
    target.attrs[AttrType::HP] = 20000;
    target.attrs[AttrType::Energy] = 0;
    return layer->g_hurthelper().executehurt(&attacker, nullptr, 20001, 1001, 10, &target, 0);
  }

  Tape tape;
  Fighter attacker;
  Fighter target;
  Context context;
  NullAiActionController actions;
  NullAiSkillController skills;
  Effects effects;
  Summons summons;
  NullAiMarkCaster marks;
  NullAiHitLabel labels;
  NullAiBattleStat stats;
  NullAiExternalDelegate audio;
  BenchFiles files;
  QuietConsole console;
  std::unique_ptr<Layer> layer;
};

void RunHits(benchmark::State& state, Battle& battle, double expected) {
  for (int i = 0; i < 64; ++i)
    battle.hit();  // warm: records fetched, lists grown
  if (battle.hit() != expected) state.SkipWithError("unexpected hit type");
  const long long calls_before = battle.tape.calls;
  const long long before = g_allocations.load(std::memory_order_relaxed);
  for (auto _ : state)
    benchmark::DoNotOptimize(battle.hit());
  const double runs = static_cast<double>(state.iterations());
  state.counters["allocs_per_hit"] =
      static_cast<double>(g_allocations.load(std::memory_order_relaxed) - before) / runs;
  state.counters["host_calls_per_hit"] =
      static_cast<double>(battle.tape.calls - calls_before) / runs;
}

void BM_TypicalHit(benchmark::State& state) {
  Battle battle;
  RunHits(state, battle, NORMAL_HIT);
}
BENCHMARK(BM_TypicalHit);

void BM_CriticalHit(benchmark::State& state) {
  Battle battle;
  battle.context.draw = 20;
  RunHits(state, battle, CRITICAL_HIT);
}
BENCHMARK(BM_CriticalHit);

void BM_FiveEffectsHit(benchmark::State& state) {
  Battle battle;
  for (int effect : {181, 221, 235})
    battle.attacker.effects.set(static_cast<std::size_t>(effect));
  battle.effects.special[104] = 5;
  battle.effects.add217 = 10;
  battle.context.draw = 60;  // 104 raises the crit probability to 35
  RunHits(state, battle, NORMAL_HIT);
}
BENCHMARK(BM_FiveEffectsHit);

// The same virtual calls, with the same arguments, in the same order.
void Replay(Battle& b, const std::vector<Call>& tape) {
  AiContext& context = b.context;
  AiEffectCaster& effects = b.effects;
  AiSummonCaster& summons = b.summons;
  for (const Call& c : tape) {
    switch (c.op) {
      case Op::kGetAttr:
        benchmark::DoNotOptimize(c.a->get_attr(c.code));
        break;
      case Op::kUpdateHp:
        c.a->update_hp(c.x[0]);
        break;
      case Op::kGetData:
        benchmark::DoNotOptimize(c.a->get_data(c.code));
        break;
      case Op::kSetData:
        c.a->set_data(c.code, c.v);
        break;
      case Op::kHasEffect:
        benchmark::DoNotOptimize(c.a->has_effect(c.code));
        break;
      case Op::kGetTalentlist:
        benchmark::DoNotOptimize(c.a->get_talentlist());
        break;
      case Op::kGetCurrentaction:
        benchmark::DoNotOptimize(c.a->get_currentaction());
        break;
      case Op::kOnHurt:
        c.a->on_hurt(c.code != 0, c.x[0], c.x[1], c.x[2], c.b, c.x[3]);
        break;
      case Op::kOnHurthit:
        c.a->on_hurthit(c.x[0]);
        break;
      case Op::kOnCritRelease:
        c.a->on_criticalhitskillrelease();
        break;
      case Op::kOnCastCrit:
        c.a->on_castcriticalhurt();
        break;
      case Op::kGetRandomnumber:
        benchmark::DoNotOptimize(context.get_randomnumber());
        break;
      case Op::kHandleHurtresult:
        context.handle_hurtresult(c.a, c.b, c.x[0]);
        break;
      case Op::kOnReleasehpskill:
        benchmark::DoNotOptimize(context.on_releasehpskill(c.a));
        break;
      case Op::kTriggermark:
        benchmark::DoNotOptimize(context.hurtcalculate_triggermark(
            c.a, c.x[0], c.x[1], c.x[2], c.x[3], 0, NORMAL_HIT, c.b, 20001));
        break;
      case Op::kCanHurtsummon:
        benchmark::DoNotOptimize(summons.can_hurtsummon(c.a, c.x[0], c.b, c.x[1]));
        break;
      case Op::kSpecial:
        benchmark::DoNotOptimize(effects.check_exert_special_effect(c.a, c.code, c.x[0]));
        break;
      case Op::kFloat:
        benchmark::DoNotOptimize(effects.check_do_float(c.a, c.code, c.x[0]));
        break;
      case Op::kCheck262:
        benchmark::DoNotOptimize(effects.check_do_262(c.a, c.x[0]));
        break;
      case Op::kCheck217:
        benchmark::DoNotOptimize(effects.check_do_217(c.a, c.b, c.x[0]));
        break;
      case Op::kCheck218:
        benchmark::DoNotOptimize(effects.check_do_218(c.a, c.b, c.x[0], c.x[1]));
        break;
      case Op::kCheck267:
        benchmark::DoNotOptimize(effects.check_do_267(c.a, c.b));
        break;
      case Op::kCheck254:
        benchmark::DoNotOptimize(effects.check_do_254(c.a, c.b, c.x[0]));
        break;
      case Op::kCheck221:
        benchmark::DoNotOptimize(effects.check_do_221(c.a, c.b));
        break;
      case Op::kTry181:
        benchmark::DoNotOptimize(effects.try_trigger_181(c.a));
        break;
      case Op::kTrigger181:
        effects.trigger_181(c.a, c.code != 0);
        break;
    }
  }
}

void BM_HostCallFloor(benchmark::State& state) {
  Battle battle;
  for (int i = 0; i < 64; ++i)
    battle.hit();
  battle.tape.recording = true;
  battle.hit();
  battle.tape.recording = false;
  const std::vector<Call> tape = battle.tape.tape;
  const long long before = g_allocations.load(std::memory_order_relaxed);
  for (auto _ : state) {
    battle.target.attrs[AttrType::HP] = 20000;
    battle.target.attrs[AttrType::Energy] = 0;
    Replay(battle, tape);
  }
  const double runs = static_cast<double>(state.iterations());
  state.counters["allocs_per_hit"] =
      static_cast<double>(g_allocations.load(std::memory_order_relaxed) - before) / runs;
  state.counters["host_calls_per_hit"] = static_cast<double>(tape.size());
}
BENCHMARK(BM_HostCallFloor);

}  // namespace
}  // namespace battleai::bench

BENCHMARK_MAIN();
