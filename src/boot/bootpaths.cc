/*
 * Works out from the platform name and the main file's path where the program's root,
 * configuration and modules lie. resolve_platform picks a branch by name and builds the result
 * from two kinds of helpers: those that cut the root out of the path and those that join search
 * entries. It only handles strings and does not touch the file system, so a wrong path shows up
 * when files are opened later.
 */
#include "boot/bootpaths.h"

#include <algorithm>

#include "battleai/boot/boot.h"

namespace battleai {

namespace {

// One module search entry: a folder followed by the module pattern.
std::string search_entry(const std::string& folder, const ModuleExtensions& extensions) {
  // The question mark is the placeholder for the module name: folder "m/ai/" with extension "x"
  // gives "m/ai/?.x".
  return folder + "?." + extensions.source;
}

// Where "/<module folder>/ai/main.<extension>" first begins in `path`.
size_t find_main(std::string_view path, std::string_view extension) {
  const std::string segment =
      std::string("/") + kModuleFolder + "/ai/main." + std::string(extension);
  return path.find(segment);
}

// The path up to and including the slash at `at`; the whole path when the
// segment does not occur.
std::string root_at(std::string_view path, size_t at) {
  // `at` is the slash before the module folder, and at + 1 keeps it, so other folder names can be
  // appended directly to the root.
  if (at == std::string_view::npos) return std::string(path);
  return std::string(path.substr(0, at + 1));
}

}  // namespace

// The compiled name has priority: the source name is looked for only when the compiled one is
// absent from the path.
std::string cut_root(std::string_view mainfilepath, const ModuleExtensions& extensions) {
  size_t at = find_main(mainfilepath, extensions.compiled);
  if (at == std::string_view::npos) at = find_main(mainfilepath, extensions.source);
  return root_at(mainfilepath, at);
}

// Takes whichever name occurs earlier. npos is the largest size_t, so a name that is absent loses
// the min, and npos remains only when both are absent.
std::string cut_root_first(std::string_view mainfilepath, const ModuleExtensions& extensions) {
  const size_t compiled = find_main(mainfilepath, extensions.compiled);
  const size_t source = find_main(mainfilepath, extensions.source);
  return root_at(mainfilepath, std::min(compiled, source));
}

// The entries are joined by semicolons, with the module folder `ai/` searched first. `base` must
// end in a slash or be empty.
std::string three_entry_search_path(const std::string& base, const ModuleExtensions& extensions) {
  const std::string modules = base + kModuleFolder + "/";
  return search_entry(modules + "ai/", extensions) + ";" +
         search_entry(modules + kSocketFolder, extensions) + ";" +
         search_entry(modules + kDebuggerFolder, extensions);
}

// Names match exactly, including case, and an unknown one takes the last branch. Fields a branch
// does not set keep their defaults, so `root` stays empty for the mobile platforms and the two
// local servers.
PlatformPaths resolve_platform(std::string_view platform,
                               const std::optional<std::string>& mainfilepath,
                               const ModuleExtensions& extensions) {
  PlatformPaths paths;
  const std::string path = mainfilepath.value_or("");
  if (platform == "IOS" || platform == "ANDROID") {
    paths.clear_mainfilepath = true;
    paths.configfolder = "src/config_data/";
  } else if (platform == "SERVER") {
    paths.configfolder = "/data/vexa_game_server/bin/export/client_data_cn/";
    paths.root = cut_root_first(path, extensions);
    paths.module_search_path = search_entry(*paths.root + kModuleFolder + "/ai/", extensions);
  } else if (platform == "MACOS_SERVER" || platform == "WIN32_SERVER") {
    paths.configfolder = "data/config_data/";
    paths.module_search_path = three_entry_search_path("../fight_server/", extensions);
    paths.start_debugger = true;
  } else {
    paths.print_mainfilepath = true;
    paths.root = cut_root(path, extensions);
    // Root and search path both derive from the main file's path here, so a missing path gives the
    // relative folder "config_data/".
    paths.configfolder = *paths.root + "config_data/";
    paths.module_search_path = three_entry_search_path(*paths.root, extensions);
    paths.start_debugger = true;
  }
  return paths;
}

}  // namespace battleai
