// Scenario sources: paths and content hashes.
#include "battleai/engine/source.h"
#include "battleai/platform.h"

#include <xxhash.h>

#include "battleai/config/configdata.h"

#include <algorithm>
#include <filesystem>
#include <optional>
#include <system_error>
#include <utility>
#include <vector>

namespace battleai::engine {

namespace {

namespace fs = std::filesystem;

// Identifies a scenario by where it lies and what it contains: absolute paths plus 64-bit hashes
// of the scenario file and its configuration folder. scenario_source draws on the other helpers
// for this, and parse_hex64 reads a hash back from its text. A file or folder that cannot be read
// ends in a ScenarioError naming the path.
std::string read_file(const fs::path& path) {
  std::optional<std::string> text = read_regular_file(path.string());
  if (!text) throw ScenarioError(path.string() + ": cannot be read");
  return std::move(*text);
}

std::string absolute_of(const std::string& path) {
  std::error_code ec;
  // With the error code a failure does not throw; the path is then used as given. Normalising
  // works on the text alone, so "a/../b" ends in "b" and links are not resolved.
  fs::path p = fs::absolute(path, ec);
  if (ec) p = path;
  return p.lexically_normal().string();
}

}  // namespace

std::uint64_t hash_bytes(std::string_view bytes) {
  return XXH64(bytes.data(), bytes.size(), 0);
}

std::vector<std::string> config_files() {
  std::vector<std::string> names;
  for (std::string_view table : kConfigTables)
    names.push_back(std::string(table) + ".txt");
  names.push_back("units.json");
  // Sorted so that the hash depends on the files and not on the order of kConfigTables.
  std::sort(names.begin(), names.end());
  return names;
}

std::uint64_t config_hash(const std::string& folder) {
  std::error_code ec;
  if (!fs::is_directory(folder, ec))
    throw ScenarioError(folder + ": cannot be read (not a folder)");
  // The files the configuration reads, those that are there: a missing
  // table fails the load itself, and no other file (a backup, a note)
  // changes the hash.
  std::vector<std::string> names;
  for (const std::string& name : config_files()) {
    if (fs::exists(fs::path(folder) / name, ec)) names.push_back(name);
  }

  XXH64_state_t* state = XXH64_createState();
  XXH64_reset(state, 0);
  for (const std::string& name : names) {
    const std::string text = read_file(fs::path(folder) / name);
    unsigned char size[8];
    for (int i = 0; i < 8; ++i)
      size[i] = static_cast<unsigned char>(static_cast<std::uint64_t>(text.size()) >> (8 * i));
    // Name, zero and size mark where each file begins and ends, so moving bytes from one file to
    // the next changes the hash. The size goes in lowest byte first on any machine: 258 gives 2, 1
    // and six zeros.
    XXH64_update(state, name.data(), name.size() + 1);  // with its terminating zero
    XXH64_update(state, size, sizeof size);
    XXH64_update(state, text.data(), text.size());
  }
  const std::uint64_t value = XXH64_digest(state);
  XXH64_freeState(state);
  return value;
}

ScenarioSource scenario_source(const Scenario& scenario) {
  ScenarioSource source;
  source.path = absolute_of(scenario.path);
  source.hash = hash_bytes(read_file(scenario.path));
  source.configfolder = absolute_of(scenario.configfolder);
  // With the slash added, "cfg" and "cfg/" are recorded alike.
  if (source.configfolder.empty() || source.configfolder.back() != '/') source.configfolder += '/';
  source.config_hash = config_hash(scenario.configfolder);
  return source;
}

bool parse_hex64(std::string_view text, std::uint64_t& value) {
  // Exactly 16 digits of 4 bits fill 64, so the shift below loses nothing. On failure value is
  // left untouched.
  if (text.size() != 16) return false;
  std::uint64_t v = 0;
  for (char ch : text) {
    int digit = 0;
    if (ch >= '0' && ch <= '9') {
      digit = ch - '0';
    } else if (ch >= 'a' && ch <= 'f') {
      digit = ch - 'a' + 10;
    } else if (ch >= 'A' && ch <= 'F') {
      digit = ch - 'A' + 10;
    } else {
      return false;
    }
    // Each digit moves the earlier ones up by four bits: a final "ff" gives 15, then 15 * 16 + 15
    // = 255.
    v = (v << 4) | static_cast<std::uint64_t>(digit);
  }
  value = v;
  return true;
}

}  // namespace battleai::engine
