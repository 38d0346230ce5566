// Effect 286: on entering, heals the target by a share of the last one-time
// hurt it took (its tag "lastonetimehurt").
#pragma once

#include "battleai/effects/effectmodule.h"
#include "battleai/effects/efftype.h"

namespace battleai {

class Eff286 : public EffectModule {
 public:
  static constexpr int kEffect = eEFFECT_286;
  using EffectModule::EffectModule;
  // Standard opening without the hit-label switch or a default change
  // value; then a heal of "lastonetimehurt" x (changevalue + levelup x L) /
  // 100 / 100, given by the origin with hit label 100002, stored as the
  // change value. True after the debuff check whatever was healed.
  bool on_enter(InnerEffect* innereffect) override;
};

}  // namespace battleai
