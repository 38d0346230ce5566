/*
 * Forwards to the Eff288 module, which does the clearing; this effect just opens and picks the
 * group.
 */
#include "effects/eff301.h"

#include <cmath>

#include "battleai/effects/effecthelper.h"
#include "battleai/effects/getinnereffdata.h"
#include "battleai/layer.h"
#include "effects/eff288.h"
#include "effects/effects.h"
#include "effects/opening.h"

namespace battleai {

bool Eff301::on_enter(InnerEffect* innereffect) {
  if (!open_innereffect(layer_, innereffect)) return false;
  const InnerEffectRecord* record = get_innereffdata(layer_, innereffect);
  if (record == nullptr) return true;  // no group named
  // An absent field clears group 0, and 7.9 clears group 7. A missing record, in contrast, clears
  // nothing.
  const double mid = std::floor(record->targetattribute.value_or(0));
  Character* target = innereffect->get_target();
  layer_.g_effecthelper().get_eff<Eff288>().on_clear_data(target, mid);
  return true;
}

}  // namespace battleai
