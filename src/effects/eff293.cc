/*
 * Entering only runs the standard opening and returns its answer.
 */
#include "effects/eff293.h"

#include "effects/opening.h"

namespace battleai {

bool Eff293::on_enter(InnerEffect* innereffect) {
  return open_innereffect(layer_, innereffect);
}

}  // namespace battleai
