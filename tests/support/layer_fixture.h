// Layers booted on the sample configuration over the stateful test host.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "battleai/boot/boot.h"
#include "battleai/config/configdata.h"
#include "battleai/layer.h"
#include "support/example_files.h"
#include "support/test_host.h"

namespace battleai::testing {

// Boots a layer on "SERVER" with the configuration read from the sample
// folder, over `services` (usually host.services(), perhaps with one service
// replaced). The mode follows services.aicontext->offers_configdata_json().
inline std::unique_ptr<Layer> BootTestLayer(const HostServices& services, Console& console,
                                            bool legacy_results = false) {
  BootOptions options;
  options.legacy_results = legacy_results;
  options.platform = "SERVER";
  options.mainfilepath = "/srv/battleai/ai/main.mod";
  options.host = services;
  options.console = &console;
  options.configfolder = ExamplesDir();
  return boot(options);
}

// A layer in file mode on the sample configuration. The console keeps what
// the layer prints; the host's call log starts empty after boot.
class LayerFixture : public ::testing::Test {
 protected:
  LayerFixture() {
    layer = BootTestLayer(host.services(), console);
    host.log().clear();
  }

  TestHost host;
  CapturingConsole console;
  std::unique_ptr<Layer> layer;
};

// A layer in per-record configuration mode: each test adds the records it
// needs as JSON text, which the layer fetches on first use.
class RecordLayerFixture : public ::testing::Test {
 protected:
  RecordLayerFixture() {
    host.aicontext.state.offers_configdata_json = true;
    layer = BootTestLayer(host.services(), console);
    host.log().clear();
  }

  void add_record(RecordKind kind, double id, std::string json) {
    host.add_record(kind, id, std::move(json));
  }

  // The logged calls that contain `needle`, in order.
  std::vector<std::string> calls(const std::string& needle) { return host.log().filter(needle); }

  TestHost host;
  CapturingConsole console;
  std::unique_ptr<Layer> layer;
};

}  // namespace battleai::testing
