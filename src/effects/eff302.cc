/*
 * Entry just opens the inner effect with the default change value; the work waits until check_do
 * is called. That call walks a copy of the character's inner effects 302 and runs the executions
 * listed in their records.
 */
#include "effects/eff302.h"

#include "battleai/effects/effecthelper.h"
#include "battleai/effects/getinnereffdata.h"
#include "battleai/layer.h"
#include "battleai/skills/exechelper.h"
#include "effects/innereffectlists.h"
#include "effects/opening.h"

namespace battleai {

bool Eff302::on_enter(InnerEffect* innereffect) {
  return open_innereffect(layer_, innereffect, {.changevalue = default_changevalue});
}

void Eff302::check_do(Character* character) {
  // The executions may change the character's inner effects.
  const InnerEffectLists::Lease innereffects =
      layer_.g_effecthelper().innereffectlists().copy(character->get_innereffects(kEffect));
  for (InnerEffect* innereffect : innereffects) {
    const InnerEffectRecord* record = get_innereffdata(layer_, innereffect);
    if (record == nullptr) continue;
    // Skill, level, origin and projectile are read once, before the first execution of this inner
    // effect, and shared by its whole params list.
    const double skillid = innereffect->get_skill_id();
    const double skill_level = innereffect->get_skill_level();
    Character* origin = innereffect->get_originsafe();
    Projectile* projectile = innereffect->get_projectile();
    for (double execid : record->params) {
      // Params 12, 0, -1, 7 run 12 and then 7.
      if (!(execid > 0)) continue;
      layer_.g_exechelper().execute(execid, skillid, skill_level, origin, projectile, character, 0,
                                    false, 0);
    }
  }
}

}  // namespace battleai
