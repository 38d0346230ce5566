// Conversions of doubles that come from the configuration or from the host
// into integers. C++ leaves the conversion of a value outside the integer's
// range undefined, and processors answer differently (x86 gives the "integer
// indefinite" value, ARM saturates), so client and server would part. Every
// such conversion goes through these helpers: NaN reads as 0, a value beyond
// the type's range as its nearest bound, and a value within range truncates
// toward zero as static_cast does.
//
// Battle numbers must be the same on every build: fpguard.h refuses a build
// with fast-math or with extended-precision evaluation.
#pragma once

// First, so that a refused build stops with its reason.
#include "fpguard.h"

#include <cmath>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <limits>

namespace battleai {

template <std::integral T>
constexpr T clamp_cast(double v) {
  using L = std::numeric_limits<T>;
  // 2^digits, exactly: the first double above the type's maximum.
  constexpr double kAbove = static_cast<double>(L::max() / 2 + 1) * 2.0;
  constexpr double kLowest = static_cast<double>(L::min());
  if (!(v == v)) return 0;
  if (v >= kAbove) return L::max();
  if (v <= kLowest) return L::min();
  return static_cast<T>(v);
}

// Whether `v` is a number in [0, 2^53), where every whole number is exact;
// then `out` is `v` truncated toward zero (its floor). NaN gives false.
inline bool truncate_below_2p53(double v, std::int64_t& out) {
  if (!(v >= 0 && v < 9007199254740992.0)) return false;
  out = static_cast<std::int64_t>(v);
  return true;
}

// A 1-based list position: `v` when it is a whole number from 1 up to
// 2^32 - 1 (configuration lists are shorter), 0 otherwise (a fraction, 0 or
// less, NaN, or beyond any list).
inline std::size_t whole_position(double v) {
  std::int64_t whole = 0;
  if (!truncate_below_2p53(v, whole) || static_cast<double>(whole) != v) return 0;
  return whole >= 1 && whole < 4294967296 ? static_cast<std::size_t>(whole) : 0;
}

// clamp_cast of the floored value.
template <std::integral T>
inline T floor_to(double v) {
  return clamp_cast<T>(std::floor(v));
}

}  // namespace battleai
