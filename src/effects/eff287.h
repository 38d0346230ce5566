// Effect 287: after every N one-time hurts the holder runs executions.
// Inner data: "x" (N, the change value / 100) and "c" (one-time hurts
// counted since the last run).
#pragma once

#include "battleai/effects/effectmodule.h"
#include "battleai/effects/efftype.h"

namespace battleai {

class Eff287 : public EffectModule {
 public:
  static constexpr int kEffect = eEFFECT_287;
  using EffectModule::EffectModule;
  // Standard opening with the default change value, then "x".
  bool on_enter(InnerEffect* innereffect) override;

  // A one-time hurt on the holder: each inner effect 287 counts it, and one
  // whose count reaches "x" starts again from 0 and runs the ids above 0 of
  // its params, in order, on the holder.
  void on_onetimehurt(Character* holder);
};

}  // namespace battleai
