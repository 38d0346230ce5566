// Effect 308: one execution when a value from the level of one of the
// origin's skills (`targetattribute`) falls in a band: V = floor((changevalue
// + levelup x that level) / 100) qualifies when lower <= V < upper, or when
// lower <= V while the upper bound is 0 or below (bounds are
// floor(limitvallowerbase / 100) and floor(limitvalupperbase / 100)).
#pragma once

#include "battleai/effects/effectmodule.h"
#include "battleai/effects/efftype.h"

namespace battleai {

class Eff308 : public EffectModule {
 public:
  static constexpr int kEffect = eEFFECT_308;
  using EffectModule::EffectModule;
  // False when the origin has no skills; true otherwise, whether or not the
  // execution ran. Hit labels stay on.
  bool on_enter(InnerEffect* innereffect) override;
};

}  // namespace battleai
