// Golden call logs: whole flows through the layer whose every host call, in
// order, is compared with a checked-in text file, golden/<flow>.log. The
// gcc and the clang builds both run them, so a call order that a compiler
// chooses (two host calls in one expression) fails one of them.
//
// A flow is one function and one file:
//
//   BATTLEAI_GOLDEN_FLOW(summon_cluster_move) {
//     flow.boot();
//     TestCharacter& s = flow.host.add_character(10, kOur);
//     ...
//     flow.step("cluster change");
//     flow.layer->g_aihelper().on_to_nextcluster_init_cluster(2, 3);
//   }
//
// The flow gets a GoldenFlow: a test host whose lists churn, recording from
// the start, and flow.boot(), which boots a layer on it (the sample
// configuration in file mode, or per-record mode when the flow sets
// host.aicontext.state.offers_configdata_json first). The log holds the host
// calls, the layer's console lines ("console.print(...)") and the step
// titles ("# cluster change"). Set up host state directly (it records
// nothing); drive the layer through its hooks and entries.
//
// To write or rewrite the files, run the tests with BATTLEAI_UPDATE_GOLDEN=1
// (for example `BATTLEAI_UPDATE_GOLDEN=1 build/tests/battleai_tests
// --gtest_filter='GoldenLog*'`), then read the diff before committing. A
// flow without its file fails and says so.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "battleai/layer.h"
#include "support/layer_fixture.h"
#include "support/test_host.h"

namespace battleai::testing::golden {

// The layer's console, recorded into the call log.
class LogConsole : public Console {
 public:
  explicit LogConsole(CallLog& log) : log_(log) {}
  void print(std::string_view line) override;

 private:
  CallLog& log_;
};

class GoldenFlow {
 public:
  GoldenFlow();

  // Boots the layer on "SERVER" over the test host (once).
  void boot();
  // Appends "# <title>" to the log, to show where a step begins.
  void step(std::string_view title);
  // The log as the file holds it: one entry a line.
  std::string text() const;

  TestHost host;
  LogConsole console;
  std::unique_ptr<Layer> layer;
};

using FlowFunction = void (*)(GoldenFlow&);

// Runs `flow` and compares its log with golden/<name>.log, or writes the
// file when BATTLEAI_UPDATE_GOLDEN=1.
void RunGoldenFlow(const std::string& name, FlowFunction flow);

// Records that flow `name` exists (the flow macro does); answers true.
bool RegisterFlow(const char* name);
// The names of the flows registered so far.
const std::vector<std::string>& RegisteredFlows();

// The lines of a readable diff of `expected` and `actual` (unified style,
// three lines of context); empty when they are equal.
std::string Diff(const std::vector<std::string>& expected, const std::vector<std::string>& actual);

}  // namespace battleai::testing::golden

// Defines the flow `name` (an identifier, also its file name) and its test
// GoldenLog.<name>; the body that follows sees `GoldenFlow& flow`.
#define BATTLEAI_GOLDEN_FLOW(name)                                                  \
  static void GoldenFlowBody_##name(::battleai::testing::golden::GoldenFlow& flow); \
  [[maybe_unused]] static const bool GoldenFlowRegistered_##name =                  \
      ::battleai::testing::golden::RegisterFlow(#name);                             \
  TEST(GoldenLog, name) {                                                           \
    ::battleai::testing::golden::RunGoldenFlow(#name, &GoldenFlowBody_##name);      \
  }                                                                                 \
  static void GoldenFlowBody_##name(::battleai::testing::golden::GoldenFlow& flow)
