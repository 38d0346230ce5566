// battleai: command-line tools for the battle-logic layer.
//
//   battleai check <folder>   check a configuration folder in file mode: list
//                             every faulty record and file, or boot a layer
//                             on it and print what each table holds
//   battleai simulate <scenario> [--seed S] [--log FILE] [--digest]
//                             play one battle of a scenario with the
//                             reference engine: its summary and digest, the
//                             event log (JSON lines) on request
#include <fmt/core.h>
#include <CLI/CLI.hpp>

#include <cstdio>
#include <exception>
#include <memory>
#include <optional>
#include <string>

#include "battleai/boot/boot.h"
#include "battleai/config/configdatahelper.h"
#include "battleai/config/loadconfig.h"
#include "battleai/engine/battle.h"
#include "battleai/engine/scenario.h"
#include "battleai/error.h"
#include "battleai/host/nullhost.h"
#include "battleai/layer.h"

namespace {

// Keeps the store's console lines out of the summary unless asked for.
class QuietConsole : public battleai::Console {
 public:
  explicit QuietConsole(bool verbose) : verbose_(verbose) {}
  void print(std::string_view line) override {
    if (verbose_) fmt::print("{}\n", line);
  }

 private:
  bool verbose_;
};

int check(std::string folder, bool verbose) {
  if (folder.empty()) folder = ".";
  if (folder.back() != '/') folder += '/';

  const battleai::ConfigCheck checked = battleai::check_config(folder);
  for (const std::string& problem : checked.problems)
    fmt::print(stderr, "battleai check: {}\n", problem);
  if (!checked.problems.empty()) {
    fmt::print(stderr, "battleai check: {} problem{} in {}\n", checked.problems.size(),
               checked.problems.size() == 1 ? "" : "s", folder);
    return 1;
  }

  battleai::NullHost host;
  QuietConsole console(verbose);
  battleai::BootOptions options;
  options.platform = "SERVER";
  options.host = host.services();
  options.console = &console;
  options.configfolder = folder;
  options.config = checked.config;

  std::unique_ptr<battleai::Layer> layer;
  try {
    layer = battleai::boot(options);
  } catch (const std::exception& e) {
    fmt::print(stderr, "battleai check: {}\n", e.what());
    return 1;
  }

  const battleai::ConfigSummary s = battleai::summarize(*layer->g_datahelper().loaded());
  fmt::print("configuration folder: {}\n", folder);
  fmt::print("{:<28} {:>8}\n", "table", "records");
  for (const auto& table : s.tables)
    fmt::print("{:<28} {:>8}\n", table.name, table.records);
  fmt::print("\nderived fields\n");
  fmt::print("  skills with ignored effects   {:>6} ({} effect numbers)\n",
             s.skills_with_ignoreeffs, s.ignoreeffs);
  fmt::print("  hit execs                     {:>6} ({} hurts with a further list)\n", s.hitexecs,
             s.hurts_with_listed_hitexecs);
  fmt::print("  inner effects                 {:>6}\n", s.innereffs);
  fmt::print("  fighting parameters           {:>6} ({} values, divided by 100)\n",
             s.fightingparameters, s.fightingparameter_values);
  fmt::print("  talent levels                 {:>6}\n", s.talent_levels);
  return 0;
}

struct SimulateArgs {
  std::string scenario;
  std::optional<std::uint64_t> seed;
  std::string log;
  bool digest_only = false;
};

int simulate(const SimulateArgs& args) {
  namespace engine = battleai::engine;
  try {
    const engine::Scenario scenario = engine::load_scenario(args.scenario);
    std::FILE* log = nullptr;
    if (!args.log.empty()) {
      log = std::fopen(args.log.c_str(), "wb");
      if (log == nullptr) {
        fmt::print(stderr, "battleai simulate: {}: cannot be written\n", args.log);
        return 1;
      }
    }
    engine::EventLog events(log);
    engine::BattleOptions options;
    options.seed = args.seed;
    options.trace = log != nullptr ? &events : nullptr;
    engine::Battle battle(scenario, options);
    const engine::BattleResult& result = battle.run();
    if (log != nullptr) std::fclose(log);
    if (args.digest_only) {
      fmt::print("{}\n", engine::DigestSink::hex(result.digest));
    } else {
      fmt::print("{}", engine::format_summary(scenario, result));
    }
    return 0;
  } catch (const std::exception& e) {
    fmt::print(stderr, "battleai simulate: {}\n", e.what());
    return 1;
  }
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App app{"battleai: tools for the battle-logic layer"};
  app.require_subcommand(1);

  std::string folder;
  bool verbose = false;
  CLI::App* check_cmd =
      app.add_subcommand("check", "Load a configuration folder in file mode and summarize it");
  check_cmd->add_option("folder", folder, "Configuration folder")->required();
  check_cmd->add_flag("-v,--verbose", verbose, "Also print the store's console lines");

  SimulateArgs sim;
  std::uint64_t seed = 0;
  CLI::App* simulate_cmd =
      app.add_subcommand("simulate", "Play one battle of a scenario with the reference engine");
  simulate_cmd->add_option("scenario", sim.scenario, "Scenario file (JSON)")->required();
  CLI::Option* seed_opt =
      simulate_cmd->add_option("--seed", seed, "Seed instead of the scenario's");
  simulate_cmd->add_option("--log", sim.log, "Write the event log (JSON lines) to FILE");
  simulate_cmd->add_flag("--digest", sim.digest_only, "Print only the battle digest");

  CLI11_PARSE(app, argc, argv);
  if (check_cmd->parsed()) return check(folder, verbose);
  if (simulate_cmd->parsed()) {
    if (seed_opt->count() > 0) sim.seed = seed;
    return simulate(sim);
  }
  return 1;
}
