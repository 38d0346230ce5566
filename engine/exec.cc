// Executions: the execs of a skill at their ticks, each exec by its class
// (hurt, move, projectile, effect, summon), scheduled execs, projectiles in
// flight and the charging of accumulate attacks.
#include <algorithm>
#include <array>
#include <cmath>
#include <span>

#include "battleai/boot/hostconfig.h"
#include "battleai/config/configdatahelper.h"
#include "battleai/config/records.h"
#include "battleai/context/aicontexthelper.h"
#include "battleai/error.h"
#include "battleai/hurt/hurthelper.h"
#include "battleai/layer.h"
#include "battleai/skills/execid.h"
#include "battleai/targets/characterhelper.h"
#include "battleai/targets/searchtype.h"
#include "battleai/targets/targethelper.h"
#include "common/fpconv.h"
#include "services.h"

namespace battleai::engine {

namespace {

constexpr std::size_t kExeGroup = 4;     // exec id, -, lazy tick, repeat type
constexpr double kRepeatEnding = 2;      // repeat type of a repeat-ending exec
constexpr double kProjectileSpeed = 60;  // distance a projectile flies per tick
constexpr double kDashDistance = 100;    // distance a move exec carries its source
constexpr double kDashStop = 60;         // ... stopping this far from the target
constexpr int kEffectAttackGainEnergy = 197;
constexpr double kMarkedSearchType = 52;  // the marked characters
constexpr double kMarkedOnRivals = 2;     // its side setting: rivals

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

double cast_param(const SkillRecord& skill, std::size_t n) {
  const NumOrList& params = skill.castparams;
  if (params.is_number()) return n == 1 ? params.number() : 0;
  if (params.is_list()) return params.list().num(n).value_or(0);
  return 0;
}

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
// length, and one tick more; an accumulate skill charges first.
double World::skill_length(double skillid) const {
  return release_length(skillid) + accumulate_charge(skillid);
}

double World::release_length(double skillid) const {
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
  const SkillRecord* s = caster != nullptr ? skill_of(as_engine(caster), skillid) : skill(skillid);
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
  // Marked characters (type 52) are searched by the skill's own mark: the
  // first mark exec among its execs, on rivals, with the current target as
  // fallback (so that the mark exec lands on it while no one bears the
  // mark). A skill without a mark exec searches with no settings and finds
  // no one.
  std::array<double, 3> marked{};
  if (get_realsearchtype(params.search_type).realtype == kMarkedSearchType) {
    for (std::size_t g = 0; g + kExeGroup <= exe.size(); g += kExeGroup) {
      if (is_markexec(exe[g])) {
        marked = {exe[g], kMarkedOnRivals, 1};
        params.search_params = std::span<const double>(marked);
        break;
      }
    }
  }
  // Target search is the host's step by the switches, and the engine has
  // no search of its own: the layer's search runs for every search type.
  HookScope scope(*this, "search", source);
  params.skillcaster = to_layer(params.skillcaster);
  params.source = to_layer(params.source);
  params.target = to_layer(params.target);
  layer->g_targethelper().search(params, search_out);
  for (Character*& found : search_out)
    found = to_engine(found);
  return search_out;
}

// Execs of a skill in a slot of the character, unscaled: those due at
// `deltatick` are found in the slot's list of exec ticks.
void World::index_execs(EngineCharacter* c) {
  std::size_t count = 0;
  for (const SkillRecord* s : c->records) {
    if (s != nullptr) count += s->exe.size() / kExeGroup;
  }
  c->exec_ticks.clear();
  c->exec_ticks.reserve(count);
  c->exec_slots.assign(c->records.size() + 1, 0);
  c->slot_ticks.assign(c->records.size(), {});
  for (std::size_t slot = 0; slot < c->records.size(); ++slot) {
    c->exec_slots[slot] = c->exec_ticks.size();
    const SkillRecord* s = c->records[slot];
    if (s == nullptr) continue;
    const NumList& exe = s->exe;
    EngineCharacter::SlotTicks& ticks = c->slot_ticks[slot];
    for (std::size_t g = 0; g + kExeGroup <= exe.size(); g += kExeGroup) {
      if (exe[g + 3] == kRepeatEnding || exe[g] < 1) continue;
      const double at = std::floor(exe[g + 2]);
      c->exec_ticks.push_back({g, at});
      if (at >= 0 && at < 64) {
        ticks.mask |= std::uint64_t{1} << static_cast<unsigned>(at);
      } else {
        ticks.narrow = false;
      }
    }
  }
  c->exec_slots[c->records.size()] = c->exec_ticks.size();
}

void World::run_due_execs(double skillid, double level, double deltatick, EngineCharacter* source,
                          Character* target, int slot) {
  const double speed = source->attackspeed;
  const bool scaled = speed > 0 && speed != 100;
  const SkillRecord* s =
      slot >= 0 ? source->records[static_cast<std::size_t>(slot)] : skill(skillid);
  if (s == nullptr) return;
  // The record stays put while the layer runs: its lists are read-only.
  const NumList& exe = s->exe;
  if (!scaled && slot >= 0) {
    const std::size_t end = source->exec_slots[static_cast<std::size_t>(slot) + 1];
    for (std::size_t i = source->exec_slots[static_cast<std::size_t>(slot)]; i < end; ++i) {
      const EngineCharacter::ExecTick at = source->exec_ticks[i];
      if (at.tick == deltatick) run_exec(exe[at.group], skillid, level, source, target);
    }
    return;
  }
  const HostConfig& switches = layer->g_hostconfig();
  for (std::size_t g = 0; g + kExeGroup <= exe.size(); g += kExeGroup) {
    if (exe[g + 3] == kRepeatEnding) continue;
    const double eid = exe[g];
    if (eid < 1) continue;
    double lazy = exe[g + 2];
    if (scaled && switches.is_castersyncattackspeed(eid)) lazy = lazy * speed / 100;
    if (std::floor(lazy) != deltatick) continue;
    run_exec(eid, skillid, level, source, target);
  }
}

// One exec of a skill: search (with the lock as fallback), run on every
// target, gain energy.
void World::run_exec(double eid, double skillid, double level, EngineCharacter* source,
                     Character* target) {
  ListLease targets(leases, lease_depth);
  const CharacterList first = search_by_skill(skillid, source, source, target);
  targets->assign(first.begin(), first.end());
  if (targets->empty()) {
    Character* locked = nullptr;
    {
      HookScope scope(*this, "locktarget", source);
      locked = to_engine(layer->g_characterhelper().locktarget(to_layer(source)));
    }
    if (locked != nullptr) {
      source->set_currenttarget(locked);
      const CharacterList again = search_by_skill(skillid, source, source, target);
      targets->assign(again.begin(), again.end());
    }
  }
  for (Character* each : *targets) {
    if (source->out()) break;
    emit(EventKind::kExec, source->myid_, each->get_myid(), eid, skillid, level, 0);
    execute(eid, skillid, level, source, nullptr, each, 0.0);
  }
  gain_exec_energy(eid, source);
}

// --- Marks
//
// A mark exec (70000 to 79999) puts the mark of its id on its target, once
// (a second one of the same id changes nothing). The bearer answers
// has_mark and has_caster (caster type 8) for it until it dies: the dead
// action's remove_marks_on_character_dead takes away the marks it bears and
// those it put on others. Marks trigger nothing of their own: the
// configuration has no table of mark effects, so check_excute_effect,
// hurtcalculate_triggermark and trigger_marks_on_character_dead do nothing.

void World::put_mark(double markid, Character* source, Character* target) {
  EngineCharacter* t = as_engine(target);
  if (t->out() || t->has_mark(markid)) return;
  t->marks.emplace_back(markid, source->get_myid());
}

void World::remove_marks_of(EngineCharacter* c) {
  c->marks.clear();
  for (const auto& other : characters) {
    std::erase_if(other->marks,
                  [c](const std::pair<double, double>& m) { return m.second == c->myid_; });
  }
}

// --- Accumulate attacks
//
// An accumulate skill (cast condition 7, 15 or 18) charges for cast
// parameter 1 ticks (the character's alternate accumulate max tick when
// the attack entry stored one) before its execs run from their ticks, and
// releases cast parameter 2 times (at least once): a skill of several
// releases starts with the tag "repeatattacking" and slot
// ACCU_ATTACK_REPEAT at 2 × releases − 1, which the attack update counts
// down by 2 a release. Slot ACCUMULATE_TICK holds the ticks charged so far
// (the charged hurts read it). attackaction_forceendaccu ends the charging
// at once: the release starts next tick and the attack is shortened to
// match.

namespace {

bool is_accumulate(const SkillRecord* s) {
  if (s == nullptr) return false;
  const double condition = std::floor(s->castcondition.value_or(0));
  return condition == 7 || condition == 15 || condition == 18;
}

}  // namespace

double World::accumulate_charge(double skillid) const {
  const SkillRecord* s = skill(skillid);
  if (!is_accumulate(s)) return 0;
  return std::max(0.0, std::floor(cast_param(*s, 1)));
}

double World::accumulate_releases(double skillid) const {
  const SkillRecord* s = skill(skillid);
  if (!is_accumulate(s)) return 1;
  return std::max(1.0, std::floor(cast_param(*s, 2)));
}

void World::start_accumulate(EngineCharacter* c, double skillid) {
  c->accu = {};
  if (!is_accumulate(skill(skillid))) return;
  EngineCharacter::Accumulate& a = c->accu;
  a.active = true;
  a.skillid = skillid;
  a.start = c->starttick;
  const double alternate = c->get_currentalternateaccumaxtick(skillid);
  a.charge = alternate >= 0 ? std::floor(alternate) : accumulate_charge(skillid);
  a.released = a.charge;
  a.charging = a.charge > 0;
  c->actionatt[ActionAttType::ACCUMULATE_TICK] = 0;
  const double releases = accumulate_releases(skillid);
  if (releases > 1) {
    c->add_tag(keys::repeatattacking);
    c->actionatt[ActionAttType::ACCU_ATTACK_REPEAT] = 2 * releases - 1;
  }
}

bool World::force_end_accumulate(EngineCharacter* c) {
  EngineCharacter::Accumulate& a = c->accu;
  if (!a.charging) return false;
  a.charging = false;
  a.released = std::max(0.0, c->localtick - c->starttick + 1);
  c->totaltick = a.released + release_length(a.skillid);
  emit(EventKind::kAction, c->myid_, 0, a.skillid, c->totaltick, a.released, c->action);
  return true;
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
  gain += effect_sum(source, kEffectAttackGainEnergy);
  source->update_energy(source->attrs[AttrType::Energy] + gain);
}

void World::execute(double execid, double skillid, double level, Character* source,
                    Projectile* projectile, Character* target, std::optional<double> markid) {
  if (source == nullptr || target == nullptr) return;
  if (++execs_in_tick > max_execs_per_tick) {
    throw AssertionError("tick " + shortest_decimal(tick) + ": more than " +
                         shortest_decimal(max_execs_per_tick) +
                         " executions in one tick (executions that start more of themselves?)");
  }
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
      hit = layer->g_hurthelper().executehurt(to_layer(source), to_layer(projectile), execid,
                                              skillid, level, to_layer(target), markid);
    }
    const double after = t->attrs[AttrType::HP];
    emit(EventKind::kHurt, source->get_myid(), t->myid_, execid, before - after, after,
         clamp_cast<int>(hit));
  } else if (is_moveexec(execid)) {
    dash(as_engine(source), as_engine(target));
  } else if (is_projectileexec(execid)) {
    launch(execid, skillid, level, as_engine(source), as_engine(target));
  } else if (is_effectexec(execid)) {
    cast_effect(execid, skillid, level, source, target);
  } else if (is_summonexec(execid)) {
    summon(execid, skillid, level, source);
  } else if (is_markexec(execid)) {
    put_mark(execid, source, target);
  }
  current_skillid = outer_skill;
}

// A move exec carries its source towards the target.
void World::dash(EngineCharacter* source, EngineCharacter* target) {
  if (source == target || source->out()) return;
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
    if (target == nullptr || target->out()) {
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
    if (source == nullptr || target == nullptr || source->out()) continue;
    emit(EventKind::kExec, s.source, s.target, s.execid, s.skillid, s.level, 1);
    execute(s.execid, s.skillid, s.level, source, nullptr, target, 0.0);
  }
}

}  // namespace battleai::engine
