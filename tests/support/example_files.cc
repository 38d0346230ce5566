/*
 * Redirects each requested path to the sample folder by its last component, recording the full
 * path before the read, so failed reads are remembered too.
 */
#include "support/example_files.h"

namespace battleai::testing {

std::string ExamplesDir() {
#ifdef BATTLEAI_EXAMPLES_DIR
  return BATTLEAI_EXAMPLES_DIR;
#else
  return "examples/config_data/";
#endif
}

std::optional<std::string> ExampleFileReader::read_file(const std::string& path) {
  paths_.push_back(path);
  const size_t slash = path.find_last_of('/');
  const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  return plain_.read_file(ExamplesDir() + name);
}

}  // namespace battleai::testing
