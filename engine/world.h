// The engine's battle state: characters, inner effects, casters and
// projectiles in flat storage, the clock, the generator and the trace. The
// host objects the layer sees are the classes below; the nine services are
// in services.h. Everything here is internal to the engine library.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "battleai/actions/actiontype.h"
#include "battleai/datadefs/attrtype.h"
#include "battleai/datadefs/characterdataopcode.h"
#include "battleai/datadefs/teamside.h"
#include "battleai/engine/battle.h"
#include "battleai/engine/rng.h"
#include "battleai/engine/scenario.h"
#include "battleai/engine/trace.h"
#include "battleai/host/keys.h"
#include "battleai/host/nullhost.h"
#include "battleai/platform.h"

namespace battleai {
class ActionHelper;
class AttackAction;
class Layer;
struct InnerEffectRecord;
struct SkillRecord;
}  // namespace battleai

namespace battleai::engine {

class World;
class EngineCharacter;

// Vertigo: a character under a host-run one neither chooses nor attacks.
constexpr int kVertigoEffect = 266;

// The layer's console lines are dropped unless a console is given.
class SilentConsole final : public Console {
 public:
  void print(std::string_view) override {}
};

// Named values, tags and inner data: fixed keys in flat arrays by key id,
// keys built at run time by text.
class KeyedValues {
 public:
  Value get(Key key) const {
    return key.is_fixed() ? fixed_[static_cast<std::size_t>(key.id())] : runtime_get(key);
  }
  // The value of a fixed key, without a copy.
  const Value& fixed(Key key) const { return fixed_[static_cast<std::size_t>(key.id())]; }
  void set(Key key, const Value& value);
  bool has(Key key) const;

 private:
  Value runtime_get(Key key) const;
  std::array<Value, kFixedKeyCount> fixed_{};
  std::map<std::string, Value, std::less<>> runtime_;
};

// Inner data: the few keys an inner effect's module sets, in order of
// first setting, searched in turn. clear() keeps the room, so that a reused
// inner effect does not allocate again.
class SparseValues {
 public:
  Value get(Key key) const {
    const Entry* e = find(key);
    return e != nullptr ? e->value : Value();
  }
  void set(Key key, const Value& value);
  bool has(Key key) const { return !get(key).is_nil(); }
  void clear() { entries_.clear(); }

 private:
  struct Entry {
    int id = kRuntimeKeyId;
    std::string text;  // a run-time key's text; empty for a fixed key
    Value value;
  };
  const Entry* find(Key key) const {
    for (const Entry& e : entries_) {
      if (e.id == key.id() && (key.is_fixed() || e.text == key.text())) return &e;
    }
    return nullptr;
  }
  std::vector<Entry> entries_;
};

// Fixed keys are answered inline: the layer asks tags many times a tick.
class KeyedCounts {
 public:
  bool has(Key key) const {
    // A run-time key's id (-1) is beyond the table as unsigned.
    const auto id = static_cast<unsigned>(key.id());
    return id < kFixedKeyCount ? present_[id] : runtime_has(key);
  }
  double get(Key key) const {
    return key.is_fixed() ? count_[static_cast<std::size_t>(key.id())] : runtime_get(key);
  }
  void set(Key key, double count) {
    if (!key.is_fixed()) return runtime_set(key, count);
    count_[static_cast<std::size_t>(key.id())] = count;
    present_[static_cast<std::size_t>(key.id())] = true;
  }
  void erase(Key key) {
    const auto id = static_cast<unsigned>(key.id());
    if (id >= kFixedKeyCount) return runtime_erase(key);
    count_[id] = 0;
    present_[id] = false;
  }

 private:
  bool runtime_has(Key key) const;
  double runtime_get(Key key) const;
  void runtime_set(Key key, double count);
  void runtime_erase(Key key);

  std::array<double, kFixedKeyCount> count_{};
  std::array<bool, kFixedKeyCount> present_{};
  std::map<std::string, double, std::less<>> runtime_;
};

// A skill of a character with a cast condition (conf 10) of a special
// skill, in one of the further slots. When the engine offers it
// (`can_cast`) is the rule of its condition, from its cast parameters
// (character.cc lists them); `on_startcastskill` records each start.
class EngineSpecialSkill final : public NullSpecialSkill {
 public:
  EngineSpecialSkill(double skillid, double index, double level, int condition, double param1,
                     double param2, double range)
      : skillid_(skillid),
        index_(index),
        level_(level),
        condition_(condition),
        param1_(param1),
        param2_(param2),
        range_(range) {}
  bool can_cast(Character* character) override;
  double get_skillid() override { return skillid_; }
  double get_skillidindex() override { return index_; }
  double get_skilllevel() override { return level_; }
  int condition() const { return condition_; }
  void started(double tick) {
    last_start = tick;
    starts += 1;
  }

  double last_start = -1;  // tick of its last start, -1 before the first
  double starts = 0;       // starts in this life

 private:
  bool cooled(double tick) const;
  double skillid_, index_, level_;
  int condition_;
  double param1_, param2_;  // cast parameters 1 and 2 (conf 11), 0 when absent
  double range_;            // conf 14
};

class EngineCaster;

// One inner effect running on a character.
class EngineInnerEffect final : public NullInnerEffect {
 public:
  InnerExec get_innerexec() override { return exec; }
  double get_uid() override { return uid; }
  EffectCaster* get_parentcaster() override;
  double get_skill_id() override { return skillid; }
  double get_skill_level() override { return skilllevel; }
  Projectile* get_projectile() override { return nullptr; }
  Character* get_origin() override;
  Character* get_originsafe() override;
  Character* get_target() override;
  Character* get_targetsafe() override;
  bool get_is_debuffed() override { return false; }
  void check_clean_same_type_exec() override {}
  void set_is_ignorehitlabel(bool ignore) override { ignorehitlabel = ignore; }
  double get_changevalue() override { return changevalue; }
  void set_changevalue(double value) override { changevalue = value; }
  Value get_innerdata(Key key) override { return data.get(key); }
  void set_innerdata(Key key, const Value& value) override { data.set(key, value); }
  bool has_innerdata(Key key) override { return data.has(key); }
  bool is_temp_invalid() override { return temp_invalid; }
  void set_temp_invalid(bool invalid) override { temp_invalid = invalid; }
  void set_valid(bool v) override { valid = v; }
  bool is_erased() override { return erased; }
  bool is_attr_effect() override;
  double apply_attr_on_target(Character* character, int attr, double value) override;
  void deapply_attr_on_target(Character* character, int attr, double value,
                              double realchange) override;
  double get_attr_realchangevalue() override { return realchange; }
  void set_attr_realchangevalue(double value) override { realchange = value; }
  double get_attr_realchangevalue_origin() override { return realchange_origin; }
  void set_attr_realchangevalue_origin(double value) override { realchange_origin = value; }

  World* world = nullptr;
  InnerExec exec;
  double uid = 0;
  EngineCaster* caster = nullptr;
  double skillid = 0;
  double skilllevel = 0;
  double origin = 0;  // myid
  double target = 0;  // myid
  const InnerEffectRecord* record = nullptr;
  bool bylayer = false;
  double changevalue = 0;
  double starttick = 0;
  double endtick = 0;   // exits when the tick reaches it
  double interval = 0;  // periodic change every `interval` ticks, 0 none
  double nexttick = 0;
  bool ignorehitlabel = false;
  bool temp_invalid = false;
  bool valid = true;
  bool erased = false;
  bool applied_attr = false;  // a host-run attribute change to take back
  bool hp_change = false;     // host-run, and its target attribute is HP
  double realchange = 0;
  double realchange_origin = 0;
  SparseValues data;
  // The first tick at which it has something to do (its end, or its next
  // periodic change), as its entry in World::due_ring has it.
  double due = 0;
  void set_due() { due = hp_change && interval > 0 && nexttick < endtick ? nexttick : endtick; }
  // Back to a new inner effect's state, keeping the room of its data.
  void reset();
};

// One effect execution on a character: up to three inner effects.
class EngineCaster final : public NullEffectCaster {
 public:
  double get_effectid() override { return execid; }
  double get_myid() override { return myid; }
  void cast_innereffect_by_idx(double index, Character* target) override;
  double get_stateanimation_result(Character*) override { return 0; }

  World* world = nullptr;
  double myid = 0;
  double execid = 0;
  double skillid = 0;
  double skilllevel = 0;
  double origin = 0;  // myid
};

// One summon execution's caster: its pool and the summons it awoke.
class EngineSummonCaster final : public NullSummonCaster {
 public:
  double myid = 0;  // 1 + its place among the battle's summon casters
  double execid = 0;
  double summoner = 0;
  int pooltype = 0;
  double groupid = 0;  // of its summon exec record's group, 0 none
  double groupweight = 0;
  std::vector<double> summons;  // myids, in order of awakening
};

// A projectile in flight towards its target.
class EngineProjectile final : public NullProjectile {
 public:
  double get_projectileid() override { return projectileid; }
  double get_distancefromlasthit() override { return flown; }
  double get_skillid() override { return skillid; }
  double get_skilllevel() override { return skilllevel; }
  Character* get_origin() override;
  double get_currentx() override { return x; }
  double get_currenty() override { return y; }

  World* world = nullptr;
  double projectileid = 0;  // the projectile exec id
  double hurtid = 0;        // the hurt exec it lands with, 0 none
  double skillid = 0;
  double skilllevel = 0;
  double origin = 0;  // myid
  double target = 0;  // myid
  double x = 0, y = 0;
  double flown = 0;
  bool done = false;
};

// Statistics the summary reports.
struct CharacterStats {
  double hurt_dealt = 0;
  double hurt_taken = 0;
  double heals_given = 0;
  double heals_received = 0;
  double kills = 0;
  double ultras = 0;
  double deaths = 0;
  // Hurt dealt per skill id (0: effects), unsorted; the character's own
  // skills and 0 are entered when it is created, so that a hit adds without
  // allocating.
  std::vector<std::pair<double, double>> hurt_by_skill;
  void add_hurt(double skill, double hurt) {
    for (auto& entry : hurt_by_skill) {
      if (entry.first == skill) {
        entry.second += hurt;
        return;
      }
    }
    first_hurt(skill, hurt);
  }
  // Counts per skill id (hurt is in hurt_by_skill), found like hurt.
  struct Tally {
    double skill = 0;
    SkillFigures figures;
  };
  std::vector<Tally> tallies;
  SkillFigures& tally(double skill) {
    for (Tally& t : tallies) {
      if (t.skill == skill) return t.figures;
    }
    return first_tally(skill);
  }
  // A skill's first entry, out of the way of the searches above (it
  // grows a list).
  [[gnu::noinline]] void first_hurt(double skill, double hurt);
  [[gnu::noinline]] SkillFigures& first_tally(double skill);
  double entered = 0;  // tick it entered the battle
  double left = -1;    // tick it died or slept, -1 while in the battle
};

class EngineCharacter final : public NullCharacter {
 public:
  using NullCharacter::get_val;
  using NullCharacter::set_val;

  EngineCharacter(World& world, double myid, int side)
      : world_(&world), myid_(myid), place_(static_cast<std::size_t>(myid) - 1), side_(side) {}
  // A spare character (World::spares) goes to another battle.
  void move_to(World& world) { world_ = &world; }
  // A spare character takes its place.
  void take_place(double myid, int side) {
    myid_ = myid;
    place_ = static_cast<std::size_t>(myid) - 1;
    side_ = side;
  }

  // Identity.
  double get_myid() override { return myid_; }
  int get_roletype() override { return 0; }
  bool is_summon() override { return summon; }
  int get_teamside() override;
  Character* get_summonsource() override;
  double get_killer_myid() override;
  int get_fakesummontype() override { return 0; }
  double get_summon_beattackrate() override { return 100; }
  double get_summonproperty_treatrate() override { return 100; }

  // Attributes.
  double get_attr(int attr) override;
  void set_attr(int attr, double value) override;
  void update_hp(double hp) override;
  void update_energy(double energy) override;
  double get_attackspeed() override { return attackspeed; }
  void set_attackspeed(double speed) override {
    attackspeed = speed;
    unscaled = !(speed > 0 && speed != 100);
  }

  Value get_data(int opcode) override;
  void set_data(int opcode, const Value& value) override;

  Value get_val(Key key) override { return vals.get(key); }
  void set_val(Key key, const Value& value) override { put_val(key, value); }
  double get_val(Key key, std::span<const double> index) override;
  void set_val(Key key, std::span<const double> index, double value) override;

  bool has_tag(Key name) override { return tags.has(name); }
  void add_tag(Key name) override;
  void erase_tag(Key name) override { tags.erase(name); }
  double get_tag(Key name) override { return tags.get(name); }
  void set_tag(Key name, double count) override { tags.set(name, count); }

  bool has_effect(int effect) override;
  // Caster type 8 (a mark) by mark id, 4 (an effect exec) by exec id.
  bool has_caster(int castertype, double id) override;
  bool has_mark(double markid) override;
  InnerEffectList get_innereffects(int effect) override;
  double get_remaineffectcd(int) override { return 0; }
  EffectCaster* get_effectcaster(double myid) override;

  int get_currentaction() override { return action; }
  void set_currentaction(int a) override;
  double get_localtick() override { return localtick; }
  double get_starttick() override { return starttick; }
  void set_starttick(double tick) override { starttick = tick; }
  double get_totaltick() override { return totaltick; }
  void set_totaltick(double ticks) override { totaltick = ticks; }
  double get_actionatt(int slot) override;
  void set_actionatt(int slot, double value) override;
  double get_nextalternateaccumaxtick(double) override { return -1; }

  std::span<const IdLevel> get_skill_list() override { return skills; }
  double get_skilllevel(double skillid) override;
  bool has_skill(double skillid) override;
  IdLevel get_normalskill() override;
  SpecialSkill* get_special_skill(int condition) override;
  double get_skillseqindex() override { return seqindex; }
  void set_skillseqindex(double index) override { seqindex = index; }
  double get_skillseqindex2() override { return seqindex2; }
  void set_skillseqindex2(double index) override { seqindex2 = index; }
  bool has_skillinfobackup(double skillid) override { return backup.count(skillid) > 0; }
  void backup_skillinfo(double skillid, double level) override { backup[skillid] = level; }
  double get_skillinfobackup(double skillid) override;
  void update_skilllevel(double skillid, double level) override;

  Character* get_currenttarget() override { return currenttarget; }
  void set_currenttarget(Character* target) override { currenttarget = target; }
  bool is_currenttargetconfirmed() override { return confirmed; }
  void set_is_currenttargetconfirmed(bool c) override { confirmed = c; }
  Character* get_specialskilltarget() override { return specialtarget; }
  void set_specialskilltarget(Character* target) override { specialtarget = target; }
  CharacterList get_currentfriendlist() override;
  CharacterList get_currentrivallist() override;
  CharacterList get_tmp_friends() override;
  CharacterList get_tmp_rivals() override;
  CharacterList get_summons() override;
  double get_direction() override { return direction; }
  double get_stationary_direction() override {
    return vals.get(keys::stationarydirection).as_number();
  }
  double get_stationary_x() override { return vals.get(keys::stationaryx).as_number(); }
  double get_stationary_y() override { return vals.get(keys::stationaryy).as_number(); }

  bool canbeattack(Character* attacker, bool is_ignore) override;
  bool is_findabletoattacker(Character* attacker, bool is_ignore) override;
  bool is_findabletoskillcaster(Character* skillcaster) override;

  void on_startcastskill(double skillid) override;
  void on_frienddead(Character*) override;
  bool is_in_accu_state() override { return accu.charging; }
  double get_currentalternateaccumaxtick(double skillid) override;
  void set_currentalternateaccumaxtick(double skillid, double tick) override;

  // Engine state.
  bool dead() const { return is_dead_actiontype(action); }
  // Dead, or a summon put to sleep: out of the battle for good.
  bool out() const { return out_; }
  // Its place in World::characters (myid - 1).
  std::size_t place() const { return place_; }
  // Puts a summon to sleep for good.
  void fall_asleep() {
    asleep = true;
    out_ = true;
    hp_changed();
  }
  // In the battle below 1 hit point (the end of a tick forces it dead),
  // kept as its hit points or out() change; World::sinking counts those.
  bool sinking() const { return sinking_; }
  // In the battle with 1 hit point or more: whom an attacker may find,
  // kept with sinking().
  bool standing() const { return standing_; }
  void hp_changed();
  // Alive and in the current cluster of its side.
  inline bool fighting() const;
  // Its cluster and side, as its named values "clusternum" and "teamside"
  // say (kept at hand: every pass of a tick asks them).
  double clusternum() const { return cluster_; }
  int teamside() const { return teamside_; }
  // Sets a named value; the cluster and the side follow theirs.
  void put_val(Key key, const Value& value);
  // Its cluster, its side or the current cluster of a side changed.
  inline void cluster_changed();

  // Effect presence by number: running inner effects of each number on
  // the character (those of numbers beyond the table together), and its
  // host-run vertigo. Kept as effects enter and leave `effects`.
  static constexpr int kEffectNumbers = 512;
  void effect_entered(const EngineInnerEffect* e);
  void effect_left(const EngineInnerEffect* e);
  // False only when no running inner effect has that number.
  bool may_have(int effect) const {
    const auto n = static_cast<unsigned>(effect);  // a negative one is beyond
    return n < static_cast<unsigned>(kEffectNumbers) ? effect_on_[n] : beyond_count_ > 0;
  }
  bool host_vertigo() const { return host_vertigo_ > 0; }
  // The numbers from 101 to 500 of its running inner effects, kept with
  // the counts (the presence set the effect service hands the layer).
  const EffectSet& present_effects() const { return present_; }

  World* world_;  // its battle's (a spare kept for the next battle changes battle)
  double myid_;
  std::size_t place_;
  int side_;  // the side it was created on
  double unitid = 0;
  std::string name;
  bool summon = false;
  double summoner = 0;  // myid
  double killer = 0;    // myid of the last character that took hit points away
  // Hit points change through update_hp (or hp_changed() follows).
  std::array<double, AttrType::ATTR_CNT> attrs{};
  std::array<Value, 32> data{};
  KeyedValues vals;
  KeyedCounts tags;
  // Counters under index keys: fixed keys by id and up to four index
  // numbers (no allocation once a counter exists), others by text.
  struct CounterKey {
    int id = 0;
    std::array<double, 4> index{};
    std::size_t size = 0;
    auto operator<=>(const CounterKey&) const = default;
  };
  std::map<CounterKey, double> counters;
  std::map<std::string, double> runtime_counters;
  int action = IDLE_ACTION;
  double localtick = 0;
  double starttick = 0;
  double totaltick = 0;
  std::array<double, 16> actionatt{};
  double attackspeed = 100;
  bool unscaled = true;         // at attack speed 100 (or none): exec ticks as the record has them
  std::vector<IdLevel> skills;  // by record slot; {0, 0} for an empty slot
  std::vector<EngineSpecialSkill> specials;
  // The first of `specials` of each cast condition below kConditions, made
  // once they are (index_specials).
  static constexpr std::size_t kConditions = 32;
  std::array<EngineSpecialSkill*, kConditions> special_of{};
  void index_specials();
  double seqindex = -1;
  double seqindex2 = -1;
  std::map<double, double> backup;
  Character* currenttarget = nullptr;
  bool confirmed = false;
  Character* specialtarget = nullptr;
  // The skill record of each slot of `skills` (nullptr for an empty slot
  // or a skill without a record), looked up once.
  std::vector<const SkillRecord*> records;
  // The slot of a skill id in `skills`, or -1.
  int slot_of(double skillid) const {
    if (!(skillid > 0)) return -1;
    for (std::size_t i = 0; i < skills.size(); ++i) {
      if (skills[i].id == skillid) return static_cast<int>(i);
    }
    return -1;
  }
  // The execs of its slots' skills that run (ending execs and ids below 1
  // left out), by slot, each slot's in record order, with their tick at
  // attack speed 100; exec_slots[s] is where slot s begins in exec_ticks
  // (one entry more than there are slots).
  struct ExecTick {
    std::size_t group = 0;  // offset of its group in the record's exe list
    double tick = 0;
  };
  std::vector<ExecTick> exec_ticks;
  std::vector<std::size_t> exec_slots;
  // Of each slot: bit t set when an exec of its skill runs at tick t, for
  // ticks 0 to 63; `narrow` when every tick of the slot is one of those.
  struct SlotTicks {
    std::uint64_t mask = 0;
    bool narrow = true;
  };
  std::vector<SlotTicks> slot_ticks;
  // The slot of the skill last asked by slot_of_cached, -1 none.
  double cached_skill = 0;
  int cached_slot = -1;
  int slot_of_cached(double skillid) {
    if (skillid == cached_skill && cached_slot >= 0) return cached_slot;
    const int slot = slot_of(skillid);
    if (slot >= 0) {
      cached_skill = skillid;
      cached_slot = slot;
    }
    return slot;
  }
  // Its ultra's record (the skill of slot 2), and the energy it needs.
  const SkillRecord* ultra = nullptr;
  double ultra_need = 0;
  // Has an ultra and the energy for it; World::ultra_ready counts those.
  bool ultra_ready = false;
  void energy_changed();
  double direction = 1;
  double home_x = 0, home_y = 0;
  double attack_starts = 0;  // attacks started (on_startcastskill)
  // The marks it bears: mark id (its mark exec's id) and the myid of the
  // character that put it there.
  std::vector<std::pair<double, double>> marks;
  bool asleep = false;          // a summon its group put to sleep
  double last_frienddead = -1;  // tick a friend last died, -1 none
  // The charging of an accumulate attack (engine/exec.cc).
  struct Accumulate {
    bool active = false;    // the running attack is an accumulate skill
    bool charging = false;  // still charging
    double skillid = 0;
    double start = 0;     // start tick of its first round
    double charge = 0;    // ticks it charges at most
    double released = 0;  // the delta tick at which its release began
  };
  Accumulate accu;
  std::vector<std::pair<double, double>> altaccu;  // skill id, alternate accumulate max tick
  std::vector<EngineInnerEffect*> effects;         // running, in order of entry
  CharacterStats stats;

  // Room in its inner effect lists for kEffectRoom, so that ticks do not
  // grow them (World::add_character).
  static constexpr std::size_t kEffectRoom = 16;
  void make_room() {
    effect_list_.reserve(kEffectRoom);
    effects.reserve(kEffectRoom);
  }

 private:
  CharacterList fill(bool friends, bool living_only);
  // The lists of a side of neither team, out of the way of fill's own.
  [[gnu::noinline]] CharacterList fill_other(int wanted, bool living_only);
  std::vector<InnerEffect*> effect_list_;
  double cluster_ = 0;
  int teamside_ = 0;
  bool out_ = false;  // asleep or dead(), kept as either changes
  bool sinking_ = false;
  bool standing_ = false;
  // In the current cluster of its side, kept as its cluster, its side or
  // the sides' clusters change.
  bool in_cluster_ = false;
  std::array<std::uint32_t, kEffectNumbers> effect_count_{};
  std::array<bool, kEffectNumbers> effect_on_{};  // count above 0: the layer asks often
  std::uint32_t beyond_count_ = 0;
  std::uint32_t host_vertigo_ = 0;
  EffectSet present_;
};

class EngineServices;

// Objects made N to an allocation, never moved, kept until the store goes.
template <typename T, std::size_t N>
class BlockStore {
 public:
  T* make() {
    if (blocks_.empty() || used_ == N) {
      blocks_.push_back(std::make_unique<T[]>(N));
      used_ = 0;
    }
    return &blocks_.back()[used_++];
  }
  // The objects made so far.
  std::size_t size() const { return blocks_.empty() ? 0 : (blocks_.size() - 1) * N + used_; }
  // Makes the first block now (at set-up, so that the ticks do not), with
  // `init` run on each of its objects.
  template <typename Init>
  void prepare(Init init) {
    if (!blocks_.empty()) return;
    blocks_.reserve(8);
    blocks_.push_back(std::make_unique<T[]>(N));
    used_ = 0;
    for (std::size_t i = 0; i < N; ++i)
      init(blocks_.back()[i]);
  }

 private:
  std::vector<std::unique_ptr<T[]>> blocks_;
  std::size_t used_ = 0;
};

// The whole battle state. Battle (battle.h) owns one.
class World {
 public:
  World(const Scenario& scenario, const BattleOptions& options);
  ~World();

  // --- Set-up and the tick loop (battle.cc).
  bool step();
  void finish(int winner);
  void next_cluster();
  void ultras();
  void advance_moves();
  // What the passes do for a character that acts.
  void offer_ultra(EngineCharacter* c, AttackAction& attack);
  void move(EngineCharacter* c);
  void choose(EngineCharacter* c, ActionHelper& actions);
  void play_attack(EngineCharacter* c, AttackAction& attack);
  void force_dead(EngineCharacter* c, ActionHelper& actions);
  void force_sinking_dead(ActionHelper& actions);

  // --- Characters.
  EngineCharacter* character(double myid) const {
    if (!(myid >= 1) || myid > static_cast<double>(characters.size())) return nullptr;
    return characters[static_cast<std::size_t>(myid) - 1].get();
  }
  EngineCharacter* add_character(const CharacterSpec& spec, int side, bool summon, double summoner);
  double current_cluster(int side) const { return side == kEnemy ? enemy_cluster : our_cluster; }
  // Whether a side (kOur or kEnemy) has a living character in its current
  // cluster: one in its roster.
  bool has_living(int side) { return !roster(side).living.empty(); }
  const SkillRecord* skill(double skillid) const;
  // The record of a skill of `c`: its slot's, or looked up when the skill
  // is not in a slot.
  const SkillRecord* skill_of(const EngineCharacter* c, double skillid) const;

  // The characters of a side in its current cluster that are not asleep,
  // and of those the living, in myid order; kept until the next change of
  // who is where on that side (roster_changed), then made again on the
  // next ask.
  struct Roster {
    std::vector<Character*> present;
    std::vector<Character*> living;
    std::uint64_t version = 0;  // roster_version it was made at, 0 never
    std::uint64_t changed = 1;  // roster_version of the side's last change
  };
  const Roster& roster(int side) {
    Roster& r = rosters[side == kEnemy ? 1 : 0];
    if (r.version < r.changed) make_roster(r, side);
    return r;
  }
  void make_roster(Roster& r, int side);
  // A side changed cluster (every roster changes).
  void roster_changed() {
    roster_version += 1;
    for (Roster& r : rosters)
      r.changed = roster_version;
  }
  // A character of `side` (its teamside()) joined, died, came back, fell
  // asleep or changed cluster, or one left the side: the other side's
  // roster stays.
  void roster_changed(int side) {
    roster_version += 1;
    rosters[side == kEnemy ? 1 : 0].changed = roster_version;
  }
  // A character joined or came back to life: one more may be visited.
  void entry_changed() { entry_version += 1; }

  // The passes of a tick: `visit(c)` for the characters of places below
  // `n` (the current count when n is kAll), from the last place down when
  // `down`, as a loop over every place would, but skipping those out of
  // the battle when the pass began. Every visit must pass by a character
  // that is out: the characters left out are only those. When a character
  // joins or comes back during the pass, the rest of it looks at every place.
  static constexpr std::size_t kAll = static_cast<std::size_t>(-1);
  template <typename Visit>
  void each_character(std::size_t n, bool down, Visit&& visit);

  // --- Actions (services.cc).
  void enter_action(EngineCharacter* c, int action, double ticks);

  // --- Executions (exec.cc).
  void run_skill_execs(double skillid, double level, double deltatick, EngineCharacter* source,
                       Character* target);
  // The part of run_skill_execs past its quick refusal; slot is the
  // skill's in `source`, -1 none.
  [[gnu::noinline]] void run_due_execs(double skillid, double level, double deltatick,
                                       EngineCharacter* source, Character* target, int slot);
  void run_exec(double eid, double skillid, double level, EngineCharacter* source,
                Character* target);
  void index_execs(EngineCharacter* c);
  void execute(double execid, double skillid, double level, Character* source,
               Projectile* projectile, Character* target, std::optional<double> markid);
  void schedule(double execid, double skillid, double level, Character* source, Character* target,
                double waitticks);
  void run_scheduled();
  void gain_exec_energy(double eid, EngineCharacter* source);
  void dash(EngineCharacter* source, EngineCharacter* target);
  void launch(double execid, double skillid, double level, EngineCharacter* source,
              EngineCharacter* target);
  void fly_projectiles();
  double skill_length(double skillid) const;
  double release_length(double skillid) const;  // the skill without its charging
  double exec_length(double execid) const;
  CharacterList search_by_skill(double skillid, Character* caster, Character* source,
                                Character* target);

  // --- Effects (effects.cc).
  void cast_effect(double execid, double skillid, double level, Character* source,
                   Character* target);
  void start_innereffect(EngineCaster* caster, int index, EngineCharacter* target);
  void end_innereffect(EngineInnerEffect* e);
  void tick_effects();
  EngineInnerEffect* new_innereffect();
  void recycle_effects();
  void periodic_change(EngineInnerEffect* e);
  double effect_sum(Character* character, int effect) const;
  void end_effects_of(EngineCharacter* c, int effect);
  bool stunned(const EngineCharacter* c) const { return c->host_vertigo(); }
  double apply_hpchange(Character* source, Character* target, double hpdelta);

  // --- Summons (summons.cc).
  void summon(double execid, double skillid, double level, Character* source);
  void awake_due_summons();
  void awake_summon(EngineSummonCaster* caster, std::size_t block, double index);
  // Throws AssertionError when one more character would pass max_characters.
  void check_living_bound() const;
  void check_group(EngineSummonCaster* caster, EngineCharacter* summoner);
  double group_count(double summoner, double groupid) const;
  void sleep_group(double groupid, double weight, Character* summoner, double spare, double count);
  void put_to_sleep(EngineCharacter* summon, double caster);

  // --- Marks (exec.cc).
  void put_mark(double markid, Character* source, Character* target);
  void remove_marks_of(EngineCharacter* c);

  // --- Accumulate attacks (exec.cc).
  double accumulate_charge(double skillid) const;
  double accumulate_releases(double skillid) const;
  void start_accumulate(EngineCharacter* c, double skillid);
  bool force_end_accumulate(EngineCharacter* c);
  // The execs of the running attack's skill due at `deltatick`, after an
  // accumulate skill's charging.
  void run_attack_execs(double skillid, double level, double deltatick, EngineCharacter* c,
                        Character* target);

  // --- Ultra freezes (battle.cc).
  bool frozen(const EngineCharacter* c) const {
    return freeze_running && freeze_caster != c->myid_;
  }
  void push_freeze(const UltraFreezeRecord& record);
  void advance_freezes();

  // --- Trace.
  // An event: to the trace and the digest when there are any (a batch has
  // neither), then counted into the characters' figures (count_event).
  void emit(EventKind kind, double actor, double other, double id, double a, double b, int code,
            std::string_view text = {}) {
    if (trace != nullptr || digesting) record(kind, actor, other, id, a, b, code, text);
    count_event(kind, actor, other, id, a, b, code);
  }
  [[gnu::noinline]] void record(EventKind kind, double actor, double other, double id, double a,
                                double b, int code, std::string_view text);
  void count_event(EventKind kind, double actor, double other, double id, double a, double b,
                   int code);
  // The hook the engine is running in the layer, and its character, for
  // the draws; restored when the scope ends.
  class HookScope {
   public:
    HookScope(World& w, std::string_view hook, Character* c)
        : w_(w), hook_(w.hook), myid_(w.hook_myid) {
      w.hook = hook;
      w.hook_myid = c != nullptr ? c->get_myid() : 0;
    }
    HookScope(World& w, std::string_view hook, const EngineCharacter* c)
        : w_(w), hook_(w.hook), myid_(w.hook_myid) {
      w.hook = hook;
      w.hook_myid = c != nullptr ? c->myid_ : 0;
    }
    HookScope(World& w, std::string_view hook, std::nullptr_t)
        : w_(w), hook_(w.hook), myid_(w.hook_myid) {
      w.hook = hook;
      w.hook_myid = 0;
    }
    ~HookScope() {
      w_.hook = hook_;
      w_.hook_myid = myid_;
    }

   private:
    World& w_;
    std::string_view hook_;
    double myid_;
  };
  double draw_percent();
  double draw_below(double n);

  // The layer's object for an engine object it is handed, and the engine's
  // character for one the layer answers (BattleOptions::objects; the
  // engine's own without one).
  Character* to_layer(Character* c) const { return bridge != nullptr ? bridge->to_layer(c) : c; }
  InnerEffect* to_layer(InnerEffect* e) const {
    return bridge != nullptr ? bridge->to_layer(e) : e;
  }
  EffectCaster* to_layer(EffectCaster* c) const {
    return bridge != nullptr ? bridge->to_layer(c) : c;
  }
  SummonCaster* to_layer(SummonCaster* c) const {
    return bridge != nullptr ? bridge->to_layer(c) : c;
  }
  Projectile* to_layer(Projectile* p) const { return bridge != nullptr ? bridge->to_layer(p) : p; }
  Character* to_engine(Character* c) const { return bridge != nullptr ? bridge->to_engine(c) : c; }

  // --- State.
  Scenario scenario;
  LayerSlot* slot = nullptr;  // where the layer goes back after a clean end
  ObjectBridge* bridge = nullptr;  // BattleOptions::objects
  std::unique_ptr<Console> silent;
  std::unique_ptr<EngineServices> services;
  std::unique_ptr<Layer> layer;
  Rng rng;
  TraceSink* trace = nullptr;
  DigestSink digest;
  BattleResult result;
  double tick = 0;
  double our_cluster = 1;
  double enemy_cluster = 1;
  double last_wave = 1;
  bool over = false;
  bool fighting_flag = true;
  bool descending = false;  // this tick's passes go from the last myid down
  double max_energy = 100;
  std::string_view hook = "battle";
  double hook_myid = 0;
  double max_execs_per_tick = 10000;  // BattleOptions::max_execs_per_tick
  double max_characters = 4096;       // BattleOptions::max_characters
  bool digesting = true;              // BattleOptions::digest
  double execs_in_tick = 0;           // executions run in this tick so far
  double current_skillid = 0;         // skill of the execution running, 0 outside
  double avoid_label = 0;             // a miss or dodge label shown since the last hurt landed
  // Hurt dealt per skill id in the battle (0: effects), in order of the
  // first; made into BattleResult::hurt_by_skill by complete_result.
  static constexpr std::size_t kSkillHurtRoom = 64;
  std::vector<std::pair<double, double>> skill_hurt;
  void add_skill_hurt(double skill, double hurt);
  [[gnu::noinline]] void first_skill_hurt(double skill, double hurt);  // grows the list
  void digest_final_state();  // hashes what each character ends with
  // Makes the result's lists (hurt by skill; the characters once the
  // battle has ended without a fault), so that the last tick does not.
  void complete_result();
  bool result_lists_made = false;
  // What emit counts of its events (SkillFigures, entry and leaving ticks).
  void tally_cast(double actor, double skill);
  void tally_exec(double actor, double skill);
  void tally_landing(double actor, double hurt, int code);
  void tally_presence(EventKind kind, double actor, double other, int code);

  std::vector<std::unique_ptr<EngineCharacter>> characters;  // by myid - 1
  BlockStore<EngineInnerEffect, 64> innereffects;
  BlockStore<EngineCaster, 256> caster_store;
  std::vector<EngineCaster*> casters;  // by myid - 1
  BlockStore<EngineSummonCaster, 16> summoncaster_store;
  std::vector<EngineSummonCaster*> summoncasters;  // by myid - 1
  // Characters made at set-up for the summons the roster's skills can
  // make, with room for their lists, taken in turn as summons join.
  std::vector<std::unique_ptr<EngineCharacter>> spares;
  void make_spares();
  // Room made at set-up: the ticks of a battle do not allocate below it.
  // What the last battle on the slot kept is taken first (take_room), and
  // left there again when the battle goes (keep_room).
  void make_room();
  void take_room();
  void keep_room();
  std::vector<std::unique_ptr<EngineProjectile>> projectiles;
  std::vector<std::unique_ptr<EngineProjectile>> free_projectiles;  // landed, to reuse
  std::vector<EngineInnerEffect*> running;  // every running inner effect, in order of entry
  // The running inner effects by the tick they are due: those due within
  // kRing ticks in the ring's slot of that tick, later ones in due_far
  // (moved into the ring every kRing / 2 ticks). An entry whose effect
  // ended or moved its due tick is passed over.
  struct DueEffect {
    double due = 0;  // a far one is looked at in the tick of its due tick rounded up
    double uid = 0;
    EngineInnerEffect* e = nullptr;
  };
  static constexpr std::size_t kRing = 64;
  std::array<std::vector<DueEffect>, kRing> due_ring;
  std::vector<DueEffect> due_far;
  std::vector<EngineInnerEffect*> due_now;  // scratch of tick_effects
  void push_due(EngineInnerEffect* e);
  std::vector<DueEffect>& due_slot(double at) {
    return due_ring[static_cast<std::size_t>(static_cast<std::uint64_t>(at) % kRing)];
  }
  void tick_effect(EngineInnerEffect* e);  // one inner effect's turn in tick_effects
  // The roster version at which the targets of every inner effect of
  // `running` were last seen in the battle (tick_effects), 0 never.
  std::uint64_t effects_seen = 0;
  void drop_ended();                               // ended inner effects leave `running`
  std::vector<EngineInnerEffect*> erased_effects;  // ended, still in `running`
  std::vector<EngineInnerEffect*> free_effects;    // ended and out of it, to reuse
  double next_uid = 0;

  struct Scheduled {
    double due = 0;
    double execid = 0, skillid = 0, level = 0, source = 0, target = 0;
  };
  std::vector<Scheduled> scheduled;
  // Summons waiting for their tick (interval, showsummoninterval).
  struct PendingSummon {
    double due = 0;
    double caster = 0;  // summon caster myid
    std::size_t block = 0;
    double index = 0;  // the block's how-manieth summon of its cast
  };
  std::vector<PendingSummon> pending_summons;
  // Ultra freezes, the running one last (the queue's front): its caster
  // acts, every other character waits.
  struct Freeze {
    double caster = 0;  // myid
    double left = 0;    // ticks still to run
  };
  std::vector<Freeze> freezes;
  // The running freeze (the queue's front) and its caster, kept at hand.
  bool freeze_running = false;
  double freeze_caster = 0;
  void freezes_changed() {
    freeze_running = !freezes.empty();
    freeze_caster = freeze_running ? freezes.back().caster : 0;
  }
  std::vector<Scheduled> due_scratch;
  std::uint64_t roster_version = 1;
  // Characters with an ultra and the energy for it, and characters in the
  // move action: the ultra and move passes have nothing to do without.
  std::size_t ultra_ready = 0;
  std::size_t movers = 0;
  // Characters in the battle below 1 hit point: the end of a tick forces
  // those dead, and has nothing to do without.
  std::size_t sinking = 0;
  std::uint64_t entry_version = 0;
  // The characters not out, in place order, as of order_version (a roster
  // version; 0 never made).
  std::vector<EngineCharacter*> order;
  std::uint64_t order_version = 0;
  void make_order();
  std::array<Roster, 2> rosters;  // kOur, kEnemy
  // The battle's team lists by (list kind, side, cluster).
  std::map<std::array<double, 3>, std::vector<Character*>> teamlists;

  // Scratch lists, reused.
  std::vector<Character*> found;
  std::vector<Character*> search_out;
  // The lists of characters that characters hand out (friends, rivals,
  // summons), taken in turn: a list is valid until the layer's next call
  // into the host, and the turn keeps each valid for kHandedLists - 1 more
  // lists besides. Memory grows with the characters, not with their square.
  static constexpr std::size_t kHandedLists = 8;
  std::array<std::vector<Character*>, kHandedLists> handed;
  std::size_t next_handed = 0;
  std::vector<Character*>& hand_out_list() {
    std::vector<Character*>& list = handed[next_handed];
    next_handed = (next_handed + 1) % kHandedLists;
    list.clear();
    return list;
  }
  // The characters the lists of characters have room for; grown to twice
  // the characters there are when a character joins beyond it.
  std::size_t list_room = 64;
  std::vector<std::unique_ptr<std::vector<Character*>>> leases;
  std::size_t lease_depth = 0;
};

// What a battle leaves in its layer slot for the next battle on it (see
// LayerSlot): lists emptied, with their room, and objects that are made
// anew before each use.
struct KeptRoom {
  std::array<std::vector<World::DueEffect>, World::kRing> due_ring;
  std::vector<std::unique_ptr<std::vector<Character*>>> leases;
  std::vector<std::unique_ptr<EngineProjectile>> projectiles;
};

// Cast parameter n (1 or 2) of a skill (conf 11): a number is parameter 1;
// absent, 0.
double cast_param(const SkillRecord& skill, std::size_t n);

// Summon execs and mark execs have their own ranges; they belong to none
// of the layer's four exec classes.
inline bool is_summonexec(double eid) {
  return eid >= 60000 && eid <= 69999;
}
inline bool is_markexec(double eid) {
  return eid >= 70000 && eid <= 79999;
}

inline EngineCharacter* as_engine(Character* c) {
  return static_cast<EngineCharacter*>(c);
}

inline bool EngineCharacter::fighting() const {
  return !out() && in_cluster_;
}

inline void EngineCharacter::cluster_changed() {
  in_cluster_ = cluster_ == world_->current_cluster(teamside_);
}

// The passes give `visit` as a small lambda, called from four loops here.
template <typename Visit>
void World::each_character(std::size_t n, bool down, Visit&& visit) {
  if (order_version != roster_version) make_order();
  const std::uint64_t entries = entry_version;
  std::size_t m = order.size();
  while (m > 0 && order[m - 1]->place() >= n)
    m -= 1;
  // `order` stays as it is during the pass: only a pass's start remakes it.
  EngineCharacter* const* list = order.data();
  if (down) {
    for (std::size_t k = m; k-- > 0;) {
      EngineCharacter* c = list[k];
      visit(c);
      if (entry_version == entries) continue;
      for (std::size_t i = c->place(); i-- > 0;)
        visit(characters[i].get());
      return;
    }
  } else {
    for (std::size_t k = 0; k < m; ++k) {
      EngineCharacter* c = list[k];
      visit(c);
      if (entry_version == entries) continue;
      for (std::size_t i = c->place() + 1; i < std::min(n, characters.size()); ++i)
        visit(characters[i].get());
      return;
    }
  }
}

// An attack's execs run every tick of it: the refusal of a tick that runs
// none is put inline into the skill service's call.
inline void World::run_attack_execs(double skillid, double level, double deltatick,
                                    EngineCharacter* c, Character* target) {
  EngineCharacter::Accumulate& a = c->accu;
  if (a.active && a.skillid == skillid) {
    if (c->starttick == a.start) {
      // The first round: charge, then release.
      if (a.charging && deltatick < a.charge) {
        c->actionatt[ActionAttType::ACCUMULATE_TICK] = deltatick + 1;
        return;
      }
      a.charging = false;
      deltatick -= a.released;
    }
    // A further release (the update set a new start) runs from its own start.
  }
  run_skill_execs(skillid, level, deltatick, c, target);
}

inline void World::run_skill_execs(double skillid, double level, double deltatick,
                                   EngineCharacter* source, Character* target) {
  if (source->out()) return;
  const int slot = source->slot_of_cached(skillid);
  if (slot >= 0 && source->unscaled) {
    // Most ticks of an attack run none of its execs.
    const EngineCharacter::SlotTicks& ticks = source->slot_ticks[static_cast<std::size_t>(slot)];
    if (ticks.narrow) {
      if (!(deltatick >= 0 && deltatick < 64)) return;
      const auto t = static_cast<unsigned>(deltatick);
      if (((ticks.mask >> t) & 1) == 0 || static_cast<double>(t) != deltatick) return;
    }
  }
  run_due_execs(skillid, level, deltatick, source, target, slot);
}

}  // namespace battleai::engine
