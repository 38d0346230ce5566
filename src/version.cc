/*
 * Builds the dotted version literal; the two-step macro expands each number before quoting it.
 */
#include "battleai/version.h"

#define BATTLEAI_STR2(x) #x
#define BATTLEAI_STR(x) BATTLEAI_STR2(x)

namespace battleai {

const char* version() {
  return BATTLEAI_STR(BATTLEAI_VERSION_MAJOR) "." BATTLEAI_STR(
      BATTLEAI_VERSION_MINOR) "." BATTLEAI_STR(BATTLEAI_VERSION_PATCH);
}

}  // namespace battleai
