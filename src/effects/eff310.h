// Effect 310: changes one attribute of its target (`targetattribute`, not
// hit points) by floor(the target's attribute `valuebase` x (changevalue +
// levelup x level) / 10000), through the host's non-hit-point change, and
// with exitclear 1 takes the real change back on exit, not below 0. It keeps
// "exitclear", "attridx" and "realchangeval".
#pragma once

#include "battleai/effects/effectmodule.h"
#include "battleai/effects/efftype.h"

namespace battleai {

class Eff310 : public EffectModule {
 public:
  static constexpr int kEffect = eEFFECT_310;
  using EffectModule::EffectModule;
  // False when the host changed nothing, or the record names no attribute.
  // A `label` other than 0 shows the real change as that hit label.
  bool on_enter(InnerEffect* innereffect) override;
  void on_exit(InnerEffect* innereffect) override;
};

}  // namespace battleai
