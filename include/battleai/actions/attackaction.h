// AttackAction: one skill cast that the host plays out over ticks, and the
// casting of ultras. The attack entries, the per-tick update and the ultra
// checks arrive with the attack module itself; until then only the exit that
// the action helper's exit table binds is declared, and it refuses to run.
#pragma once

namespace battleai {

class Character;
class Layer;

class AttackAction {
 public:
  explicit AttackAction(Layer& layer) : layer_(layer) {}
  AttackAction(const AttackAction&) = delete;
  AttackAction& operator=(const AttackAction&) = delete;

  // Leaving an attack. Not built yet: raises AssertionError.
  void exit(Character* character);

 private:
  [[maybe_unused]] Layer& layer_;
};

}  // namespace battleai
