// Scratch folders for tests that write files: one per name and process
// (ctest runs tests in parallel processes, and several builds at once),
// removed when the process's tests have run.
#pragma once

#include <filesystem>
#include <string>

namespace battleai::engine {

std::string read_file_text(const std::filesystem::path& path);
void write_file_text(const std::filesystem::path& path, const std::string& text);

// A fresh empty folder named after `name`.
std::filesystem::path scratch_folder(const std::string& name);

}  // namespace battleai::engine
