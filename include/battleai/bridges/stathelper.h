// StatHelper (g_stathelper): battle statistics, forwarded to aibattlestat.
#pragma once

namespace battleai {

class Character;
class Layer;

class StatHelper {
 public:
  explicit StatHelper(Layer& layer) : layer_(layer) {}
  StatHelper(const StatHelper&) = delete;
  StatHelper& operator=(const StatHelper&) = delete;

  // Adds a hurt to the statistics; a hurt that a character deals to itself
  // (same myid) is not counted.
  void append_hurt(Character* source, double hurttype, double realhpdelta, Character* target);

 private:
  Layer& layer_;
};

}  // namespace battleai
