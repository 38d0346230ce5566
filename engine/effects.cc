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
  e->set_due();

  // The effect is on its target while its module enters it.
  target->effects.push_back(e);
  target->effect_entered(e);
  running.push_back(e);
  push_due(e);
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
    add_skill_hurt(current_skillid, -real);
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
// they ended is over (the layer keeps none past on_update_end), and they
// have left `running`.
EngineInnerEffect* World::new_innereffect() {
  if (!free_effects.empty()) {
    EngineInnerEffect* e = free_effects.back();
    free_effects.pop_back();
    e->reset();
    return e;
  }
  EngineInnerEffect* e = innereffects.make();
  // No list of inner effects holds more than were made: they get room for
  // twice that as more are made, so that ticks do not grow them.
  const std::size_t made = innereffects.size();
  if (running.capacity() < made || free_effects.capacity() < made ||
      erased_effects.capacity() < made) {
    running.reserve(2 * made);
    due_now.reserve(2 * made);
    erased_effects.reserve(2 * made);
    free_effects.reserve(2 * made);
  }
  return e;
}

// Leaving `running` walks all of it: the ended wait until they are an
// eighth of it (its passes pass them by meanwhile).
void World::recycle_effects() {
  if (erased_effects.empty() || erased_effects.size() * 8 < running.size()) return;
  drop_ended();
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

void World::drop_ended() {
  std::erase_if(running, [](const EngineInnerEffect* e) { return e->erased; });
}

// An entry for the first tick after this one at or past its due tick.
void World::push_due(EngineInnerEffect* e) {
  const double at = std::max(std::ceil(e->due), tick + 1);
  const DueEffect d{e->due, e->uid, e};
  if (at - tick < static_cast<double>(kRing)) {
    due_slot(at).push_back(d);
  } else {
    due_far.push_back(d);
  }
}

void World::tick_effect(EngineInnerEffect* e) {
  if (e->erased) return;
  EngineCharacter* target = character(e->target);
  if (target == nullptr || target->out()) {
    end_innereffect(e);
    return;
  }
  if (e->hp_change && e->interval > 0 && tick >= e->nexttick) {
    e->nexttick += e->interval;
    e->set_due();
    push_due(e);
    if (e->valid && !e->temp_invalid) periodic_change(e);
    if (e->erased) return;
  }
  if (tick >= e->endtick) end_innereffect(e);
}

namespace {

bool entered_before(const EngineInnerEffect* a, const EngineInnerEffect* b) {
  return a->uid < b->uid;
}

}  // namespace

// The running inner effects take their turns in order of entry (that of
// `running`, which is that of their uids), those that entered before the
// pass began. One has something to do only in the tick it is due (its end
// or its next periodic change), or when its target is out of the battle:
// those of this tick's slot take their turns, and, when somebody left or
// came back since the targets were last seen in the battle (a pass during
// which nobody did sees them all), those on characters out of it. For the
// rest of a pass in which somebody leaves or comes back, every one does.
void World::tick_effects() {
  const std::uint64_t start = roster_version;
  const std::size_t n = running.size();
  if (static_cast<std::uint64_t>(tick) % (kRing / 2) == 0 && !due_far.empty()) {
    std::erase_if(due_far, [this](const DueEffect& d) {
      const double at = std::ceil(d.due);
      if (at - tick >= static_cast<double>(kRing)) return false;
      due_slot(at).push_back(d);
      return true;
    });
  }
  std::vector<DueEffect>& slot = due_slot(tick);
  due_now.clear();
  for (const DueEffect& d : slot) {
    if (d.e->uid == d.uid && !d.e->erased && d.e->due == d.due) due_now.push_back(d.e);
  }
  slot.clear();
  if (effects_seen != roster_version) {
    for (const auto& c : characters) {
      if (c->out()) due_now.insert(due_now.end(), c->effects.begin(), c->effects.end());
    }
  }
  std::sort(due_now.begin(), due_now.end(), entered_before);
  // One may be both due and on a character out of the battle.
  due_now.erase(std::unique(due_now.begin(), due_now.end()), due_now.end());
  for (EngineInnerEffect* e : due_now) {
    tick_effect(e);
    if (roster_version == start) continue;
    // Somebody left or came back: every one after this takes its turn.
    const auto at = std::lower_bound(
        running.begin(), running.begin() + static_cast<std::ptrdiff_t>(n), e, entered_before);
    for (std::size_t i = static_cast<std::size_t>(at - running.begin()) + 1; i < n; ++i)
      tick_effect(running[i]);
    break;
  }
  if (roster_version == start) effects_seen = start;
  // Those that ended leave `running` at the update's end (recycle_effects):
  // every pass over it until then passes them by.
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

}  // namespace battleai::engine
