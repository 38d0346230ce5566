// Numbers in the event log and the call log: whole numbers whole, every
// number read back to the same double.
#include "battleai/engine/numbertext.h"

#include <gtest/gtest.h>
#include <simdjson.h>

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

// The JSON flavour as a JSON reader that keeps whole numbers as 64-bit
// integers (simdjson, which merge uses) reads it: the same double, bit for
// bit, where the log's text would not fit an integer or lose the sign of
// zero.
double read_back_as_json(const std::string& text) {
  simdjson::dom::parser parser;
  double back = 0;
  const std::string array = "[" + text + "]";
  simdjson::dom::element element;
  EXPECT_EQ(parser.parse(array).get(element), simdjson::SUCCESS) << text;
  EXPECT_EQ(element.at(0).get(back), simdjson::SUCCESS) << text;
  return back;
}

TEST(NumberTextTest, TheJsonFlavourReadsBackThroughAnIntegerKeepingReader) {
  const struct {
    double value;
    const char* text;
  } cases[] = {
      {0, "0"},
      {-0.0, "-0.0"},
      {100000, "100000"},
      {1460.5, "1460.5"},
      {0.0009765625, "0.0009765625"},
      {999999999999999872.0, "999999999999999872"},
      {1e18, "1e+18"},
      {9223372036854775808.0, "9.223372036854776e+18"},
      {1e20, "1e+20"},
      {12345678901234567168.0, "1.2345678901234567e+19"},
      {-1e20, "-1e+20"},
      {1.5e-8, "1.5e-08"},
  };
  for (const auto& c : cases) {
    std::string text;
    append_json_number_text(text, c.value);
    EXPECT_EQ(text, c.text);
    EXPECT_EQ(std::bit_cast<std::uint64_t>(read_back_as_json(text)),
              std::bit_cast<std::uint64_t>(c.value))
        << text;
  }
  std::uint64_t state = 0x2545f4914f6cdd1dULL;
  for (int i = 0; i < 5000; ++i) {
    state = state * 6364136223846793005ULL + 1442695040888963407ULL;
    const double v = std::bit_cast<double>(state);
    if (!std::isfinite(v)) continue;
    for (const double x : {v, std::trunc(v * 1e-290), std::trunc(v * 1e-300)}) {
      std::string text;
      append_json_number_text(text, x);
      ASSERT_EQ(std::bit_cast<std::uint64_t>(read_back_as_json(text)),
                std::bit_cast<std::uint64_t>(x))
          << text;
    }
  }
}

}  // namespace
}  // namespace battleai::engine
