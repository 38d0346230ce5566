/*
 * Gives tests byte-exact file reads and writes plus per-process scratch folders. scratch_folder
 * records each path it creates in a shared list, which a global gtest environment walks at
 * teardown to delete the folders.
 */
#include "support/scratch.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <vector>

namespace battleai::engine {

namespace {

namespace fs = std::filesystem;

class ScratchFolders : public ::testing::Environment {
 public:
  static std::vector<fs::path>& made() {
    static std::vector<fs::path> folders;
    return folders;
  }
  void TearDown() override {
    std::error_code ec;
    // The error_code overload keeps a folder that can't be deleted from throwing and leaving the
    // later ones behind.
    for (const fs::path& folder : made())
      fs::remove_all(folder, ec);
  }
};

::testing::Environment* const kScratchFolders =
    ::testing::AddGlobalTestEnvironment(new ScratchFolders);

}  // namespace

std::string read_file_text(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void write_file_text(const fs::path& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

fs::path scratch_folder(const std::string& name) {
  const fs::path folder =
      fs::path(::testing::TempDir()) / ("battleai_test_" + name + "_" + std::to_string(getpid()));
  // Clears leftovers from an earlier process with the same pid; asking for one name twice in a
  // process therefore empties the first folder.
  fs::remove_all(folder);
  fs::create_directories(folder);
  ScratchFolders::made().push_back(folder);
  return folder;
}

}  // namespace battleai::engine
