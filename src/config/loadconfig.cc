// Loading a configuration to share: a preload of a store of its own, handed
// out and the store dropped.
#include "battleai/config/loadconfig.h"

#include "battleai/config/configstore.h"
#include "battleai/host/nullhost.h"
#include "battleai/platform.h"
#include "common/folders.h"
#include "config/configwarnings.h"
#include "config/decoder.h"

namespace battleai {

// Passes "SERVER" as the platform and forwards the two optional pointers untouched, so the
// overload below settles what null means.
SharedConfig load_config(const std::string& folder, FileReader* file_reader, Console* console) {
  NullAiContext files_only;  // offers no per-record configuration: file mode
  return load_config(folder, "SERVER", files_only, file_reader, console);
}

// A null reader or console is replaced by a local default. Both defaults are declared before the
// store, which is given references to them, so they are destroyed after it.
SharedConfig load_config(const std::string& folder, const std::string& platform,
                         AiContext& aicontext, FileReader* file_reader, Console* console) {
  PlainFileReader plain;
  StdoutConsole out;
  ConfigStore store(platform, console ? *console : out, file_reader ? *file_reader : plain,
                    aicontext);
  // The preload has to come first: loaded() hands out what it filled.
  store.preload_allconfigdata(folder);
  return store.loaded();
}

ConfigCheck check_config(const std::string& folder, FileReader* file_reader) {
  PlainFileReader plain;
  FileReader& reader = file_reader ? *file_reader : plain;
  ConfigCheck check;
  // The decoder and the warnings pass get the same normalized folder.
  const std::string base = as_folder(folder);
  check.config = config_internal::load_config(
      base, false, [&reader](const std::string& path) { return reader.read_file(path); },
      &check.problems, &check.warnings);
  // Adds to the warnings the decoder has already put in the list, and reads the decoded tables, so
  // it must follow the load.
  config_internal::config_warnings(*check.config, base, check.warnings);
  return check;
}

}  // namespace battleai
