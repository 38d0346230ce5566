// Effect 293: the character does not turn. It idles one tick instead, and the
// lock target passes over rivals it does not face; both ask only has_effect,
// so the module itself only enters.
#pragma once

#include "battleai/effects/effectmodule.h"
#include "battleai/effects/efftype.h"

namespace battleai {

class Eff293 : public EffectModule {
 public:
  static constexpr int kEffect = eEFFECT_293;
  using EffectModule::EffectModule;
  bool on_enter(InnerEffect* innereffect) override;
};

}  // namespace battleai
