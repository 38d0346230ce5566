// A layer booted on the sample configuration over the stateful test host.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "battleai/boot/boot.h"
#include "battleai/layer.h"
#include "support/example_files.h"
#include "support/test_host.h"

namespace battleai::testing {

// Boots in file mode on "SERVER" with the configuration read from the sample
// folder. The console keeps what the layer prints; the host's call log starts
// empty after boot.
class LayerFixture : public ::testing::Test {
 protected:
  LayerFixture() {
    BootOptions options;
    options.platform = "SERVER";
    options.mainfilepath = "/srv/battleai/ai/main.lua";
    options.host = host.services();
    options.console = &console;
    options.configfolder = ExamplesDir();
    layer = boot(options);
    host.log().clear();
  }

  TestHost host;
  CapturingConsole console;
  std::unique_ptr<Layer> layer;
};

}  // namespace battleai::testing
