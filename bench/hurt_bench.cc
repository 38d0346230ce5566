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
// Fighting parameters as the hurt issue gives them. The attributes and the
// parameters are those of the hurt tests (tests/support/typical_hit.h).
//
// Reports per hit: ns (the benchmark's time), host calls, heap allocations
// (counted by the replaced global operator new of bench_support.cc; the goal
// is 0 once warm).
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
// Each runs on a host without effect presence (presence:0, every effect
// question asked) and on one that offers it (presence:1, the questions
// outside a character's set skipped); the floor of presence:1 is that of
// the reduced call set.
//
// Every stage is the layer's own: the round table, the hurt on target with
// its mitigation and application, the follow-up. The replay of the floor
// goes through one std::function per call, which the layer's run does not
// pay: the floor is, if anything, a little high.
//
// Run: build/bench/hurt_bench [benchmark flags]
#include <benchmark/benchmark.h>

#include <array>
#include <bitset>
#include <fstream>
#include <functional>
#include <memory>
#include <span>
#include <sstream>
#include <string>
#include <vector>

#include "battleai/boot/boot.h"
#include "battleai/datadefs/attrtype.h"
#include "battleai/datadefs/characterdataopcode.h"
#include "battleai/host/nullhost.h"
#include "battleai/hurt/hurthelper.h"
#include "battleai/layer.h"
#include "bench_support.h"
#include "support/typical_hit.h"

namespace battleai::bench {
namespace {

// Counts every host call and, while recording, keeps a replay of it: the
// same virtual call with the same arguments. Recording allocates; it runs
// once, before the floor is timed.
struct Tape {
  long long calls = 0;
  bool recording = false;
  std::vector<std::function<void()>> replay;
};

// Counts the call and records `call` (an expression over the arguments,
// captured by value) for the replay.
#define BENCH_NOTE(call)                                                         \
  do {                                                                           \
    ++tape_.calls;                                                               \
    if (tape_.recording) tape_.replay.emplace_back([=, this] { (void)(call); }); \
  } while (0)

class Fighter : public NullCharacter {
 public:
  Fighter(Tape& tape, double myid, int side) : tape_(tape), myid_(myid), side_(side) {}

  double get_myid() override {
    BENCH_NOTE(self()->get_myid());
    return myid_;
  }
  int get_teamside() override {
    BENCH_NOTE(self()->get_teamside());
    return side_;
  }
  bool is_summon() override {
    BENCH_NOTE(self()->is_summon());
    return false;
  }
  double get_attr(int attr) override {
    BENCH_NOTE(self()->get_attr(attr));
    return attrs[static_cast<std::size_t>(attr)];
  }
  void update_hp(double hp) override {
    BENCH_NOTE(self()->update_hp(hp));
    attrs[AttrType::HP] = hp < 0 ? 0 : hp > attrs[AttrType::HPTop] ? attrs[AttrType::HPTop] : hp;
  }
  void update_energy(double energy) override {
    BENCH_NOTE(self()->update_energy(energy));
    attrs[AttrType::Energy] = energy;
  }
  Value get_data(int opcode) override {
    BENCH_NOTE(self()->get_data(opcode));
    return data[static_cast<std::size_t>(opcode)];
  }
  void set_data(int opcode, const Value& value) override {
    BENCH_NOTE(self()->set_data(opcode, value));
    data[static_cast<std::size_t>(opcode)] = value;
  }
  bool has_tag(Key name) override {
    BENCH_NOTE(self()->has_tag(name));
    return false;
  }
  void set_tag(Key name, double count) override { BENCH_NOTE(self()->set_tag(name, count)); }
  bool has_effect(int effect) override {
    BENCH_NOTE(self()->has_effect(effect));
    return effects.test(static_cast<std::size_t>(effect));
  }
  std::span<const IdLevel> get_talentlist() override {
    BENCH_NOTE(self()->get_talentlist());
    return {};
  }
  int get_currentaction() override {
    BENCH_NOTE(self()->get_currentaction());
    return action;
  }
  double get_actionatt(int slot) override {
    BENCH_NOTE(self()->get_actionatt(slot));
    return slots[static_cast<std::size_t>(slot)];
  }
  void set_actionatt(int slot, double value) override {
    BENCH_NOTE(self()->set_actionatt(slot, value));
    slots[static_cast<std::size_t>(slot)] = value;
  }
  void on_hpdelta(double delta) override { BENCH_NOTE(self()->on_hpdelta(delta)); }
  void on_hurt(bool is_fromeffect, double id, double hpdelta, double hurttype, Character* source,
               double casterid) override {
    BENCH_NOTE(self()->on_hurt(is_fromeffect, id, hpdelta, hurttype, source, casterid));
  }
  void on_hurthit(double hurtid) override { BENCH_NOTE(self()->on_hurthit(hurtid)); }
  void on_criticalhitskillrelease() override { BENCH_NOTE(self()->on_criticalhitskillrelease()); }
  void on_castcriticalhurt() override { BENCH_NOTE(self()->on_castcriticalhurt()); }
  void on_escape() override { BENCH_NOTE(self()->on_escape()); }

  std::array<double, AttrType::ATTR_CNT> attrs{};
  std::array<Value, 64> data{};
  std::array<double, 16> slots{};
  std::bitset<512> effects;
  EffectSet present;  // for effect presence (Effects::make_sets)
  int action = 0;

 private:
  // The replay calls through the interface, as the layer does.
  Character* self() { return this; }
  Tape& tape_;
  double myid_;
  int side_;
};

// The typical hit's fighting parameters as the table file holds them.
std::string fight_params_json() {
  std::ostringstream out;
  out.precision(17);
  out << '[';
  for (std::size_t i = 0; i < typical_hit::kFightParams.size(); ++i) {
    out << (i ? "," : "") << R"({"id":)" << i + 1 << R"(,"p":[)";
    for (std::size_t j = 0; j < typical_hit::kFightParams[i].size(); ++j)
      out << (j ? "," : "") << typical_hit::kFightParams[i][j];
    out << "]}";
  }
  out << ']';
  return out.str();
}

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
    if (path.ends_with("_fighting_parameter.txt")) return fight_params_json();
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
    BENCH_NOTE(self()->get_randomnumber());
    return draw;
  }
  double get_currenttick() override {
    BENCH_NOTE(self()->get_currenttick());
    return 1000;
  }
  int get_businesstype() override {
    BENCH_NOTE(self()->get_businesstype());
    return 11;
  }
  void handle_hurtresult(Character* source, Character* target, double hurtid) override {
    BENCH_NOTE(self()->handle_hurtresult(source, target, hurtid));
  }
  Value on_releasehpskill(Character* character) override {
    BENCH_NOTE(self()->on_releasehpskill(character));
    return {};
  }
  Value hurtcalculate_triggermark(Character* target, double skillid, double skill_level,
                                  double hurttype, double hurtprop, double hpdelta, double hittype,
                                  Character* source, double hurtid) override {
    BENCH_NOTE(self()->hurtcalculate_triggermark(target, skillid, skill_level, hurttype, hurtprop,
                                                 hpdelta, hittype, source, hurtid));
    return {};
  }
  void execute_exec(double execid, double skillid, double skill_level, Character* source,
                    Projectile* projectile, Character* target, double parenttick,
                    std::optional<bool> is_uselogicpos, std::optional<double> markid) override {
    BENCH_NOTE(self()->execute_exec(execid, skillid, skill_level, source, projectile, target,
                                    parenttick, is_uselogicpos, markid));
  }
  double draw = 50;

 private:
  AiContext* self() { return this; }
  static constexpr const char* kHurt =
      R"({"conf":[20001,1,0,0,0,0,0,0,0,120,2,5000,100,0,0,0,0,0,2,0,0,0,0,0,0,0,0,0,0,2,30,)"
      R"(0,0,0,0,0,0,0,0,[],0,[]]})";
  Tape& tape_;
};

// Every effect question answers "none" (0, false, nullptr, or the amount it
// was given where the answer replaces an amount), unless set below.
class Effects : public NullAiEffectCaster {
 public:
  explicit Effects(Tape& tape) : tape_(tape) {}
  // Effect presence, when `offer` is set: the numbers a fighter carries,
  // those the general check answers for and 217 when it answers, kept by
  // the fighter (nothing changes them in a hit).
  bool offers_effect_presence() const override { return offer; }
  const EffectSet* get_present_effects(Character* c) override {
    BENCH_NOTE(self()->get_present_effects(c));
    return &static_cast<Fighter*>(c)->present;
  }
  // Works the fighters' sets out once the effects are in place.
  void make_sets(std::initializer_list<Fighter*> fighters) {
    for (Fighter* f : fighters) {
      f->present = EffectSet();
      for (int n = EffectSet::kFirst; n <= EffectSet::kLast; ++n) {
        if (f->effects.test(static_cast<std::size_t>(n)) ||
            special[static_cast<std::size_t>(n)] != 0 || (n == 217 && add217 != 0))
          f->present.add(n);
      }
    }
  }
  double check_exert_special_effect(Character* c, int effect, double param) override {
    BENCH_NOTE(self()->check_exert_special_effect(c, effect, param));
    return special[static_cast<std::size_t>(effect)];
  }
  double check_exert_mixchangetype_effect(Character* c, int effect, double param) override {
    BENCH_NOTE(self()->check_exert_mixchangetype_effect(c, effect, param));
    return 0;
  }
  double check_do_float(Character* c, int effect, double param) override {
    BENCH_NOTE(self()->check_do_float(c, effect, param));
    return 0;
  }
  double check_do_repeleff(int effect, Character* target, double hpdelta, bool is_simu) override {
    BENCH_NOTE(self()->check_do_repeleff(effect, target, hpdelta, is_simu));
    return 0;
  }
  void change_special_effect(Character* c, int effect, double param) override {
    BENCH_NOTE(self()->change_special_effect(c, effect, param));
  }
  void zero_special_effect(Character* c, int effect) override {
    BENCH_NOTE(self()->zero_special_effect(c, effect));
  }
  bool eff172_has_activated_eff(Character* c, double tick, Character* source) override {
    BENCH_NOTE(self()->eff172_has_activated_eff(c, tick, source));
    return false;
  }
  InnerEffect* eff172_get_valid_eff(Character* c, double tick, Character* source) override {
    BENCH_NOTE(self()->eff172_get_valid_eff(c, tick, source));
    return nullptr;
  }
  double check_do_174(Character* source, double hurtprop, double hpdelta, bool is_simu) override {
    BENCH_NOTE(self()->check_do_174(source, hurtprop, hpdelta, is_simu));
    return 0;
  }
  bool trigger_178(Character* source, Character* target, bool is_simu) override {
    BENCH_NOTE(self()->trigger_178(source, target, is_simu));
    return false;
  }
  double trigger_179(Character* target, double hpdelta, bool is_simu) override {
    BENCH_NOTE(self()->trigger_179(target, hpdelta, is_simu));
    return hpdelta;
  }
  InnerEffect* eff180_get_firstvalid_eff(Character* c) override {
    BENCH_NOTE(self()->eff180_get_firstvalid_eff(c));
    return nullptr;
  }
  bool try_trigger_181(Character* c) override {
    BENCH_NOTE(self()->try_trigger_181(c));
    return false;
  }
  void trigger_181(Character* c, bool param) override { BENCH_NOTE(self()->trigger_181(c, param)); }
  void trigger_202(Character* c) override { BENCH_NOTE(self()->trigger_202(c)); }
  void trigger_203(Character* c) override { BENCH_NOTE(self()->trigger_203(c)); }
  void trigger_204(Character* c) override { BENCH_NOTE(self()->trigger_204(c)); }
  double check_do_207(Character* c, double hurtprop, double hpdelta) override {
    BENCH_NOTE(self()->check_do_207(c, hurtprop, hpdelta));
    return 0;
  }
  double check_do_217(Character* source, Character* target, double hpdelta) override {
    BENCH_NOTE(self()->check_do_217(source, target, hpdelta));
    return add217;
  }
  double check_do_218(Character* source, Character* target, double hpdelta,
                      double hurttype) override {
    BENCH_NOTE(self()->check_do_218(source, target, hpdelta, hurttype));
    return 0;
  }
  bool check_do_221(Character* source, Character* target) override {
    BENCH_NOTE(self()->check_do_221(source, target));
    return false;
  }
  double check_do_242(Character* source, Character* target, const HurtParam& param) override {
    ++tape_.calls;
    if (tape_.recording) {
      const HurtParam copy = param;  // the layer's record lives for this call only
      tape_.replay.emplace_back([=, this] { (void)self()->check_do_242(source, target, copy); });
    }
    return param.hpdelta;
  }
  bool can_trigger_247(Character* c, double param) override {
    BENCH_NOTE(self()->can_trigger_247(c, param));
    return false;
  }
  Value check_do_254(Character* source, Character* target, double hurttype) override {
    BENCH_NOTE(self()->check_do_254(source, target, hurttype));
    return {};
  }
  double check_do_259(Character* c, double markid, double hpdelta) override {
    BENCH_NOTE(self()->check_do_259(c, markid, hpdelta));
    return 0;
  }
  double check_do_262(Character* c, double skillid) override {
    BENCH_NOTE(self()->check_do_262(c, skillid));
    return 0;
  }
  double check_do_265(Character* c, double hpdelta, bool is_simu) override {
    BENCH_NOTE(self()->check_do_265(c, hpdelta, is_simu));
    return 0;
  }
  double check_do_267(Character* c, Character* source) override {
    BENCH_NOTE(self()->check_do_267(c, source));
    return 0;
  }
  double get_eff_269_extrahurt(Character* c, double hpdelta) override {
    BENCH_NOTE(self()->get_eff_269_extrahurt(c, hpdelta));
    return 0;
  }
  double get_eff_269_hitlabel(Character* c) override {
    BENCH_NOTE(self()->get_eff_269_hitlabel(c));
    return 0;
  }
  bool can_trigger_272(Character* c, double param) override {
    BENCH_NOTE(self()->can_trigger_272(c, param));
    return false;
  }
  double get_extra_hpsuck_278(Character* source, Character* target) override {
    BENCH_NOTE(self()->get_extra_hpsuck_278(source, target));
    return 0;
  }
  std::array<double, 512> special{};
  bool offer = false;
  double add217 = 0;

 private:
  AiEffectCaster* self() { return this; }
  Tape& tape_;
};

class Summons : public NullAiSummonCaster {
 public:
  explicit Summons(Tape& tape) : tape_(tape) {}
  bool can_hurtsummon(Character* source, double hurtid, Character* target,
                      double skillid) override {
    BENCH_NOTE(self()->can_hurtsummon(source, hurtid, target, skillid));
    return true;
  }

 private:
  AiSummonCaster* self() { return this; }
  Tape& tape_;
};

class Labels : public NullAiHitLabel {
 public:
  explicit Labels(Tape& tape) : tape_(tape) {}
  void execute(double labelid, double number, Character* c) override {
    BENCH_NOTE(self()->execute(labelid, number, c));
  }

 private:
  AiHitLabel* self() { return this; }
  Tape& tape_;
};

class Stats : public NullAiBattleStat {
 public:
  explicit Stats(Tape& tape) : tape_(tape) {}
  void append_hurt(Character* source, double hurttype, double hpdelta, Character* target) override {
    BENCH_NOTE(self()->append_hurt(source, hurttype, hpdelta, target));
  }

 private:
  AiBattleStat* self() { return this; }
  Tape& tape_;
};

// A booted layer over the flat host with the two fighters of the typical hit.
struct Battle {
  Battle()
      : attacker(tape, 1, 1),
        target(tape, 2, 2),
        context(tape),
        effects(tape),
        summons(tape),
        labels(tape),
        stats(tape) {
    BootOptions options = SampleBootOptions(
        {&context, &actions, &skills, &effects, &summons, &marks, &labels, &stats, &audio},
        console);
    options.file_reader = &files;
    options.configfolder = "cfg/";
    layer = boot(options);
    set(attacker, typical_hit::kAttackerAttrs);
    set(target, typical_hit::kTargetAttrs);
    attacker.action = 1;  // attacking
    for (Fighter* f : {&attacker, &target}) {
      f->data[CD_K] = 0.0;
      f->data[CD_ENERGYADD_ONHIT] = 10.0;
      f->data[CD_TEAMSIDE] = static_cast<double>(f->get_teamside());
    }
    attacker.data[CD_DIRECTION] = 1.0;
    target.data[CD_DIRECTION] = -1.0;
  }

  static void set(Fighter& f, std::span<const typical_hit::AttrValue> attrs) {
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
  Labels labels;
  Stats stats;
  NullAiExternalDelegate audio;
  BenchFiles files;
  QuietConsole console;
  std::unique_ptr<Layer> layer;
};

void RunHits(benchmark::State& state, Battle& battle, double expected) {
  battle.effects.make_sets({&battle.attacker, &battle.target});
  for (int i = 0; i < 64; ++i)
    battle.hit();  // warm: records fetched, lists grown
  if (battle.hit() != expected) state.SkipWithError("unexpected hit type");
  const long long calls_before = battle.tape.calls;
  const AllocationMeter meter;
  for (auto _ : state)
    benchmark::DoNotOptimize(battle.hit());
  const double runs = static_cast<double>(state.iterations());
  state.counters["allocs_per_hit"] = meter.per_iteration(state);
  state.counters["host_calls_per_hit"] =
      static_cast<double>(battle.tape.calls - calls_before) / runs;
}

void BM_TypicalHit(benchmark::State& state) {
  Battle battle;
  battle.effects.offer = state.range(0) != 0;
  RunHits(state, battle, NORMAL_HIT);
}
BENCHMARK(BM_TypicalHit)->ArgName("presence")->Arg(0)->Arg(1);

void BM_CriticalHit(benchmark::State& state) {
  Battle battle;
  battle.context.draw = 20;
  RunHits(state, battle, CRITICAL_HIT);
}
BENCHMARK(BM_CriticalHit);

void BM_FiveEffectsHit(benchmark::State& state) {
  Battle battle;
  battle.effects.offer = state.range(0) != 0;
  for (int effect : {181, 221, 235})
    battle.attacker.effects.set(static_cast<std::size_t>(effect));
  battle.effects.special[104] = 5;
  battle.effects.add217 = 10;
  battle.context.draw = 60;  // 104 raises the crit probability to 35
  RunHits(state, battle, NORMAL_HIT);
}
BENCHMARK(BM_FiveEffectsHit)->ArgName("presence")->Arg(0)->Arg(1);

void BM_HostCallFloor(benchmark::State& state) {
  Battle battle;
  battle.effects.offer = state.range(0) != 0;
  battle.effects.make_sets({&battle.attacker, &battle.target});
  for (int i = 0; i < 64; ++i)
    battle.hit();
  battle.tape.recording = true;
  battle.hit();
  battle.tape.recording = false;
  const std::vector<std::function<void()>> replay = std::move(battle.tape.replay);
  const AllocationMeter meter;
  for (auto _ : state) {
    battle.target.attrs[AttrType::HP] = 20000;
    battle.target.attrs[AttrType::Energy] = 0;
    for (const std::function<void()>& call : replay)
      call();
  }
  state.counters["allocs_per_hit"] = meter.per_iteration(state);
  state.counters["host_calls_per_hit"] = static_cast<double>(replay.size());
}
BENCHMARK(BM_HostCallFloor)->ArgName("presence")->Arg(0)->Arg(1);

}  // namespace
}  // namespace battleai::bench

BENCHMARK_MAIN();
