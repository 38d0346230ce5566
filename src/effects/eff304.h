// Effect 304: a summon counts as not a summon (change value 0), or a
// non-summon as a summon (1), for the target search, through the tags
// "fakesummoneff_notsummon" and "fakesummoneff_summon" with their counts.
#pragma once

#include "battleai/effects/effectmodule.h"
#include "battleai/effects/efftype.h"

namespace battleai {

class Eff304 : public EffectModule {
 public:
  static constexpr int kEffect = eEFFECT_304;
  using EffectModule::EffectModule;
  bool on_enter(InnerEffect* innereffect) override;
  // Lowers the count that entering raised; the tag goes at 0.
  void on_exit(InnerEffect* innereffect) override;
};

}  // namespace battleai
