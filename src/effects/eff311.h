// Effect 311: executions on entering when the origin and the target stand in
// a side relation (changevalue 1: different sides, 2: the same side), the
// target is a given character (levelup, 0 or below: any) and it carries, or
// does not carry, an effect caster (type limitonoff, id targetattribute;
// valuebase 0: carries, 1: does not). It never takes hold itself.
#pragma once

#include "battleai/effects/effectmodule.h"
#include "battleai/effects/efftype.h"

namespace battleai {

class Eff311 : public EffectModule {
 public:
  static constexpr int kEffect = eEFFECT_311;
  using EffectModule::EffectModule;
  // Always false.
  bool on_enter(InnerEffect* innereffect) override;
};

}  // namespace battleai
