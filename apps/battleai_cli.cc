// battleai: command-line tools for the battle-logic layer.
//
//   battleai check <folder>   check a configuration folder in file mode: list
//                             every faulty record and file, or boot a layer
//                             on it and print what each table holds
#include <fmt/core.h>
#include <CLI/CLI.hpp>

#include <exception>
#include <memory>
#include <string>

#include "battleai/boot/boot.h"
#include "battleai/config/configdatahelper.h"
#include "battleai/config/loadconfig.h"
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

  CLI11_PARSE(app, argc, argv);
  if (check_cmd->parsed()) return check(folder, verbose);
  return 1;
}
