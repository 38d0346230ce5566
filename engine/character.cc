// The engine's host objects: characters, special skills, inner effects,
// casters and projectiles.
#include <algorithm>
#include <cmath>
#include <string>

#include "battleai/config/configdatahelper.h"
#include "battleai/config/records.h"
#include "battleai/datadefs/castertype.h"
#include "battleai/datadefs/teamside.h"
#include "battleai/layer.h"
#include "common/fpconv.h"
#include "world.h"

namespace battleai::engine {

// --- KeyedValues / KeyedCounts

Value KeyedValues::runtime_get(Key key) const {
  // A key that was never set reads as nil, the same answer as a key set to nil.
  const auto it = runtime_.find(key.text());
  return it == runtime_.end() ? Value() : it->second;
}

// A fixed key indexes its slot directly by id; any other key is looked up by its text. The owning
// string made for the emplace is needed only for a key's first value, since later ones overwrite
// the entry in place.
void KeyedValues::set(Key key, const Value& value) {
  if (key.is_fixed()) {
    fixed_[static_cast<std::size_t>(key.id())] = value;
    return;
  }
  const auto it = runtime_.find(key.text());
  if (it != runtime_.end()) {
    it->second = value;
  } else {
    runtime_.emplace(std::string(key.text()), value);
  }
}

// Setting a key to nil therefore takes it out of has(), although its slot or map entry stays.
bool KeyedValues::has(Key key) const {
  return !get(key).is_nil();
}

// A linear search over the entries. A key that is not fixed must match in text as well as in id,
// so two such keys with one id keep separate values.
void SparseValues::set(Key key, const Value& value) {
  for (Entry& e : entries_) {
    if (e.id == key.id() && (key.is_fixed() || e.text == key.text())) {
      e.value = value;
      return;
    }
  }
  Entry& e = entries_.emplace_back();
  e.id = key.id();
  // For a fixed key the id alone identifies the entry, so its text stays empty.
  if (!key.is_fixed()) e.text = std::string(key.text());
  e.value = value;
}

bool KeyedCounts::runtime_has(Key key) const {
  return runtime_.find(key.text()) != runtime_.end();
}

// An absent key and a stored 0 both read as 0; runtime_has tells them apart.
double KeyedCounts::runtime_get(Key key) const {
  const auto it = runtime_.find(key.text());
  return it == runtime_.end() ? 0 : it->second;
}

void KeyedCounts::runtime_set(Key key, double count) {
  const auto it = runtime_.find(key.text());
  if (it != runtime_.end()) {
    it->second = count;
  } else {
    runtime_.emplace(std::string(key.text()), count);
  }
}

void KeyedCounts::runtime_erase(Key key) {
  const auto it = runtime_.find(key.text());
  if (it != runtime_.end()) runtime_.erase(it);
}

// --- EngineSpecialSkill
//
// When the engine offers a special skill, by its cast condition; p1 and p2
// are its cast parameters 1 and 2 (conf 11: a number is p1; absent 0),
// HP percentages compare HP × 100 with p × HPTop:
//   2  the dead skill: once a life (the layer casts it as its caster dies);
//   3  its current target, alive, is at or below p1% of its hit points;
//   9  p1 ticks (p1 above 0) have passed since its last start, or since
//      the battle began before the first;
//   11 a living friend of its cluster (itself included) is at or below p1%;
//   12 at least p1 (at least 1) living rivals stand within its range (conf 14);
//   13 always (an opening skill);
//   16 its own hit points are at or below p1%;
//   17 a friend has died since its last start, or since the battle began.
// Conditions other than 2 and 9 are offered again only p2 ticks after
// their last start, and once a life when p2 is 0 or less. A start is the
// layer's on_startcastskill with the skill id.

bool EngineSpecialSkill::cooled(double tick) const {
  // The first start needs no wait. With p2 = 50 and a last start at tick 100, the skill is offered
  // again from tick 150; with p2 = 0 the second test fails for good once there has been a start.
  if (starts == 0) return true;
  return param2_ > 0 && tick - last_start >= param2_;
}

namespace {

bool at_or_below(const EngineCharacter& c, double percent) {
  // A character whose HPTop is 0 never passes. Otherwise the limit is inclusive: 300 of 1000 hit
  // points at 30% compares 30000 with 30000 and passes.
  const double top = c.attrs[AttrType::HPTop];
  return top > 0 && c.attrs[AttrType::HP] * 100 <= percent * top;
}

}  // namespace

// Conditions 2 and 9 return from the first switch because they keep their own timing; the others
// must first pass cooled(), and only then is their own test made.
bool EngineSpecialSkill::can_cast(Character* character) {
  EngineCharacter* c = as_engine(character);
  const World& w = *c->world_;
  if (c->out()) return false;
  switch (condition_) {
    case 2:
      return starts == 0;
    case 9: {
      if (!(param1_ > 0)) return false;
      // Before the first start the wait runs from tick 0. With p1 = 100 the skill is offered from
      // tick 100, and after a start at tick 130 from tick 230.
      const double since = starts == 0 ? 0 : last_start;
      return w.tick - since >= param1_;
    }
    default:
      break;
  }
  if (!cooled(w.tick)) return false;
  switch (condition_) {
    case 3: {
      if (c->currenttarget == nullptr) return false;
      const EngineCharacter* t = as_engine(c->currenttarget);
      return t->fighting() && at_or_below(*t, param1_);
    }
    case 11:
      // The character is itself in w.characters, so its own low hit points can satisfy the
      // condition.
      for (const auto& other : w.characters) {
        if (other->get_teamside() == c->get_teamside() && other->fighting() &&
            other->clusternum() == c->clusternum() && at_or_below(*other, param1_))
          return true;
      }
      return false;
    case 12: {
      // A missing or zero p1 still asks for one rival.
      const double need = std::max(1.0, param1_);
      double near = 0;
      for (const auto& other : w.characters) {
        if (other->get_teamside() == c->get_teamside() || !other->fighting()) continue;
        const double dx = other->attrs[AttrType::X] - c->attrs[AttrType::X];
        const double dy = other->attrs[AttrType::Y] - c->attrs[AttrType::Y];
        // Straight-line distance with an inclusive limit: offsets of 3 and 4 give 5, which is
        // within a range of 5.
        if (std::sqrt(dx * dx + dy * dy) <= range_) near += 1;
      }
      return near >= need;
    }
    case 13:
      return true;
    case 16:
      return at_or_below(*c, param1_);
    case 17:
      // A negative last_frienddead means no friend has died yet. The comparison is inclusive, so a
      // death in the same tick as the last start counts.
      return c->last_frienddead >= 0 && (starts == 0 || c->last_frienddead >= last_start);
    default:
      return false;
  }
}

// --- EngineCharacter

int EngineCharacter::get_teamside() {
  return teamside_;
}

// Values for other keys are just stored. These two also feed cluster_ and teamside_, the copies
// that the roster and target searches read, so they have to be changed through here. The value is
// stored first because the copies are worked out from the stored values.
void EngineCharacter::put_val(Key key, const Value& value) {
  vals.set(key, value);
  if (key != keys::clusternum && key != keys::teamside) return;
  const double cluster = vals.fixed(keys::clusternum).as_number();
  // A summon that fights for the other side carries its side as a value.
  const Value& side = vals.fixed(keys::teamside);
  const int teamside = summon && side.is_number() ? clamp_cast<int>(side.as_number()) : side_;
  // With the same side and cluster nobody moves between rosters, so roster_changed is not called.
  if (cluster == cluster_ && teamside == teamside_) {
    cluster_changed();
    return;
  }
  // The old side is kept before it is overwritten, because a change of side alters two rosters:
  // the one left and the one joined. A change of cluster alone reports one side once.
  const int was = teamside_;
  cluster_ = cluster;
  teamside_ = teamside;
  cluster_changed();
  world_->roster_changed(teamside_);
  if (was != teamside_) world_->roster_changed(was);
}

// Counts the running effects of each number, so has_effect can answer without a scan. effect_on_
// and present_ change only when a count goes from 0 to 1. Each call needs one matching
// effect_left, with the effect number and bylayer unchanged in between, or the counts drift.
void EngineCharacter::effect_entered(const EngineInnerEffect* e) {
  const int n = e->exec.effect;
  if (n >= 0 && n < kEffectNumbers) {
    if (effect_count_[static_cast<std::size_t>(n)]++ == 0) {
      effect_on_[static_cast<std::size_t>(n)] = true;
      present_.add(n);
    }
  } else {
    // Numbers outside the table share one count, which only tells has_effect whether a scan is
    // worthwhile.
    beyond_count_ += 1;
  }
  if (n == kVertigoEffect && !e->bylayer) host_vertigo_ += 1;
}

void EngineCharacter::effect_left(const EngineInnerEffect* e) {
  const int n = e->exec.effect;
  if (n >= 0 && n < kEffectNumbers) {
    // With two running effects of number n, the first to leave takes the count from 2 to 1 and the
    // flag stays; the second brings it to 0 and clears it.
    if (--effect_count_[static_cast<std::size_t>(n)] == 0) {
      effect_on_[static_cast<std::size_t>(n)] = false;
      present_.remove(n);
    }
  } else {
    beyond_count_ -= 1;
  }
  if (n == kVertigoEffect && !e->bylayer) host_vertigo_ -= 1;
}

Character* EngineCharacter::get_summonsource() {
  // A summoner of 0 or less means there is none.
  return summoner > 0 ? world_->character(summoner) : nullptr;
}

// The character held in the CD_KILLER slot takes precedence; the plain killer number is used when
// the slot holds no character.
double EngineCharacter::get_killer_myid() {
  Character* k = data[CD_KILLER].as_character();
  return k != nullptr ? k->get_myid() : killer;
}

// A negative index is beyond the tables as unsigned.
double EngineCharacter::get_attr(int attr) {
  const auto at = static_cast<unsigned>(attr);
  return at < attrs.size() ? attrs[at] : 0;
}

// Hit points, energy and the maximum go through their own updates, which clamp the value and keep
// the world's counters in step. Other attributes are stored as given, and an index outside the
// table is ignored.
void EngineCharacter::set_attr(int attr, double value) {
  if (attr < 0 || attr >= AttrType::ATTR_CNT) return;
  if (attr == AttrType::HP) {
    update_hp(value);
    return;
  }
  if (attr == AttrType::Energy) {
    update_energy(value);
    return;
  }
  if (attr == AttrType::HPTop) {
    // A lower maximum takes the hit points down with it; it never falls
    // below 1 (an effect lowering it by more leaves 1).
    attrs[AttrType::HPTop] = value >= 1 ? value : 1.0;
    // Passing the current hit points through again clamps them to the new maximum: 800 of 1000
    // becomes 500 of 500. Raising the maximum gives no hit points back.
    update_hp(attrs[AttrType::HP]);
    return;
  }
  attrs[static_cast<std::size_t>(attr)] = value;
}

void EngineCharacter::update_hp(double hp) {
  const double top = attrs[AttrType::HPTop];
  // The upper bound is kept at 0 or more because std::clamp requires its low bound not to exceed
  // its high one.
  const double clamped = std::clamp(hp, 0.0, top > 0 ? top : 0.0);
  attrs[AttrType::HP] = clamped;
  hp_changed();
}

// Must run after a change to the hit points or to out_. A character is standing with at least 1
// hit point, so 0.5 already counts as sinking. world_->sinking moves only when this character's
// state flips, so repeated calls do not count it twice.
void EngineCharacter::hp_changed() {
  standing_ = !out_ && attrs[AttrType::HP] >= 1;
  const bool sinking = !out_ && attrs[AttrType::HP] < 1;
  if (sinking == sinking_) return;
  sinking_ = sinking;
  if (sinking) {
    world_->sinking += 1;
  } else {
    world_->sinking -= 1;
  }
}

void EngineCharacter::update_energy(double energy) {
  attrs[AttrType::Energy] = std::clamp(energy, 0.0, world_->max_energy);
  energy_changed();
}

// Keeps world_->ultra_ready as a count of characters by the same flip test as hp_changed. The
// result depends on ultra and ultra_need as well as on energy, so a change to either needs this
// call too.
void EngineCharacter::energy_changed() {
  const bool ready = ultra != nullptr && !(attrs[AttrType::Energy] < ultra_need);
  if (ready == ultra_ready) return;
  ultra_ready = ready;
  if (ready) {
    world_->ultra_ready += 1;
  } else {
    world_->ultra_ready -= 1;
  }
}

// The opcodes in the switch are answered from live fields, the rest from the data array. An opcode
// outside the array reads as nil.
Value EngineCharacter::get_data(int opcode) {
  switch (opcode) {
    case CD_MYID:
      return myid_;
    case CD_TOTALTICK:
      return totaltick;
    case CD_LOCALTICK:
      return localtick;
    case CD_STARTTICK:
      return starttick;
    case CD_TEAMSIDE:
      return get_teamside();
    case CD_DIRECTION:
      return direction;
    case CD_CURRENTACTION:
      return action;
    default:
      break;
  }
  if (opcode < 0 || opcode >= static_cast<int>(data.size())) return Value();
  return data[static_cast<std::size_t>(opcode)];
}

void EngineCharacter::set_data(int opcode, const Value& value) {
  if (opcode < 0 || opcode >= static_cast<int>(data.size())) return;
  data[static_cast<std::size_t>(opcode)] = value;
}

namespace {

// Builds the map key for counters that do not fit a CounterKey. std::to_string writes six
// decimals, so the key "hit" with indices 1 and 2 becomes "hit|1.000000|2.000000".
std::string counter_text(Key key, std::span<const double> index) {
  std::string text(key.text());
  for (double i : index) {
    text += '|';
    text += std::to_string(i);
  }
  return text;
}

// Returns false for a key that is not fixed or has more indices than CounterKey holds. The answer
// depends only on the key and the number of indices, so get_val and set_val pick the same map for
// the same counter.
bool counter_key(Key key, std::span<const double> index, EngineCharacter::CounterKey& out) {
  if (!key.is_fixed() || index.size() > out.index.size()) return false;
  out.id = key.id();
  out.size = index.size();
  for (std::size_t i = 0; i < index.size(); ++i)
    out.index[i] = index[i];
  return true;
}

}  // namespace

// A counter that was never set reads as 0, and reading it adds no entry.
double EngineCharacter::get_val(Key key, std::span<const double> index) {
  CounterKey k;
  if (counter_key(key, index, k)) {
    const auto it = counters.find(k);
    return it == counters.end() ? 0 : it->second;
  }
  const auto it = runtime_counters.find(counter_text(key, index));
  return it == runtime_counters.end() ? 0 : it->second;
}

void EngineCharacter::set_val(Key key, std::span<const double> index, double value) {
  CounterKey k;
  if (counter_key(key, index, k)) {
    counters[k] = value;
  } else {
    runtime_counters[counter_text(key, index)] = value;
  }
}

void EngineCharacter::add_tag(Key name) {
  // A tag that is already present keeps its value.
  if (!tags.has(name)) tags.set(name, 1);
}

// Records the start on each special with this skill id; starts and last_start, which can_cast
// reads, decide when it is offered again. attack_starts counts the call whatever the skill.
void EngineCharacter::on_startcastskill(double skillid) {
  attack_starts += 1;
  for (EngineSpecialSkill& s : specials) {
    if (s.get_skillid() == skillid) s.started(world_->tick);
  }
  world_->start_accumulate(this, skillid);
}

void EngineCharacter::on_frienddead(Character*) {
  // Read by condition 17 in can_cast.
  last_frienddead = world_->tick;
}

double EngineCharacter::get_currentalternateaccumaxtick(double skillid) {
  for (const auto& [id, tick] : altaccu) {
    if (id == skillid) return tick;
  }
  // -1 marks a skill with no entry, which keeps it apart from a stored tick of 0.
  return -1;
}

void EngineCharacter::set_currentalternateaccumaxtick(double skillid, double tick) {
  for (auto& entry : altaccu) {
    if (entry.first == skillid) {
      entry.second = tick;
      return;
    }
  }
  altaccu.emplace_back(skillid, tick);
}

// Only running inner effects are in `effects` (one that ends leaves it at
// once), so the count of a number in the table answers.
bool EngineCharacter::has_effect(int effect) {
  // A negative number is beyond the table as unsigned.
  const auto n = static_cast<unsigned>(effect);
  if (n < static_cast<unsigned>(kEffectNumbers)) return effect_on_[n];
  // With no running effect outside the table the list need not be searched.
  if (beyond_count_ == 0) return false;
  for (const EngineInnerEffect* e : effects) {
    if (e->exec.effect == effect && !e->erased) return true;
  }
  return false;
}

bool EngineCharacter::has_mark(double markid) {
  for (const auto& mark : marks) {
    if (mark.first == markid) return true;
  }
  return false;
}

// Marks are looked up by mark id and effects by their exec id; any other caster type is answered
// with false.
bool EngineCharacter::has_caster(int castertype, double id) {
  if (castertype == eMarkExec) return has_mark(id);
  if (castertype != eEffectExec) return false;
  for (const EngineInnerEffect* e : effects) {
    if (e->exec.execid == id && !e->erased) return true;
  }
  return false;
}

// effect_list_ is one buffer, cleared and refilled on each call. may_have is asked first, so the
// scan is skipped for a number it rules out.
InnerEffectList EngineCharacter::get_innereffects(int effect) {
  effect_list_.clear();
  if (!may_have(effect)) return effect_list_;
  for (EngineInnerEffect* e : effects) {
    if (e->exec.effect == effect && !e->erased) effect_list_.push_back(e);
  }
  return effect_list_;
}

// Caster ids count from 1, so id 3 is casters[2]; the negated test also turns away NaN. The caster
// is returned only if one of this character's running effects came from it.
EffectCaster* EngineCharacter::get_effectcaster(double myid) {
  if (!(myid >= 1) || myid > static_cast<double>(world_->casters.size())) return nullptr;
  EngineCaster* caster = world_->casters[static_cast<std::size_t>(myid) - 1];
  for (const EngineInnerEffect* e : effects) {
    if (e->caster == caster) return caster;
  }
  return nullptr;
}

// The order matters: the old state is read before action changes, out_ is worked out from the new
// action, and hp_changed then needs the new out_. The movers count drops for the old action and
// rises for the new one, so moving again while moving leaves it as it was.
void EngineCharacter::set_currentaction(int a) {
  const bool was_dead = dead();
  if (action == MOVE_ACTION) world_->movers -= 1;
  if (a == MOVE_ACTION) world_->movers += 1;
  action = a;
  out_ = asleep || dead();
  hp_changed();
  if (was_dead != dead()) world_->roster_changed(teamside_);
  // A character back from the dead and awake is reported as a new entry.
  if (was_dead && !dead() && !asleep) world_->entry_changed();
  // Only the step from alive to dead counts as a death, so going from one dead action to another
  // adds nothing.
  if (!was_dead && dead()) {
    stats.deaths += 1;
    const double killermyid = get_killer_myid();
    EngineCharacter* k = world_->character(killermyid);
    // A character that killed itself earns no kill, but the death event still names it.
    if (k != nullptr && k != this) k->stats.kills += 1;
    world_->emit(EventKind::kDeath, myid_, killermyid, 0, 0, 0, a);
  }
}

double EngineCharacter::get_actionatt(int slot) {
  const auto at = static_cast<unsigned>(slot);
  return at < actionatt.size() ? actionatt[at] : 0;
}

void EngineCharacter::set_actionatt(int slot, double value) {
  const auto at = static_cast<unsigned>(slot);
  if (at < actionatt.size()) actionatt[at] = value;
}

// An empty slot of the skill list (id 0) is no skill.
double EngineCharacter::get_skilllevel(double skillid) {
  if (!(skillid > 0)) return 0;
  for (const IdLevel& s : skills) {
    if (s.id == skillid) return s.level;
  }
  return 0;
}

// Differs from testing get_skilllevel for 0: a skill held at level 0 is still held.
bool EngineCharacter::has_skill(double skillid) {
  if (!(skillid > 0)) return false;
  for (const IdLevel& s : skills) {
    if (s.id == skillid) return true;
  }
  return false;
}

IdLevel EngineCharacter::get_normalskill() {
  // The front of the skill list is the normal skill, so the order of skills matters.
  return skills.empty() ? IdLevel{} : skills.front();
}

// Conditions below kConditions are answered from special_of, which holds pointers into specials.
// index_specials has to run again after specials changes, or the pointers go stale.
SpecialSkill* EngineCharacter::get_special_skill(int condition) {
  const auto at = static_cast<unsigned>(condition);  // a negative one is beyond
  if (at < kConditions) return special_of[at];
  for (EngineSpecialSkill& s : specials) {
    if (s.condition() == condition) return &s;
  }
  return nullptr;
}

void EngineCharacter::index_specials() {
  special_of.fill(nullptr);
  // Walks backwards so that the earliest special wins when two share a condition, as in the scan
  // of get_special_skill. With entries 0 and 2 on one condition, 2 is written first and then
  // replaced by 0.
  for (std::size_t i = specials.size(); i-- > 0;) {
    const auto at = static_cast<unsigned>(specials[i].condition());
    if (at < kConditions) special_of[at] = &specials[i];
  }
}

double EngineCharacter::get_skillinfobackup(double skillid) {
  const auto it = backup.find(skillid);
  return it == backup.end() ? 0 : it->second;
}

// Changes the level in each slot with this id and adds no skill that is missing.
void EngineCharacter::update_skilllevel(double skillid, double level) {
  if (!(skillid > 0)) return;
  for (IdLevel& s : skills) {
    if (s.id == skillid) s.level = level;
  }
}

// The two teams are served from the world's rosters: living for the tmp lists, present for the
// current ones, which may include the dead. Any other side is searched for directly.
CharacterList EngineCharacter::fill(bool friends, bool living_only) {
  const int own = teamside_;
  const int wanted = friends ? own : rival_teamside(own);
  if (wanted != kOur && wanted != kEnemy) return fill_other(wanted, living_only);
  const World::Roster& r = world_->roster(wanted);
  return living_only ? r.living : r.present;
}

// A side of neither team: nobody is on it but, perhaps, itself.
CharacterList EngineCharacter::fill_other(int wanted, bool living_only) {
  std::vector<Character*>& out = world_->hand_out_list();
  const double cluster = world_->current_cluster(wanted);
  for (const auto& c : world_->characters) {
    if (c->asleep || c->teamside_ != wanted || c->cluster_ != cluster) continue;
    if (living_only && c->dead()) continue;
    out.push_back(c.get());
  }
  return out;
}

CharacterList EngineCharacter::get_currentfriendlist() {
  return fill(true, false);
}
CharacterList EngineCharacter::get_currentrivallist() {
  return fill(false, false);
}
CharacterList EngineCharacter::get_tmp_friends() {
  return fill(true, true);
}
CharacterList EngineCharacter::get_tmp_rivals() {
  return fill(false, true);
}

// Dead summons are included; sleeping ones are not.
CharacterList EngineCharacter::get_summons() {
  std::vector<Character*>& out = world_->hand_out_list();
  for (const auto& c : world_->characters) {
    if (c->summon && c->summoner == myid_ && !c->asleep) out.push_back(c.get());
  }
  return out;
}

bool EngineCharacter::canbeattack(Character*, bool) {
  // standing_ is kept by hp_changed, so the answer is the same for any attacker.
  return standing_;
}

bool EngineCharacter::is_findabletoattacker(Character*, bool) {
  return standing_;
}

bool EngineCharacter::is_findabletoskillcaster(Character*) {
  // Looser than the attacker test: a character with less than 1 hit point that is not yet out can
  // still be found.
  return !out();
}

// Appends without searching, as first_tally does, so call it only for a skill that has no entry
// yet, or the skill gets two.
void CharacterStats::first_hurt(double skill, double hurt) {
  hurt_by_skill.emplace_back(skill, hurt);
}

SkillFigures& CharacterStats::first_tally(double skill) {
  return tallies.emplace_back(Tally{skill, {}}).figures;
}

// --- Inner effects, casters, projectiles

void EngineInnerEffect::reset() {
  // data is moved out before the assignment overwrites the object, then put back empty, so the
  // same container carries on after the reset.
  SparseValues kept = std::move(data);
  *this = EngineInnerEffect();
  kept.clear();
  data = std::move(kept);
}

EffectCaster* EngineInnerEffect::get_parentcaster() {
  return caster;
}
Character* EngineInnerEffect::get_origin() {
  return world->character(origin);
}
Character* EngineInnerEffect::get_originsafe() {
  return world->character(origin);
}
Character* EngineInnerEffect::get_target() {
  return world->character(target);
}
Character* EngineInnerEffect::get_targetsafe() {
  return world->character(target);
}

// An effect without a record or a target attribute is none, and one on hit points is not counted
// as an attribute effect.
bool EngineInnerEffect::is_attr_effect() {
  if (record == nullptr) return false;
  const double attr = record->targetattribute.value_or(-1);
  return attr >= 0 && attr != static_cast<double>(AttrType::HP);
}

// Returns the change that really took place, since set_attr may clamp: adding 100 to 950 of 1000
// hit points returns 50. deapply_attr_on_target needs that figure, not the requested value.
double EngineInnerEffect::apply_attr_on_target(Character* character, int attr, double value) {
  const double before = character->get_attr(attr);
  character->set_attr(attr, before + value);
  const double after = character->get_attr(attr);
  return after - before;
}

void EngineInnerEffect::deapply_attr_on_target(Character* character, int attr, double,
                                               double realchange_value) {
  const double now = character->get_attr(attr);
  // Takes back the real change, not the requested one, so an addition that was cut short is not
  // undone by too much.
  character->set_attr(attr, now - realchange_value);
}

void EngineCaster::cast_innereffect_by_idx(double index, Character* target) {
  // Only indices from 0 to 2 start an effect; NaN fails the first test.
  if (!(index >= 0) || index > 2 || target == nullptr) return;
  world->start_innereffect(this, clamp_cast<int>(index), as_engine(target));
}

Character* EngineProjectile::get_origin() {
  return world->character(origin);
}

}  // namespace battleai::engine
