// battleai check: lint a configuration folder and summarize it.
#include <fmt/core.h>

#include <exception>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>

#include "battleai/boot/boot.h"
#include "battleai/config/configdatahelper.h"
#include "battleai/config/loadconfig.h"
#include "battleai/engine/fields.h"
#include "battleai/error.h"
#include "battleai/host/nullhost.h"
#include "battleai/layer.h"
#include "cli.h"

namespace battleai::cli {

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

struct CheckArgs {
  std::string folder;
  bool verbose = false;
};

// Works in two stages: check_config and design_warnings gather what is wrong, and just a folder
// without errors goes on to be booted and counted. Warnings never stop the second stage.
int check(CheckArgs args) {
  // An empty name means the current folder. This also keeps folder.back() below valid, which it
  // would not be on an empty string.
  std::string folder = args.folder.empty() ? "." : args.folder;
  std::error_code ec;
  if (!std::filesystem::is_directory(folder, ec))
    return fail("check", folder + ": not a folder (a configuration folder holds the tables)");
  // Makes "conf" and "conf/" the same folder for the loader and in the printed lines.
  if (folder.back() != '/') folder += '/';

  // Errors (the folder does not load) and warnings (it loads, but a
  // reference leads nowhere or a record is never reached) are all listed in
  // one run; only errors make the exit code non-zero.
  const ConfigCheck checked = check_config(folder);
  for (const std::string& problem : checked.problems)
    fmt::print(stderr, "battleai check: error: {}\n", problem);
  // Then the values a designer cannot have meant (warnings too).
  std::vector<std::string> warnings = checked.warnings;
  // Gathered before the test for errors, so the count of warnings in the error line below includes
  // them too.
  for (const std::string& w : engine::design_warnings(folder))
    warnings.push_back(w);
  for (const std::string& warning : warnings)
    fmt::print(stderr, "battleai check: warning: {}\n", warning);
  // Zero takes the plural as well: "0 warnings", "1 warning", "2 warnings".
  const auto plural = [](std::size_t n) { return n == 1 ? "" : "s"; };
  if (!checked.problems.empty()) {
    fmt::print(stderr, "battleai check: {} error{} and {} warning{} in {}\n",
               checked.problems.size(), plural(checked.problems.size()), warnings.size(),
               plural(warnings.size()), folder);
    return kError;
  }

  // The options hold pointers to host and console, and the layer is built from them. Both are
  // declared before the layer and so destroyed after it; keep that order.
  NullHost host;
  QuietConsole console(args.verbose);
  BootOptions options;
  options.platform = "SERVER";
  options.host = host.services();
  options.console = &console;
  options.configfolder = folder;
  // Passes on the configuration that check_config returned, so the layer starts from the one that
  // was just checked.
  options.config = checked.config;

  // Declared outside the try block because the summary below still reads from the layer.
  std::unique_ptr<Layer> layer;
  try {
    layer = boot(options);
  } catch (const std::exception& e) {
    // A folder can pass the checks and still fail to boot; that also ends with kError, before any
    // summary is printed.
    return fail("check", e.what());
  }

  // Counted from the store of the booted layer and not from the files, so derived fields such as
  // the hit execs are included.
  const ConfigSummary s = summarize(*layer->g_datahelper().loaded());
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
  // Reached with warnings too: they are counted here, were listed on standard error, and leave the
  // exit code at 0.
  fmt::print("\n{} warning{}\n", warnings.size(), plural(warnings.size()));
  return kOk;
}

}  // namespace

Command add_check(CLI::App& app) {
  auto args = std::make_shared<CheckArgs>();
  CLI::App* cmd =
      app.add_subcommand("check", "Load a configuration folder in file mode and summarize it");
  cmd->add_option("folder", args->folder, "Configuration folder")->required();
  cmd->add_flag("-v,--verbose", args->verbose, "Also print the store's console lines");
  return {cmd, [args] { return check(*args); }};
}

}  // namespace battleai::cli
