// Number text for the search type assertion messages.
#include "battleai/targets/searchtype.h"

#include <charconv>

namespace battleai {

std::string shortest_decimal(double value) {
  char text[32];
  const std::to_chars_result result = std::to_chars(text, text + sizeof text, value);
  return std::string(text, result.ptr);
}

}  // namespace battleai
