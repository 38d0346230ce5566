// Summons: a summon exec's blocks by their record's fields, summons
// awakening at their ticks, and the group sleep.
//
// Each of the three 14-element blocks of a summon exec record with a
// summon id above 0 is played as follows (elements counted from 1):
// - rate (2): percent chance that the block summons at this cast; 100 or
//   more summons without a draw, 0 or less never; otherwise one
//   get_randomnumber draw, which summons when it is below the rate;
// - summonnum (4): summons per cast (at least 1, at most 100);
// - maxsummonnum (5): the most living summons the block's caster keeps
//   (0: summonnum); a summon that would pass it is not made;
// - showsummoninterval (8): ticks from the cast to the first summon;
//   interval (3): ticks between one summon of the cast and the next (both
//   0: all at once, in the cast's own tick);
// - onesample (6): 1: the summoner keeps one caster for the exec, and a
//   later cast tops that caster's summons up instead of making a new pool;
//   0: every cast makes a new caster with its own pool and maximum;
// - type (1) is not read.
// A summon is only made while its summoner fights. After each summon
// awakes, a record with a group (conf 7, 8, 9: id, weight, maximum) and a
// group id above 0 goes to the layer's check_sleep_group_summon with the
// number of the summoner's living summons of casters of that group; the
// layer's sleep_group_summon call walks the summoner's casters in order of
// creation, skips the one to spare, takes those of the same group id and a
// weight not above the given one, and puts their summons to sleep, oldest
// first, until the count is asleep. A sleeping summon leaves the battle
// (its inner effects end, it leaves the team lists) and never comes back.
#include <algorithm>
#include <cmath>

#include "battleai/config/configdatahelper.h"
#include "battleai/config/records.h"
#include "battleai/context/aicontexthelper.h"
#include "battleai/datadefs/teamlisttype.h"
#include "battleai/error.h"
#include "battleai/layer.h"
#include "battleai/skills/summonhelper.h"
#include "battleai/targets/searchtype.h"
#include "common/fpconv.h"
#include "services.h"

namespace battleai::engine {

namespace {

constexpr std::size_t kSummonBlock = 14;  // one summon of a summon exec record
constexpr double kMostPerCast = 100;      // summonnum beyond it summons this many
constexpr std::size_t kRate = 1, kInterval = 2, kNum = 3, kMax = 4, kOneSample = 5, kSummonId = 6,
                      kShow = 7;  // element offsets within a block

double block_field(const NumList& exec, std::size_t block, std::size_t field) {
  const std::size_t at = block * kSummonBlock + field;
  return at < exec.size() ? std::floor(exec[at]) : 0;
}

}  // namespace

void World::summon(double execid, double skillid, double level, Character* source) {
  (void)skillid;
  (void)level;
  EngineCharacter* summoner = as_engine(source);
  if (!summoner->fighting()) return;
  const SummonExecRecord* record = layer->g_datahelper().get_summonexecdata(execid);
  if (record == nullptr) return;
  const NumList& exec = record->exec;
  const std::size_t blocks = exec.size() / kSummonBlock;
  EngineSummonCaster* caster = nullptr;
  for (std::size_t b = 0; b < blocks; ++b) {
    const double summonid = block_field(exec, b, kSummonId);
    if (!(summonid > 0)) continue;
    const double rate = block_field(exec, b, kRate);
    if (!(rate > 0)) continue;
    if (rate < 100) {
      HookScope scope(*this, "summon", source);
      if (!(draw_percent() < rate)) continue;
    }
    // The block's caster: the standing one of a one-sample exec, else a new
    // one (one per cast, shared by the cast's blocks).
    EngineSummonCaster* block_caster = nullptr;
    if (block_field(exec, b, kOneSample) == 1) {
      for (EngineSummonCaster* each : summoncasters) {
        if (each->summoner == summoner->myid_ && each->execid == execid) {
          block_caster = each;
          break;
        }
      }
    }
    if (block_caster == nullptr) {
      if (caster == nullptr) {
        caster = summoncaster_store.make();
        caster->myid = static_cast<double>(summoncasters.size() + 1);
        caster->execid = execid;
        caster->summoner = summoner->myid_;
        if (const std::optional<SummonGroup> group = record->conf_group()) {
          caster->groupid = group->id;
          caster->groupweight = group->weight;
        }
        summoncasters.push_back(caster);
      }
      block_caster = caster;
      HookScope scope(*this, "init_summonpool", source);
      layer->g_summonhelper().init_summonpool(to_layer(block_caster), to_layer(source), summonid);
    }
    const double num = std::clamp(block_field(exec, b, kNum), 1.0, kMostPerCast);
    const double interval = std::max(0.0, block_field(exec, b, kInterval));
    const double show = std::max(0.0, block_field(exec, b, kShow));
    for (double i = 0; i < num; i += 1) {
      const double wait = show + interval * i;
      if (wait == 0) {
        awake_summon(block_caster, b, i);
      } else {
        pending_summons.push_back({tick + wait, block_caster->myid, b, i});
      }
    }
  }
}

void World::awake_due_summons() {
  if (pending_summons.empty()) return;
  // In the order they were cast; those a summon's hooks add wait.
  const std::size_t n = pending_summons.size();
  for (std::size_t i = 0; i < n && i < pending_summons.size(); ++i) {
    const PendingSummon p = pending_summons[i];
    if (p.due > tick) continue;
    awake_summon(summoncasters[clamp_cast<std::size_t>(p.caster) - 1], p.block, p.index);
  }
  std::erase_if(pending_summons, [this](const PendingSummon& p) { return p.due <= tick; });
}

void World::awake_summon(EngineSummonCaster* caster, std::size_t block, double index) {
  EngineCharacter* summoner = character(caster->summoner);
  if (summoner == nullptr || !summoner->fighting()) return;
  const SummonExecRecord* record = layer->g_datahelper().get_summonexecdata(caster->execid);
  if (record == nullptr) return;
  const NumList& exec = record->exec;
  const double summonid = block_field(exec, block, kSummonId);
  const double num = std::clamp(block_field(exec, block, kNum), 1.0, kMostPerCast);
  const double max = block_field(exec, block, kMax) > 0 ? block_field(exec, block, kMax) : num;
  double alive = 0;
  for (double myid : caster->summons) {
    const EngineCharacter* s = character(myid);
    if (s != nullptr && !s->out() && s->unitid == summonid) alive += 1;
  }
  if (alive >= max) return;
  check_living_bound();

  CharacterSpec spec;
  spec.id = summonid;
  spec.level = summoner->attrs[AttrType::Lv];
  spec.x = summoner->attrs[AttrType::X] + summoner->direction * 40;
  spec.y = summoner->attrs[AttrType::Y] + 40 * (index + 1) * (block % 2 == 0 ? 1 : -1);
  spec.cluster = summoner->clusternum();
  if (const Unit* unit = scenario.units.find(summonid)) {
    spec.name = unit->name;
    spec.attrs = unit->attrs;
  } else {
    // No unit for the summon: it starts from its summoner's attributes.
    spec.name = "summon";
    for (int a = 0; a < AttrType::ATTR_CNT; ++a)
      spec.attrs.put(a, summoner->attrs[static_cast<std::size_t>(a)]);
    spec.attrs.set[AttrType::HP] = false;
    spec.attrs.set[AttrType::Energy] = false;
  }
  EngineCharacter* s = add_character(spec, summoner->side_, true, summoner->myid_);
  s->vals.set(keys::summonpropid, summonid);
  s->data[CD_SUMMON_PROP_ID] = summonid;
  s->direction = summoner->direction;
  caster->summons.push_back(s->myid_);
  emit(EventKind::kSummon, summoner->myid_, s->myid_, summonid, caster->myid, 0, 0);
  {
    HookScope scope(*this, "on_summon_awake", s);
    layer->g_summonhelper().on_summon_awake(to_layer(caster), to_layer(s), summonid);
  }
  {
    HookScope scope(*this, "on_addcharacter", s);
    layer->g_aihelper().on_addcharacter(to_layer(s));
  }
  layer->g_summonhelper().on_finish_awake_summon(caster->myid, to_layer(s));
  check_group(caster, summoner);
}

namespace {

// Spare characters made at set-up at most, per summon kept at once.
constexpr double kMostSpares = 48;
constexpr double kSparesPerKept = 6;

// The room a character of `unitid` needs in its lists.
struct ListRoom {
  std::size_t slots = 0;
  std::size_t execs = 0;
  void widen(const ListRoom& o) {
    slots = std::max(slots, o.slots);
    execs = std::max(execs, o.execs);
  }
};

ListRoom list_room_of(ConfigDataHelper& data, double unitid) {
  ListRoom room;
  const CharacterRecord* record = data.get_characterdata(unitid);
  if (record == nullptr) return room;
  room.slots = record->sk.size();
  for (std::size_t slot = 1; slot <= record->sk.size(); ++slot) {
    const double id = std::floor(record->sk.num(slot).value_or(0));
    if (!(id > 0)) continue;
    if (const SkillRecord* s = data.get_skilldata(id)) room.execs += s->exe.size() / 4;
  }
  return room;
}

}  // namespace

// Six times the summons the summon execs of the roster's skills keep at
// once (the larger of each block's summonnum and maxsummonnum), 48 at most:
// enough for the first summons and five times as many that replace the
// fallen, in most battles; each with the room the largest of those summons
// needs.
void World::make_spares() {
  ConfigDataHelper& data = layer->g_datahelper();
  double kept = 0;
  ListRoom room;
  for (const auto& c : characters) {
    for (const SkillRecord* s : c->records) {
      if (s == nullptr) continue;
      const NumList& exe = s->exe;
      for (std::size_t g = 0; g + 4 <= exe.size(); g += 4) {
        if (!is_summonexec(exe[g])) continue;
        const SummonExecRecord* record = data.get_summonexecdata(exe[g]);
        if (record == nullptr) continue;
        const std::size_t blocks = record->exec.size() / kSummonBlock;
        for (std::size_t b = 0; b < blocks; ++b) {
          const double summonid = block_field(record->exec, b, kSummonId);
          if (!(summonid > 0)) continue;
          const double num = std::clamp(block_field(record->exec, b, kNum), 1.0, kMostPerCast);
          kept += std::max(num, std::min(kMostPerCast, block_field(record->exec, b, kMax)));
          room.widen(list_room_of(data, summonid));
        }
      }
    }
  }
  const auto count = static_cast<std::size_t>(std::min(kSparesPerKept * kept, kMostSpares));
  spares.reserve(count);
  // Those the last battle on the slot left unused first, when they have the room.
  if (slot != nullptr) {
    std::vector<std::unique_ptr<EngineCharacter>>& kept = slot->spares_;
    while (!kept.empty() && spares.size() < count) {
      std::unique_ptr<EngineCharacter> c = std::move(kept.back());
      kept.pop_back();
      if (c->skills.capacity() < room.slots || c->exec_ticks.capacity() < room.execs) continue;
      c->move_to(*this);
      spares.push_back(std::move(c));
    }
    kept.clear();
  }
  while (spares.size() < count) {
    auto c = std::make_unique<EngineCharacter>(*this, 1, kOur);
    c->skills.reserve(room.slots);
    c->records.reserve(room.slots);
    c->specials.reserve(room.slots);
    c->exec_ticks.reserve(room.execs);
    c->exec_slots.reserve(room.slots + 1);
    c->slot_ticks.reserve(room.slots);
    c->stats.hurt_by_skill.reserve(room.slots + 1);
    c->stats.tallies.reserve(room.slots + 1);
    c->make_room();
    spares.push_back(std::move(c));
  }
  if (count > 0) {
    summoncaster_store.prepare([](EngineSummonCaster& caster) { caster.summons.reserve(8); });
    summoncasters.reserve(16);
    pending_summons.reserve(32);
  }
}

void World::check_living_bound() const {
  double living = 0;
  for (const auto& c : characters) {
    if (!c->out()) living += 1;
  }
  if (living + 1 > max_characters) {
    throw AssertionError("tick " + shortest_decimal(tick) + ": more than " +
                         shortest_decimal(max_characters) +
                         " living characters (summons that summon more of themselves?)");
  }
}

double World::group_count(double summoner, double groupid) const {
  double count = 0;
  for (const EngineSummonCaster* caster : summoncasters) {
    if (caster->summoner != summoner || caster->groupid != groupid) continue;
    for (double myid : caster->summons) {
      const EngineCharacter* s = character(myid);
      if (s != nullptr && !s->out()) count += 1;
    }
  }
  return count;
}

void World::check_group(EngineSummonCaster* caster, EngineCharacter* summoner) {
  if (!(caster->groupid > 0)) return;
  const SummonExecRecord* record = layer->g_datahelper().get_summonexecdata(caster->execid);
  const std::optional<SummonGroup> group = record != nullptr ? record->conf_group() : std::nullopt;
  if (!group) return;
  const double count = group_count(summoner->myid_, caster->groupid);
  HookScope scope(*this, "check_sleep_group_summon", summoner);
  layer->g_summonhelper().check_sleep_group_summon(caster->myid, to_layer(summoner), caster->execid,
                                                   group->id, group->weight, group->value, count);
}

void World::sleep_group(double groupid, double weight, Character* summoner, double spare,
                        double count) {
  if (summoner == nullptr) return;
  const double owner = summoner->get_myid();
  double remaining = std::floor(count);
  for (std::size_t c = 0; c < summoncasters.size() && remaining > 0; ++c) {
    EngineSummonCaster* caster = summoncasters[c];
    if (caster->summoner != owner || caster->myid == spare) continue;
    if (caster->groupid != groupid || caster->groupweight > weight) continue;
    for (std::size_t i = 0; i < caster->summons.size() && remaining > 0; ++i) {
      EngineCharacter* s = character(caster->summons[i]);
      if (s == nullptr || s->out()) continue;
      put_to_sleep(s, caster->myid);
      remaining -= 1;
    }
  }
}

// The summon keeps its action and state; it is skipped by every pass of
// the tick from now on, and its inner effects end in this tick's pass.
void World::put_to_sleep(EngineCharacter* s, double caster) {
  s->fall_asleep();
  roster_changed(s->teamside());
  const int side = s->get_teamside();
  const double cluster = s->clusternum();
  for (int list : {AITEAM_ORIGIN, AITEAM_FRIENDS_FOR_CLUSTER})
    services->context.remove_character_from_cluster(list, side, cluster, s, false);
  emit(EventKind::kSummon, s->summoner, s->myid_, s->unitid, caster, 0, 1);
}

}  // namespace battleai::engine
