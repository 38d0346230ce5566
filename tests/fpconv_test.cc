// Float-to-integer conversions are the same on every processor: clamped
// before they convert, NaN as 0.
#include "common/fpconv.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <limits>

namespace battleai {
namespace {

// Exercises clamp_cast at compile time and then over a table of edge values, converting each value
// to a signed 32-bit, a signed 64-bit and an unsigned size type, and finishes with floor_to.
constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// The lowest int is written as a subtraction because 2147483648 does not fit an int before the
// minus sign is applied.
static_assert(clamp_cast<int>(2147483647.0) == 2147483647);
static_assert(clamp_cast<int>(2147483648.0) == 2147483647);
static_assert(clamp_cast<int>(-2147483648.5) == -2147483647 - 1);

TEST(FpConvTest, ClampsBeforeConverting) {
  using I = std::numeric_limits<int>;
  using LL = std::numeric_limits<long long>;
  // The value 9223372036854774784 is the largest double below 2^63, so it must convert exactly,
  // while 2^63 itself clamps for long long but still fits the size type. Negative values become 0
  // there.
  const struct {
    double v;
    int as_int;
    long long as_ll;
    std::size_t as_size;
  } cases[] = {
      {0.0, 0, 0, 0},
      {-0.0, 0, 0, 0},
      {2.9, 2, 2, 2},
      {-2.9, -2, -2, 0},
      {kNaN, 0, 0, 0},
      {-kNaN, 0, 0, 0},
      {kInf, I::max(), LL::max(), std::numeric_limits<std::size_t>::max()},
      {-kInf, I::min(), LL::min(), 0},
      {1e300, I::max(), LL::max(), std::numeric_limits<std::size_t>::max()},
      {-1e300, I::min(), LL::min(), 0},
      {2147483647.9, I::max(), 2147483647, 2147483647},
      {-2147483648.9, I::min(), -2147483648LL, 0},
      {9223372036854775808.0, I::max(), LL::max(), 9223372036854775808ULL},
      {9223372036854774784.0, I::max(), 9223372036854774784LL, 9223372036854774784ULL},
      {-9223372036854775808.0, I::min(), LL::min(), 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.v);
    EXPECT_EQ(clamp_cast<int>(c.v), c.as_int);
    EXPECT_EQ(clamp_cast<long long>(c.v), c.as_ll);
    EXPECT_EQ(clamp_cast<std::size_t>(c.v), c.as_size);
  }
  EXPECT_EQ(clamp_cast<std::uint8_t>(300.0), 255);
  // Rounds down, unlike clamp_cast, which cuts toward zero and turns -2.9 into -2.
  EXPECT_EQ(floor_to<int>(-0.5), -1);
  EXPECT_EQ(floor_to<int>(1e20), I::max());
  EXPECT_EQ(floor_to<int>(kNaN), 0);
}

}  // namespace
}  // namespace battleai
