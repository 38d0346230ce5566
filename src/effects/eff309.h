// Effect 309: executions that run when the character starts an attack with a
// skill of a given skill type (the change value).
#pragma once

#include "battleai/effects/effectmodule.h"
#include "battleai/effects/efftype.h"

namespace battleai {

class Eff309 : public EffectModule {
 public:
  static constexpr int kEffect = eEFFECT_309;
  using EffectModule::EffectModule;
  bool on_enter(InnerEffect* innereffect) override;

  // The character entered an attack; no answer.
  void check_do(Character* character);

 private:
  void run(Character* character, InnerEffect* innereffect);
};

}  // namespace battleai
