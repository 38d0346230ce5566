// Boot's paths for a host whose module files are named otherwise: the root
// cut from the main file path and the module search path.
//
//   module_paths <configuration folder>
#include <cstdio>
#include <exception>
#include <memory>
#include <string_view>

#include "battleai/battleai.h"

namespace {

class QuietConsole : public battleai::Console {
 public:
  void print(std::string_view) override {}
};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: module_paths <configuration folder>\n");
    return 2;
  }
  battleai::NullHost host;
  QuietConsole console;
  battleai::BootOptions options;
  options.platform = "LINUX_SERVER";
  options.host = host.services();
  options.console = &console;
  options.configfolder = argv[1];
  options.mainfilepath = "/srv/game/battleai/ai/main.bin";
  options.module_extensions = {.source = "src", .compiled = "bin"};
  // main file /srv/game/battleai/ai/main.bin -> root /srv/game/,
  // search entries /srv/game/battleai/ai/?.src;...
  try {
    const std::unique_ptr<battleai::Layer> layer = battleai::boot(options);
    const battleai::BootInfo& info = layer->boot_info();
    std::printf("root %s\nsearch path %s\n", info.root.value_or("").c_str(),
                info.module_search_path.value_or("").c_str());
    return info.root == "/srv/game/" ? 0 : 1;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "module_paths: %s\n", e.what());
    return 1;
  }
}
