// Folder paths as the layer joins them with file names.
#pragma once

#include <string>

namespace battleai {

// `folder` ending in a separator, so that a file name can be appended: a
// folder given without its trailing slash gains one. An empty folder (the
// working folder) stays empty.
inline std::string as_folder(std::string folder) {
  if (folder.empty()) return folder;
  const char last = folder.back();
#ifdef _WIN32
  if (last == '\\') return folder;
#endif
  if (last != '/') folder += '/';
  return folder;
}

}  // namespace battleai
