// A layer in per-record configuration mode over the test host, for the
// search, exec and skill tests: each test adds the records it needs as JSON
// text, fetched by the layer on first use.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "battleai/boot/boot.h"
#include "battleai/config/configdata.h"
#include "battleai/datadefs/teamside.h"
#include "battleai/layer.h"
#include "support/example_files.h"
#include "support/test_host.h"

namespace battleai::testing {

class RecordLayerFixture : public ::testing::Test {
 protected:
  RecordLayerFixture() {
    host.aicontext.state.offers_configdata_json = true;
    BootOptions options;
    options.platform = "SERVER";
    options.mainfilepath = "/srv/battleai/ai/main.lua";
    options.host = host.services();
    options.console = &console;
    options.configfolder = ExamplesDir();
    layer = boot(options);
    host.log().clear();
  }

  void add_record(RecordKind kind, double id, std::string json) {
    host.aicontext.state.configdata_json[{static_cast<int>(kind), id}] = std::move(json);
  }

  // The logged calls that contain `needle`, in order.
  std::vector<std::string> calls(const std::string& needle) { return host.log().filter(needle); }

  TestHost host;
  CapturingConsole console;
  std::unique_ptr<Layer> layer;
};

}  // namespace battleai::testing
