// battleai report: the HTML page of one batch result, of two side by side
// (A/B), of a sweep, or of one battle's event log.
#include <fmt/core.h>

#include <exception>
#include <memory>
#include <string>
#include <vector>

#include "battleai/engine/output.h"
#include "battleai/engine/report.h"
#include "battleai/engine/sweep.h"
#include "cli.h"

namespace battleai::cli {

namespace {

// Turns saved results into one HTML page. A single file is sorted by kind: an event log by its
// name, a sweep by the start of its text, and anything else is read as a batch result. Two files
// are read as batch results and compared, after a check that the comparison makes sense. The page
// is opened first and committed last on each path, so an error or a refusal leaves it uncommitted.
struct ReportArgs {
  std::vector<std::string> files;
  std::string html;
  bool force = false;
  std::string csv;
};

// The name must be longer than the ending, so a file called just ".jsonl" is no log. The case of
// the letters counts.
bool is_log(const std::string& file) {
  return file.size() > 6 && file.compare(file.size() - 6, 6, ".jsonl") == 0;
}

int report(const ReportArgs& args) {
  try {
    // The files to read are passed as inputs, so the page cannot replace one of the results it
    // shows.
    engine::OutputFile html(args.html, args.files);
    if (args.files.size() == 1) {
      const std::string text = read_text(args.files[0]);
      // Tested before the content, since an event log holds JSON lines and must not reach the
      // parsers for results.
      if (is_log(args.files[0])) {
        html.write(engine::battle_report_html(args.files[0], text));
        html.commit();
        return kOk;
      }
      if (is_sweep(text)) {
        html.write(engine::sweep_html(args.files[0], engine::sweep_from_json(args.files[0], text)));
        html.commit();
        return kOk;
      }
    }
    std::vector<engine::ReportSource> sources;
    for (const std::string& file : args.files)
      sources.push_back({file, read_result(file)});
    // Done before the tables and the verdict, so a refused comparison leaves no CSV files behind.
    if (sources.size() == 2 && !args.force) {
      const std::string refusal = engine::comparison_refusal(sources[0], sources[1]);
      if (!refusal.empty()) return fail("report", refusal + " (--force compares them anyway)");
    }
    // Without --csv the condition is false at once. With two results the prefixes a_ and b_ keep
    // the tables of the second from overwriting those of the first.
    for (std::size_t i = 0; !args.csv.empty() && i < sources.size(); ++i)
      engine::write_csv_tables(args.csv, sources[i].result,
                               sources.size() > 1 ? (i == 0 ? "a_" : "b_") : "");
    if (sources.size() == 2) fmt::print("{}\n", engine::comparison_verdict(sources[0], sources[1]));
    html.write(engine::report_html(sources));
    html.commit();
    return kOk;
  } catch (const std::exception& e) {
    return fail("report", e.what());
  }
}

}  // namespace

Command add_report(CLI::App& app) {
  auto args = std::make_shared<ReportArgs>();
  CLI::App* cmd = app.add_subcommand(
      "report",
      "Write the HTML report of a batch result, of two side by side, of a sweep, or of "
      "one battle's event log");
  cmd->add_option("results", args->files,
                  "One or two results (JSON, from batch --json), a sweep result, or an event log "
                  "(.jsonl, from simulate --log)")
      ->required()
      ->expected(1, 2);
  cmd->add_option("-o,--output", args->html, "The HTML file to write")->required();
  cmd->add_flag("--force", args->force,
                "Compare results of different scenarios, or of one configuration");
  cmd->add_option("--csv", args->csv, "Also write every table as CSV into the folder DIR");
  return {cmd, [args] { return report(*args); }};
}

}  // namespace battleai::cli
