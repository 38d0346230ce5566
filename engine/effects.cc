// Inner effects: created from effect exec records, run by the layer's
// modules (on_enter / on_exit) or by the engine, ticked and expired.
//
// The host-run effects whose consequence the engine carries out itself:
// - 266 (vertigo): the character does not choose actions nor play attacks
//   while it runs;
// - any host-run inner effect whose target attribute (block position 6) is
//   HP changes hit points by its change value every `interval` ticks (once
//   on entry when the interval is 0): damage over time when negative, heal
//   over time when positive, through the layer's innereffect_apply_hpchange
//   when is_inneffapplyhpchangebylayer holds;
// - any other host-run inner effect with a target attribute changes that
//   attribute by its change value while it runs.
// Every other host-run effect number is answered by its presence and by the
// sum of the change values of its running inner effects (the general
// checks of the effect service), which is what the layer's facades ask.
#include <algorithm>
#include <cmath>

#include "battleai/boot/hostconfig.h"
#include "battleai/config/configdatahelper.h"
#include "battleai/config/records.h"
#include "battleai/effects/effecthelper.h"
#include "battleai/layer.h"
#include "common/fpconv.h"
#include "world.h"

namespace battleai::engine {

namespace {

// The attribute a host-run inner effect changes, or -1.
int target_attribute(const InnerEffectRecord* record) {
  if (record == nullptr || !record->targetattribute) return -1;
  const int attr = floor_to<int>(*record->targetattribute);
  if (attr < 0 || attr >= AttrType::ATTR_CNT) return -1;
  if (attr == AttrType::ID || attr == AttrType::X || attr == AttrType::Y || attr == AttrType::Z)
    return -1;
  return attr;
}

}  // namespace

void World::cast_effect(double execid, double skillid, double level, Character* source,
                        Character* target) {
  const EffectExecRecord* record = layer->g_datahelper().get_effectdata(execid);
  if (record == nullptr || target == nullptr) return;
  EngineCharacter* t = as_engine(target);
  if (t->out()) return;
  EngineCaster* caster = caster_store.make();
  caster->world = this;
  caster->myid = static_cast<double>(casters.size() + 1);
  caster->execid = execid;
  caster->skillid = skillid;
  caster->skilllevel = level;
  caster->origin = source->get_myid();
  casters.push_back(caster);
  for (int i = 0; i < 3; ++i) {
    if (!(record->innereffs[static_cast<std::size_t>(i)].ID.value_or(0) > 0)) continue;
    bool delayed = false;
    {
      HookScope scope(*this, "innereffect_check_delayed", target);
      delayed =
          layer->g_effecthelper().innereffect_check_delayed(to_layer(caster), to_layer(target), i);
    }
    if (!delayed) start_innereffect(caster, i, t);
  }
}

void World::start_innereffect(EngineCaster* caster, int index, EngineCharacter* target) {
  const EffectExecRecord* record = layer->g_datahelper().get_effectdata(caster->execid);
  if (record == nullptr || target->out()) return;
  const InnerEffectRecord* inner = &record->innereffs[static_cast<std::size_t>(index)];
  // A number beyond int reads as its bound on every processor (the lint
  // warns of it: effect numbers run from 101 to 500).
  const int number = floor_to<int>(inner->ID.value_or(0));
  if (number <= 0) return;

  EngineInnerEffect* e = new_innereffect();
  e->world = this;
  e->exec = {caster->execid, number, static_cast<double>(index)};
  next_uid += 1;
  e->uid = next_uid;
  e->caster = caster;
  e->skillid = caster->skillid;
  e->skilllevel = caster->skilllevel;
  e->origin = caster->origin;
  e->target = target->myid_;
  e->record = inner;
  e->bylayer = layer->g_hostconfig().is_innereffectbylayer(number);
  const double growth = inner->levelup.value_or(0) * std::max(0.0, caster->skilllevel - 1);
  e->changevalue = inner->changevalue.value_or(0) + growth;
  e->starttick = tick;
  e->endtick = tick + std::max(1.0, std::floor(record->period.value_or(0)));
  e->interval = std::max(0.0, std::floor(inner->interval.value_or(0)));
  e->nexttick = tick + e->interval;
  e->hp_change = !e->bylayer && target_attribute(inner) == AttrType::HP;

  // The effect is on its target while its module enters it.
  target->effects.push_back(e);
  target->effect_entered(e);
  running.push_back(e);
  if (e->bylayer) {
    bool took = false;
    {
      HookScope scope(*this, "on_enter", target);
      took = layer->g_effecthelper().on_enter(number, to_layer(e));
    }
    if (!took) {
      e->erased = true;
      if (std::erase(target->effects, e) > 0) target->effect_left(e);
      erased_effects.push_back(e);
      return;
    }
  } else {
    const int attr = target_attribute(inner);
    if (attr >= 0 && attr != AttrType::HP) {
      e->realchange = e->apply_attr_on_target(target, attr, e->changevalue);
      e->applied_attr = true;
    }
  }
  emit(EventKind::kEffectEnter, e->origin, e->target, e->exec.execid, e->uid, index, number,
       e->bylayer ? "layer" : "host");
  if (e->hp_change && e->interval == 0) {
    periodic_change(e);
  }
}

// One hit-point change of a host-run inner effect.
void World::periodic_change(EngineInnerEffect* e) {
  EngineCharacter* target = character(e->target);
  if (target == nullptr || target->out() || e->changevalue == 0) return;
  Character* origin = character(e->origin);
  const double hpdelta = -e->changevalue;  // a hurt amount is positive
  const double outer_skill = current_skillid;
  current_skillid = e->skillid;
  const double before = target->attrs[AttrType::HP];
  if (layer->g_hostconfig().is_inneffapplyhpchangebylayer) {
    HookScope scope(*this, "innereffect_apply_hpchange", target);
    layer->g_effecthelper().innereffect_apply_hpchange(to_layer(origin), nullptr, to_layer(target),
                                                       e->skillid, e->skilllevel, AttrType::HP,
                                                       hpdelta, 0, e->exec.execid, to_layer(e));
  } else {
    apply_hpchange(origin, target, hpdelta);
  }
  const double after = target->attrs[AttrType::HP];
  emit(EventKind::kHurt, e->origin, e->target, 0, before - after, after, 0);
  current_skillid = outer_skill;
}

double World::apply_hpchange(Character* source, Character* target, double hpdelta) {
  EngineCharacter* t = as_engine(target);
  const double before = t->attrs[AttrType::HP];
  t->update_hp(before - hpdelta);
  const double real = t->attrs[AttrType::HP] - before;
  EngineCharacter* s = source != nullptr ? as_engine(source) : nullptr;
  if (real < 0) {
    if (s != nullptr) {
      s->stats.hurt_dealt += -real;
      s->stats.add_hurt(current_skillid, -real);
      t->killer = s->myid_;
    }
    t->stats.hurt_taken += -real;
    result.hurt_by_skill[current_skillid] += -real;
  } else if (real > 0) {
    if (s != nullptr) s->stats.heals_given += real;
    if (s != nullptr) s->stats.tally(current_skillid).heals += real;
    t->stats.heals_received += real;
  }
  return real;
}

void World::end_innereffect(EngineInnerEffect* e) {
  if (e->erased) return;
  EngineCharacter* target = character(e->target);
  if (e->bylayer) {
    HookScope scope(*this, "on_exit", target);
    layer->g_effecthelper().on_exit(e->exec.effect, to_layer(e));
  } else if (e->applied_attr && target != nullptr) {
    const int attr = target_attribute(e->record);
    e->deapply_attr_on_target(target, attr, e->changevalue, e->realchange);
    e->applied_attr = false;
  }
  e->erased = true;
  if (target != nullptr && std::erase(target->effects, e) > 0) target->effect_left(e);
  erased_effects.push_back(e);
  emit(EventKind::kEffectExit, e->origin, e->target, e->exec.execid, e->uid, e->exec.index,
       e->exec.effect);
}

// Inner effects are reused once they have ended and the update in which
// they ended is over (the layer keeps none past on_update_end).
EngineInnerEffect* World::new_innereffect() {
  if (!free_effects.empty()) {
    EngineInnerEffect* e = free_effects.back();
    free_effects.pop_back();
    *e = EngineInnerEffect();
    return e;
  }
  EngineInnerEffect* e = innereffects.make();
  // No list of inner effects holds more than were made: they get room for
  // twice that as more are made, so that ticks do not grow them.
  const std::size_t made = innereffects.size();
  if (running.capacity() < made || free_effects.capacity() < made ||
      erased_effects.capacity() < made) {
    running.reserve(2 * made);
    erased_effects.reserve(2 * made);
    free_effects.reserve(2 * made);
  }
  return e;
}

void World::recycle_effects() {
  if (erased_effects.empty()) return;
  std::erase_if(running, [](const EngineInnerEffect* e) { return e->erased; });
  free_effects.insert(free_effects.end(), erased_effects.begin(), erased_effects.end());
  erased_effects.clear();
}

void World::end_effects_of(EngineCharacter* c, int effect) {
  for (std::size_t i = 0; i < c->effects.size();) {
    EngineInnerEffect* e = c->effects[i];
    if (e->exec.effect == effect && !e->erased) {
      end_innereffect(e);
      i = 0;  // the list changed: look again from the start
    } else {
      ++i;
    }
  }
}

void World::tick_effects() {
  const std::size_t n = running.size();
  for (std::size_t i = 0; i < n; ++i) {
    EngineInnerEffect* e = running[i];
    if (e->erased) continue;
    EngineCharacter* target = character(e->target);
    if (target == nullptr || target->out()) {
      end_innereffect(e);
      continue;
    }
    if (e->hp_change && e->interval > 0 && tick >= e->nexttick) {
      e->nexttick += e->interval;
      if (e->valid && !e->temp_invalid) periodic_change(e);
      if (e->erased) continue;
    }
    if (tick >= e->endtick) end_innereffect(e);
  }
  std::erase_if(running, [](const EngineInnerEffect* e) { return e->erased; });
}

double World::effect_sum(Character* character, int effect) const {
  if (character == nullptr || !as_engine(character)->may_have(effect)) return 0;
  double sum = 0;
  for (const EngineInnerEffect* e : as_engine(character)->effects) {
    if (e->exec.effect == effect && !e->erased && e->valid && !e->temp_invalid)
      sum += e->changevalue;
  }
  return sum;
}

bool World::stunned(EngineCharacter* c) const {
  return c->host_vertigo();
}

}  // namespace battleai::engine
