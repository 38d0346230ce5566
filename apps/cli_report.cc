// battleai report: the HTML page of one batch result, or of two side by side.
#include <exception>
#include <memory>
#include <string>
#include <vector>

#include "battleai/engine/output.h"
#include "battleai/engine/report.h"
#include "cli.h"

namespace battleai::cli {

namespace {

struct ReportArgs {
  std::vector<std::string> files;
  std::string html;
};

int report(const ReportArgs& args) {
  try {
    engine::OutputFile html(args.html, args.files);
    std::vector<engine::ReportSource> sources;
    for (const std::string& file : args.files)
      sources.push_back({file, read_result(file)});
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
      "report", "Write the HTML report of a batch result, or of two side by side");
  cmd->add_option("results", args->files, "One or two results (JSON, from batch --json)")
      ->required()
      ->expected(1, 2);
  cmd->add_option("-o,--output", args->html, "The HTML file to write")->required();
  return {cmd, [args] { return report(*args); }};
}

}  // namespace battleai::cli
