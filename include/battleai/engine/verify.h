// Replaying a battle from its event log and finding where two runs part.
//
// A log written by `battleai simulate --log` starts with a header line
//   {"event":"battle","scenario":"<absolute path>","seed":<seed>,
//    "scenario_hash":"<hex16>","config_hash":"<hex16>","legacy_results":false}
// followed by one line per event (trace.h). verify_log plays the battle of
// the header again and compares its events, line by line, with the log: a
// line holds the replayed event when it has the same fields with the same
// values, numbers compared as doubles bit for bit and texts as they stand
// (so a log that spells its numbers another way, 1e+05 for 100000 as logs
// written before whole numbers were written as digits do, still agrees;
// 0 and -0 differ).
// The hashes (source.h) tell whether the files changed since: a changed
// scenario file is an error (the log is of another battle); a changed
// configuration is reported beside the comparison, whose first difference
// then shows what the change did. Headers without hashes (older logs) are
// read as they are. The replay boots its layer in the results mode the
// header gives ("legacy_results", Scenario::legacy_results); a header
// without it replays in the scenario's.
//
// The scenario a log names is read only when it is a regular file (never a
// device, a pipe or a folder). A log from outside names a path of its
// writer's choice: verify such logs with VerifyOptions::root, which refuses
// a scenario, or a scenario's configuration folder, outside that folder.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "battleai/config/loadconfig.h"
#include "battleai/engine/scenario.h"

namespace battleai::engine {

// The header line of a log of `scenario_path` (made absolute) at `seed`.
std::string log_header(const std::string& scenario_path, std::uint64_t seed);
// The same with the hashes of the scenario file and of its configuration
// folder, and the scenario's results mode.
std::string log_header(const Scenario& scenario, std::uint64_t seed);

// One field whose value differs between the logged and the replayed event
// (values as each line spells them; "" where the event has no such field).
struct FieldDifference {
  std::string field;
  std::string logged;
  std::string replayed;
};

struct VerifyResult {
  bool agree = true;
  bool config_changed = false;  // the configuration's hash differs from the log's
  std::uint64_t events = 0;     // events compared
  // At the first difference: the line number in the log (1 the header),
  // the tick and character of the event, and both lines ("" when one side
  // has no more events).
  std::uint64_t line = 0;
  double tick = 0;
  double character = 0;
  std::string event;
  std::string logged;
  std::string replayed;
  // The fields that differ by value, in the replayed line's order, then
  // those only the logged line has (or gives twice); empty when one side has
  // no more events.
  std::vector<FieldDifference> differences;
};

struct VerifyOptions {
  // When not empty: the folder (symbolic links resolved) that the log's
  // scenario file and the scenario's configuration folder must lie in.
  std::string root;
  // The configuration to replay on; when null it is loaded from the
  // scenario's folder. It must be the configuration of that folder (its
  // hash is still taken from the folder's files).
  SharedConfig config;
};

// Verifies the log `text` (lines ending in '\n', as the log file holds
// them); `name` names the log in messages. The replay stops at the first
// difference. Throws ScenarioError for a log without a battle header (or
// one with a field given twice, of the wrong kind, or a hash that is not 16
// hex digits), a scenario that cannot be read, is not a regular file or
// lies outside options.root, or a scenario changed since the log was
// written; for a logged line that no battle writes (not JSON, truncated, an
// unknown event, a second header, CRLF line ends), named by its line where
// the replay parts from it; and what Battle throws.
VerifyResult verify_log_text(const std::string& name, std::string_view text,
                             const VerifyOptions& options = {});

// The same for the log file `log_path`; ScenarioError when it cannot be read.
VerifyResult verify_log(const std::string& log_path, const VerifyOptions& options = {});

}  // namespace battleai::engine
