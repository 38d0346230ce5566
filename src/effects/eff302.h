// Effect 302: executions that the host asks for (check_do): every id above 0
// of each inner effect's params, cast by its origin on the character.
#pragma once

#include "battleai/effects/effectmodule.h"
#include "battleai/effects/efftype.h"

namespace battleai {

class Eff302 : public EffectModule {
 public:
  static constexpr int kEffect = eEFFECT_302;
  using EffectModule::EffectModule;
  bool on_enter(InnerEffect* innereffect) override;

  // Runs the executions of every inner effect 302 of `character`.
  void check_do(Character* character);
};

}  // namespace battleai
