// Effect 300: fades the sound-effects volume (`targetattribute` 0), the
// background volume (1) or both (2) to changevalue / 100 over valuebase / 100
// while it runs, and back to the volumes they had at entry when it ends. It
// keeps "vt" (which volumes), "tv" (the record's changevalue: the target
// volume x 100, whatever the skill level), "d" (fade time x 100) and "fv0",
// "fv1" (the entry volumes x 100).
#pragma once

#include "battleai/effects/effectmodule.h"
#include "battleai/effects/efftype.h"

namespace battleai {

class Eff300 : public EffectModule {
 public:
  static constexpr int kEffect = eEFFECT_300;
  using EffectModule::EffectModule;
  bool on_enter(InnerEffect* innereffect) override;
  void on_exit(InnerEffect* innereffect) override;
};

}  // namespace battleai
