// Effect 284: executions chosen by how far the carrying projectile has flown
// since its last hit and by a skill level. Its params are groups of six:
// lowest and highest distance, lowest and highest level, execution id and
// skill id. A group of a skill id runs only when the projectile's origin has
// that skill, at that skill's level; otherwise at the projectile's skill and
// level. Only projectiles of throw types 6 to 9 take it.
#pragma once

#include "battleai/effects/effectmodule.h"
#include "battleai/effects/efftype.h"

namespace battleai {

class Eff284 : public EffectModule {
 public:
  static constexpr int kEffect = eEFFECT_284;
  using EffectModule::EffectModule;
  // False without a projectile or for another throw type; a projectile
  // without its record raises AssertionError "projectile data is nil!".
  bool on_enter(InnerEffect* innereffect) override;
};

}  // namespace battleai
