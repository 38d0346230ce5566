// Numbers in the event log and the call log: whole numbers whole, every
// number read back to the same double.
#include "battleai/engine/numbertext.h"

#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cstdint>
#include <limits>
#include <string>

namespace battleai::engine {
namespace {

TEST(NumberTextTest, WritesPlainDigitsInsideTheRangeAndExponentsOutside) {
  const struct {
    double value;
    const char* text;
  } cases[] = {
      {0, "0"},
      {-0.0, "-0"},
      {100000, "100000"},
      {100001, "100001"},
      {-1095, "-1095"},
      {1460.5, "1460.5"},
      {0.1, "0.1"},
      {1.0 / 3, "0.3333333333333333"},
      {1e-7, "0.0000001"},
      {1.5e-8, "1.5e-08"},
      {9007199254740993.0, "9007199254740992"},
      {1152921504606846976.0, "1152921504606846976"},
      {1e20, "100000000000000000000"},
      {1e21, "1e+21"},
      {-2.5e300, "-2.5e+300"},
      {std::numeric_limits<double>::denorm_min(), "5e-324"},
      {std::numeric_limits<double>::infinity(), "inf"},
      {-std::numeric_limits<double>::infinity(), "-inf"},
      {std::numeric_limits<double>::quiet_NaN(), "nan"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(number_text(c.value), c.text) << c.text;
}

// Doubles of every magnitude, from their bits: each text reads back to the
// same bits, fits the room, and a whole number below 1e21 has neither a
// point nor an exponent.
TEST(NumberTextTest, EveryNumberReadsBackExactly) {
  std::uint64_t state = 0x9e3779b97f4a7c15ULL;
  for (int i = 0; i < 20000; ++i) {
    state = state * 6364136223846793005ULL + 1442695040888963407ULL;
    const double v = std::bit_cast<double>(state);
    if (v != v) continue;  // NaN
    for (const double x : {v, std::trunc(v), std::trunc(v * 1e-290)}) {
      const std::string text = number_text(x);
      ASSERT_LT(text.size(), kNumberTextSize) << text;
      double back = 0;
      const auto r = std::from_chars(text.data(), text.data() + text.size(), back);
      ASSERT_EQ(r.ptr, text.data() + text.size()) << text;
      ASSERT_EQ(std::bit_cast<std::uint64_t>(back), std::bit_cast<std::uint64_t>(x)) << text;
      if (x == std::trunc(x) && std::fabs(x) < 1e21) {
        EXPECT_EQ(text.find_first_of(".e"), std::string::npos) << text;
      }
    }
  }
}

}  // namespace
}  // namespace battleai::engine
