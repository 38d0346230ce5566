// The eight values of one fighting parameter, read once per formula. Values
// were divided by 100 when the configuration was loaded; p7 and p8 are the
// lower and upper bound of the formula's result.
#pragma once

#include <array>
#include <cstdint>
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

// The fighting parameters a layer has parsed, for the configuration it
// parsed them from: a loaded configuration never changes (a store keeps its
// first data), so a parameter parsed once is the one a lookup would give for
// as long as the same data is loaded. Per layer, so that layers sharing one
// configuration share nothing mutable. A parameter that cannot be used is
// not kept: every use raises again.
class FightParamCache {
 public:
  const FightParams& get(Layer& layer, int index) {
    const ConfigData* data = layer.g_datahelper().loaded().get();
    if (data == data_ && index >= 0 && index < kKept && ((kept_ >> index) & 1) != 0) {
      return params_[static_cast<std::size_t>(index)];
    }
    return parse(layer, data, index);
  }

 private:
  [[gnu::noinline]] const FightParams& parse(Layer& layer, const ConfigData* data, int index) {
    if (data != data_) {
      data_ = data;
      kept_ = 0;
    }
    if (index < 0 || index >= kKept) {
      other_ = fightparams(layer, index);
      return other_;
    }
    FightParams& p = params_[static_cast<std::size_t>(index)];
    p = fightparams(layer, index);
    kept_ |= std::uint32_t{1} << index;
    return p;
  }

  static constexpr int kKept = 16;  // parameters 0 to 15; others parsed per use
  const ConfigData* data_ = nullptr;
  std::uint32_t kept_ = 0;
  std::array<FightParams, kKept> params_{};
  FightParams other_{};
};

// Below `low` becomes `low`; then above `high` becomes `high` (so `high`
// wins when low > high).
inline double clamp_bounds(double value, double low, double high) {
  if (value < low) value = low;
  if (value > high) value = high;
  return value;
}

}  // namespace battleai
