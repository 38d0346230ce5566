// battleai: command-line tools for the battle-logic layer.
//
//   battleai check <folder>   lint a configuration folder and summarize it
//   battleai simulate <scenario> [--seed S] [--log FILE] [--digest]
//                             one battle: its summary, digest and event log
//   battleai batch <scenario> --seeds N [--first-seed S] [--threads T]
//                  [--shard K/N] [--json FILE] [--report FILE.html] [-v]
//                             many seeds on several threads, in shards
//   battleai merge <files>... [--json FILE] [--partial]
//                             combine the JSON results of shards
//   battleai report <result.json> [<b.json>] -o FILE.html [--force] [--csv DIR]
//                             the HTML report of a result, or of two (A/B:
//                             refused for different scenarios or one
//                             configuration unless --force); of a sweep
//                             result; of one battle's event log (.jsonl)
//   battleai sweep <scenario> --set TABLE/ID/FIELD=FROM:TO:STEP --seeds N
//                             a batch per value of configuration fields
//   battleai verify <log> [--root DIR] [--scenario FILE] [--config DIR]
//                   [--json]  replay an event log and compare
//
// Exit codes (cli.h): 0 done; 1 an error, a bad argument included; 2 verify
// found a difference, or a fault stopped a battle of simulate, batch or
// merge. docs/simulator.md describes every subcommand.
#include <CLI/CLI.hpp>

#include <vector>

#include "cli.h"

int main(int argc, char** argv) {
  namespace cli = battleai::cli;
  CLI::App app{"battleai: tools for the battle-logic layer"};
  app.require_subcommand(1);
  const std::vector<cli::Command> commands = {
      cli::add_check(app),  cli::add_simulate(app), cli::add_batch(app), cli::add_merge(app),
      cli::add_report(app), cli::add_verify(app),   cli::add_sweep(app),
  };
  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    // CLI11 prints the message (or the help, which is no error); its own
    // codes (106 and up) become the program's one code for errors.
    return app.exit(e) == 0 ? cli::kOk : cli::kError;
  }
  for (const cli::Command& command : commands) {
    if (command.app->parsed()) return command.run();
  }
  return cli::kError;
}
