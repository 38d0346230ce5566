// UiUnitHelper (g_uiunithelper): the shadow of a unit in the air.
#pragma once

namespace battleai {

class Layer;

struct ShadowAdjust {
  bool adjust = true;  // the shadow is always to be adjusted
  double scale = 1;
  double opacity = 255;
};

class UiUnitHelper {
 public:
  // The height of one unit, in the unit of delta y.
  static constexpr double kUnitHeight = 75;

  explicit UiUnitHelper(Layer& layer) : layer_(layer) {}
  UiUnitHelper(const UiUnitHelper&) = delete;
  UiUnitHelper& operator=(const UiUnitHelper&) = delete;

  // The shadow of a unit `deltay` above the ground: the old scale shrunk by
  // the remaining height and halved, never below 1; the opacity grows as the
  // unit rises. At a full unit height or above, the remaining height is taken
  // as 1, so the answer stays finite and positive.
  ShadowAdjust adjust_shadowscale_by_deltay(double oldscale, double deltay) const;

 private:
  [[maybe_unused]] Layer& layer_;
};

}  // namespace battleai
