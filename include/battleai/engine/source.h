// Where a battle comes from: the scenario file and its configuration
// folder, named by path and by content hash, so that a result or an event
// log made on one machine can be matched against the files on another.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "battleai/engine/scenario.h"

namespace battleai::engine {

struct ScenarioSource {
  std::string path;               // the scenario file, absolute
  std::uint64_t hash = 0;         // XXH64 (seed 0) of the scenario file's bytes
  std::string configfolder;       // absolute, ending in a slash
  std::uint64_t config_hash = 0;  // see config_hash()
};

// The source of a loaded scenario; reads the scenario file and every file
// of its configuration folder again. Throws ScenarioError when one cannot
// be read.
ScenarioSource scenario_source(const Scenario& scenario);

// The names of the files a configuration folder holds for a battle: the
// eleven tables ("_skill_list.txt", ...) and the units table
// ("units.json"), in byte order.
std::vector<std::string> config_files();

// XXH64 (seed 0) over those of config_files() that `folder` holds, in that
// order: for each, its name, a zero byte, its size as 8 little-endian bytes
// and its bytes. No other file of the folder counts. Throws ScenarioError
// when the folder or one of the files cannot be read.
std::uint64_t config_hash(const std::string& folder);

// XXH64 (seed 0) of `bytes`.
std::uint64_t hash_bytes(std::string_view bytes);

// Reads 16 hex digits (as DigestSink::hex writes them); false for anything
// else.
bool parse_hex64(std::string_view text, std::uint64_t& value);

}  // namespace battleai::engine
