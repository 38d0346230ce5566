// File readers for tests that boot a layer on the sample configuration from
// whatever configuration folder the platform names.
#pragma once

#include <string>
#include <vector>

#include "battleai/platform.h"

namespace battleai::testing {

// The sample configuration folder, ending in a slash.
std::string ExamplesDir();

// Reads every path by its file name from the sample configuration folder,
// and remembers the paths it was asked for.
class ExampleFileReader : public FileReader {
 public:
  std::optional<std::string> read_file(const std::string& path) override;
  const std::vector<std::string>& paths() const { return paths_; }

 private:
  PlainFileReader plain_;
  std::vector<std::string> paths_;
};

// Console that keeps the lines it was given.
class CapturingConsole : public Console {
 public:
  void print(std::string_view line) override { lines.emplace_back(line); }
  std::vector<std::string> lines;
};

}  // namespace battleai::testing
