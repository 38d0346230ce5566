// Replaying a battle from its event log and finding where two runs part.
//
// A log written by `battleai simulate --log` starts with a header line
//   {"event":"battle","scenario":"<path>","config":"<folder>/","seed":<seed>,
//    "scenario_hash":"<hex16>","config_hash":"<hex16>","legacy_results":false}
// followed by one line per event (trace.h). The scenario file and its
// configuration folder are named relative to the log's folder, so that a
// folder holding the log, the scenario and the configuration verifies
// wherever it is moved; logs written before name the scenario by its
// absolute path and no "config" (the scenario's own folder), and still
// read. verify_log plays the battle of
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
// device, a pipe or a folder). A log from outside names paths of its
// writer's choice: verify such logs with VerifyOptions::root, which refuses
// a scenario, a configuration folder or a file of it that lies outside that
// folder once symbolic links are resolved; or give the scenario and the
// configuration to replay on (VerifyOptions::scenario, configfolder), which
// are then used instead of the log's and are not confined (the scenario's
// hash is still compared with the log's).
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
// The header line of the log `log_path` of `scenario` at `seed`: the
// scenario and its configuration folder relative to the log's folder, and
// the hashes of the scenario file and of its configuration, and the
// scenario's results mode. An empty
// `log_path` names both by absolute path.
std::string log_header(const Scenario& scenario, std::uint64_t seed,
                       const std::string& log_path = "");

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
  // scenario file, its configuration folder and the files of it must lie
  // in.
  std::string root;
  // When not empty: the scenario file, or the configuration folder, to
  // replay on instead of those the log names.
  std::string scenario;
  std::string configfolder;
  // The configuration to replay on; when null it is loaded from the
  // scenario's folder. It must be the configuration of that folder (its
  // hash is still taken from the folder's files).
  SharedConfig config;
};

// Verifies the log `text` (lines ending in '\n', as the log file holds
// them); `name` names the log in messages, and its folder anchors the
// relative paths the header gives. The replay stops at the first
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

// The verdict as one line of JSON (no newline), for services:
//   {"verdict":"agree","log":L,"events":N,"config_changed":B}
//   {"verdict":"differ","log":L,"events":N,"config_changed":B,"line":N,
//    "tick":T,"character":C,"event":E,"logged":TEXT,"replayed":TEXT,
//    "differences":[{"field":F,"logged":V,"replayed":V}, ...]}
// ("events": the events that agreed; "logged" or "replayed" "" where that
// side has no more events; values as each line spells them).
std::string verdict_json(const std::string& log, const VerifyResult& result);
//   {"verdict":"error","log":L,"message":M}
std::string error_json(const std::string& log, const std::string& message);

}  // namespace battleai::engine
