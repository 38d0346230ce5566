// The two facade operations that do more than forward.
#include "effects/facades.h"

#include "battleai/effects/getinnereffdata.h"
#include "effects/opening.h"

namespace battleai {

bool Eff180::on_enter(InnerEffect* innereffect) {
  return open_innereffect(layer_, innereffect);
}

double Eff239::get_slipticklen(InnerEffect* innereffect) {
  const InnerEffectRecord* record = get_innereffdata(layer_, innereffect);
  if (record == nullptr) return -1;
  return record->params.num(4).value_or(-1);
}

}  // namespace battleai
