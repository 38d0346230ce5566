// Effect 297: the character cannot be found by searchers of its own side
// (change value 0), of the other side (1), or of both (2).
#pragma once

#include "battleai/effects/effectmodule.h"
#include "battleai/effects/efftype.h"

namespace battleai {

class Eff297 : public EffectModule {
 public:
  static constexpr int kEffect = eEFFECT_297;
  using EffectModule::EffectModule;
  bool on_enter(InnerEffect* innereffect) override;

  // Whether `searcher` may find `character`.
  bool is_findable(Character* character, Character* searcher);
};

}  // namespace battleai
