// Replaying a battle from its event log and finding where two runs part.
//
// A log written by `battleai simulate --log` starts with a header line
//   {"event":"battle","scenario":"<absolute path>","seed":<seed>}
// followed by one line per event (trace.h). verify_log plays the battle of
// the header again and compares its events, line by line, with the log.
#pragma once

#include <cstdint>
#include <string>

namespace battleai::engine {

// The header line of a log of `scenario_path` (made absolute) at `seed`.
std::string log_header(const std::string& scenario_path, std::uint64_t seed);

struct VerifyResult {
  bool agree = true;
  std::uint64_t events = 0;  // events compared
  // At the first difference: the line number in the log (1 the header),
  // the tick and character of the event, and both lines ("" when one side
  // has no more events).
  std::uint64_t line = 0;
  double tick = 0;
  double character = 0;
  std::string event;
  std::string logged;
  std::string replayed;
};

// Throws ScenarioError for a log that cannot be read or has no header, and
// what Battle throws.
VerifyResult verify_log(const std::string& log_path);

}  // namespace battleai::engine
