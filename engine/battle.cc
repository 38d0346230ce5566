// The battle: set-up, the tick loop, cluster changes and the end.
#include "battleai/engine/battle.h"
#include "battleai/engine/numbertext.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "battleai/actions/actionhelper.h"
#include "battleai/actions/attackaction.h"
#include "battleai/boot/boot.h"
#include "battleai/boot/hostconfig.h"
#include "battleai/bridges/hitlabelhelper.h"
#include "battleai/config/configdatahelper.h"
#include "battleai/config/records.h"
#include "battleai/context/aicontexthelper.h"
#include "battleai/datadefs/teamlisttype.h"
#include "battleai/error.h"
#include "battleai/hurt/hurtenums.h"
#include "battleai/layer.h"
#include "common/fpconv.h"
#include "services.h"

namespace battleai::engine {

namespace {

constexpr double kDefaultSpeed = 20;    // distance per move tick without a Speed attribute
constexpr double kDefaultInterval = 5;  // AInterval without one
constexpr double kEnergyOnHit = 1;

// The dead skill's condition and the picker's special conditions.
bool is_special_condition(double condition) {
  // The comparison is exact, so callers must floor first, as add_character does: 9.4 floored to 9
  // matches, 9.4 itself would not.
  for (double c : {2, 3, 9, 11, 12, 13, 16, 17}) {
    if (condition == c) return true;
  }
  return false;
}

}  // namespace

// --- World: set-up

LayerSlot::LayerSlot() = default;
LayerSlot::~LayerSlot() = default;

World::World(const Scenario& s, const BattleOptions& options)
    : scenario(s),
      slot(options.wrap_host ? nullptr : options.slot),  // a wrapped host is the caller's
      bridge(options.objects),
      rng(options.seed.value_or(s.seed)),
      trace(options.trace) {
  result.seed = options.seed.value_or(s.seed);
  max_execs_per_tick = options.max_execs_per_tick;
  max_characters = options.max_characters;
  digesting = options.digest;
  search_out.reserve(list_room);
  order.reserve(list_room);
  skill_hurt.reserve(kSkillHurtRoom);
  for (Roster& r : rosters) {
    r.present.reserve(list_room);
    r.living.reserve(list_room);
  }
  for (std::vector<Character*>& list : handed)
    list.reserve(list_room);
  casters.reserve(256);
  // A kept layer serves only a battle of its own results mode.
  if (slot != nullptr && !slot->empty() && slot->layer_->legacy_results() == s.legacy_results) {
    silent = std::move(slot->silent_);
    services = std::move(slot->services_);
    layer = std::move(slot->layer_);
    services->bind(*this);
  } else {
    silent = std::make_unique<SilentConsole>();
    services = std::make_unique<EngineServices>(*this);
    Console* console = options.console != nullptr ? options.console : silent.get();
    BootOptions boot_options;
    boot_options.platform = "SERVER";
    boot_options.mainfilepath = "/battleai/battleai/ai/main.mod";
    boot_options.host = services->services();
    if (options.wrap_host) boot_options.host = options.wrap_host(boot_options.host);
    boot_options.console = console;
    boot_options.configfolder = scenario.configfolder;
    boot_options.config = options.config;
    boot_options.legacy_results = scenario.legacy_results;
    if (!boot_options.config)
      boot_options.config = load_config(scenario.configfolder, nullptr, console);
    layer = boot(boot_options);
  }

  layer->g_hurthelper().clear_guard_stats();
  if (const SystemConfig* system = layer->g_datahelper().get_systemconfig())
    max_energy = system->max_energy.value_or(100);

  for (const CharacterSpec& spec : scenario.our)
    add_character(spec, kOur, false, 0);
  for (const CharacterSpec& spec : scenario.enemy) {
    add_character(spec, kEnemy, false, 0);
    last_wave = std::max(last_wave, spec.cluster);
  }
  make_room();
  for (const auto& c : characters) {
    HookScope scope(*this, "on_addcharacter", c.get());
    layer->g_aihelper().on_addcharacter(to_layer(c.get()));
  }
}

void World::make_room() {
  take_room();
  make_spares();
  characters.reserve(characters.size() + spares.size() + 8);
  innereffects.prepare([](EngineInnerEffect&) {});
  caster_store.prepare([](EngineCaster&) {});
  running.reserve(2 * 64);
  for (std::vector<DueEffect>& slot : due_ring)
    slot.reserve(16);
  due_far.reserve(32);
  due_now.reserve(2 * 64);
  erased_effects.reserve(2 * 64);
  free_effects.reserve(2 * 64);
  projectiles.reserve(16);
  free_projectiles.reserve(16);
  while (free_projectiles.size() < 8)
    free_projectiles.push_back(std::make_unique<EngineProjectile>());
  freezes.reserve(8);
  scheduled.reserve(32);
  due_scratch.reserve(32);
  leases.reserve(8);
  while (leases.size() < 4)
    leases.push_back(std::make_unique<std::vector<Character*>>());
  for (const auto& lease : leases)
    lease->reserve(list_room);
}

void World::take_room() {
  if (slot == nullptr || slot->room_ == nullptr) return;
  KeptRoom& kept = *slot->room_;
  due_ring.swap(kept.due_ring);
  leases.swap(kept.leases);
  free_projectiles.swap(kept.projectiles);
}

void World::keep_room() {
  if (slot->room_ == nullptr) slot->room_ = std::make_unique<KeptRoom>();
  KeptRoom& kept = *slot->room_;
  for (std::vector<DueEffect>& due : due_ring)
    due.clear();
  kept.due_ring.swap(due_ring);
  kept.leases.swap(leases);
  // A projectile is made anew before it flies again (launch).
  kept.projectiles.swap(free_projectiles);
  for (std::unique_ptr<EngineProjectile>& p : projectiles)
    kept.projectiles.push_back(std::move(p));
}

World::~World() {
  if (slot == nullptr) return;
  // Only a battle played to its end hands its layer on: the layer's
  // end-of-battle hooks have cleared it then.
  if (over && result.fault.empty() && layer != nullptr) {
    slot->silent_ = std::move(silent);
    slot->services_ = std::move(services);
    slot->layer_ = std::move(layer);
  }
  // A spare never took a place: it is as it was made.
  for (std::unique_ptr<EngineCharacter>& c : spares)
    slot->spares_.push_back(std::move(c));
  keep_room();
}

EngineCharacter* World::add_character(const CharacterSpec& spec, int side, bool is_summon,
                                      double summoner) {
  const double myid = static_cast<double>(characters.size() + 1);
  std::unique_ptr<EngineCharacter> owned;
  if (is_summon && !spares.empty()) {
    owned = std::move(spares.back());
    spares.pop_back();
    owned->take_place(myid, side);
  } else {
    owned = std::make_unique<EngineCharacter>(*this, myid, side);
  }
  EngineCharacter* c = owned.get();
  c->unitid = spec.id;
  c->name = spec.name;
  c->summon = is_summon;
  c->summoner = summoner;
  for (int a = 0; a < AttrType::ATTR_CNT; ++a) {
    if (spec.attrs.set[static_cast<std::size_t>(a)])
      c->attrs[static_cast<std::size_t>(a)] = spec.attrs.value[static_cast<std::size_t>(a)];
  }
  c->attrs[AttrType::ID] = spec.id;
  c->attrs[AttrType::Lv] = spec.level;
  c->attrs[AttrType::X] = spec.x;
  c->attrs[AttrType::Y] = spec.y;
  if (!spec.attrs.set[AttrType::HP]) c->attrs[AttrType::HP] = c->attrs[AttrType::HPTop];
  if (!spec.attrs.set[AttrType::Speed]) c->attrs[AttrType::Speed] = kDefaultSpeed;
  if (!spec.attrs.set[AttrType::AInterval]) c->attrs[AttrType::AInterval] = kDefaultInterval;
  c->hp_changed();
  c->home_x = spec.x;
  c->home_y = spec.y;
  c->direction = side == kEnemy ? -1 : 1;
  c->put_val(keys::clusternum, side == kOur && !is_summon ? our_cluster : spec.cluster);
  c->vals.set(keys::juexinglevel, spec.juexinglevel);
  c->vals.set(keys::canultraskill, 0.0);
  c->vals.set(keys::ifultralock, 1.0);  // every ultra with a freeze time freezes the battle
  c->data[CD_JUEXING_LEVEL] = spec.juexinglevel;
  // Energy on being hit: one point per percent of HPTop lost.
  c->data[CD_ENERGYADD_ONHIT] = kEnergyOnHit;
  if (const Unit* unit = scenario.units.find(spec.id)) c->data[CD_SEX] = unit->sex;

  // Skills by slot of the character record: normal, ultra, then further
  // skills; those with a cast condition are also special skills. The list
  // keeps the slots' positions up to the last skill: an empty slot (0) is a
  // pair of id 0 and level 0, so that the second entry is always the ultra
  // (none, id 0, for a character without one) and skill indexes stay put.
  const CharacterRecord* record = layer->g_datahelper().get_characterdata(spec.id);
  if (record == nullptr && !is_summon) {
    throw ScenarioError(scenario.path + ": character " + number_text(spec.id) +
                        " has no record in " + scenario.configfolder + "_character_list.txt");
  }
  if (record != nullptr) {
    std::size_t slots = 0;  // up to the last skill
    for (std::size_t slot = 1; slot <= record->sk.size(); ++slot) {
      if (std::floor(record->sk.num(slot).value_or(0)) > 0) slots = slot;
    }
    c->skills.reserve(slots);
    c->records.reserve(slots);
    for (std::size_t slot = 1; slot <= slots; ++slot) {
      const double id = std::floor(record->sk.num(slot).value_or(0));
      if (!(id > 0)) {
        c->skills.push_back({0, 0});
        c->records.push_back(skill(0));
        continue;
      }
      c->skills.push_back({id, spec.level});
      const SkillRecord* s = skill(id);
      c->records.push_back(s);
      const double condition = s != nullptr ? std::floor(s->castcondition.value_or(0)) : 0;
      if (slot >= 3 && is_special_condition(condition)) {
        c->specials.emplace_back(id, static_cast<double>(slot - 1), spec.level,
                                 floor_to<int>(condition), cast_param(*s, 1), cast_param(*s, 2),
                                 s->range.value_or(0));
      }
    }
    c->index_specials();
    index_execs(c);
    if (c->records.size() >= 2 && c->records[1] != nullptr) {
      c->ultra = c->records[1];
      c->ultra_need = c->ultra->ultraenergy.value_or(max_energy);
    }
    c->energy_changed();
    c->data[CD_NORMAL_SKILL_ID] = c->skills.empty() ? 0.0 : c->skills.front().id;
    c->stats.hurt_by_skill.reserve(c->skills.size() + 1);
    c->stats.tallies.reserve(c->skills.size() + 1);
    c->stats.add_hurt(0, 0);
    for (const IdLevel& s : c->skills) {
      if (s.id > 0) c->stats.add_hurt(s.id, 0);
    }
  }
  characters.push_back(std::move(owned));
  roster_changed(c->teamside());
  entry_changed();
  c->make_room();
  if (characters.size() > list_room) {
    list_room = std::max(2 * list_room, characters.size());
    order.reserve(list_room);
    for (std::vector<Character*>& list : handed)
      list.reserve(list_room);
    search_out.reserve(list_room);
    for (Roster& r : rosters) {
      r.present.reserve(list_room);
      r.living.reserve(list_room);
    }
  }
  if (!is_summon) {
    const double cluster = c->clusternum();
    services->context.add_character_to_cluster(AITEAM_ORIGIN, side, cluster, c, false);
    services->context.add_character_to_cluster(AITEAM_FRIENDS_FOR_CLUSTER, side, cluster, c, false);
  }
  return c;
}

// --- World: draws and trace

double World::draw_percent() {
  const double value = rng.percent();
  emit(EventKind::kDraw, hook_myid, 0, 100, value, 0, 0, hook);
  return value;
}

double World::draw_below(double n) {
  const double whole = std::floor(n);
  if (!(whole >= 1)) return 0;  // no range to draw from: no draw
  // The largest range, the largest double below 2^64: a larger one
  // (infinity too) draws below it.
  constexpr double kMaxRange = 18446744073709549568.0;
  const double range = std::min(whole, kMaxRange);
  const double value = static_cast<double>(rng.below(clamp_cast<std::uint64_t>(range)));
  emit(EventKind::kDraw, hook_myid, 0, whole, value, 0, 0, hook);
  return value;
}

namespace {
constexpr double kDodgeLabel = kHitLabelDodge;
constexpr double kMissLabel = kHitLabelMiss;
}  // namespace

// What an event says of a skill is counted (SkillFigures) before the sinks
// see it; the event is made only for them.
void World::count_event(EventKind kind, double actor, double other, double id, double a,
                        double b, int code) {
  switch (kind) {
    case EventKind::kAction:
      // An attack started with a skill (a forced end of a charge repeats
      // the skill with its ticks released: not a cast).
      if (id > 0 && b == 0) tally_cast(actor, id);
      break;
    case EventKind::kExec:
      tally_exec(actor, a);
      break;
    case EventKind::kLabel:
      if (id == kDodgeLabel || id == kMissLabel) avoid_label = id;
      break;
    case EventKind::kHurt:
      if (id != 0) tally_landing(actor, a, code);
      avoid_label = 0;
      break;
    case EventKind::kDeath:
    case EventKind::kSummon:
      tally_presence(kind, actor, other, code);
      break;
    default:
      break;
  }
}

void World::record(EventKind kind, double actor, double other, double id, double a, double b,
                   int code, std::string_view text) {
  Event event;
  event.kind = kind;
  event.tick = tick;
  event.actor = actor;
  event.other = other;
  event.id = id;
  event.a = a;
  event.b = b;
  event.code = code;
  event.text = text;
  if (trace != nullptr) trace->record(event);
  if (digesting) digest.add_event(event);
}

void World::tally_cast(double actor, double skill) {
  if (EngineCharacter* c = character(actor)) c->stats.tally(skill).casts += 1;
}

void World::tally_exec(double actor, double skill) {
  if (EngineCharacter* c = character(actor)) c->stats.tally(skill).execs += 1;
}

// A hurt of an exec landed with `hurt` hit points and result `code`.
void World::tally_landing(double actor, double hurt, int code) {
  EngineCharacter* c = character(actor);
  if (c == nullptr) return;
  SkillFigures& f = c->stats.tally(current_skillid);
  f.landings += 1;
  if (code == static_cast<int>(NORMAL_HIT)) f.hits += 1;
  if (code == static_cast<int>(CRITICAL_HIT)) f.crits += 1;
  if (code != 0 && hurt == 0) f.blocked += 1;
  if (code == 0 && avoid_label == kDodgeLabel) f.dodges += 1;
  if (code == 0 && avoid_label == kMissLabel) f.misses += 1;
}

// A death, or a summon joining (code 0) or put to sleep (code 1).
void World::tally_presence(EventKind kind, double actor, double other, int code) {
  if (kind == EventKind::kDeath) {
    if (EngineCharacter* c = character(actor); c != nullptr && c->stats.left < 0)
      c->stats.left = tick;
    return;
  }
  if (EngineCharacter* c = character(other)) {
    if (code == 0) c->stats.entered = tick;
    if (code == 1 && c->stats.left < 0) c->stats.left = tick;
  }
}

// --- World: actions

void World::enter_action(EngineCharacter* c, int action, double ticks) {
  ActionHelper& actions = layer->g_actionhelper();
  actions.exit_action(to_layer(c));
  c->set_currentaction(action);
  c->starttick = c->localtick + 1;
  c->totaltick = std::max(0.0, ticks);
  Character* target = c->currenttarget;
  emit(EventKind::kAction, c->myid_, target != nullptr ? target->get_myid() : 0, 0, c->totaltick, 0,
       action);
  actions.did_enter_action(to_layer(c));
}

void World::make_roster(Roster& r, int side) {
  r.version = roster_version;
  r.present.clear();
  r.living.clear();
  const double cluster = current_cluster(side);
  for (const auto& c : characters) {
    if (c->asleep || c->teamside() != side || c->clusternum() != cluster) continue;
    r.present.push_back(c.get());
    if (!c->dead()) r.living.push_back(c.get());
  }
}

void World::make_order() {
  order_version = roster_version;
  order.clear();
  for (const auto& c : characters) {
    if (!c->out()) order.push_back(c.get());
  }
}

const SkillRecord* World::skill_of(const EngineCharacter* c, double skillid) const {
  const int slot = c->slot_of(skillid);
  return slot >= 0 ? c->records[static_cast<std::size_t>(slot)] : skill(skillid);
}

// --- World: ultra freezes
//
// The freeze queue's first freeze runs: for its freeze time (conf 9, at
// least 1 tick, counted from the tick it was pushed) every character but
// its caster waits: its local tick and cool-down stand still, it casts no
// ultra, chooses nothing, plays no attack and does not move. Scheduled
// execs, projectiles and inner effects go on. A freeze pushed while
// another runs runs first; the other resumes after it. A freeze ends early
// when its caster leaves the battle.

void World::push_freeze(const UltraFreezeRecord& record) {
  const double ticks = std::max(1.0, std::floor(record.freeze_time));
  freezes.push_back({record.myid, ticks});
  freezes_changed();
  emit(EventKind::kUltra, record.myid, 0, 0, 0, ticks, 1);
}

void World::advance_freezes() {
  if (freezes.empty()) return;
  Freeze& f = freezes.back();
  f.left -= 1;
  const EngineCharacter* caster = character(f.caster);
  if (f.left <= 0 || caster == nullptr || !caster->fighting()) freezes.pop_back();
  // A waiting freeze whose caster has gone ends too.
  while (!freezes.empty()) {
    const EngineCharacter* next = character(freezes.back().caster);
    if (next != nullptr && next->fighting()) break;
    freezes.pop_back();
  }
  freezes_changed();
}

// --- World: the tick

// The passes' visits are small, so that the compiler puts them inline
// into each_character's loops; what they do for a character that acts is
// a function of its own.

void World::ultras() {
  if (ultra_ready == 0) return;
  AttackAction& attack = layer->g_actionhelper().attackaction();
  each_character(characters.size(), descending, [&](EngineCharacter* c) {
    // An ultra and the energy for it first: that rules most characters out.
    if (!c->ultra_ready) return;
    if (!c->fighting() || stunned(c) || frozen(c)) return;
    offer_ultra(c, attack);
  });
}

void World::offer_ultra(EngineCharacter* c, AttackAction& attack) {
  const double ready = c->vals.get(keys::juexinglevel).as_number() > 0 ? 2 : 1;
  c->vals.set(keys::canultraskill, ready);
  double answer = 0;
  {
    HookScope scope(*this, "can_cast_ultra", c);
    answer = attack.can_cast_ultra(to_layer(c), false);
  }
  if (answer > 0) {
    HookScope scope(*this, "cast_ultra", c);
    attack.cast_ultra(to_layer(c), false);
  }
  c->vals.set(keys::canultraskill, 0.0);
}

void World::advance_moves() {
  if (movers == 0) return;
  each_character(characters.size(), descending, [&](EngineCharacter* c) {
    if (c->action != MOVE_ACTION || !c->fighting() || frozen(c) || c->localtick != c->starttick)
      return;
    move(c);
  });
}

void World::move(EngineCharacter* c) {
  Character* target = c->currenttarget;
  EngineCharacter* t = target != nullptr ? as_engine(target) : nullptr;
  if (t == nullptr || t->out()) {
    // No target: walk towards the nearest living rival.
    t = nullptr;
    double best = 0;
    for (const auto& other : characters) {
      if (other->get_teamside() == c->get_teamside() || !other->fighting()) continue;
      const double d = std::fabs(other->attrs[AttrType::X] - c->attrs[AttrType::X]);
      if (t == nullptr || d < best) {
        t = other.get();
        best = d;
      }
    }
    if (t == nullptr) return;
  }
  const SkillRecord* next = skill_of(c, c->actionatt[ActionAttType::NEXT_SKILL_ID]);
  const double range = next != nullptr ? next->range.value_or(0) : 0;
  const double dx = t->attrs[AttrType::X] - c->attrs[AttrType::X];
  const double dy = t->attrs[AttrType::Y] - c->attrs[AttrType::Y];
  const double distance = std::sqrt(dx * dx + dy * dy);
  // Walk at Speed, stopping just inside the range of the skill it moves for.
  const double step = std::min(c->attrs[AttrType::Speed], distance - range + 1);
  if (!(step > 0) || !(distance > 0)) return;
  c->attrs[AttrType::X] += dx * step / distance;
  c->attrs[AttrType::Y] += dy * step / distance;
  if (dx > 0) c->direction = 1;
  if (dx < 0) c->direction = -1;
}

inline void World::choose(EngineCharacter* c, ActionHelper& actions) {
  HookScope scope(*this, "action_selector", c);
  actions.action_selector(to_layer(c));
}

inline void World::play_attack(EngineCharacter* c, AttackAction& attack) {
  HookScope scope(*this, "attack_update", c);
  attack.update(to_layer(c));
}

void World::force_dead(EngineCharacter* c, ActionHelper& actions) {
  HookScope scope(*this, "force_enter_deadaction", c);
  actions.force_enter_deadaction(to_layer(c));
}

// Forces dead, in place order, every character in the battle below 1 hit
// point, but for one playing an attack it goes on with when dead.
void World::force_sinking_dead(ActionHelper& actions) {
  each_character(kAll, false, [&](EngineCharacter* c) {
    if (c->out() || c->attrs[AttrType::HP] >= 1) return;
    if (c->action == ATTACK_ACTION && c->tags.has(keys::deadattacking)) return;
    force_dead(c, actions);
  });
}

bool World::step() {
  if (over) return false;
  tick += 1;
  execs_in_tick = 0;
  {
    HookScope scope(*this, "order", nullptr);
    descending = draw_below(2) == 1;
  }
  {
    HookScope scope(*this, "on_update", nullptr);
    layer->g_aihelper().on_update(1);
  }
  const std::size_t n = characters.size();
  each_character(n, false, [&](EngineCharacter* c) {
    if (c->out() || frozen(c)) return;
    c->localtick += 1;
    double& cd = c->actionatt[ActionAttType::SKILL_ACTION_CD];
    if (cd > 0) cd = std::max(0.0, cd - 1);
  });

  // 1. Ultras.
  if (scenario.ultra_policy == UltraPolicy::kReady) ultras();

  // 2. Characters free to act choose.
  ActionHelper& actions = layer->g_actionhelper();
  each_character(n, descending, [&](EngineCharacter* c) {
    // Most are in an attack: that is looked at first.
    if (c->action == ATTACK_ACTION || c->action == DEATH_TRIGGERED_ATTACK_ACTION) return;
    if (!c->fighting() || stunned(c) || frozen(c)) return;
    if (c->localtick < c->starttick + c->totaltick) return;
    choose(c, actions);
  });

  // 3. Running attacks.
  AttackAction& attack = actions.attackaction();
  each_character(n, descending, [&](EngineCharacter* c) {
    if (c->action != ATTACK_ACTION || c->out() || stunned(c) || frozen(c)) return;
    play_attack(c, attack);
  });

  // 4-7.
  run_scheduled();
  awake_due_summons();
  fly_projectiles();
  tick_effects();
  advance_moves();

  // 8. The end of the update; nobody stays alive below 1 hit point (the
  // layer's hurt passes such a character by).
  {
    HookScope scope(*this, "on_update_end", nullptr);
    layer->g_aihelper().on_update_end();
  }
  recycle_effects();
  advance_freezes();
  if (sinking > 0) force_sinking_dead(actions);

  // 9. The end.
  const bool our_alive = has_living(kOur);
  const bool enemy_alive = has_living(kEnemy);
  if (!our_alive) {
    finish(enemy_alive ? kEnemy : 0);
  } else if (!enemy_alive) {
    if (enemy_cluster < last_wave) {
      next_cluster();
    } else {
      finish(kOur);
    }
  } else if (tick >= scenario.tick_limit) {
    finish(0);
  }
  if (!over && tick >= scenario.tick_limit) finish(0);
  return !over;
}

void World::next_cluster() {
  const double old = our_cluster;
  our_cluster += 1;
  enemy_cluster += 1;
  for (const auto& c : characters)
    c->cluster_changed();
  roster_changed();
  AiContextHelper& hooks = layer->g_aihelper();
  {
    HookScope scope(*this, "on_tonextcluster", nullptr);
    hooks.on_tonextcluster(0, 0);
  }
  // The living of our side walk on with the battle, back to their places.
  for (const auto& c : characters) {
    if (c->out() || c->side_ != kOur || c->clusternum() != old) continue;
    if (c->summon && c->vals.get(keys::teamside).is_number()) continue;  // moved by the layer
    for (int list : {AITEAM_ORIGIN, AITEAM_FRIENDS_FOR_CLUSTER}) {
      services->context.remove_character_from_cluster(list, kOur, old, c.get(), false);
      services->context.add_character_to_cluster(list, kOur, our_cluster, c.get(), false);
    }
    c->put_val(keys::clusternum, our_cluster);
    if (!c->summon) {
      c->attrs[AttrType::X] = c->home_x;
      c->attrs[AttrType::Y] = c->home_y;
    }
    c->direction = 1;
    c->currenttarget = nullptr;
  }
  {
    HookScope scope(*this, "on_to_nextcluster_init_cluster", nullptr);
    hooks.on_to_nextcluster_init_cluster(our_cluster, enemy_cluster);
  }
  {
    HookScope scope(*this, "on_to_nextcluster_end", nullptr);
    hooks.on_to_nextcluster_end(0, 0);
  }
  emit(EventKind::kCluster, 0, 0, 0, our_cluster, enemy_cluster, 0);
}

void World::finish(int winner) {
  if (over) return;
  over = true;
  result.winner = winner;
  result.ticks = tick;
  result.cluster = enemy_cluster;
  AiContextHelper& hooks = layer->g_aihelper();
  hooks.on_battle_finished();
  hooks.on_clear_server();
  emit(EventKind::kEnd, 0, 0, 0, tick, 0, winner);

  result.effects_running = 0;
  for (const EngineInnerEffect* e : running) {
    if (!e->erased) result.effects_running += 1;
  }
  // The final state joins the digest; the result's lists are made when
  // the result is asked (complete_result).
  if (digesting) digest_final_state();
  result.digest = digesting ? digest.value() : 0;
  result.guards = layer->g_hurthelper().guard_stats();
}

void World::digest_final_state() {
  for (const auto& c : characters) {
    digest.add_number(c->myid_);
    digest.add_number(c->attrs[AttrType::HP]);
    digest.add_number(c->attrs[AttrType::Energy]);
    digest.add_number(c->attrs[AttrType::X]);
    digest.add_number(c->attrs[AttrType::Y]);
    digest.add_number(c->action);
    digest.add_number(c->stats.hurt_dealt);
    digest.add_number(c->stats.hurt_taken);
    digest.add_number(c->stats.heals_given);
    digest.add_number(c->stats.kills);
    digest.add_number(c->stats.ultras);
    digest.add_number(c->stats.deaths);
  }
  digest.add_number(result.effects_running);
}

void World::complete_result() {
  result.hurt_by_skill.clear();
  for (const auto& [skill, hurt] : skill_hurt)
    result.hurt_by_skill[skill] = hurt;
  if (!over || !result.fault.empty() || result_lists_made) return;
  result_lists_made = true;
  result.characters.clear();
  result.characters.reserve(characters.size());
  for (const auto& c : characters) {
    CharacterResult& r = result.characters.emplace_back();
    r.myid = c->myid_;
    r.id = c->unitid;
    r.name = c->name;
    r.side = c->side_;
    r.summon = c->summon;
    r.summoner = c->summoner;
    r.hurt_dealt = c->stats.hurt_dealt;
    r.hurt_taken = c->stats.hurt_taken;
    r.heals_given = c->stats.heals_given;
    r.heals_received = c->stats.heals_received;
    r.kills = c->stats.kills;
    r.ultras = c->stats.ultras;
    r.deaths = c->stats.deaths;
    for (const auto& [skill, hurt] : c->stats.hurt_by_skill) {
      if (hurt != 0) r.hurt_by_skill[skill] += hurt;
      if (hurt != 0) r.skills[skill].hurt += hurt;
    }
    for (const CharacterStats::Tally& t : c->stats.tallies) {
      SkillFigures& f = r.skills[t.skill];
      const double hurt = f.hurt;
      f = t.figures;
      f.hurt = hurt;
    }
    r.alive_ticks = std::max(0.0, (c->stats.left >= 0 ? c->stats.left : tick) - c->stats.entered);
    r.hp = c->attrs[AttrType::HP];
    r.hptop = c->attrs[AttrType::HPTop];
  }
}

void World::add_skill_hurt(double skill, double hurt) {
  for (auto& entry : skill_hurt) {
    if (entry.first == skill) {
      entry.second += hurt;
      return;
    }
  }
  first_skill_hurt(skill, hurt);
}

void World::first_skill_hurt(double skill, double hurt) {
  skill_hurt.emplace_back(skill, 0.0).second += hurt;
}

// --- Battle

Battle::Battle(const Scenario& scenario, const BattleOptions& options)
    : world_(std::make_unique<World>(scenario, options)) {}

Battle::~Battle() = default;

bool Battle::step() {
  try {
    return world_->step();
  } catch (const AssertionError& e) {
    World& w = *world_;
    w.over = true;
    w.result.winner = 0;
    w.result.ticks = w.tick;
    w.result.cluster = w.enemy_cluster;
    w.result.characters.clear();
    w.result.fault = e.what();
    w.result.digest = w.digesting ? w.digest.value() : 0;
    if (w.layer != nullptr) w.result.guards = w.layer->g_hurthelper().guard_stats();
    return false;
  }
}

const BattleResult& Battle::run() {
  while (step()) {
  }
  world_->complete_result();
  return world_->result;
}

bool Battle::finished() const {
  return world_->over;
}

double Battle::tick() const {
  return world_->tick;
}

std::vector<CharacterView> Battle::characters() const {
  std::vector<CharacterView> views;
  // The views are copies in myid order and include the dead, so they do not follow later ticks.
  for (const auto& c : world_->characters) {
    CharacterView v;
    v.myid = c->myid_;
    v.side = c->get_teamside();
    v.hp = c->attrs[AttrType::HP];
    v.hptop = c->attrs[AttrType::HPTop];
    v.action = c->action;
    v.dead = c->dead();
    views.push_back(v);
  }
  return views;
}

const BattleResult& Battle::result() const {
  world_->complete_result();
  return world_->result;
}

BattleResult Battle::take_result() {
  world_->complete_result();
  return std::move(world_->result);
}

}  // namespace battleai::engine
