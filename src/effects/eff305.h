// Effect 305: counts, for the host, why the character cannot be found by a
// relative team type: "cannotbefoundbyteamrelativetypecnt" at index 0 for
// type 0, index 1 for type 1, both for type 2 (the change value).
#pragma once

#include "battleai/effects/effectmodule.h"
#include "battleai/effects/efftype.h"

namespace battleai {

class Eff305 : public EffectModule {
 public:
  static constexpr int kEffect = eEFFECT_305;
  using EffectModule::EffectModule;
  bool on_enter(InnerEffect* innereffect) override;
  // Lowers the counts that entering raised, not below 0.
  void on_exit(InnerEffect* innereffect) override;
};

}  // namespace battleai
