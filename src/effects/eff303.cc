/*
 * Runs an execution when the character enters a move type listed in the inner effect's params.
 * Entry just opens the inner effect; check_do_triggered_eff then filters the character's inner
 * effects by validity, move type, execution id and cooldown. Those that pass run and record the
 * local tick, which may_run compares on later calls.
 */
#include "effects/eff303.h"

#include <algorithm>
#include <cmath>

#include "battleai/datadefs/characterdataopcode.h"
#include "battleai/effects/effecthelper.h"
#include "battleai/effects/getinnereffdata.h"
#include "battleai/layer.h"
#include "battleai/skills/exechelper.h"
#include "effects/innereffectlists.h"
#include "effects/opening.h"

namespace battleai {

namespace {

double localtick(Character* character) {
  return character->get_data(CharacterDataOpcode::CD_LOCALTICK).as_number();
}

// Never run yet, or last run longer than the cooldown ago.
bool may_run(Character* character, InnerEffect* innereffect, double cooldown) {
  const Value trigger = innereffect->get_innerdata(keys::trigger);
  if (trigger.is_nil() || trigger == Value(0)) return true;
  // A value other than nil, 0 or 1 blocks the run.
  if (trigger != Value(1)) return false;
  const double tick = innereffect->get_innerdata(keys::tick).as_number();
  // The comparison is strict: last run at tick 100 with cooldown 30 is still blocked at 130 and
  // runs at 131. With cooldown 0 it can't run twice in the same tick.
  return tick + cooldown < localtick(character);
}

}  // namespace

bool Eff303::on_enter(InnerEffect* innereffect) {
  return open_innereffect(layer_, innereffect);
}

void Eff303::check_do_triggered_eff(Character* character, double movetype) {
  // This cooldown belongs to the effect number as a whole and stops the call before the single
  // inner effects and their own cooldowns are looked at.
  if (character->get_remaineffectcd(kEffect) > 0) return;
  // The executions may change the character's inner effects.
  const InnerEffectLists::Lease innereffects =
      layer_.g_effecthelper().innereffectlists().copy(character->get_innereffects(kEffect));
  for (InnerEffect* innereffect : innereffects) {
    if (innereffect->is_temp_invalid()) continue;
    const InnerEffectRecord* record = get_innereffdata(layer_, innereffect);
    if (record == nullptr) continue;
    const auto params = record->params.items();
    // Here the params hold move types, not execution ids; the one execution id comes from
    // targetattribute.
    if (std::find(params.begin(), params.end(), movetype) == params.end()) continue;
    const double execid = std::floor(record->targetattribute.value_or(0));
    if (execid <= 0) continue;
    const double cooldown = std::floor(record->valuebase.value_or(0));
    if (!may_run(character, innereffect, cooldown)) continue;
    const double skillid = innereffect->get_skill_id();
    const double skill_level = innereffect->get_skill_level();
    Character* origin = innereffect->get_originsafe();
    Projectile* projectile = innereffect->get_projectile();
    layer_.g_exechelper().execute(execid, skillid, skill_level, origin, projectile, character, 0,
                                  false, 0);
    // Written just after a real run, so an event that was filtered out above does not restart the
    // cooldown.
    innereffect->set_innerdata(keys::trigger, 1);
    innereffect->set_innerdata(keys::tick, localtick(character));
  }
}

}  // namespace battleai
