// Float-to-integer conversions are the same on every processor: clamped
// before they convert, NaN as 0.
#include "common/fpconv.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <limits>

namespace battleai {
namespace {

// Checks how doubles become integers where a plain cast would be undefined or surprising:
// out-of-range values, infinities, NaN and fractions. The static_asserts check clamp_cast<int> at
// compile time; the tests walk tables at run time, each row holding one input and the results
// wanted from the functions called on it.
constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

static_assert(clamp_cast<int>(2147483647.0) == 2147483647);
static_assert(clamp_cast<int>(2147483648.0) == 2147483647);
// Written as -2147483647 - 1 because 2147483648 does not fit an int, so its negation would have a
// wider type.
static_assert(clamp_cast<int>(-2147483648.5) == -2147483647 - 1);

TEST(FpConvTest, ClampsBeforeConverting) {
  using I = std::numeric_limits<int>;
  using LL = std::numeric_limits<long long>;
  // The columns part at 2^63: 9223372036854775808.0 clamps as long long yet fits std::size_t
  // exactly, while 9223372036854774784.0, the next double below, converts unchanged to both.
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
  // Rounds down where clamp_cast cuts toward zero: -0.5 gives -1 here, but -2.9 gave -2 above.
  EXPECT_EQ(floor_to<int>(-0.5), -1);
  EXPECT_EQ(floor_to<int>(1e20), I::max());
  EXPECT_EQ(floor_to<int>(kNaN), 0);
}

// The two shortcuts of record lookups and list positions: truncation below
// 2^53 only, and whole positions from 1 to 2^32 - 1 only.
TEST(FpConvTest, TruncatesBelow2p53AndReadsWholePositions) {
  // Position 0 stands for no valid position: 2.9 truncates to 2 but has position 0.
  const struct {
    double v;
    bool truncates;
    std::int64_t truncated;
    std::size_t position;
  } cases[] = {
      {0.0, true, 0, 0},
      {-0.0, true, 0, 0},
      {0.5, true, 0, 0},
      {1.0, true, 1, 1},
      {2.9, true, 2, 0},
      {4294967295.0, true, 4294967295, 4294967295},
      {4294967296.0, true, 4294967296, 0},
      {4503599627370495.5, true, 4503599627370495, 0},
      {9007199254740991.0, true, 9007199254740991, 0},
      {9007199254740992.0, false, 0, 0},
      {-0.5, false, 0, 0},
      {-1.0, false, 0, 0},
      {kNaN, false, 0, 0},
      {kInf, false, 0, 0},
      {-kInf, false, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.v);
    std::int64_t out = 0;
    EXPECT_EQ(truncate_below_2p53(c.v, out), c.truncates);
    // On false only the return value is checked; what out then holds is left open.
    if (c.truncates) {
      EXPECT_EQ(out, c.truncated);
    }
    EXPECT_EQ(whole_position(c.v), c.position);
  }
}

}  // namespace
}  // namespace battleai
