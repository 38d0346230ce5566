// Effect 290: the holder's hurts on a target whose back it stands at are
// always critical.
#pragma once

#include "battleai/effects/effectmodule.h"
#include "battleai/effects/efftype.h"

namespace battleai {

class Eff290 : public EffectModule {
 public:
  static constexpr int kEffect = eEFFECT_290;
  using EffectModule::EffectModule;
  // Standard opening without a change value.
  bool on_enter(InnerEffect* innereffect) override;

  // True when `attacker` has effect 290 and stands at the back of `target`:
  // the target faces direction 1 with the attacker's X at most its own, or
  // faces -1 with its own X at most the attacker's.
  bool check_do(Character* attacker, Character* target);
};

}  // namespace battleai
