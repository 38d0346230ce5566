// Effect 303: executions that run when the character is struck away, knocked
// down or struck back. Each inner effect runs at most once per cooldown,
// counted in the character's local ticks; it keeps "trigger" (1 once it has
// run) and "tick" (the local tick of its last run).
#pragma once

#include "battleai/effects/effectmodule.h"
#include "battleai/effects/efftype.h"

namespace battleai {

class Eff303 : public EffectModule {
 public:
  static constexpr int kEffect = eEFFECT_303;
  using EffectModule::EffectModule;
  bool on_enter(InnerEffect* innereffect) override;

  // The character entered a move of `movetype` (1 struck away, 2 knocked
  // down, 3 struck back).
  void check_do_triggered_eff(Character* character, double movetype);
};

}  // namespace battleai
