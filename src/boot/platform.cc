#include "battleai/platform.h"

#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>

namespace battleai {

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
  text.resize(static_cast<size_t>(size));
  in.seekg(0, std::ios::beg);
  if (size > 0 && !in.read(text.data(), size)) return std::nullopt;
  return text;
}

}  // namespace battleai
