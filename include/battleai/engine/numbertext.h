// The decimal text of a number in logs that people read and programs compare
// as text (the engine's event log, the test host's call log) and in the
// engine's reports (batch results, text and HTML). Written as
// JavaScript writes numbers: plain digits for a magnitude from 1e-7 up to
// 1e21 (100000, 0.25, 1460.5), exponent form outside it (1e+21, 5e-324);
// always the shortest text that reads back to the same double, so whole
// numbers below 1e21 come out whole and exact. Zero is "0" or "-0"; the
// infinities are "inf" and "-inf", NaN "nan" ("-nan" with its sign bit set).
// The same on every platform.
//
// The JSON flavour (append_json_number_text, the batch result's) is for
// JSON that is read back by a parser that keeps whole numbers as 64-bit
// integers (simdjson): it writes the same text, except that whole numbers
// from 1e18 up take the exponent form (they would not fit an integer) and
// negative zero is "-0.0" (an integer has no sign of zero); every finite
// number reads back to the same double.
#pragma once

#include <charconv>
#include <cmath>
#include <cstddef>
#include <string>

namespace battleai::engine {

// Room that any number's text fits in.
inline constexpr std::size_t kNumberTextSize = 32;

// Writes the text of `v` at `first` (room for kNumberTextSize characters);
// answers the end of what it wrote.
inline char* write_number_text(char* first, double v) {
  char* const last = first + kNumberTextSize;
  const double magnitude = std::fabs(v);
  const bool plain = v == 0 || (magnitude >= 1e-7 && magnitude < 1e21);
  const std::to_chars_result r = plain ? std::to_chars(first, last, v, std::chars_format::fixed)
                                       : std::to_chars(first, last, v);
  return r.ptr;
}

// Appends the text of `v` to `out`.
inline void append_number_text(std::string& out, double v) {
  char buffer[kNumberTextSize];
  out.append(buffer, write_number_text(buffer, v));
}

// Appends the JSON text of `v` to `out` (finite numbers only: JSON has no
// infinities and no NaN).
inline void append_json_number_text(std::string& out, double v) {
  char buffer[kNumberTextSize];
  char* end = nullptr;
  if (v == 0 && std::signbit(v)) {
    out += "-0.0";
    return;
  }
  if (std::fabs(v) >= 1e18) {
    end = std::to_chars(buffer, buffer + kNumberTextSize, v, std::chars_format::scientific).ptr;
  } else {
    end = write_number_text(buffer, v);
  }
  out.append(buffer, end);
}

// The text of `v`.
inline std::string number_text(double v) {
  std::string out;
  append_number_text(out, v);
  return out;
}

}  // namespace battleai::engine
