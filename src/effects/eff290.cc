/*
 * Entering only runs the standard opening, while check_do compares facing and X positions afresh
 * on each call.
 */
#include "effects/eff290.h"

#include "battleai/datadefs/attrtype.h"
#include "effects/opening.h"

namespace battleai {

bool Eff290::on_enter(InnerEffect* innereffect) {
  return open_innereffect(layer_, innereffect);
}

bool Eff290::check_do(Character* attacker, Character* target) {
  if (!attacker->has_effect(kEffect)) return false;
  const double direction = target->get_direction();
  const double attackerx = attacker->get_attr(AttrType::X);
  const double targetx = target->get_attr(AttrType::X);
  // Equal X counts as the back for both directions; a direction other than 1 or -1 gives false.
  return (direction == 1 && attackerx <= targetx) || (direction == -1 && targetx <= attackerx);
}

}  // namespace battleai
