/*
 * Base defaults: entering an effect without its own on_enter throws, while leaving one does
 * nothing.
 */
#include "battleai/effects/effectmodule.h"

#include <string>

#include "battleai/error.h"

namespace battleai {

bool EffectModule::on_enter(InnerEffect*) {
  throw AssertionError("effect module eff" + std::to_string(effectnumber_) +
                       " has no operation on_enter");
}

void EffectModule::on_exit(InnerEffect*) {}

}  // namespace battleai
