// Effect 306: counts debuffs against chosen inner effects, for the host, and dispels them from the
// character. Its params are pairs (effect exec record id, inner effect number); each pair's counter
// "innereffectdebuffcount" is raised on entering and lowered on exit, not below 0.
#pragma once

#include "battleai/effects/effectmodule.h"
#include "battleai/effects/efftype.h"

namespace battleai {

class Eff306 : public EffectModule {
 public:
  static constexpr int kEffect = eEFFECT_306;
  using EffectModule::EffectModule;
  bool on_enter(InnerEffect* innereffect) override;
  void on_exit(InnerEffect* innereffect) override;
};

}  // namespace battleai
