// What the configuration fuzzers share: the sample tables, a file reader
// that serves them with one table replaced, and a console that drops its
// lines.
#pragma once

#include <array>
#include <cstddef>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>

#include "battleai/config/configdata.h"
#include "battleai/platform.h"

namespace battleai::fuzzing {

inline constexpr const char* kFolder = "cfg/";

class SilentConsole : public Console {
 public:
  void print(std::string_view) override {}
};

// The smallest valid text of each table, in load order: the file fuzzer
// serves them for the tables it does not fuzz, so that each run decodes
// little beyond its input.
inline std::array<std::string, kConfigTables.size()> empty_tables() {
  std::array<std::string, kConfigTables.size()> texts;
  for (std::size_t i = 0; i < kConfigTables.size(); ++i) {
    const bool list =
        kConfigTables[i] == "_fighting_parameter" || kConfigTables[i] == "_convert_fp_list";
    texts[i] = list ? "[]" : "{}";
  }
  return texts;
}

// The sample configuration's eleven table texts, in load order.
inline std::array<std::string, kConfigTables.size()> read_sample_tables() {
  std::array<std::string, kConfigTables.size()> texts;
  for (std::size_t i = 0; i < kConfigTables.size(); ++i) {
    std::ifstream in(std::string(BATTLEAI_EXAMPLES_DIR) + std::string(kConfigTables[i]) + ".txt");
    std::stringstream text;
    text << in.rdbuf();
    texts[i] = text.str();
  }
  return texts;
}

// Serves `tables` under kFolder, table `replaced` with `text`.
class OneTableReader : public FileReader {
 public:
  OneTableReader(const std::array<std::string, kConfigTables.size()>& tables, std::size_t replaced,
                 std::string_view text)
      : tables_(tables), replaced_(replaced), text_(text) {}
  std::optional<std::string> read_file(const std::string& path) override {
    for (std::size_t i = 0; i < kConfigTables.size(); ++i) {
      if (path == std::string(kFolder) + std::string(kConfigTables[i]) + ".txt") {
        return i == replaced_ ? std::string(text_) : tables_[i];
      }
    }
    return std::nullopt;
  }

 private:
  const std::array<std::string, kConfigTables.size()>& tables_;
  std::size_t replaced_;
  std::string_view text_;
};

}  // namespace battleai::fuzzing
