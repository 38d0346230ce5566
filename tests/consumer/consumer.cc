// A host that takes the layer as a package: it loads a configuration folder
// once, boots two layers on it through the public headers and the null host
// (as a server with two battle threads would), runs a few updates on each
// and checks that the configuration arrived.
//
//   consumer <configuration folder>
#include <cstdio>
#include <exception>
#include <memory>
#include <string>
#include <string_view>

#include "battleai/boot/boot.h"
#include "battleai/config/configdatahelper.h"
#include "battleai/config/loadconfig.h"
#include "battleai/context/aicontexthelper.h"
#include "battleai/effects/effecthelper.h"
#include "battleai/host/nullhost.h"
#include "battleai/layer.h"

namespace {

// The layer's console lines, kept quiet.
class QuietConsole : public battleai::Console {
 public:
  void print(std::string_view) override {}
};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: consumer <configuration folder>\n");
    return 2;
  }
  std::string folder = argv[1];
  if (folder.back() != '/') folder += '/';

  QuietConsole console;
  battleai::NullHost hosts[2];
  std::unique_ptr<battleai::Layer> layers[2];
  try {
    const battleai::SharedConfig config = battleai::load_config(folder, nullptr, &console);
    for (int i = 0; i < 2; ++i) {
      battleai::BootOptions options;
      options.platform = "SERVER";
      options.host = hosts[i].services();
      options.console = &console;
      options.configfolder = folder;
      options.config = config;
      layers[i] = battleai::boot(options);
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "consumer: boot failed: %s\n", e.what());
    return 1;
  }
  if (layers[0]->g_datahelper().loaded() != layers[1]->g_datahelper().loaded()) {
    std::fprintf(stderr, "consumer: the layers do not share their configuration\n");
    return 1;
  }

  const battleai::ConfigSummary summary = battleai::summarize(*layers[0]->g_datahelper().loaded());
  std::size_t records = 0;
  for (const auto& table : summary.tables)
    records += table.records;
  if (records == 0) {
    std::fprintf(stderr, "consumer: no records loaded from %s\n", folder.c_str());
    return 1;
  }
  // The named operations of layer-run effects that a host calls itself are
  // reached through the public effect helper; a fighter without effects
  // takes nothing off a hurt.
  battleai::NullCharacter fighter;
  battleai::EffectHelper& effects = layers[0]->g_effecthelper();
  if (effects.eff273_trigger(&fighter, 100) != 0 || effects.eff295_can_change(&fighter, 0)) {
    std::fprintf(stderr, "consumer: a fighter without effects is shielded or forced\n");
    return 1;
  }
  effects.eff288_on_hurt(&fighter, nullptr, 100, 100);
  effects.eff302_check_do(&fighter);
  effects.eff303_check_do_triggered_eff(&fighter, 1);
  for (auto& layer : layers) {
    for (int i = 0; i < 3; ++i) {
      layer->g_aihelper().on_update(1);
      layer->g_aihelper().on_update_end();
    }
    layer->g_aihelper().on_clear();
  }
  std::printf("consumer: two layers booted on %zu shared records\n", records);
  return 0;
}
