// A battle played to its end with its event log written as `battleai
// simulate --log` writes it: the header, then one line per event.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "battleai/engine/battle.h"
#include "battleai/engine/scenario.h"
#include "battleai/engine/trace.h"
#include "battleai/engine/verify.h"

namespace battleai::engine {

// Writes the log of `scenario` at its seed to `log`.
inline void write_log(const std::filesystem::path& log, const Scenario& scenario) {
  std::FILE* f = std::fopen(log.string().c_str(), "wb");
  ASSERT_NE(f, nullptr);
  const std::string header = log_header(scenario, scenario.seed) + "\n";
  std::fwrite(header.data(), 1, header.size(), f);
  EventLog events(f);
  BattleOptions options;
  options.trace = &events;
  Battle battle(scenario, options);
  battle.run();
  std::fclose(f);
}

}  // namespace battleai::engine
