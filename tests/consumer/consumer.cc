// A host that takes the layer as a package: it boots a layer on a
// configuration folder through the public headers and the null host, runs a
// few updates and checks that the configuration arrived.
//
//   consumer <configuration folder>
#include <cstdio>
#include <exception>
#include <memory>
#include <string>

#include "battleai/boot/boot.h"
#include "battleai/config/configdatahelper.h"
#include "battleai/context/aicontexthelper.h"
#include "battleai/host/nullhost.h"
#include "battleai/layer.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: consumer <configuration folder>\n");
    return 2;
  }
  std::string folder = argv[1];
  if (folder.back() != '/') folder += '/';

  battleai::NullHost host;
  battleai::BootOptions options;
  options.platform = "SERVER";
  options.host = host.services();
  options.configfolder = folder;
  std::unique_ptr<battleai::Layer> layer;
  try {
    layer = battleai::boot(options);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "consumer: boot failed: %s\n", e.what());
    return 1;
  }

  const battleai::ConfigSummary summary = battleai::summarize(*layer->g_datahelper().loaded());
  std::size_t records = 0;
  for (const auto& table : summary.tables)
    records += table.records;
  if (records == 0) {
    std::fprintf(stderr, "consumer: no records loaded from %s\n", folder.c_str());
    return 1;
  }
  for (int i = 0; i < 3; ++i) {
    layer->g_aihelper().on_update(1);
    layer->g_aihelper().on_update_end();
  }
  layer->g_aihelper().on_clear();
  std::printf("consumer: booted on %zu records\n", records);
  return 0;
}
