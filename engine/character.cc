// The engine's host objects: characters, special skills, inner effects,
// casters and projectiles.
#include <algorithm>
#include <cmath>
#include <string>

#include "battleai/config/configdatahelper.h"
#include "battleai/config/records.h"
#include "battleai/datadefs/teamside.h"
#include "battleai/layer.h"
#include "world.h"

namespace battleai::engine {

// --- KeyedValues / KeyedCounts

Value KeyedValues::get(Key key) const {
  if (key.is_fixed()) return fixed_[static_cast<std::size_t>(key.id())];
  const auto it = runtime_.find(key.text());
  return it == runtime_.end() ? Value() : it->second;
}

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

bool KeyedValues::has(Key key) const {
  return !get(key).is_nil();
}

bool KeyedCounts::has(Key key) const {
  if (key.is_fixed()) return present_[static_cast<std::size_t>(key.id())];
  return runtime_.find(key.text()) != runtime_.end();
}

double KeyedCounts::get(Key key) const {
  if (key.is_fixed()) return count_[static_cast<std::size_t>(key.id())];
  const auto it = runtime_.find(key.text());
  return it == runtime_.end() ? 0 : it->second;
}

void KeyedCounts::set(Key key, double count) {
  if (key.is_fixed()) {
    count_[static_cast<std::size_t>(key.id())] = count;
    present_[static_cast<std::size_t>(key.id())] = true;
    return;
  }
  const auto it = runtime_.find(key.text());
  if (it != runtime_.end()) {
    it->second = count;
  } else {
    runtime_.emplace(std::string(key.text()), count);
  }
}

void KeyedCounts::erase(Key key) {
  if (key.is_fixed()) {
    count_[static_cast<std::size_t>(key.id())] = 0;
    present_[static_cast<std::size_t>(key.id())] = false;
    return;
  }
  const auto it = runtime_.find(key.text());
  if (it != runtime_.end()) runtime_.erase(it);
}

// --- EngineSpecialSkill

bool EngineSpecialSkill::can_cast(Character* character) {
  if (condition_ != 2) return false;
  return !as_engine(character)->deadskill_used;
}

// --- EngineCharacter

int EngineCharacter::get_teamside() {
  // A summon that fights for the other side carries its side as a value.
  if (!summon) return side_;
  const Value& side = vals.fixed(keys::teamside);
  return side.is_number() ? static_cast<int>(side.as_number()) : side_;
}

Character* EngineCharacter::get_summonsource() {
  return summoner > 0 ? world_.character(summoner) : nullptr;
}

double EngineCharacter::get_killer_myid() {
  Character* k = data[CD_KILLER].as_character();
  return k != nullptr ? k->get_myid() : killer;
}

double EngineCharacter::get_attr(int attr) {
  if (attr < 0 || attr >= AttrType::ATTR_CNT) return 0;
  return attrs[static_cast<std::size_t>(attr)];
}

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
  attrs[static_cast<std::size_t>(attr)] = value;
}

void EngineCharacter::update_hp(double hp) {
  const double top = attrs[AttrType::HPTop];
  const double clamped = std::clamp(hp, 0.0, top > 0 ? top : 0.0);
  attrs[AttrType::HP] = clamped;
}

void EngineCharacter::update_energy(double energy) {
  attrs[AttrType::Energy] = std::clamp(energy, 0.0, world_.max_energy);
}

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

std::string counter_text(Key key, std::span<const double> index) {
  std::string text(key.text());
  for (double i : index) {
    text += '|';
    text += std::to_string(i);
  }
  return text;
}

bool counter_key(Key key, std::span<const double> index, EngineCharacter::CounterKey& out) {
  if (!key.is_fixed() || index.size() > out.index.size()) return false;
  out.id = key.id();
  out.size = index.size();
  for (std::size_t i = 0; i < index.size(); ++i)
    out.index[i] = index[i];
  return true;
}

}  // namespace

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
  if (name == keys::deadattacking) deadskill_used = true;  // the dead skill is cast once a life
  if (!tags.has(name)) tags.set(name, 1);
}

bool EngineCharacter::has_effect(int effect) {
  for (const EngineInnerEffect* e : effects) {
    if (e->exec.effect == effect && !e->erased) return true;
  }
  return false;
}

InnerEffectList EngineCharacter::get_innereffects(int effect) {
  effect_list_.clear();
  for (EngineInnerEffect* e : effects) {
    if (e->exec.effect == effect && !e->erased) effect_list_.push_back(e);
  }
  return effect_list_;
}

EffectCaster* EngineCharacter::get_effectcaster(double myid) {
  if (!(myid >= 1) || myid > static_cast<double>(world_.casters.size())) return nullptr;
  EngineCaster* caster = world_.casters[static_cast<std::size_t>(myid) - 1];
  for (const EngineInnerEffect* e : effects) {
    if (e->caster == caster) return caster;
  }
  return nullptr;
}

void EngineCharacter::set_currentaction(int a) {
  const bool was_dead = dead();
  action = a;
  if (!was_dead && dead()) {
    stats.deaths += 1;
    const double killermyid = get_killer_myid();
    EngineCharacter* k = world_.character(killermyid);
    if (k != nullptr && k != this) k->stats.kills += 1;
    world_.emit(EventKind::kDeath, myid_, killermyid, 0, 0, 0, a);
  }
}

double EngineCharacter::get_actionatt(int slot) {
  if (slot < 0 || slot >= static_cast<int>(actionatt.size())) return 0;
  return actionatt[static_cast<std::size_t>(slot)];
}

void EngineCharacter::set_actionatt(int slot, double value) {
  if (slot < 0 || slot >= static_cast<int>(actionatt.size())) return;
  actionatt[static_cast<std::size_t>(slot)] = value;
}

double EngineCharacter::get_skilllevel(double skillid) {
  for (const IdLevel& s : skills) {
    if (s.id == skillid) return s.level;
  }
  return 0;
}

bool EngineCharacter::has_skill(double skillid) {
  for (const IdLevel& s : skills) {
    if (s.id == skillid) return true;
  }
  return false;
}

IdLevel EngineCharacter::get_normalskill() {
  return skills.empty() ? IdLevel{} : skills.front();
}

SpecialSkill* EngineCharacter::get_special_skill(int condition) {
  for (EngineSpecialSkill& s : specials) {
    if (s.condition() == condition) return &s;
  }
  return nullptr;
}

double EngineCharacter::get_skillinfobackup(double skillid) {
  const auto it = backup.find(skillid);
  return it == backup.end() ? 0 : it->second;
}

void EngineCharacter::update_skilllevel(double skillid, double level) {
  for (IdLevel& s : skills) {
    if (s.id == skillid) s.level = level;
  }
}

double EngineCharacter::clusternum() const {
  return vals.fixed(keys::clusternum).as_number();
}

bool EngineCharacter::fighting() const {
  if (dead()) return false;
  EngineCharacter& self = const_cast<EngineCharacter&>(*this);
  return clusternum() == world_.current_cluster(self.get_teamside());
}

CharacterList EngineCharacter::fill(std::vector<Character*>& out, bool friends, bool living_only) {
  out.clear();
  const int own = get_teamside();
  const int wanted = friends ? own : rival_teamside(own);
  const double cluster = world_.current_cluster(wanted);
  for (const auto& c : world_.characters) {
    if (c->get_teamside() != wanted || c->clusternum() != cluster) continue;
    if (living_only && c->dead()) continue;
    out.push_back(c.get());
  }
  return out;
}

CharacterList EngineCharacter::get_currentfriendlist() {
  return fill(list_, true, false);
}
CharacterList EngineCharacter::get_currentrivallist() {
  return fill(list_, false, false);
}
CharacterList EngineCharacter::get_tmp_friends() {
  return fill(list_, true, true);
}
CharacterList EngineCharacter::get_tmp_rivals() {
  return fill(list_, false, true);
}

CharacterList EngineCharacter::get_summons() {
  list_.clear();
  for (const auto& c : world_.characters) {
    if (c->summon && c->summoner == myid_) list_.push_back(c.get());
  }
  return list_;
}

bool EngineCharacter::canbeattack(Character*, bool) {
  return !dead() && attrs[AttrType::HP] > 0;
}

bool EngineCharacter::is_findabletoattacker(Character*, bool) {
  return !dead() && attrs[AttrType::HP] > 0;
}

bool EngineCharacter::is_findabletoskillcaster(Character*) {
  return !dead();
}

// --- Inner effects, casters, projectiles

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

bool EngineInnerEffect::is_attr_effect() {
  if (record == nullptr) return false;
  const double attr = record->targetattribute.value_or(-1);
  return attr >= 0 && attr != static_cast<double>(AttrType::HP);
}

double EngineInnerEffect::apply_attr_on_target(Character* character, int attr, double value) {
  const double before = character->get_attr(attr);
  character->set_attr(attr, before + value);
  const double after = character->get_attr(attr);
  return after - before;
}

void EngineInnerEffect::deapply_attr_on_target(Character* character, int attr, double,
                                               double realchange_value) {
  const double now = character->get_attr(attr);
  character->set_attr(attr, now - realchange_value);
}

void EngineCaster::cast_innereffect_by_idx(double index, Character* target) {
  if (!(index >= 0) || index > 2 || target == nullptr) return;
  world->start_innereffect(this, static_cast<int>(index), as_engine(target));
}

Character* EngineProjectile::get_origin() {
  return world->character(origin);
}

}  // namespace battleai::engine
