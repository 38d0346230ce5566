// battleai: command-line tools for the battle-logic layer.
//
//   battleai check <folder>   check a configuration folder in file mode: list
//                             every faulty record and file (errors, exit 1)
//                             and every dangling reference and unreached
//                             record (warnings), then, without errors, boot
//                             a layer on it and print what each table holds
//   battleai simulate <scenario> [--seed S] [--log FILE] [--digest]
//                             play one battle of a scenario with the
//                             reference engine: its summary and digest, the
//                             event log (JSON lines) on request
//   battleai batch <scenario> --seeds N [--first-seed S] [--threads T]
//                  [--json FILE] [--shard K/N] [--report FILE.html]
//                             many seeds on several threads: win rates,
//                             duration, hurt per skill (text, and JSON)
//   battleai merge <files>... combine the JSON results of shards
//   battleai report <result.json> [<b.json>] -o FILE.html [--force] [--csv DIR]
//                             the HTML report of a result, or of two side
//                             by side (before and after a change: refused
//                             for different scenarios or one configuration
//                             unless --force)
//   battleai report <log.jsonl> -o FILE.html
//                             the page of one battle: hit points over
//                             ticks, hurt and heals over time, the events
//   battleai sweep <scenario> --set TABLE/ID/FIELD=FROM:TO:STEP --seeds N
//                             a batch per value of configuration fields:
//                             win rate against the value
//   battleai verify <log>     replay the battle of an event log and report
//                             the first event where the two part
#include <fmt/core.h>
#include <CLI/CLI.hpp>

#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <cstddef>
#include <cstdio>
#include <exception>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "battleai/boot/boot.h"
#include "battleai/config/configdatahelper.h"
#include "battleai/config/loadconfig.h"
#include "battleai/engine/batch.h"
#include "battleai/engine/fields.h"
#include "battleai/engine/battle.h"
#include "battleai/engine/report.h"
#include "battleai/engine/scenario.h"
#include "battleai/engine/sweep.h"
#include "battleai/engine/verify.h"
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

  // Errors (the folder does not load) and warnings (it loads, but a
  // reference leads nowhere or a record is never reached) are all listed in
  // one run; only errors make the exit code non-zero.
  const battleai::ConfigCheck checked = battleai::check_config(folder);
  for (const std::string& problem : checked.problems)
    fmt::print(stderr, "battleai check: error: {}\n", problem);
  std::vector<std::string> warnings = checked.warnings;
  for (const std::string& w : battleai::engine::design_warnings(folder))
    warnings.push_back(w);
  for (const std::string& warning : warnings)
    fmt::print(stderr, "battleai check: warning: {}\n", warning);
  const auto plural = [](std::size_t n) { return n == 1 ? "" : "s"; };
  if (!checked.problems.empty()) {
    fmt::print(stderr, "battleai check: {} error{} and {} warning{} in {}\n",
               checked.problems.size(), plural(checked.problems.size()), warnings.size(),
               plural(warnings.size()), folder);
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
  fmt::print("\n{} warning{}\n", warnings.size(), plural(warnings.size()));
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
    if (log != nullptr) {
      const std::string header =
          engine::log_header(scenario, args.seed.value_or(scenario.seed)) + "\n";
      std::fwrite(header.data(), 1, header.size(), log);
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
    return result.fault.empty() ? 0 : 2;  // 2: a fault stopped the battle
  } catch (const std::exception& e) {
    fmt::print(stderr, "battleai simulate: {}\n", e.what());
    return 1;
  }
}

struct BatchArgs {
  std::string scenario;
  std::string seeds;
  std::optional<std::string> first_seed;
  std::optional<std::string> threads;  // none: the cores
  std::string json;
  std::string shard = "1/1";
  std::string report;
  std::string config;  // replaces the scenario's configuration folder
  std::string csv;     // folder for the CSV tables
};

// A whole number in decimal digits, at most 2^64 - 1; throws naming the
// option otherwise.
std::uint64_t whole_number(const std::string& option, const std::string& text) {
  std::uint64_t value = 0;
  const char* end = text.data() + text.size();
  const auto r = std::from_chars(text.data(), end, value);
  if (text.empty() || r.ec != std::errc() || r.ptr != end)
    throw std::invalid_argument(option + " " + text + ": expected a whole number >= 0");
  return value;
}

bool write_file(const std::string& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary);
  out << text;
  return static_cast<bool>(out);
}

int batch(const BatchArgs& args) {
  namespace engine = battleai::engine;
  try {
    engine::BatchOptions options;
    options.seeds = whole_number("--seeds", args.seeds);
    if (options.seeds == 0) throw std::invalid_argument("--seeds 0: at least 1 seed is needed");
    if (args.first_seed) options.first_seed = whole_number("--first-seed", *args.first_seed);
    options.threads = std::max(1u, std::thread::hardware_concurrency());
    if (args.threads) {
      const std::uint64_t threads = whole_number("--threads", *args.threads);
      if (threads == 0 || threads > 256)
        throw std::invalid_argument("--threads " + *args.threads + ": expected 1 to 256");
      options.threads = static_cast<unsigned>(threads);
    }
    const auto slash = args.shard.find('/');
    try {
      if (slash == std::string::npos) throw std::invalid_argument("no slash");
      options.shard = whole_number("--shard", args.shard.substr(0, slash));
      options.shards = whole_number("--shard", args.shard.substr(slash + 1));
    } catch (const std::exception&) {
      fmt::print(stderr, "battleai batch: --shard {}: expected K/N with 1 <= K <= N\n", args.shard);
      return 1;
    }
    if (isatty(fileno(stderr))) {
      options.progress = [](std::uint64_t done, std::uint64_t total) {
        const int width = 40;
        const int filled = total > 0 ? static_cast<int>(width * done / total) : width;
        fmt::print(stderr, "\r[{:<{}}] {}/{}", std::string(static_cast<std::size_t>(filled), '#'),
                   width, done, total);
        if (done == total) fmt::print(stderr, "\n");
      };
    }
    const engine::Scenario scenario = engine::load_scenario(args.scenario, args.config);
    const engine::BatchResult result = engine::run_batch(scenario, options);
    fmt::print("{}", engine::format_batch(result));
    if (!args.csv.empty()) engine::write_csv_tables(args.csv, result);
    if (!args.json.empty() && !write_file(args.json, engine::batch_to_json(result))) {
      fmt::print(stderr, "battleai batch: {}: cannot be written\n", args.json);
      return 1;
    }
    if (!args.report.empty() &&
        !write_file(args.report, engine::report_html({{args.scenario, result}}))) {
      fmt::print(stderr, "battleai batch: {}: cannot be written\n", args.report);
      return 1;
    }
    return result.faults.empty() ? 0 : 2;  // 2: some battles stopped by a fault
  } catch (const std::exception& e) {
    fmt::print(stderr, "battleai batch: {}\n", e.what());
    return 1;
  }
}

std::string read_text_file(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) throw battleai::engine::ScenarioError(file + ": cannot be read");
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

bool is_sweep(const std::string& text) {
  return text.rfind("{\"format\":\"battleai-sweep\"", 0) == 0;
}

battleai::engine::BatchResult read_result(const std::string& file) {
  namespace engine = battleai::engine;
  std::ifstream in(file, std::ios::binary);
  if (!in) throw engine::ScenarioError(file + ": cannot be read");
  std::ostringstream text;
  text << in.rdbuf();
  return engine::batch_from_json(file, text.str());
}

int merge(const std::vector<std::string>& files, const std::string& json) {
  namespace engine = battleai::engine;
  try {
    if (!files.empty() && is_sweep(read_text_file(files[0]))) {
      std::vector<engine::SweepResult> parts;
      for (const std::string& file : files)
        parts.push_back(engine::sweep_from_json(file, read_text_file(file)));
      const engine::SweepResult sweep = engine::merge_sweeps(parts);
      fmt::print("{}", engine::format_sweep(sweep));
      if (!json.empty() && !write_file(json, engine::sweep_to_json(sweep))) {
        fmt::print(stderr, "battleai merge: {}: cannot be written\n", json);
        return 1;
      }
      return 0;
    }
    std::vector<engine::BatchResult> parts;
    for (const std::string& file : files)
      parts.push_back(read_result(file));
    const engine::BatchResult result = engine::merge_batches(parts);
    fmt::print("{}", engine::format_batch(result));
    if (!json.empty() && !write_file(json, engine::batch_to_json(result))) {
      fmt::print(stderr, "battleai merge: {}: cannot be written\n", json);
      return 1;
    }
    return result.faults.empty() ? 0 : 2;
  } catch (const std::exception& e) {
    fmt::print(stderr, "battleai merge: {}\n", e.what());
    return 1;
  }
}

int report(const std::vector<std::string>& files, const std::string& html, bool force,
           const std::string& csv) {
  namespace engine = battleai::engine;
  try {
    if (files.size() == 1 && files[0].size() > 6 &&
        files[0].compare(files[0].size() - 6, 6, ".jsonl") == 0) {
      // An event log: the page of one battle.
      std::ifstream in(files[0], std::ios::binary);
      if (!in) throw engine::ScenarioError(files[0] + ": cannot be read");
      std::ostringstream text;
      text << in.rdbuf();
      if (!write_file(html, engine::battle_report_html(files[0], text.str()))) {
        fmt::print(stderr, "battleai report: {}: cannot be written\n", html);
        return 1;
      }
      return 0;
    }
    if (files.size() == 1) {
      const std::string text = read_text_file(files[0]);
      if (is_sweep(text)) {
        if (!write_file(html, engine::sweep_html(files[0], engine::sweep_from_json(files[0], text)))) {
          fmt::print(stderr, "battleai report: {}: cannot be written\n", html);
          return 1;
        }
        return 0;
      }
    }
    std::vector<engine::ReportSource> sources;
    for (const std::string& file : files)
      sources.push_back({file, read_result(file)});
    if (sources.size() == 2 && !force) {
      const std::string refusal = engine::comparison_refusal(sources[0], sources[1]);
      if (!refusal.empty()) {
        fmt::print(stderr, "battleai report: {} (--force compares them anyway)\n", refusal);
        return 1;
      }
    }
    if (!csv.empty()) {
      for (const engine::ReportSource& s : sources)
        engine::write_csv_tables(csv, s.result, sources.size() > 1 ? (&s == &sources[0] ? "a_" : "b_") : "");
    }
    if (sources.size() == 2) fmt::print("{}\n", engine::comparison_verdict(sources[0], sources[1]));
    if (!write_file(html, engine::report_html(sources))) {
      fmt::print(stderr, "battleai report: {}: cannot be written\n", html);
      return 1;
    }
    return 0;
  } catch (const std::exception& e) {
    fmt::print(stderr, "battleai report: {}\n", e.what());
    return 1;
  }
}

struct SweepArgs {
  BatchArgs batch;
  std::vector<std::string> sets;
};

int sweep(const SweepArgs& args) {
  namespace engine = battleai::engine;
  try {
    engine::BatchOptions options;
    options.seeds = whole_number("--seeds", args.batch.seeds);
    if (options.seeds == 0) throw std::invalid_argument("--seeds 0: at least 1 seed is needed");
    if (args.batch.first_seed) options.first_seed = whole_number("--first-seed", *args.batch.first_seed);
    options.threads = std::max(1u, std::thread::hardware_concurrency());
    if (args.batch.threads) {
      const std::uint64_t threads = whole_number("--threads", *args.batch.threads);
      if (threads == 0 || threads > 256)
        throw std::invalid_argument("--threads " + *args.batch.threads + ": expected 1 to 256");
      options.threads = static_cast<unsigned>(threads);
    }
    const auto slash = args.batch.shard.find('/');
    if (slash == std::string::npos)
      throw std::invalid_argument("--shard " + args.batch.shard + ": expected K/N with 1 <= K <= N");
    options.shard = whole_number("--shard", args.batch.shard.substr(0, slash));
    options.shards = whole_number("--shard", args.batch.shard.substr(slash + 1));
    std::vector<engine::SweepSetting> settings;
    for (const std::string& set : args.sets)
      settings.push_back(engine::parse_sweep_setting(set));
    const engine::Scenario scenario = engine::load_scenario(args.batch.scenario, args.batch.config);
    const engine::SweepResult result = engine::run_sweep(scenario, settings, options);
    fmt::print("{}", engine::format_sweep(result));
    if (!args.batch.json.empty() && !write_file(args.batch.json, engine::sweep_to_json(result))) {
      fmt::print(stderr, "battleai sweep: {}: cannot be written\n", args.batch.json);
      return 1;
    }
    if (!args.batch.report.empty() &&
        !write_file(args.batch.report, engine::sweep_html(args.batch.scenario, result))) {
      fmt::print(stderr, "battleai sweep: {}: cannot be written\n", args.batch.report);
      return 1;
    }
    for (const engine::SweepPoint& p : result.points) {
      if (!p.result.faults.empty()) return 2;
    }
    return 0;
  } catch (const std::exception& e) {
    fmt::print(stderr, "battleai sweep: {}\n", e.what());
    return 1;
  }
}

int verify(const std::string& log) {
  namespace engine = battleai::engine;
  try {
    const engine::VerifyResult r = engine::verify_log(log);
    if (r.config_changed)
      fmt::print("{}: note: the configuration changed since the log was written\n", log);
    if (r.agree) {
      fmt::print("{}: the replay agrees ({} events)\n", log, r.events);
      return 0;
    }
    fmt::print("{}: the replay parts at line {} (tick {}, character {}, event {})\n", log, r.line,
               r.tick, r.character, r.event);
    fmt::print("  logged:   {}\n  replayed: {}\n", r.logged.empty() ? "(no more events)" : r.logged,
               r.replayed.empty() ? "(no more events)" : r.replayed);
    for (const engine::FieldDifference& d : r.differences) {
      fmt::print("  {}: {} logged, {} replayed\n", d.field, d.logged.empty() ? "none" : d.logged,
                 d.replayed.empty() ? "none" : d.replayed);
    }
    return 2;
  } catch (const std::exception& e) {
    fmt::print(stderr, "battleai verify: {}\n", e.what());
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

  BatchArgs batch_args;
  std::string first_seed, threads;
  CLI::App* batch_cmd = app.add_subcommand("batch", "Play many seeds of a scenario");
  batch_cmd->add_option("scenario", batch_args.scenario, "Scenario file (JSON)")->required();
  batch_cmd->add_option("--seeds", batch_args.seeds, "Number of battles (seeds)")->required();
  CLI::Option* first_seed_opt = batch_cmd->add_option(
      "--first-seed", first_seed, "First seed of the run (default: the scenario's)");
  CLI::Option* threads_opt =
      batch_cmd->add_option("--threads", threads, "Threads (default: the cores)");
  batch_cmd->add_option("--json", batch_args.json, "Also write the result as JSON to FILE");
  batch_cmd->add_option("--shard", batch_args.shard, "Play only shard K of N (K/N)");
  batch_cmd->add_option("--report", batch_args.report, "Also write the HTML report to FILE");
  batch_cmd->add_option("--config", batch_args.config,
                        "Play on this configuration folder instead of the scenario's");
  batch_cmd->add_option("--csv", batch_args.csv, "Also write every table as CSV into DIR");

  std::vector<std::string> merge_files;
  std::string merge_json;
  CLI::App* merge_cmd = app.add_subcommand("merge", "Combine the JSON results of shards");
  merge_cmd->add_option("files", merge_files, "Shard results (JSON)")->required();
  merge_cmd->add_option("--json", merge_json, "Also write the merged result to FILE");

  std::vector<std::string> report_files;
  std::string report_html;
  CLI::App* report_cmd = app.add_subcommand(
      "report", "Write the HTML report of a batch result, or of two side by side");
  report_cmd->add_option("results", report_files,
                         "One or two results (JSON, from batch --json), a sweep result, or an "
                         "event log (.jsonl)")
      ->required()
      ->expected(1, 2);
  report_cmd->add_option("-o,--output", report_html, "The HTML file to write")->required();
  bool report_force = false;
  std::string report_csv;
  report_cmd->add_flag("--force", report_force,
                       "Compare results of different scenarios or of one configuration");
  report_cmd->add_option("--csv", report_csv, "Also write every table as CSV into DIR");

  SweepArgs sweep_args;
  std::string sweep_first_seed, sweep_threads;
  CLI::App* sweep_cmd =
      app.add_subcommand("sweep", "Play a batch per value of configuration fields");
  sweep_cmd->add_option("scenario", sweep_args.batch.scenario, "Scenario file (JSON)")->required();
  sweep_cmd->add_option("--set", sweep_args.sets, "TABLE/ID/FIELD=FROM:TO:STEP (repeatable)")
      ->required();
  sweep_cmd->add_option("--seeds", sweep_args.batch.seeds, "Battles (seeds) per value")->required();
  CLI::Option* sweep_first_seed_opt =
      sweep_cmd->add_option("--first-seed", sweep_first_seed, "First seed of every point");
  CLI::Option* sweep_threads_opt =
      sweep_cmd->add_option("--threads", sweep_threads, "Threads (default: the cores)");
  sweep_cmd->add_option("--shard", sweep_args.batch.shard, "Play only shard K of N (K/N)");
  sweep_cmd->add_option("--json", sweep_args.batch.json, "Also write the sweep as JSON to FILE");
  sweep_cmd->add_option("--report", sweep_args.batch.report, "Also write the HTML page to FILE");
  sweep_cmd->add_option("--config", sweep_args.batch.config,
                        "Start from this configuration folder instead of the scenario's");

  std::string verify_log;
  CLI::App* verify_cmd =
      app.add_subcommand("verify", "Replay the battle of an event log and compare");
  verify_cmd->add_option("log", verify_log, "Event log written by simulate --log")->required();

  CLI11_PARSE(app, argc, argv);
  if (batch_cmd->parsed()) {
    if (first_seed_opt->count() > 0) batch_args.first_seed = first_seed;
    if (threads_opt->count() > 0) batch_args.threads = threads;
    return batch(batch_args);
  }
  if (merge_cmd->parsed()) return merge(merge_files, merge_json);
  if (sweep_cmd->parsed()) {
    if (sweep_first_seed_opt->count() > 0) sweep_args.batch.first_seed = sweep_first_seed;
    if (sweep_threads_opt->count() > 0) sweep_args.batch.threads = sweep_threads;
    return sweep(sweep_args);
  }
  if (verify_cmd->parsed()) return verify(verify_log);
  if (report_cmd->parsed()) return report(report_files, report_html, report_force, report_csv);
  if (check_cmd->parsed()) return check(folder, verbose);
  if (simulate_cmd->parsed()) {
    if (seed_opt->count() > 0) sim.seed = seed;
    return simulate(sim);
  }
  return 1;
}
