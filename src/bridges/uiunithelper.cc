/*
 * Derives a shadow's scale, at least 1, and its opacity from the height that deltay leaves.
 */
#include "battleai/bridges/uiunithelper.h"

#include <cmath>

namespace battleai {

ShadowAdjust UiUnitHelper::adjust_shadowscale_by_deltay(double oldscale, double deltay) const {
  double remaining = kUnitHeight - deltay;
  // From the full height upward, 1 keeps the divisor below above zero.
  if (deltay >= kUnitHeight) remaining = 1;
  ShadowAdjust result;
  result.adjust = true;
  result.scale = oldscale * remaining / kUnitHeight * 0.5;
  if (result.scale < 1) result.scale = 1;
  result.opacity = std::floor(255 * kUnitHeight / remaining);
  return result;
}

}  // namespace battleai
