// Boot: turns the platform name, the main file path and the host services
// into a layer, the registry through which the host calls the layer.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "battleai/config/loadconfig.h"
#include "battleai/fault.h"
#include "battleai/host/host.h"
#include "battleai/platform.h"

namespace battleai {

class Layer;

// Names that the layer chooses for itself; a host that loads extension
// modules lays its files out by them.
inline constexpr const char* kModuleFolder = "battleai";
inline constexpr const char* kSocketFolder = "socket/";
inline constexpr const char* kDebuggerFolder = "debugger/";

// The file name extensions of module files (without the dot): the source
// form and the compiled form. The main file is "<module folder>/ai/main."
// followed by either; each module search entry ends in "?." and the source
// extension.
struct ModuleExtensions {
  std::string source = "mod";
  std::string compiled = "modc";
};

struct BootOptions {
  std::string platform;                     // g_platform
  std::optional<std::string> mainfilepath;  // g_mainfilepath; nullopt is nil
  HostServices host;                        // all nine must be set
  DebuggerClient* debugger = nullptr;       // optional; started on desktop platforms
  Console* console = nullptr;               // nullptr: standard output
  FileReader* file_reader = nullptr;        // nullptr: the plain file system
  // When set, the configuration is loaded from this folder (with or without
  // its trailing slash) instead of the platform's; for tools that check a
  // folder.
  std::optional<std::string> configfolder;
  // When set, the layer boots on this configuration instead of loading its
  // own (see load_config below): its preload finds the data already loaded
  // and prints "data already loaded". The configuration's mode must be the
  // layer's (per-record exactly when host.aicontext offers it).
  SharedConfig config;
  // Extensions of the module files, by default "mod" and "modc".
  ModuleExtensions module_extensions;
  // When set, calls made through guarded() (fault.h) hand a fault to this
  // handler and answer their neutral value instead of raising.
  FaultHandler fault_handler;
  // The earlier layer's results, bit for bit, for a studio that checks
  // battles recorded with it. Off: a few finite but wrong results of that
  // layer give way to sound ones (docs/embedding.md, "Exact results", lists
  // them). Faults that would crash, hang or grow without end stay guarded
  // either way.
  bool legacy_results = false;
};

// What boot worked out, kept on the layer so that hosts and tests can read it.
struct BootInfo {
  std::string platform;
  std::optional<std::string> mainfilepath;  // after boot: nil on "IOS" and "ANDROID"
  std::optional<std::string> root;          // the root cut from the main file path, if cut
  std::string configfolder;                 // ending in a slash
  // The module search path; nullopt where it is left as the host set it.
  std::optional<std::string> module_search_path;
  bool debugger_started = false;
  // Registry entry names in the order boot created them, with "preload"
  // where the configuration was loaded.
  std::vector<std::string> creation_order;
};

// Boots a layer. Throws ConfigError when the configuration cannot be loaded,
// std::invalid_argument when a host service is missing or options.config is
// of the other mode.
std::unique_ptr<Layer> boot(const BootOptions& options);

// Loads the configuration that boot(options) would load: from the platform's
// folder (or options.configfolder), read and in the mode as the layer would
// read it, printing the preload's lines on options.console. Only
// options.host.aicontext of the services is needed. Boot layers on it by
// setting BootOptions::config. Throws as boot does.
SharedConfig load_config(const BootOptions& options);

}  // namespace battleai
