// What the subcommands share.
#include <fmt/core.h>
#include <signal.h>

#include <charconv>
#include <stdexcept>

#include "battleai/engine/source.h"
#include "cli.h"

namespace battleai::cli {

namespace {

// Set by the stop signals; read by the runs that can stop.
std::atomic<bool> g_stop{false};
// A handler may interrupt a thread at any point. An atomic built on a lock could then deadlock, if
// that thread held the lock.
static_assert(std::atomic<bool>::is_always_lock_free, "set from a signal handler");

// Does nothing but set the flag, since little else is allowed in a handler; the runs poll it.
extern "C" void on_stop_signal(int) {
  g_stop.store(true);
}

}  // namespace

int fail(std::string_view command, std::string_view message) {
  fmt::print(stderr, "battleai {}: {}\n", command, message);
  return kError;
}

std::uint64_t whole_number(const std::string& option, const std::string& text) {
  std::uint64_t value = 0;
  const char* end = text.data() + text.size();
  const auto r = std::from_chars(text.data(), end, value);
  // from_chars accepts no sign or leading space for an unsigned type. "12x" stops short of the
  // end, and 2^64 is out of range.
  if (text.empty() || r.ec != std::errc() || r.ptr != end)
    throw std::invalid_argument(option + " " + text + ": expected a whole number >= 0");
  return value;
}

std::vector<std::string> scenario_inputs(const engine::Scenario& scenario) {
  // Folder and file name are joined without a separator, so configfolder must end with a slash.
  std::vector<std::string> inputs{scenario.path};
  for (const std::string& file : engine::config_files())
    inputs.push_back(scenario.configfolder + file);
  return inputs;
}

void catch_stop_signals() {
  // The braces zero sa_flags, so no SA_RESTART is set and a blocking call may return early with
  // EINTR.
  struct sigaction action {};
  action.sa_handler = on_stop_signal;
  sigemptyset(&action.sa_mask);
  sigaction(SIGINT, &action, nullptr);
  sigaction(SIGTERM, &action, nullptr);
}

const std::atomic<bool>& stop_flag() {
  return g_stop;
}

}  // namespace battleai::cli
