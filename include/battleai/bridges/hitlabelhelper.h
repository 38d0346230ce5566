// HitLabelHelper (g_hitlabel): floating combat text, forwarded to aihitlabel.
#pragma once

namespace battleai {

class Character;
class Layer;

// Hit label ids that the layer shows.
enum HitLabelId : int {
  kHitLabelHurt = 100000,
  kHitLabelHurtCrit = 100001,
  kHitLabelGain = 100002,
  kHitLabelGainCrit = 100003,
  kHitLabelDodge = 100007,
  kHitLabelMiss = 100009,
  kHitLabelKillerEnergy = 100040,
};

class HitLabelHelper {
 public:
  explicit HitLabelHelper(Layer& layer) : layer_(layer) {}
  HitLabelHelper(const HitLabelHelper&) = delete;
  HitLabelHelper& operator=(const HitLabelHelper&) = delete;

  // Shows the hit label `labelid` with `number` over `character`.
  void execute(double labelid, double number, Character* character);

 private:
  Layer& layer_;
};

}  // namespace battleai
