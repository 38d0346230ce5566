// Effect 295: the character is forced into an out-of-control action and kept
// there. Entering forces the action; while the effect runs, the action
// selector asks check_do, which forces the action again whenever the
// character is in an action that the effect does not allow.
#pragma once

#include "battleai/effects/effectmodule.h"
#include "battleai/effects/efftype.h"

namespace battleai {

class Eff295 : public EffectModule {
 public:
  static constexpr int kEffect = eEFFECT_295;
  using EffectModule::EffectModule;
  // Forces the action (`targetattribute`) for the change value's ticks; a
  // target under effect 298 is not forced.
  bool on_enter(InnerEffect* innereffect) override;
  // Lets the target go: the out-of-control action of its current type for 0 ticks.
  void on_exit(InnerEffect* innereffect) override;

  // 1 when an inner effect 295 forced the character's action again (the
  // last inner effect decides), else 0. `action` is the current action.
  double check_do(Character* character, int action);
  // Whether some inner effect 295 of the character allows `action`.
  bool can_change(Character* character, int action);
};

}  // namespace battleai
