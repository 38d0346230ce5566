// Names and messages in the engine's outputs. In JSON (batch and sweep
// results, verify's verdict): quotes and backslashes escaped, control
// characters as \u00XX, every other byte as it is (the texts are UTF-8
// already). On a terminal (the text results): control characters as \xHH,
// so that a name from a result file cannot move the cursor or end a line.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

namespace battleai::engine {

// Appends `item` to a list in `out`, after `separator` unless it is the
// first.
inline void append_listed(std::string& out, std::string_view separator, std::string_view item) {
  if (!out.empty()) out += separator;
  out += item;
}

inline void append_json_string(std::string& out, std::string_view text) {
  out += '"';
  for (const char c : text) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (static_cast<unsigned char>(c) < 0x20) {
      char buffer[8];
      std::snprintf(buffer, sizeof buffer, "\\u%04x", static_cast<unsigned>(c));
      out += buffer;
    } else {
      out += c;
    }
  }
  out += '"';
}

inline std::string printable(std::string_view text) {
  std::string out;
  for (const char c : text) {
    const auto u = static_cast<unsigned char>(c);
    if (u < 0x20 || u == 0x7f) {
      char buffer[8];
      std::snprintf(buffer, sizeof buffer, "\\x%02x", static_cast<unsigned>(u));
      out += buffer;
    } else {
      out += c;
    }
  }
  return out;
}

inline std::string json_string(std::string_view text) {
  std::string out;
  append_json_string(out, text);
  return out;
}

}  // namespace battleai::engine
