// What the subcommands of the battleai program share: exit codes, argument
// readers, the inputs a run must not overwrite, and the stop signals.
//
// Each subcommand lives in its own file (cli_<name>.cc) and adds itself to
// the program with add_<name>(): its options, and the action main() runs
// when it was chosen.
#pragma once

#include <CLI/CLI.hpp>

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "battleai/engine/batch.h"
#include "battleai/engine/scenario.h"

namespace battleai::cli {

// Exit codes of every subcommand.
enum Exit : int {
  kOk = 0,
  kError = 1,   // a bad argument, a file that cannot be read or written, an interrupted run
  kDiffer = 2,  // verify: the replay parts from the log; simulate, batch, merge: a fault
                // stopped a battle (the run is complete, the fault is reported)
};

struct Command {
  CLI::App* app = nullptr;
  std::function<int()> run;
};

Command add_check(CLI::App& app);
Command add_simulate(CLI::App& app);
Command add_batch(CLI::App& app);
Command add_merge(CLI::App& app);
Command add_report(CLI::App& app);
Command add_verify(CLI::App& app);
Command add_sweep(CLI::App& app);

// Reads a batch result file (batch --json); throws ScenarioError naming it.
engine::BatchResult read_result(const std::string& file);
// The whole text of a file; throws ScenarioError naming it.
std::string read_text(const std::string& file);
// Whether a result's text is a sweep's (sweep --json) rather than a batch's.
bool is_sweep(const std::string& text);

// The options of a run from the texts of --seeds, --first-seed, --threads
// (empty: the defaults) and --shard, with a progress bar on a terminal;
// throws std::invalid_argument naming the option.
engine::BatchOptions run_options(const std::string& seeds, const std::string& first_seed,
                                 const std::string& threads, const std::string& shard);

// Prints "battleai <command>: <message>" on standard error; answers kError.
int fail(std::string_view command, std::string_view message);

// A whole number in decimal digits, at most 2^64 - 1 (no sign); throws
// std::invalid_argument naming the option otherwise.
std::uint64_t whole_number(const std::string& option, const std::string& text);

// The files a run of `scenario` reads: the scenario file and the
// configuration's files (an output must be none of them).
std::vector<std::string> scenario_inputs(const engine::Scenario& scenario);

// From now on SIGINT and SIGTERM set the stop flag instead of ending the
// process: a run that checks it stops cleanly (its outputs left as they
// were) and exits with kError.
void catch_stop_signals();
const std::atomic<bool>& stop_flag();

}  // namespace battleai::cli
