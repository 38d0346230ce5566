// One decoded configuration for many layers. A process that runs several
// battles at once (one layer per battle thread) loads the configuration once
// and boots every layer on it (BootOptions::config): the decoded tables are
// immutable and shared, while each layer keeps its own per-record caches.
//
// A shared configuration may be read from any number of threads at once; it
// holds no mutable state. It lives as long as the last layer that uses it.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "battleai/config/configdata.h"

namespace battleai {

class AiContext;
class Console;
class FileReader;

// A configuration shared by layers; never null once loaded.
using SharedConfig = std::shared_ptr<const ConfigData>;

// Loads the eleven tables of `folder` (with or without its trailing slash)
// in file mode, through `file_reader` (nullptr: the plain file system). Prints
// "preloadconfig start" and "preloadconfig finish" on `console` (nullptr:
// standard output), as a layer's preload does. Raises ConfigError on a
// missing or malformed table.
SharedConfig load_config(const std::string& folder, FileReader* file_reader = nullptr,
                         Console* console = nullptr);

// Loads what a layer on `platform` over `aicontext` loads: the files are read
// through aicontext's get_string_from_file on "IOS" and "ANDROID" and through
// `file_reader` elsewhere; only the three small tables are loaded when
// aicontext offers per-record configuration (offers_configdata_json()).
SharedConfig load_config(const std::string& folder, const std::string& platform,
                         AiContext& aicontext, FileReader* file_reader = nullptr,
                         Console* console = nullptr);

// The outcome of checking a configuration folder.
struct ConfigCheck {
  // What loaded, the faulty records left out (never null). Layers boot on
  // it like on any shared configuration.
  SharedConfig config;
  // One line per fault, in load order, each naming the file and, where
  // known, the record, field, position and byte offset: every record that
  // holds a value of the wrong kind, and every file that cannot be read or
  // is malformed (its table is then left as far as it got). Empty when the
  // folder loads cleanly.
  std::vector<std::string> problems;
  // One line per finding that does not stop a load, over what loaded, each
  // naming the file, record and field: a reference to a skill, hurt, effect
  // exec, projectile or summon property record that does not exist, a hurt
  // or effect exec that names itself, a record that no character or talent
  // reaches, an identifier that no lookup can find, a table key that is not
  // an identifier at all (such as "1e400" or "abc"; its record is left out),
  // a record given again under the same identifier (the later one is kept).
  std::vector<std::string> warnings;
};

// Checks the eleven tables of `folder` in file mode, reporting every fault
// and warning instead of stopping at the first. Prints nothing.
ConfigCheck check_config(const std::string& folder, FileReader* file_reader = nullptr);

}  // namespace battleai
