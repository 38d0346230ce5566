// The idle, move, turn and out-of-control actions. Their state machines are
// the host's; these modules only hand the entries to the host's action
// controller, and the out-of-control action clears its tags when it ends.
#pragma once

namespace battleai {

class Character;
class Layer;

// Waiting: the character stands for a number of ticks.
class IdleAction {
 public:
  explicit IdleAction(Layer& layer) : layer_(layer) {}
  // Idles `ticklength` ticks; `attacker` is the character that caused it.
  void enter(Character* character, double ticklength, Character* attacker);

 private:
  Layer& layer_;
};

// Walking towards the target.
class MoveAction {
 public:
  explicit MoveAction(Layer& layer) : layer_(layer) {}
  void enter(Character* character);

 private:
  Layer& layer_;
};

// Turning round to face the target.
class TurnAction {
 public:
  explicit TurnAction(Layer& layer) : layer_(layer) {}
  void enter(Character* character);

 private:
  Layer& layer_;
};

// An action forced on the character from outside (stun, knock-down, ...).
class OutOfControlAction {
 public:
  explicit OutOfControlAction(Layer& layer) : layer_(layer) {}
  // Forces `action` (ActionType) on the character for `ticks`, caused by `causer`.
  void enter(Character* character, double ticks, int action, Character* causer);
  // Leaving the action: the hurt result stack and the states that kept the
  // character from acting are cleared.
  void exit(Character* character);
  void on_exit(Character* character);

 private:
  Layer& layer_;
};

}  // namespace battleai
