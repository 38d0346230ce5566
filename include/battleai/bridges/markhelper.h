// MarkHelper (g_markhelper): marks triggered by hurts and mark effects run
// by skills, forwarded to the host.
#pragma once

#include "battleai/host/value.h"

namespace battleai {

class Character;
class Layer;

class MarkHelper {
 public:
  explicit MarkHelper(Layer& layer) : layer_(layer) {}
  MarkHelper(const MarkHelper&) = delete;
  MarkHelper& operator=(const MarkHelper&) = delete;

  // Triggers the marks that a hurt on `target` sets off (hurtcalculate_triggermark
  // of aicontext) and returns the host's answer.
  Value triggerby_hurt(Character* target, double skillid, double skill_level, double hurttype,
                       double hurtprop, double hpdelta, double hittype, Character* source,
                       double hurtid);
  // Runs the mark effects of `character` (check_excute_effect of aimarkcaster).
  // The attack entry calls it with hurt type and property -1, call type,
  // delta and hit type 0 and no trigger.
  void execute_effect(Character* character, double skillid, double skill_level, double hurttype,
                      double hurtprop, double calltype, double hpdelta, double hittype,
                      const Value& trigger = Value());

 private:
  Layer& layer_;
};

}  // namespace battleai
