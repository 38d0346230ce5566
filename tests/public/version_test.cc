// The version header, the library's version() and the package version
// (BATTLEAI_PACKAGE_VERSION, the CMake project version) are one version.
#include <gtest/gtest.h>

#include <string>

#include "battleai/battleai.h"

namespace battleai {
namespace {

TEST(Version, HeaderLibraryAndPackageAgree) {
  const std::string header = std::to_string(BATTLEAI_VERSION_MAJOR) + "." +
                             std::to_string(BATTLEAI_VERSION_MINOR) + "." +
                             std::to_string(BATTLEAI_VERSION_PATCH);
  EXPECT_EQ(header, BATTLEAI_PACKAGE_VERSION);
  EXPECT_EQ(std::string(version()), BATTLEAI_PACKAGE_VERSION);
}

}  // namespace
}  // namespace battleai
