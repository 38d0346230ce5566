// DeadAction: puts a character whose hit points are gone into one of the
// three dead actions, letting it cast its dead skill (the special skill of
// cast condition 2) first. The hurt pipeline enters it with the dead type
// of the killing hurt, the action selector once a dead skill has ended with
// the character at 0 hit points, and the host forces it to kill outright.
// Every entry takes a character that is not nullptr.
#pragma once

#include "battleai/actions/actiontype.h"

namespace battleai {

class Character;
class Layer;

// Dead types: 1 gives DEAD_ACTION1, 2 DEAD_ACTION2, any other DEAD_ACTION3.
constexpr int deadaction_of_type(double deadtype) {
  return deadtype == 1 ? DEAD_ACTION1 : deadtype == 2 ? DEAD_ACTION2 : DEAD_ACTION3;
}

// Ticks that a dead action lasts.
inline constexpr double kDeadActionTicks = 40;

class DeadAction {
 public:
  explicit DeadAction(Layer& layer) : layer_(layer) {}
  DeadAction(const DeadAction&) = delete;
  DeadAction& operator=(const DeadAction&) = delete;

  // Lets the character die: nothing while it casts its dead skill or is dead
  // already, or while effect 103 keeps it alive (unless effect 213 acts);
  // its dead skill instead when it may cast one; otherwise the dead action
  // of `deadtype` with team positions, reward, marks, summon dead-runs, the
  // killer's energy, the death event and the friends told. `is_fatal` is
  // accepted and not used.
  void enter(Character* character, double deadtype, bool is_fatal = false);
  // Kills outright: DEAD_ACTION1 without effect checks, dead skill, end of
  // charging, dead-runs, own marks or killer's energy.
  void force_enter(Character* character);

  // True for DEAD_ACTION1, DEAD_ACTION2 and DEAD_ACTION3.
  static bool is_deadaction(int actiontype) { return is_dead_actiontype(actiontype); }

 private:
  void end_charging(Character* character);
  bool cast_deadskill(Character* character);
  double start_dying(Character* character, int deadaction);
  void claim_reward(Character* character, int teamside);
  void reward_killer(Character* character, double killermyid, int teamside);
  void tell_friends(Character* character);

  Layer& layer_;
};

}  // namespace battleai
