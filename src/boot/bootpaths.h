// The platform table of boot: where the configuration lies, how modules are
// found and whether the remote debugger client starts.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "battleai/boot/boot.h"

namespace battleai {

struct PlatformPaths {
  bool clear_mainfilepath = false;  // "IOS", "ANDROID": the main file path becomes nil
  bool print_mainfilepath = false;  // platforms outside the list print path and root
  bool start_debugger = false;
  std::optional<std::string> root;  // cut from the main file path where the platform cuts it
  std::string configfolder;
  std::optional<std::string> module_search_path;  // nullopt: left as the host set it
};

// The root of a main file path: the path up to and including the slash that
// begins "/<module folder>/ai/main.<extension>", the compiled extension
// tried first, then the source one; the whole path when neither occurs.
std::string cut_root(std::string_view mainfilepath, const ModuleExtensions& extensions);
// The same cut on "SERVER": the first place where the segment begins, with
// either extension.
std::string cut_root_first(std::string_view mainfilepath, const ModuleExtensions& extensions);

// The three module search entries (ai/, socket library, debugger) under
// `base`, joined with ';'.
std::string three_entry_search_path(const std::string& base, const ModuleExtensions& extensions);

PlatformPaths resolve_platform(std::string_view platform,
                               const std::optional<std::string>& mainfilepath,
                               const ModuleExtensions& extensions);

}  // namespace battleai
