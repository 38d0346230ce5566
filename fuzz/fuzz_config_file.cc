// Configuration in file mode: the first input byte picks one of the eleven
// tables, the rest is that table's file text; the other tables are empty. The strict load and the
// checking load must agree: the strict one raises ConfigError exactly when the check reports a
// problem, and when both load, they hold the same records. Anything else (another exception, a
// sanitizer report, a hang) is a fault.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "battleai/config/configdata.h"
#include "battleai/config/loadconfig.h"
#include "battleai/error.h"
#include "fuzz_support.h"

namespace {

using namespace battleai;

bool same_summary(const ConfigSummary& a, const ConfigSummary& b) {
  for (std::size_t i = 0; i < a.tables.size(); ++i) {
    if (a.tables[i].records != b.tables[i].records) return false;
  }
  return a.skills_with_ignoreeffs == b.skills_with_ignoreeffs && a.ignoreeffs == b.ignoreeffs &&
         a.hitexecs == b.hitexecs && a.innereffs == b.innereffs &&
         a.fightingparameter_values == b.fightingparameter_values &&
         a.talent_levels == b.talent_levels;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const auto others = fuzzing::empty_tables();
  if (size < 1) return 0;
  const std::size_t table = data[0] % kConfigTables.size();
  const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);

  fuzzing::OneTableReader reader(others, table, text);
  fuzzing::SilentConsole console;
  SharedConfig strict;
  try {
    strict = load_config(fuzzing::kFolder, &reader, &console);
  } catch (const ConfigError&) {
  }
  const ConfigCheck checked = check_config(fuzzing::kFolder, &reader);
  if (!checked.config) std::abort();
  if (strict.get() != nullptr && !checked.problems.empty()) std::abort();
  if (strict.get() == nullptr && checked.problems.empty()) std::abort();
  if (strict && !same_summary(summarize(*strict), summarize(*checked.config))) std::abort();
  return 0;
}
