#include "effects/eff292.h"

#include <cmath>
#include <optional>
#include <utility>

#include "battleai/config/configdatahelper.h"
#include "battleai/context/datacachehelper.h"
#include "battleai/effects/effecthelper.h"
#include "battleai/effects/getinnereffdata.h"
#include "battleai/layer.h"
#include "common/fpconv.h"
#include "effects/innereffectlists.h"
#include "effects/opening.h"

namespace battleai {

namespace {

// The attribute effect that is never re-applied on its origin.
constexpr double kBalanceAttr = eEFFECT_BALANCE_ATTR;
// How long the presentation of a resumed inner effect is shown again.
constexpr double kPresentationTicks = 3600;

// The pairs (effect number, exit type) of an inner effect 292's params; a
// last number without its partner is no pair.
std::size_t pair_count(const InnerEffectRecord& record) {
  return record.params.size() / 2;
}
double pair_effect(const InnerEffectRecord& record, std::size_t pair) {
  return record.params[2 * pair];
}
double pair_exittype(const InnerEffectRecord& record, std::size_t pair) {
  return record.params[2 * pair + 1];
}

// Exit types 3 to 5, which read the inner effect's record alone.
bool accepts_by_record(const InnerEffectRecord& record, double exittype) {
  const bool changetype1 = record.changetype == 1.0;
  const double changevalue = record.changevalue.value_or(0);
  if (exittype == 3) return changetype1 && record.changevalue && changevalue > 10000;
  if (exittype == 4) return changetype1 && record.changevalue && changevalue < 10000;
  if (exittype == 5) return changetype1;
  return false;
}

// Whether exit type `exittype` accepts an inner effect about to start.
bool accepts_offered(const InnerEffectRecord& record, double exittype) {
  if (exittype == 0) return record.changevalue && *record.changevalue > 0;
  if (exittype == 1) return record.changevalue && *record.changevalue < 0;
  if (exittype == 2) return true;
  return accepts_by_record(record, exittype);
}

// Whether exit type `exittype` accepts a running inner effect; 0 and 1 read
// its running change value.
bool accepts_running(InnerEffect* innereffect, const InnerEffectRecord* record, double exittype) {
  if (exittype == 0) return innereffect->get_changevalue() > 0;
  if (exittype == 1) return innereffect->get_changevalue() < 0;
  if (exittype == 2) return true;
  return record != nullptr && accepts_by_record(*record, exittype);
}

// An effect number of a pair that can name inner effects.
std::optional<int> effect_number(double effect) {
  if (!(effect >= 0 && effect <= kMaxEffectNumber) || effect != std::floor(effect)) {
    return std::nullopt;
  }
  return static_cast<int>(effect);
}

bool is_same_character(Character* a, Character* b) {
  const double amyid = a->get_myid();
  const double bmyid = b->get_myid();
  return amyid == bmyid;
}

DelayRecord& delay_record(Layer& layer, double uid) {
  std::optional<NumberMap<DelayRecord>>& table = layer.g_cachehelper().cache().eff292;
  if (!table) table.emplace();
  return (*table)[uid];
}

// Takes the delay record of `uid` out of the cache; empty when it has none.
DelayRecord take_delay_record(Layer& layer, double uid) {
  std::optional<NumberMap<DelayRecord>>& table = layer.g_cachehelper().cache().eff292;
  if (!table) return {};
  auto it = table->find(uid);
  if (it == table->end()) return {};
  DelayRecord record = std::move(it->second);
  table->erase(it);
  return record;
}

}  // namespace

bool Eff292::on_enter(InnerEffect* innereffect) {
  if (!open_innereffect(layer_, innereffect)) return false;
  const InnerEffectRecord* record = get_innereffdata(layer_, innereffect);
  if (record == nullptr) return true;
  Character* target = innereffect->get_target();
  for (std::size_t pair = 0; pair < pair_count(*record); ++pair) {
    suspend(innereffect, target, pair_effect(*record, pair), pair_exittype(*record, pair));
  }
  return true;
}

// Suspends the target's running inner effects that one pair accepts. An
// attribute effect whose change its exit takes back (exitclear 1) gives the
// change back now, on its origin too for an inner effect of type 3. The
// attribute balance keeps its origin part by default, since resuming never
// gives that part back; with legacy results suspending takes it back all
// the same, and the origin loses it for good.
void Eff292::suspend(InnerEffect* self, Character* target, double effect, double exittype) {
  const std::optional<int> number = effect_number(effect);
  if (!number) return;
  // Suspending changes the target's inner effects and attributes.
  const InnerEffectLists::Lease innereffects =
      layer_.g_effecthelper().innereffectlists().copy(target->get_innereffects(*number));
  for (InnerEffect* innereffect : innereffects) {
    if (innereffect->is_temp_invalid()) continue;
    const InnerEffectRecord* record = get_innereffdata(layer_, innereffect);
    if (!accepts_running(innereffect, record, exittype)) continue;
    innereffect->remove_ui_effect();
    innereffect->remove_body_effect();
    if (innereffect->is_attr_effect() && record != nullptr && record->exitclear == 1.0 &&
        record->targetattribute) {
      const int attr = floor_to<int>(*record->targetattribute);
      const double changevalue = innereffect->get_changevalue();
      const double realchange = innereffect->get_attr_realchangevalue();
      innereffect->deapply_attr_on_target(target, attr, changevalue, realchange);
      Character* origin = innereffect->get_origin();
      const bool keeps_origin_part = record->ID == kBalanceAttr && !layer_.legacy_results();
      if (record->type == 3.0 && !keeps_origin_part && origin != nullptr &&
          !is_same_character(origin, target)) {
        const double realchange_origin = innereffect->get_attr_realchangevalue_origin();
        if (realchange_origin != 0) {
          innereffect->deapply_attr_on_target(origin, attr, -changevalue, realchange_origin);
        }
      }
    }
    innereffect->set_temp_invalid(true);
    innereffect->set_valid(false);
    const double uid = innereffect->get_uid();
    const double selfuid = self->get_uid();
    delay_record(layer_, selfuid).invalidateeffs.insert(uid);
  }
}

void Eff292::on_exit(InnerEffect* innereffect) {
  Character* target = innereffect->get_targetsafe();
  if (target == nullptr) return;
  // From now on this effect 292 holds nothing back.
  innereffect->set_temp_invalid(true);
  const double uid = innereffect->get_uid();
  DelayRecord delays = take_delay_record(layer_, uid);
  const InnerEffectRecord* record = get_innereffdata(layer_, innereffect);
  const bool legacy = layer_.legacy_results();
  if (record != nullptr && !delays.invalidateeffs.empty()) {
    for (std::size_t pair = 0; pair < pair_count(*record); ++pair) {
      const std::optional<int> number = effect_number(pair_effect(*record, pair));
      if (!number) continue;
      // Resuming changes the target's inner effects and attributes.
      const InnerEffectLists::Lease innereffects =
          layer_.g_effecthelper().innereffectlists().copy(target->get_innereffects(*number));
      for (InnerEffect* suspended : innereffects) {
        const double suspendeduid = suspended->get_uid();
        // Each suspended inner effect is resumed once, even when two pairs
        // name its number; with legacy results once per such pair.
        if (legacy) {
          if (delays.invalidateeffs.count(suspendeduid) == 0) continue;
        } else if (delays.invalidateeffs.erase(suspendeduid) == 0) {
          continue;
        }
        resume(suspended, target);
      }
    }
  }
  for (const auto& [caster_myid, index] : delays.delayedeff) {
    cast_delayed(target, caster_myid, index);
  }
}

// Shows the inner effect again and makes it valid. An attribute effect gets
// back the change that suspending took back (only an exitclear 1 effect
// gave one back; with legacy results every attribute effect gets its change
// again, doubling one that kept it), on the origin too for type 3 unless it
// balances attributes.
void Eff292::resume(InnerEffect* suspended, Character* target) {
  suspended->cast_ui_effect(kPresentationTicks);
  suspended->cast_body_effect(kPresentationTicks);
  suspended->set_temp_invalid(false);
  suspended->set_valid(true);
  if (!suspended->is_attr_effect()) return;
  const InnerEffectRecord* record = get_innereffdata(layer_, suspended);
  if (record == nullptr || !record->targetattribute) return;
  if (record->exitclear != 1.0 && !layer_.legacy_results()) return;
  const int attr = floor_to<int>(*record->targetattribute);
  const double changevalue = suspended->get_changevalue();
  const double realchange = suspended->apply_attr_on_target(target, attr, changevalue);
  suspended->set_attr_realchangevalue(realchange);
  if (record->type != 3.0 || realchange == 0) return;
  Character* origin = suspended->get_origin();
  if (origin == nullptr || is_same_character(origin, target)) return;
  if (record->ID == kBalanceAttr) return;
  const double realchange_origin = suspended->apply_attr_on_target(origin, attr, -realchange);
  suspended->set_attr_realchangevalue_origin(realchange_origin);
}

// One held-back inner effect: dropped when its caster is gone, passed to
// another effect 292 that holds it back, else started now.
void Eff292::cast_delayed(Character* target, double caster_myid, int index) {
  EffectCaster* caster = target->get_effectcaster(caster_myid);
  if (caster == nullptr) return;
  if (check_eff_delayed(caster, target, index + 1)) return;
  caster->cast_innereffect_by_idx(index, target);
}

InnerEffect* Eff292::holder_of(EffectCaster* caster, Character* character, double position) {
  // The walk asks the host about each inner effect 292.
  const InnerEffectLists::Lease holders =
      layer_.g_effecthelper().innereffectlists().copy(character->get_innereffects(kEffect));
  if (holders.empty()) return nullptr;
  const double effectid = caster->get_effectid();
  const InnerEffectRecord* offered =
      layer_.g_datahelper().get_innereffectdata(effectid, 0, position);
  if (offered == nullptr || !offered->ID) return nullptr;
  for (InnerEffect* holder : holders) {
    if (holder->is_temp_invalid() || holder->is_erased()) continue;
    const InnerEffectRecord* record = get_innereffdata(layer_, holder);
    if (record == nullptr) continue;
    for (std::size_t pair = 0; pair < pair_count(*record); ++pair) {
      if (pair_effect(*record, pair) == *offered->ID &&
          accepts_offered(*offered, pair_exittype(*record, pair))) {
        return holder;
      }
    }
  }
  return nullptr;
}

bool Eff292::check_eff_delayed(EffectCaster* caster, Character* character, double position) {
  InnerEffect* holder = holder_of(caster, character, position);
  if (holder == nullptr) return false;
  const double caster_myid = caster->get_myid();
  const double uid = holder->get_uid();
  delay_record(layer_, uid).delayedeff.emplace_back(caster_myid, clamp_cast<int>(position - 1));
  return true;
}

bool Eff292::is_eff_delayed(EffectCaster* caster, Character* character, double position) {
  return holder_of(caster, character, position) != nullptr;
}

}  // namespace battleai
