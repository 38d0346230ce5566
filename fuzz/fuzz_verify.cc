// Replay logs: the input is the text of an event log, verified against the
// scenarios of a fuzzing folder (make_verify_seeds writes it and the seed
// logs). Logs are confined to that folder, as a server confines logs from
// outside, and replayed on its configuration loaded once. ScenarioError and
// ConfigError are clean refusals; anything else, or a result that does not
// hold together, is a fault.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "battleai/config/loadconfig.h"
#include "battleai/engine/scenario.h"
#include "battleai/engine/verify.h"
#include "battleai/error.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace battleai;
  static fuzzing::SilentConsole console;
  static const engine::VerifyOptions options = [] {
    engine::VerifyOptions o;
    o.root = BATTLEAI_VERIFY_ROOT;
    o.config = load_config(o.root + "config_battle/", nullptr, &console);
    return o;
  }();
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  try {
    const engine::VerifyResult r = engine::verify_log_text("fuzz.log", text, options);
    if (r.agree != (r.line == 0)) std::abort();
    if (!r.agree && r.line < 2) std::abort();
    if (!r.differences.empty() && (r.logged.empty() || r.replayed.empty())) std::abort();
  } catch (const engine::ScenarioError&) {
  } catch (const ConfigError&) {
  }
  return 0;
}
