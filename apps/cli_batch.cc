// battleai batch and merge: many seeds of a scenario, in shards, and the
// merge of the shards' results.
#include <fmt/core.h>
#include <unistd.h>

#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <system_error>
#include <vector>

#include "battleai/engine/batch.h"
#include "battleai/engine/output.h"
#include "battleai/engine/report.h"
#include "battleai/engine/scenario.h"
#include "battleai/engine/sweep.h"
#include "cli.h"

namespace battleai::cli {

namespace {

// Plays many seeds of a scenario, or joins the JSON results of several shards, and prints a
// summary. The add functions bind the options to an argument struct whose number texts are parsed
// when the command runs. A batch passes from run_options through load_scenario and run_batch to
// the summary and then to the files; a merge reads its parts, refuses missing shards unless
// --partial is given, and writes in the same way. JSON and HTML outputs are opened before the main
// work and committed after it, so a run that fails in between commits neither. run_options and the
// file readers serve other subcommands too.
struct BatchArgs {
  std::string scenario;
  std::string seeds;
  std::string first_seed;  // empty: the scenario's
  std::string threads;     // empty: the CPUs this process may use
  std::string json;
  std::string shard = "1/1";
  std::string report;
  std::string config;  // replaces the scenario's configuration folder
  std::string csv;     // a folder for the CSV tables
  bool verbose = false;
};

// "K/N" into options.shard and options.shards.
void read_shard(const std::string& text, engine::BatchOptions& options) {
  // Fills in shard and shards, and needs options.seeds to be set already, because the last test
  // compares the shard count with it.
  const auto slash = text.find('/');
  try {
    // Thrown to reach the catch below, so that "3", "a/4" and "3/" all get the same message about
    // the K/N form instead of one about a single number.
    if (slash == std::string::npos) throw std::invalid_argument("no slash");
    options.shard = whole_number("--shard", text.substr(0, slash));
    options.shards = whole_number("--shard", text.substr(slash + 1));
  } catch (const std::invalid_argument&) {
    throw std::invalid_argument("--shard " + text + ": expected K/N with 1 <= K <= N");
  }
  // N = 0 needs no test of its own: K is at least 1 once the first half has passed, so "1/0" fails
  // as K > N. "0/4" and "5/4" are refused here as well.
  if (options.shard == 0 || options.shard > options.shards)
    throw std::invalid_argument("--shard " + text + ": expected K/N with 1 <= K <= N");
  if (options.shards > engine::kMaxShards)
    throw std::invalid_argument("--shard " + text + ": at most 2^62 shards");
  // Refuses a split in which some shard would have no seed to play: "1/11" of 10 seeds ends here,
  // "1/10" passes.
  if (options.shards > options.seeds)
    throw std::invalid_argument("--shard " + text + ": more shards than the " +
                                std::to_string(options.seeds) + " seeds");
}

}  // namespace

// The seeds are read first because read_shard, called near the end, checks the shard count against
// them. An empty first_seed text leaves the field as BatchOptions sets it, which stands for the
// scenario's own first seed.
engine::BatchOptions run_options(const std::string& seeds, const std::string& first_seed,
                                 const std::string& threads_text, const std::string& shard) {
  engine::BatchOptions options;
  options.seeds = whole_number("--seeds", seeds);
  if (options.seeds == 0) throw std::invalid_argument("--seeds 0: at least 1 seed is needed");
  if (!first_seed.empty()) options.first_seed = whole_number("--first-seed", first_seed);
  options.threads = engine::usable_cpus();
  if (!threads_text.empty()) {
    const std::uint64_t threads = whole_number("--threads", threads_text);
    // The range is tested on the 64-bit value, before the cast below. Cast first, 2^32 + 1 would
    // shrink to 1 and pass.
    if (threads == 0 || threads > 256)
      throw std::invalid_argument("--threads " + threads_text + ": expected 1 to 256");
    options.threads = static_cast<unsigned>(threads);
  }
  // A --threads value is at most 256 by now, so this cap matters for the default count: 384 usable
  // CPUs give 256 threads.
  options.threads = std::min(256u, options.threads);
  read_shard(shard, options);
  // The bar redraws itself with carriage returns, which would fill a redirected log with noise, so
  // it is set up just for a terminal.
  if (isatty(fileno(stderr))) {
    options.progress = [](std::uint64_t done, std::uint64_t total) {
      constexpr std::uint64_t kWidth = 40;
      // Seeds per mark, rounded down: 1000 seeds give 25, so 510 done draw 20 marks. The lower
      // bound of 1 avoids a division by zero for runs of fewer than 40 seeds.
      const std::uint64_t per_mark = std::max<std::uint64_t>(1, total / kWidth);
      // Both limits make up for the rounding. With 79 seeds a mark stands for 1 seed, and 50 done
      // would draw 50 marks without the inner min; with 10 seeds the bar holds 9 marks at 9 done
      // and jumps to 40 at the end.
      const auto filled =
          static_cast<std::size_t>(done >= total ? kWidth : std::min(kWidth, done / per_mark));
      fmt::print(stderr, "\r[{:<{}}] {}/{}", std::string(filled, '#'), kWidth, done, total);
      // The line is ended on the last call, so that the summary does not start on the bar's line.
      if (done == total) fmt::print(stderr, "\n");
    };
  }
  return options;
}

namespace {

engine::BatchOptions batch_options(const BatchArgs& args) {
  return run_options(args.seeds, args.first_seed, args.threads, args.shard);
}

// Refuses two outputs of one run that name the same file.
void check_distinct(const std::string& a, const std::string& b) {
  // An empty name means that output was not asked for, so there is nothing to compare.
  if (a.empty() || b.empty()) return;
  std::error_code ec;
  // weakly_canonical resolves links and dots in the part of a path that exists and accepts a
  // missing rest, which an output not yet written needs. With a folder out in place, out/r.json
  // and out/x/../r.json count as one file.
  if (std::filesystem::weakly_canonical(a, ec) == std::filesystem::weakly_canonical(b, ec))
    throw std::invalid_argument(b + ": named twice as an output (--json and --report)");
}

// Cheap checks come first: the option texts, then the scenario, then the outputs, so that a
// mistake shows before hours of battles and not after them.
int batch(const BatchArgs& args) {
  try {
    engine::BatchOptions options = batch_options(args);
    const engine::Scenario scenario = engine::load_scenario(args.scenario, args.config);
    // Every output is opened (and so checked) before the first battle.
    check_distinct(args.json, args.report);
    const std::vector<std::string> inputs = scenario_inputs(scenario);
    // A null pointer stands for an output that was not asked for; the writes below test for it.
    std::unique_ptr<engine::OutputFile> json, report;
    if (!args.json.empty()) json = std::make_unique<engine::OutputFile>(args.json, inputs);
    if (!args.report.empty()) report = std::make_unique<engine::OutputFile>(args.report, inputs);
    // Until here a signal ends the process in the usual way. From here on it just sets the flag,
    // so options.stop must point to it before run_batch starts, or Ctrl-C would have no effect on
    // the run.
    catch_stop_signals();
    options.stop = &stop_flag();
    if (args.verbose) {
      fmt::print(stderr, "battleai batch: {} thread{}, shard {}/{} of {} seeds\n", options.threads,
                 options.threads == 1 ? "" : "s", options.shard, options.shards, options.seeds);
      std::fflush(stderr);
    }
    const engine::BatchResult result = engine::run_batch(scenario, options);
    // The summary goes out before the files are written, so the figures are still on the screen if
    // a write fails.
    fmt::print("{}", engine::format_batch(result));
    if (!args.csv.empty()) engine::write_csv_tables(args.csv, result);
    if (json != nullptr) {
      json->write(engine::batch_to_json(result));
      json->commit();
    }
    if (report != nullptr) {
      // report_html takes a list of sources, as the report command needs for A/B pages; a list of
      // one gives the page of this run.
      report->write(engine::report_html({{args.scenario, result}}));
      report->commit();
    }
    // A faulted battle does not make the run a failure: the outputs are already committed at this
    // point, and the exit code alone tells a script to look.
    return result.faulted == 0 ? kOk : kDiffer;
  } catch (const engine::BatchStopped&) {
    // run_batch stops before the commits above, so both OutputFile objects are destroyed
    // uncommitted and earlier files of those names stay as they were.
    return fail("batch", "interrupted: no output written");
  } catch (const std::exception& e) {
    return fail("batch", e.what());
  }
}

// files serves three purposes: the results to read, the names passed to merge_batches, and the
// inputs that --json must not overwrite.
struct MergeArgs {
  std::vector<std::string> files;
  std::string json;
  bool partial = false;
};

// The shards of `r`'s run that it does not hold, as text ("3, 4").
std::string missing_shards(const engine::BatchResult& r) {
  // Walks k and the list of finished shards side by side, which needs shards_done in ascending
  // order without duplicates. With 5 shards of which 1, 2 and 5 are done, the result is "3, 4".
  std::string out;
  std::size_t listed = 0, at = 0;
  // Each k is either a finished shard or gets listed, so the limit of 10 also bounds the loop: it
  // ends soon after the finished shards even when the run has 2^62 of them.
  for (std::uint64_t k = 1; k <= r.shards && listed < 10; ++k) {
    while (at < r.shards_done.size() && r.shards_done[at] < k)
      ++at;
    if (at < r.shards_done.size() && r.shards_done[at] == k) continue;
    out += (listed++ > 0 ? ", " : "") + std::to_string(k);
  }
  const std::uint64_t missing = r.shards - r.shards_done.size();
  // With 100 shards and 4 done, 96 are missing; ten are listed and the text ends in " and 86
  // more".
  if (missing > listed) out += " and " + std::to_string(missing - listed) + " more";
  return out;
}

// Shards of a sweep, merged point by point.
int merge_sweep(const MergeArgs& args, std::unique_ptr<engine::OutputFile> json) {
  // Has no try block of its own: errors from reading or merging reach the handler in merge, its
  // caller. It takes over the output that merge has already opened, and an early return drops it
  // uncommitted.
  std::vector<engine::SweepResult> parts;
  for (const std::string& file : args.files)
    parts.push_back(engine::sweep_from_json(file, read_text(file)));
  const engine::SweepResult sweep = engine::merge_sweeps(parts);
  for (const engine::SweepPoint& p : sweep.points) {
    // One incomplete point is enough to refuse the whole sweep, and this is settled before
    // anything is printed or written.
    if (!engine::complete(p.result) && !args.partial)
      return fail("merge", "shards of the sweep missing (--partial merges the shards given)");
  }
  fmt::print("{}", engine::format_sweep(sweep));
  if (json != nullptr) {
    json->write(engine::sweep_to_json(sweep));
    json->commit();
  }
  return kOk;
}

int merge(const MergeArgs& args) {
  try {
    std::unique_ptr<engine::OutputFile> json;
    // Opened before the parts are read, with those parts as inputs, so the merged result cannot
    // replace one of the shards it is made from.
    if (!args.json.empty()) json = std::make_unique<engine::OutputFile>(args.json, args.files);
    // The first file alone decides between the two kinds; the remaining files are then parsed as
    // the same kind.
    if (!args.files.empty() && is_sweep(read_text(args.files[0])))
      return merge_sweep(args, std::move(json));
    std::vector<engine::BatchResult> parts;
    for (const std::string& file : args.files)
      parts.push_back(read_result(file));
    const engine::BatchResult result = engine::merge_batches(parts, args.files);
    if (!engine::complete(result) && !args.partial) {
      // A gap is an error (kError) and not a difference, and the summary is held back, so partial
      // figures are not mistaken for the whole run.
      return fail("merge",
                  "shard" +
                      std::string(result.shards - result.shards_done.size() > 1 ? "s " : " ") +
                      missing_shards(result) + " of " + std::to_string(result.shards) +
                      " missing (--partial merges the shards given)");
    }
    fmt::print("{}", engine::format_batch(result));
    if (json != nullptr) {
      json->write(engine::batch_to_json(result));
      json->commit();
    }
    return result.faulted == 0 ? kOk : kDiffer;
  } catch (const std::exception& e) {
    return fail("merge", e.what());
  }
}

}  // namespace

std::string read_text(const std::string& file) {
  std::error_code ec;
  // Opening a folder as a stream can succeed on Linux, and a pipe could block, so anything but a
  // regular file is turned away first. With the error code overload a missing path gives false
  // instead of a filesystem exception, and the caller sees a ScenarioError.
  if (!std::filesystem::is_regular_file(file, ec))
    throw engine::ScenarioError(file + ": cannot be read (not a file)");
  std::ifstream in(file, std::ios::binary);
  if (!in) throw engine::ScenarioError(file + ": cannot be read");
  std::ostringstream text;
  // An empty file sets failbit on text, not on in, and so comes back as an empty string.
  text << in.rdbuf();
  if (in.bad()) throw engine::ScenarioError(file + ": cannot be read");
  return text.str();
}

// rfind with position 0 compares just the start of the text, without searching the rest. The match
// is byte for byte: a sweep file that was reformatted, with a space after the brace or its keys
// reordered, is taken for a batch.
bool is_sweep(const std::string& text) {
  return text.rfind("{\"format\":\"battleai-sweep\"", 0) == 0;
}

engine::BatchResult read_result(const std::string& file) {
  return engine::batch_from_json(file, read_text(file));
}

// The argument struct is shared because CLI11 writes into it during parse, after this function has
// returned. The copy of the pointer in the run action keeps it alive until then; a local struct
// would leave the options with dangling references. The other add functions follow the same
// pattern.
Command add_batch(CLI::App& app) {
  auto args = std::make_shared<BatchArgs>();
  CLI::App* cmd = app.add_subcommand("batch", "Play many seeds of a scenario");
  cmd->add_option("scenario", args->scenario, "Scenario file (JSON)")->required();
  // Bound to a string, like the other numbers here, so that whole_number judges the text and its
  // message names the option.
  cmd->add_option("--seeds", args->seeds, "Number of battles (seeds) of the whole run")->required();
  cmd->add_option("--first-seed", args->first_seed,
                  "First seed of the run (default: the scenario's)");
  cmd->add_option("--threads", args->threads,
                  "Threads, 1 to 256 (default: the CPUs this process may use)");
  cmd->add_option("--json", args->json, "Also write the result as JSON to FILE");
  cmd->add_option("--shard", args->shard, "Play only shard K of N (K/N)");
  cmd->add_option("--report", args->report, "Also write the HTML report to FILE");
  cmd->add_option("--config", args->config,
                  "Play on this configuration folder instead of the scenario's");
  cmd->add_option("--csv", args->csv, "Also write every table as CSV into the folder DIR");
  cmd->add_flag("-v,--verbose", args->verbose, "Say how many threads play");
  return {cmd, [args] { return batch(*args); }};
}

Command add_merge(CLI::App& app) {
  auto args = std::make_shared<MergeArgs>();
  CLI::App* cmd = app.add_subcommand("merge", "Combine the JSON results of shards");
  cmd->add_option("files", args->files, "Shard results (JSON)")->required();
  cmd->add_option("--json", args->json, "Also write the merged result to FILE");
  cmd->add_flag("--partial", args->partial, "Merge even when shards of the run are missing");
  return {cmd, [args] { return merge(*args); }};
}

}  // namespace battleai::cli
