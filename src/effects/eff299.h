// Effect 299: one skill of the character (`targetattribute`) changes level
// while the effect runs, by floor((changevalue + levelup x level) / 100),
// never below level 0. The first change of a skill backs its level up with
// the host; the tag "eff299" counts the effects 299 that took hold (it is
// never lowered). Exiting restores the backup while at most one has taken
// hold, else gives back this effect's own change ("rc").
#pragma once

#include "battleai/effects/effectmodule.h"
#include "battleai/effects/efftype.h"

namespace battleai {

class Eff299 : public EffectModule {
 public:
  static constexpr int kEffect = eEFFECT_299;
  using EffectModule::EffectModule;
  // False without the skill. A change of at least limitvallowerbase / 100
  // levels also runs the execution limitvallowergrowth on the target.
  bool on_enter(InnerEffect* innereffect) override;
  void on_exit(InnerEffect* innereffect) override;
};

}  // namespace battleai
