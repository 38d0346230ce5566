// The eight values of one fighting parameter, read once per formula. Values
// were divided by 100 when the configuration was loaded; p7 and p8 are the
// lower and upper bound of the formula's result.
#pragma once

#include <span>
#include <string>

#include "battleai/config/configdatahelper.h"
#include "battleai/error.h"
#include "battleai/layer.h"

namespace battleai {

struct FightParams {
  double p1, p2, p3, p4, p5, p6, p7, p8;
};

// Fighting parameter `index`. A parameter with fewer than eight values
// cannot be used by any formula: AssertionError naming it.
inline FightParams fightparams(Layer& layer, int index) {
  const std::span<const double> p = layer.g_datahelper().get_fightingparameter(index);
  if (p.size() < 8) {
    throw AssertionError("fighting parameter " + std::to_string(index) +
                         " has fewer than 8 values");
  }
  return {p[0], p[1], p[2], p[3], p[4], p[5], p[6], p[7]};
}

// Below `low` becomes `low`; then above `high` becomes `high` (so `high`
// wins when low > high).
inline double clamp_bounds(double value, double low, double high) {
  if (value < low) value = low;
  if (value > high) value = high;
  return value;
}

}  // namespace battleai
