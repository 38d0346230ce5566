// AttackAction: one skill cast that the host plays out over ticks, and the
// casting of ultras. The attack entries, the per-tick update and the ultra
// checks arrive with the attack module itself; the exits, which the action
// helper's exit table binds, are here already.
#pragma once

namespace battleai {

class Character;
class Layer;

class AttackAction {
 public:
  explicit AttackAction(Layer& layer) : layer_(layer) {}
  AttackAction(const AttackAction&) = delete;
  AttackAction& operator=(const AttackAction&) = delete;

  // Leaving an attack: the host's exit, the repeat ending tags, and the
  // follow-skill tick effects killed at the end of the update unless a
  // forced attack replaced this one. The character must stay valid until the
  // end of the current update, when the scheduled task runs.
  void exit(Character* character);
  // The host's exit and the repeat ending tags only.
  void on_exit(Character* character);

 private:
  Layer& layer_;
};

}  // namespace battleai
