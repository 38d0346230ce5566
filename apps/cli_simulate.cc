// battleai simulate: one battle of a scenario, its summary, digest and log.
#include <fmt/core.h>

#include <exception>
#include <memory>
#include <optional>
#include <string>

#include "battleai/engine/battle.h"
#include "battleai/engine/output.h"
#include "battleai/engine/scenario.h"
#include "battleai/engine/trace.h"
#include "battleai/engine/verify.h"
#include "cli.h"

namespace battleai::cli {

namespace {

// Plays one battle step by step and prints its summary or just its digest. With --log, the log
// file is opened and gets its header line first, the events are streamed into it as the battle
// runs, and the commit comes once the battle is over. Without --log the battle runs with no trace.
struct SimulateArgs {
  std::string scenario;
  std::string seed;  // empty: the scenario's
  std::string log;
  bool digest_only = false;
};

int simulate(const SimulateArgs& args) {
  try {
    // Stays empty when no seed was given, so that "--seed 0" is a real choice and not the same as
    // leaving it out.
    std::optional<std::uint64_t> seed;
    if (!args.seed.empty()) seed = whole_number("--seed", args.seed);
    const engine::Scenario scenario = engine::load_scenario(args.scenario);
    // The log is opened (and so checked) before the battle is played.
    std::unique_ptr<engine::OutputFile> log;
    if (!args.log.empty()) {
      // Signals are caught just for a run with a log, which has an output to protect. Otherwise
      // Ctrl-C ends the process directly and the flag tested below stays false.
      catch_stop_signals();
      log = std::make_unique<engine::OutputFile>(args.log, scenario_inputs(scenario));
      // Records the seed the battle really uses: the given one, or else the scenario's. A replay
      // needs it.
      log->write(engine::log_header(scenario, seed.value_or(scenario.seed), args.log) + "\n");
    }
    engine::EventLog events(log != nullptr ? log->stream() : nullptr);
    engine::BattleOptions options;
    options.seed = seed;
    options.trace = log != nullptr ? &events : nullptr;
    engine::Battle battle(scenario, options);
    // The flag is looked at after each step, so an interrupted battle returns with the log
    // uncommitted. result() is read once step() has answered false.
    while (battle.step()) {
      if (stop_flag().load()) return fail("simulate", "interrupted: no log written");
    }
    const engine::BattleResult& result = battle.result();
    // Comes before the fault is looked at, so the log of a battle that stopped on a fault is kept.
    if (log != nullptr) log->commit();
    if (args.digest_only) {
      fmt::print("{}\n", engine::DigestSink::hex(result.digest));
    } else {
      fmt::print("{}", engine::format_summary(scenario, result));
    }
    return result.fault.empty() ? kOk : kDiffer;
  } catch (const std::exception& e) {
    return fail("simulate", e.what());
  }
}

}  // namespace

Command add_simulate(CLI::App& app) {
  auto args = std::make_shared<SimulateArgs>();
  CLI::App* cmd =
      app.add_subcommand("simulate", "Play one battle of a scenario with the reference engine");
  cmd->add_option("scenario", args->scenario, "Scenario file (JSON)")->required();
  cmd->add_option("--seed", args->seed, "Seed instead of the scenario's (0 to 2^64 - 1)");
  cmd->add_option("--log", args->log, "Write the event log (JSON lines) to FILE");
  cmd->add_flag("--digest", args->digest_only, "Print only the battle digest");
  return {cmd, [args] { return simulate(*args); }};
}

}  // namespace battleai::cli
