/*
 * Opens the inner effect, then lets the parent caster's state animation result decide what
 * on_enter returns.
 */
#include "effects/eff400.h"

#include "effects/opening.h"

namespace battleai {

bool Eff400::on_enter(InnerEffect* innereffect) {
  if (!open_innereffect(layer_, innereffect)) return false;
  // The opening has already run when either check below returns false.
  EffectCaster* parent = innereffect->get_parentcaster();
  if (parent == nullptr) return false;
  Character* target = innereffect->get_target();
  return parent->get_stateanimation_result(target) > 0;
}

}  // namespace battleai
