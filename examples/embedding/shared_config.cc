// Several battles on one configuration: the folder is decoded once and
// every battle thread boots its own layer on the shared decode.
//
//   shared_config <configuration folder>
#include <cstdio>
#include <exception>
#include <memory>
#include <string_view>
#include <thread>
#include <vector>

#include "battleai/battleai.h"

namespace {

class QuietConsole : public battleai::Console {
 public:
  void print(std::string_view) override {}
};

// One battle thread: its own services and its own layer.
void play(const battleai::BootOptions& base, const battleai::SharedConfig& config, int& updates) {
  battleai::NullHost battle;  // this battle's services
  battleai::BootOptions options = base;
  options.host = battle.services();  // this battle's own services
  options.config = config;           // share the decode
  std::unique_ptr<battleai::Layer> layer = battleai::boot(options);
  for (int tick = 0; tick < 10; ++tick) {
    layer->g_aihelper().on_update(1);
    layer->g_aihelper().on_update_end();
    ++updates;
  }
  layer->g_aihelper().on_clear();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: shared_config <configuration folder>\n");
    return 2;
  }
  QuietConsole console;
  battleai::NullHost engine;
  try {
    battleai::BootOptions base;
    base.platform = "SERVER";
    base.configfolder = argv[1];
    base.console = &console;
    base.host = engine.services();  // only aicontext is read to load
    // Read as boot would read it (platform folder, phone reads through
    // aicontext, per-record mode when aicontext offers it); prints
    // "preloadconfig start" / "preloadconfig finish" once.
    const battleai::SharedConfig config = battleai::load_config(base);
    // Or straight from a folder, in file mode:
    //   battleai::SharedConfig config = battleai::load_config("data/config_data/");

    std::vector<int> updates(4, 0);
    std::vector<std::thread> threads;
    for (int& count : updates)
      threads.emplace_back([&base, &config, &count] { play(base, config, count); });
    for (std::thread& thread : threads)
      thread.join();
    std::printf("%zu battles on one configuration, %d updates each\n", updates.size(),
                updates.front());
  } catch (const std::exception& e) {
    std::fprintf(stderr, "shared_config: %s\n", e.what());
    return 1;
  }
  return 0;
}
