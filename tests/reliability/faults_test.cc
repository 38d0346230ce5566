// Faults the host sees: with a fault handler, a fault inside an entry called
// through guarded() reaches the handler with its kind and message and the
// call answers its neutral value, also from code built without exceptions;
// without a handler the fault propagates.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "battleai/boot/boot.h"
#include "battleai/error.h"
#include "battleai/fault.h"
#include "battleai/host/nullhost.h"
#include "battleai/hurt/hurthelper.h"
#include "battleai/layer.h"
#include "noexcept_calls.h"

namespace battleai {
namespace {

class Quiet : public Console {
 public:
  void print(std::string_view) override {}
};

struct Booted {
  explicit Booted(bool with_handler) {
    BootOptions options;
    options.platform = "SERVER";
    options.host = host.services();
    options.console = &console;
    options.configfolder = std::string(BATTLEAI_BATTLES_DIR) + "../config_battle/";
    if (with_handler) {
      options.fault_handler = [this](FaultKind kind, std::string_view message) {
        faults.emplace_back(kind, std::string(message));
      };
    }
    layer = boot(options);
  }
  NullHost host;
  Quiet console;
  std::vector<std::pair<FaultKind, std::string>> faults;
  std::unique_ptr<Layer> layer;
};

TEST(FaultsTest, HandlerGetsTheFaultAndTheCallAnswersNeutral) {
  Booted b(true);
  EXPECT_EQ(noexcept_host::initial_hurt(*b.layer, 29999), -1.0);
  ASSERT_EQ(b.faults.size(), 1u);
  EXPECT_EQ(b.faults[0].first, FaultKind::kAssertion);
  EXPECT_EQ(b.faults[0].second, "hurt record 29999 not found");
  EXPECT_TRUE(noexcept_host::clear_cache(*b.layer));
  EXPECT_EQ(b.faults.size(), 1u);
  // Other kinds keep theirs.
  EXPECT_EQ(guarded(*b.layer, 0, []() -> int { throw ConfigError("bad table"); }), 0);
  EXPECT_EQ(guarded(*b.layer, 0, []() -> int { throw 7; }), 0);
  ASSERT_EQ(b.faults.size(), 3u);
  EXPECT_EQ(b.faults[1], std::make_pair(FaultKind::kConfig, std::string("bad table")));
  EXPECT_EQ(b.faults[2], std::make_pair(FaultKind::kOther, std::string("unknown fault")));
  EXPECT_EQ(guarded(*b.layer, 0, [] { return 5; }), 5);
}

TEST(FaultsTest, WithoutAHandlerFaultsPropagate) {
  Booted b(false);
  EXPECT_THROW(guarded(*b.layer, 0.0,
                       [&b] { return b.layer->g_hurthelper().calcinithurt(nullptr, 1, 29999); }),
               AssertionError);
}

}  // namespace
}  // namespace battleai
