// OwnEffects: the questions a decision asks about one character's own
// effects, through the character's effect presence set when the host offers
// sets (AiEffectCaster::offers_effect_presence). The set is asked once, when
// the questions start; the host keeps it current at its address while the
// layer runs, so each question tests the set as it is then, and a question
// whose number the set leaves out gets the neutral answer without asking.
// Without presence every question is asked. An OwnEffects lives no longer
// than the layer call that made it.
#pragma once

#include "battleai/effects/effecthelper.h"
#include "battleai/host/effectset.h"
#include "battleai/host/objects.h"
#include "battleai/layer.h"
#include "common/services.h"
#include "effects/presence.h"

namespace battleai {

class OwnEffects {
 public:
  OwnEffects(Layer& layer, Character* character) : character_(character) {
    if (layer.g_effecthelper().presence().offered()) {
      const EffectSet* set = aieffectcaster(layer).get_present_effects(character);
      if (set != nullptr) set_ = set;
    }
  }
  // Every question asked, without a set (where asking for one would not pay).
  static OwnEffects asking_all(Character* character) { return OwnEffects(character); }

  // False only when the character's set leaves `effect` out: every question
  // about it then gets the neutral answer (has_effect false, the general
  // checks 0).
  bool may(int effect) const { return set_->may_hold(effect); }
  // has_effect(effect), asked only when the set may hold it.
  bool has(int effect) const { return may(effect) && character_->has_effect(effect); }

 private:
  explicit OwnEffects(Character* character) : character_(character) {}

  Character* character_;
  // Never nullptr: every number stands in for no set.
  const EffectSet* set_ = &kEveryEffectNumber;
};

}  // namespace battleai
