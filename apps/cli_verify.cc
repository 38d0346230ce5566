// battleai verify: replay the battle of an event log and compare.
#include <fmt/core.h>

#include <exception>
#include <memory>
#include <string>

#include "battleai/engine/verify.h"
#include "cli.h"

namespace battleai::cli {

namespace {

// Replays the battle of an event log and reports whether the replay matches. The options fill a
// VerifyOptions directly, verify_log does the replay and the comparison, and the verdict is
// printed as text or as one line of JSON. The exit code separates a mismatch (kDiffer) from a log
// that could not be checked (kError).
struct VerifyArgs {
  std::string log;
  engine::VerifyOptions options;
  bool json = false;
};

void print_verdict(const std::string& log, const engine::VerifyResult& r) {
  // Printed ahead of either verdict: a changed configuration can still give a replay that agrees,
  // and otherwise it is a likely cause of the difference.
  if (r.config_changed)
    fmt::print("{}: note: the configuration changed since the log was written\n", log);
  if (r.agree) {
    fmt::print("{}: the replay agrees ({} events)\n", log, r.events);
    return;
  }
  fmt::print("{}: the replay parts at line {} (tick {}, character {}, event {})\n", log, r.line,
             r.tick, r.character, r.event);
  // An empty text means that this side had run out of events while the other went on.
  fmt::print("  logged:   {}\n  replayed: {}\n", r.logged.empty() ? "(no more events)" : r.logged,
             r.replayed.empty() ? "(no more events)" : r.replayed);
  // Lists the fields of the event that differ; "none" marks a side whose value is empty.
  for (const engine::FieldDifference& d : r.differences) {
    fmt::print("  {}: {} logged, {} replayed\n", d.field, d.logged.empty() ? "none" : d.logged,
               d.replayed.empty() ? "none" : d.replayed);
  }
}

int verify(const VerifyArgs& args) {
  try {
    const engine::VerifyResult r = engine::verify_log(args.log, args.options);
    if (args.json) {
      fmt::print("{}\n", engine::verdict_json(args.log, r));
    } else {
      print_verdict(args.log, r);
    }
    // Agreement alone decides; the note about a changed configuration does not alter the code.
    return r.agree ? kOk : kDiffer;
  } catch (const std::exception& e) {
    // With --json an error also gives a line on standard output, so a script reading it gets JSON
    // in this case too. The plain message still goes to standard error.
    if (args.json) fmt::print("{}\n", engine::error_json(args.log, e.what()));
    return fail("verify", e.what());
  }
}

}  // namespace

Command add_verify(CLI::App& app) {
  auto args = std::make_shared<VerifyArgs>();
  CLI::App* cmd = app.add_subcommand("verify", "Replay the battle of an event log and compare");
  cmd->add_option("log", args->log, "Event log written by simulate --log")->required();
  cmd->add_option("--root", args->options.root,
                  "Refuse a log naming a scenario or configuration outside FOLDER");
  cmd->add_option("--scenario", args->options.scenario,
                  "Replay this scenario file instead of the log's (its hash must match)");
  cmd->add_option("--config", args->options.configfolder,
                  "Replay on this configuration folder instead of the log's");
  cmd->add_flag("--json", args->json, "Print the verdict as one line of JSON");
  return {cmd, [args] { return verify(*args); }};
}

}  // namespace battleai::cli
