// battleai sweep: a batch per value of configuration fields, changed in
// memory, and the win rate against the value.
#include <fmt/core.h>

#include <exception>
#include <memory>
#include <string>
#include <vector>

#include "battleai/engine/output.h"
#include "battleai/engine/sweep.h"
#include "cli.h"

namespace battleai::cli {

namespace {

// Plays a batch for each value of the chosen configuration fields and prints the results together.
// The run options come from the same reader as those of a batch, and the settings are parsed
// before the scenario is loaded. run_sweep then does the work, and its result is printed, written
// as JSON and HTML on request, and searched for faults. Outputs are opened before the run and
// committed after it.
struct SweepArgs {
  std::string scenario;
  // One text for each --set; together they describe fields that change in step with each other.
  std::vector<std::string> sets;
  std::string seeds, first_seed, threads, shard = "1/1";
  std::string json, report, config;
};

int sweep(const SweepArgs& args) {
  try {
    // Seeds and shard apply to every value of the sweep, so "--seeds 100" over 5 values plays 500
    // battles, not 100.
    engine::BatchOptions options =
        run_options(args.seeds, args.first_seed, args.threads, args.shard);
    std::vector<engine::SweepSetting> settings;
    for (const std::string& set : args.sets)
      settings.push_back(engine::parse_sweep_setting(set));
    const engine::Scenario scenario = engine::load_scenario(args.scenario, args.config);
    // The scenario and its configuration files count as inputs: the sweep changes fields in
    // memory, and an output must not overwrite the tables it started from.
    const std::vector<std::string> inputs = scenario_inputs(scenario);
    std::unique_ptr<engine::OutputFile> json, report;
    if (!args.json.empty()) json = std::make_unique<engine::OutputFile>(args.json, inputs);
    if (!args.report.empty()) report = std::make_unique<engine::OutputFile>(args.report, inputs);
    // Caught after loading and before the long part, so the stop flag reaches the run through the
    // options.
    catch_stop_signals();
    options.stop = &stop_flag();
    const engine::SweepResult result = engine::run_sweep(scenario, settings, options);
    fmt::print("{}", engine::format_sweep(result));
    if (json != nullptr) {
      json->write(engine::sweep_to_json(result));
      json->commit();
    }
    if (report != nullptr) {
      report->write(engine::sweep_html(args.scenario, result));
      report->commit();
    }
    // One faulted battle at any point is enough for kDiffer. The test comes last, so the outputs
    // are complete and committed whatever it finds.
    for (const engine::SweepPoint& p : result.points) {
      if (p.result.faulted > 0) return kDiffer;
    }
    return kOk;
  } catch (const engine::BatchStopped&) {
    // No commit has been made when run_sweep stops, so files already there under the output names
    // stay as they were.
    return fail("sweep", "interrupted: no output written");
  } catch (const std::exception& e) {
    return fail("sweep", e.what());
  }
}

}  // namespace

Command add_sweep(CLI::App& app) {
  auto args = std::make_shared<SweepArgs>();
  CLI::App* cmd = app.add_subcommand(
      "sweep", "Play a batch per value of configuration fields (changed in memory)");
  cmd->add_option("scenario", args->scenario, "Scenario file (JSON)")->required();
  // Collected in a vector, which is what lets the option be repeated; the texts are parsed when
  // the command runs.
  cmd->add_option("--set", args->sets,
                  "TABLE/ID/FIELD=FROM:TO:STEP; FIELD a name (baseapfactor), a conf position "
                  "(10) or KEY:POSITION (exe:3); repeat to change several fields together")
      ->required();
  cmd->add_option("--seeds", args->seeds, "Battles (seeds) per value")->required();
  cmd->add_option("--first-seed", args->first_seed, "First seed (default: the scenario's)");
  cmd->add_option("--threads", args->threads, "Threads, 1 to 256 (default: the CPUs)");
  cmd->add_option("--shard", args->shard, "Play only shard K of N (K/N) of every value");
  cmd->add_option("--json", args->json, "Also write the sweep as JSON to FILE");
  cmd->add_option("--report", args->report, "Also write the HTML page to FILE");
  cmd->add_option("--config", args->config,
                  "Start from this configuration folder instead of the scenario's");
  return {cmd, [args] { return sweep(*args); }};
}

}  // namespace battleai::cli
