// Executions: the execs of a skill at their ticks, each exec by its class
// (hurt, move, projectile, effect, summon), scheduled execs, projectiles in
// flight and summons.
#include <algorithm>
#include <cmath>

#include "battleai/boot/hostconfig.h"
#include "battleai/config/configdatahelper.h"
#include "battleai/config/records.h"
#include "battleai/context/aicontexthelper.h"
#include "battleai/hurt/hurthelper.h"
#include "battleai/layer.h"
#include "battleai/skills/execid.h"
#include "battleai/skills/summonhelper.h"
#include "battleai/targets/characterhelper.h"
#include "battleai/targets/searchtype.h"
#include "battleai/targets/targethelper.h"
#include "services.h"

namespace battleai::engine {

namespace {

constexpr std::size_t kExeGroup = 4;      // exec id, -, lazy tick, repeat type
constexpr double kRepeatEnding = 2;       // repeat type of a repeat-ending exec
constexpr std::size_t kSummonBlock = 14;  // one summon of a summon exec record
constexpr double kProjectileSpeed = 60;   // distance a projectile flies per tick
constexpr double kDashDistance = 100;     // distance a move exec carries its source
constexpr double kDashStop = 60;          // ... stopping this far from the target
constexpr double kEffectAttackGainEnergy = 197;

// Summon execs have their own range; they belong to none of the four classes.
bool is_summonexec(double eid) {
  return eid >= 60000 && eid <= 69999;
}

}  // namespace

// A leased list for loops that call the layer: the world's lists nest as
// deep as the calls do and are reused once warm.
class ListLease {
 public:
  explicit ListLease(std::vector<std::unique_ptr<std::vector<Character*>>>& pool,
                     std::size_t& depth)
      : depth_(depth) {
    if (depth_ == pool.size()) pool.push_back(std::make_unique<std::vector<Character*>>());
    list_ = pool[depth_++].get();
    list_->clear();
  }
  ~ListLease() { --depth_; }
  std::vector<Character*>& operator*() { return *list_; }
  std::vector<Character*>* operator->() { return list_; }

 private:
  std::size_t& depth_;
  std::vector<Character*>* list_;
};

const SkillRecord* World::skill(double skillid) const {
  return layer->g_datahelper().get_skilldata(skillid);
}

double World::exec_length(double execid) const {
  if (!is_hurtexec(execid)) return 0;
  const HurtRecord* hurt = layer->g_datahelper().get_hurtdata(execid);
  if (hurt == nullptr) return 0;
  return std::floor(hurt->duration.value_or(0));
}

// A skill lasts until its last exec (ending execs aside) has run its
// length, and one tick more.
double World::skill_length(double skillid) const {
  const SkillRecord* s = skill(skillid);
  if (s == nullptr) return 1;
  double length = 0;
  const NumList& exe = s->exe;
  for (std::size_t g = 0; g + kExeGroup <= exe.size(); g += kExeGroup) {
    if (exe[g + 3] == kRepeatEnding) continue;
    const double end = exe[g + 2] + exec_length(exe[g]);
    if (end > length) length = end;
  }
  return std::floor(length) + 1;
}

CharacterList World::search_by_skill(double skillid, Character* caster, Character* source,
                                     Character* target) {
  search_out.clear();
  const SkillRecord* s = skill(skillid);
  if (s == nullptr || source == nullptr) return search_out;
  const double range = s->range.value_or(0);
  SearchParams params;
  params.skillcaster = caster;
  params.source = source;
  params.target = target;
  params.search_type = s->searchtype.value_or(0);
  // The engine's skill box: from a little behind the source to the skill's
  // range ahead, as wide as the range on both sides.
  params.x1 = -100;
  params.x2 = range;
  params.y1 = -range;
  params.y2 = range;
  params.is_usingskill = true;
  params.skill_id = skillid;
  params.skill_level = caster != nullptr ? caster->get_skilllevel(skillid) : 0;
  const NumList& exe = s->exe;
  for (std::size_t g = 0; g + kExeGroup <= exe.size(); g += kExeGroup) {
    if (is_hurtexec(exe[g])) {
      params.hurt_id = exe[g];
      break;
    }
  }
  // Target search is the host's step by the switches, and the engine has
  // no search of its own: the layer's search runs for every search type.
  HookScope scope(*this, "search", source);
  layer->g_targethelper().search(params, search_out);
  return search_out;
}

void World::run_skill_execs(double skillid, double level, double deltatick, EngineCharacter* source,
                            Character* target) {
  if (source->dead()) return;
  const SkillRecord* s = skill(skillid);
  if (s == nullptr) return;
  const HostConfig& switches = layer->g_hostconfig();
  const double speed = source->attackspeed;
  const bool scaled = speed > 0 && speed != 100;
  // The record stays put while the layer runs: its lists are read-only.
  const NumList& exe = s->exe;
  for (std::size_t g = 0; g + kExeGroup <= exe.size(); g += kExeGroup) {
    if (exe[g + 3] == kRepeatEnding) continue;
    const double eid = exe[g];
    if (eid < 1) continue;
    double lazy = exe[g + 2];
    if (scaled && switches.is_castersyncattackspeed(eid)) lazy = lazy * speed / 100;
    if (std::floor(lazy) != deltatick) continue;

    // Search (with the lock as fallback), run on every target, gain energy.
    ListLease targets(leases, lease_depth);
    const CharacterList first = search_by_skill(skillid, source, source, target);
    targets->assign(first.begin(), first.end());
    if (targets->empty()) {
      Character* locked = nullptr;
      {
        HookScope scope(*this, "locktarget", source);
        locked = layer->g_characterhelper().locktarget(source);
      }
      if (locked != nullptr) {
        source->set_currenttarget(locked);
        const CharacterList again = search_by_skill(skillid, source, source, target);
        targets->assign(again.begin(), again.end());
      }
    }
    for (Character* each : *targets) {
      if (source->dead()) break;
      emit(EventKind::kExec, source->myid_, each->get_myid(), eid, skillid, level, 0);
      execute(eid, skillid, level, source, nullptr, each, 0.0);
    }
    gain_exec_energy(eid, source);
  }
}

// The energy an exec gives its caster: the hurt record's gain (of the
// projectile's conf 14 exec for a projectile), with effect 197 added.
void World::gain_exec_energy(double eid, EngineCharacter* source) {
  if (source->has_tag(keys::energyskill)) return;
  ConfigDataHelper& data = layer->g_datahelper();
  double energyid = eid;
  if (is_projectileexec(eid)) {
    if (const ProjectileRecord* p = data.get_projectiledata(eid))
      energyid = std::floor(p->energyexec.value_or(0));
  }
  if (!is_hurtexec(energyid)) return;
  const HurtRecord* hurt = data.get_hurtdata(energyid);
  if (hurt == nullptr) return;
  double gain = std::floor(hurt->energygain.value_or(0));
  if (gain == 0) return;
  gain += effect_sum(source, static_cast<int>(kEffectAttackGainEnergy));
  source->update_energy(source->attrs[AttrType::Energy] + gain);
}

void World::execute(double execid, double skillid, double level, Character* source,
                    Projectile* projectile, Character* target, std::optional<double> markid) {
  if (source == nullptr || target == nullptr) return;
  const double outer_skill = current_skillid;
  current_skillid = skillid;
  if (is_hurtexec(execid)) {
    // executehurt is the host's step by the switches; the engine has none
    // of its own, so the layer's runs.
    EngineCharacter* t = as_engine(target);
    const double before = t->attrs[AttrType::HP];
    double hit = 0;
    {
      HookScope scope(*this, "executehurt", source);
      hit = layer->g_hurthelper().executehurt(source, projectile, execid, skillid, level, target,
                                              markid);
    }
    const double after = t->attrs[AttrType::HP];
    emit(EventKind::kHurt, source->get_myid(), t->myid_, execid, before - after, after,
         static_cast<int>(hit));
  } else if (is_moveexec(execid)) {
    dash(as_engine(source), as_engine(target));
  } else if (is_projectileexec(execid)) {
    launch(execid, skillid, level, as_engine(source), as_engine(target));
  } else if (is_effectexec(execid)) {
    cast_effect(execid, skillid, level, source, target);
  } else if (is_summonexec(execid)) {
    summon(execid, skillid, level, source);
  }
  current_skillid = outer_skill;
}

// A move exec carries its source towards the target.
void World::dash(EngineCharacter* source, EngineCharacter* target) {
  if (source == target || source->dead()) return;
  const double dx = target->attrs[AttrType::X] - source->attrs[AttrType::X];
  const double dy = target->attrs[AttrType::Y] - source->attrs[AttrType::Y];
  const double distance = std::sqrt(dx * dx + dy * dy);
  const double step = std::min(kDashDistance, distance - kDashStop);
  if (!(step > 0)) return;
  source->attrs[AttrType::X] += dx * step / distance;
  source->attrs[AttrType::Y] += dy * step / distance;
}

void World::launch(double execid, double skillid, double level, EngineCharacter* source,
                   EngineCharacter* target) {
  const ProjectileRecord* record = layer->g_datahelper().get_projectiledata(execid);
  std::unique_ptr<EngineProjectile> p;
  if (free_projectiles.empty()) {
    p = std::make_unique<EngineProjectile>();
  } else {
    p = std::move(free_projectiles.back());
    free_projectiles.pop_back();
    *p = EngineProjectile();
  }
  p->world = this;
  p->projectileid = execid;
  p->hurtid = record != nullptr ? std::floor(record->energyexec.value_or(0)) : 0;
  p->skillid = skillid;
  p->skilllevel = level;
  p->origin = source->myid_;
  p->target = target->myid_;
  p->x = source->attrs[AttrType::X];
  p->y = source->attrs[AttrType::Y];
  emit(EventKind::kProjectile, p->origin, p->target, execid, p->x, 0, 0);
  projectiles.push_back(std::move(p));
}

void World::fly_projectiles() {
  const std::size_t n = projectiles.size();
  for (std::size_t i = 0; i < n; ++i) {
    EngineProjectile* p = projectiles[i].get();
    if (p->done) continue;
    EngineCharacter* target = character(p->target);
    if (target == nullptr || target->dead()) {
      p->done = true;
      emit(EventKind::kProjectile, p->origin, p->target, p->projectileid, p->x, 2, 0);
      continue;
    }
    const double dx = target->attrs[AttrType::X] - p->x;
    const double dy = target->attrs[AttrType::Y] - p->y;
    const double distance = std::sqrt(dx * dx + dy * dy);
    if (distance > kProjectileSpeed) {
      p->x += dx * kProjectileSpeed / distance;
      p->y += dy * kProjectileSpeed / distance;
      p->flown += kProjectileSpeed;
      continue;
    }
    p->x = target->attrs[AttrType::X];
    p->y = target->attrs[AttrType::Y];
    p->flown += distance;
    p->done = true;
    emit(EventKind::kProjectile, p->origin, p->target, p->projectileid, p->x, 1, 0);
    EngineCharacter* origin = character(p->origin);
    if (origin != nullptr && is_hurtexec(p->hurtid)) {
      execute(p->hurtid, p->skillid, p->skilllevel, origin, p, target, std::nullopt);
    }
  }
  // Landed projectiles are dropped only here, after every landing of the
  // tick: nothing the layer holds points at them past its hooks. They are
  // kept for later launches.
  for (std::unique_ptr<EngineProjectile>& p : projectiles) {
    if (p->done) free_projectiles.push_back(std::move(p));
  }
  std::erase(projectiles, nullptr);
}

void World::schedule(double execid, double skillid, double level, Character* source,
                     Character* target, double waitticks) {
  if (source == nullptr || target == nullptr) return;
  Scheduled s;
  s.due = tick + std::max(0.0, std::floor(waitticks));
  s.execid = execid;
  s.skillid = skillid;
  s.level = level;
  s.source = source->get_myid();
  s.target = target->get_myid();
  scheduled.push_back(s);
}

void World::run_scheduled() {
  // Due executions in the order they were scheduled; those they schedule
  // wait for a later pass.
  std::vector<Scheduled>& due = due_scratch;
  due.clear();
  for (const Scheduled& s : scheduled) {
    if (s.due <= tick) due.push_back(s);
  }
  if (due.empty()) return;
  std::erase_if(scheduled, [this](const Scheduled& s) { return s.due <= tick; });
  for (const Scheduled& s : due) {
    EngineCharacter* source = character(s.source);
    EngineCharacter* target = character(s.target);
    if (source == nullptr || target == nullptr || source->dead()) continue;
    emit(EventKind::kExec, s.source, s.target, s.execid, s.skillid, s.level, 1);
    execute(s.execid, s.skillid, s.level, source, nullptr, target, 0.0);
  }
}

void World::summon(double execid, double skillid, double level, Character* source) {
  (void)skillid;
  (void)level;
  EngineCharacter* summoner = as_engine(source);
  if (summoner->dead()) return;
  const SummonExecRecord* record = layer->g_datahelper().get_summonexecdata(execid);
  if (record == nullptr) return;
  auto owned = std::make_unique<EngineSummonCaster>();
  EngineSummonCaster* caster = owned.get();
  caster->execid = execid;
  caster->summoner = summoner->myid_;
  summoncasters.push_back(std::move(owned));

  const NumList& exec = record->exec;
  for (std::size_t b = 0; b + kSummonBlock <= exec.size(); b += kSummonBlock) {
    const double summonid = std::floor(exec[b + 6]);
    if (!(summonid > 0)) continue;
    {
      HookScope scope(*this, "init_summonpool", source);
      layer->g_summonhelper().init_summonpool(caster, source, summonid);
    }
    const double num = std::max(1.0, std::floor(exec[b + 3]));
    const double max = std::floor(exec[b + 4]) > 0 ? std::floor(exec[b + 4]) : num;
    double alive = 0;
    for (const auto& c : characters) {
      if (c->summon && c->summoner == summoner->myid_ && c->unitid == summonid && !c->dead())
        alive += 1;
    }
    for (double i = 0; i < num && alive < max; i += 1, alive += 1) {
      CharacterSpec spec;
      spec.id = summonid;
      spec.level = summoner->attrs[AttrType::Lv];
      spec.x = summoner->attrs[AttrType::X] + summoner->direction * 40;
      spec.y = summoner->attrs[AttrType::Y] + 40 * (i + 1) * (b / kSummonBlock % 2 == 0 ? 1 : -1);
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
      emit(EventKind::kSummon, summoner->myid_, s->myid_, summonid, 0, 0, 0);
      {
        HookScope scope(*this, "on_summon_awake", s);
        layer->g_summonhelper().on_summon_awake(caster, s, summonid);
      }
      {
        HookScope scope(*this, "on_addcharacter", s);
        layer->g_aihelper().on_addcharacter(s);
      }
      layer->g_summonhelper().on_finish_awake_summon(0, s);
    }
  }
}

}  // namespace battleai::engine
