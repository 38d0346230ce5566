/*
 * Counts one-time hurts separately for each inner effect and runs its executions when the count is
 * full. on_enter sets the number needed; on_onetimehurt keeps the count in inner data between
 * calls.
 */
#include "effects/eff287.h"

#include "battleai/effects/effecthelper.h"
#include "battleai/effects/getinnereffdata.h"
#include "battleai/layer.h"
#include "battleai/skills/exechelper.h"
#include "effects/innereffectlists.h"
#include "effects/opening.h"

namespace battleai {

bool Eff287::on_enter(InnerEffect* innereffect) {
  if (!open_innereffect(layer_, innereffect, {.changevalue = default_changevalue})) return false;
  const double changevalue = innereffect->get_changevalue();
  innereffect->set_innerdata(keys::x, changevalue / 100);
  return true;
}

void Eff287::on_onetimehurt(Character* holder) {
  // The executions may change the holder's inner effects.
  const InnerEffectLists::Lease innereffects =
      layer_.g_effecthelper().innereffectlists().copy(holder->get_innereffects(kEffect));
  for (InnerEffect* innereffect : innereffects) {
    // The count is never set on entering, so an absent one starts from 0. With change value 300,
    // "x" is 3 and the third hurt runs the executions.
    const double count = innereffect->get_innerdata(keys::c).as_number(0) + 1;
    innereffect->set_innerdata(keys::c, count);
    const double needed = innereffect->get_innerdata(keys::x).as_number(0);
    if (needed > count) continue;
    // Reset before the executions run, so that a one-time hurt they cause starts a new count
    // instead of finding this one still full.
    innereffect->set_innerdata(keys::c, 0);
    const InnerEffectRecord* record = get_innereffdata(layer_, innereffect);
    if (record == nullptr) continue;
    for (const double execid : record->params) {
      if (execid <= 0) continue;
      const double skillid = innereffect->get_skill_id();
      const double skill_level = innereffect->get_skill_level();
      Character* origin = innereffect->get_origin();
      Projectile* projectile = innereffect->get_projectile();
      layer_.g_exechelper().execute(execid, skillid, skill_level, origin, projectile, holder, 0,
                                    false, 0);
    }
  }
}

}  // namespace battleai
