// The layer's version. The macros are the version of these headers; version()
// answers the version of the library linked, so that a host can check that
// the two agree. The numbers follow the package version (CMake's project
// version; the build checks that they match).
#pragma once

#define BATTLEAI_VERSION_MAJOR 0
#define BATTLEAI_VERSION_MINOR 1
#define BATTLEAI_VERSION_PATCH 0

namespace battleai {

// "MAJOR.MINOR.PATCH" of the library linked.
const char* version();

}  // namespace battleai
