#include "battleai/platform.h"

#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>

namespace battleai {

namespace {
// Spare capacity left after a file's text; the JSON parser reads up to this
// many bytes past the end.
constexpr size_t kReadPadding = 64;
}  // namespace

void StdoutConsole::print(std::string_view line) {
  std::cout << line << '\n';
}

std::optional<std::string> PlainFileReader::read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::string text;
  in.seekg(0, std::ios::end);
  const std::streamoff size = in.tellg();
  if (size < 0) return std::nullopt;
  // Room for the parser's padding, so the store can pad the text in place.
  text.reserve(static_cast<size_t>(size) + kReadPadding);
  text.resize(static_cast<size_t>(size));
  in.seekg(0, std::ios::beg);
  if (size > 0 && !in.read(text.data(), size)) return std::nullopt;
  return text;
}

}  // namespace battleai
