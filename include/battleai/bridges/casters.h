// Host caster bridges: summon dead-runs, and the mark caster, which has no
// entries of its own.
#pragma once

#include "battleai/host/value.h"

namespace battleai {

class Character;
class Layer;

class SummonCasterBridge {
 public:
  explicit SummonCasterBridge(Layer& layer) : layer_(layer) {}

  // Runs the dead-run of `character` for `condition` (check_execute_deadrun
  // of aisummoncaster) and returns the host's answer.
  Value check_execute_deadrun(Character* character, int condition);

 private:
  Layer& layer_;
};

// The mark caster module yields an empty table.
struct MarkCasterBridge {};

}  // namespace battleai
