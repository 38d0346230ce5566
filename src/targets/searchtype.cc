// Number text for the search type assertion messages.
#include "battleai/targets/searchtype.h"

#include <charconv>

namespace battleai {

// Plain decimal digits, never an exponent: 100000 prints as "100000", not
// "1e+05". The buffer holds the longest fixed form of any double.
std::string shortest_decimal(double value) {
  char text[400];
  const std::to_chars_result result =
      std::to_chars(text, text + sizeof text, value, std::chars_format::fixed);
  return std::string(text, result.ptr);
}

}  // namespace battleai
