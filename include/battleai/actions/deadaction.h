// DeadAction: puts a character whose hit points are gone into one of the
// three dead actions, letting it cast its dead skill first. The entries
// arrive with the dead action module itself; only the dead action test is
// here so far.
#pragma once

#include "battleai/actions/actiontype.h"

namespace battleai {

class Layer;

class DeadAction {
 public:
  explicit DeadAction(Layer& layer) : layer_(layer) {}
  DeadAction(const DeadAction&) = delete;
  DeadAction& operator=(const DeadAction&) = delete;

  // True for DEAD_ACTION1, DEAD_ACTION2 and DEAD_ACTION3.
  static bool is_deadaction(int actiontype) { return is_dead_actiontype(actiontype); }

 private:
  [[maybe_unused]] Layer& layer_;
};

}  // namespace battleai
