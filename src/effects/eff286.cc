/*
 * Heals the target once, on entering, in proportion to the hurt recorded in its tag. The change
 * value ends up as the amount handed to the heal, and is left alone when there is nothing to heal.
 */
#include "effects/eff286.h"

#include "battleai/bridges/hitlabelhelper.h"
#include "battleai/effects/getinnereffdata.h"
#include "battleai/hurt/hurthelper.h"
#include "battleai/layer.h"
#include "effects/opening.h"

namespace battleai {

bool Eff286::on_enter(InnerEffect* innereffect) {
  if (!open_innereffect(layer_, innereffect, {.ignore_hitlabel = false})) return false;
  Character* target = innereffect->get_target();
  // A host answers 0 for a tag that is absent.
  const double lasthurt = target->get_tag(keys::lastonetimehurt);
  if (lasthurt <= 0) return true;
  const InnerEffectRecord* record = get_innereffdata(layer_, innereffect);
  if (record == nullptr) return true;
  const double level = innereffect->get_skill_level();
  const double percent = record->changevalue.value_or(0) + record->levelup.value_or(0) * level;
  // The percentage is stored x 100: a hurt of 400 with changevalue 2000, levelup 500 and level 2
  // heals 400 x 3000 / 10000 = 120. The result is not rounded.
  const double heal = lasthurt * percent / 100 / 100;
  if (heal <= 0) return true;
  Character* origin = innereffect->get_origin();
  const double skillid = innereffect->get_skill_id();
  layer_.g_hurthelper().healtarget(origin, target, heal, kHitLabelGain, skillid, false, 0);
  innereffect->set_changevalue(heal);
  return true;
}

}  // namespace battleai
