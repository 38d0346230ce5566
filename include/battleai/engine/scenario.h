// Scenario: one battle to play, read from a JSON file.
//
//   {
//     "name": "duel",                      optional; the file name without extension
//     "config": "../config_battle",        configuration folder, relative to this file
//     "seed": 7,                           whole number >= 0
//     "tick_limit": 3000,                  whole number >= 1
//     "ultra_policy": "ready",             "ready" (default) or "never"
//     "legacy_results": false,             optional; true boots the layer with
//                                          BootOptions::legacy_results
//     "our":   [ CHARACTER, ... ],         at least one each
//     "enemy": [ CHARACTER, ... ]
//   }
//
// CHARACTER:
//   { "id": 101,                           unit id: key of the units table and of the
//                                          character record ("_character_list")
//     "level": 10,                         optional, default the unit's level
//     "x": -300, "y": 0,                   optional, default 0
//     "cluster": 1,                        optional, default 1; for the enemy side the
//                                          wave it fights in (1, 2, ...)
//     "juexinglevel": 0,                   optional awakening level, default 0
//     "attrs": { "HPTop": 5000, ... } }    optional, attribute overrides by AttrType name
//
// The units table is the file "units.json" in the configuration folder:
//
//   { "units": [ { "id": 101, "name": "Blade", "level": 10, "sex": 0,
//                  "attrs": { "HPTop": 5000, "PHY": 120, ... } }, ... ],
//     "skills": { "2014": "Piercing Shot", ... },     optional names of skills
//     "execs":  { "20014": "Piercing Shot hurt", ... } optional names of exec records
//   }
//
// The names only label reports ("Archer · Piercing Shot (2014)"); a key is
// a whole number of at least 1, a name a text, each key once.
//
// A unit's attributes are its defaults; a character's "attrs" replace single
// ones (not ID, Lv, X and Y, which the id, level, x and y fields set). HP
// starts at HPTop unless "HP" is given; Energy at 0 unless given. Summons
// take their unit by summon id. A character below 1 hit point counts as
// dead (the layer deals no hurt below 1 hit point): one that starts with
// "HP": 0.5 dies at the end of the first tick.
//
// What a file must keep, beyond the kinds above: no field but those shown,
// none given twice; every number within -2^53 and 2^53 (and so finite),
// tick_limit at most 10000000; HPTop above 0 and HP within 0 (exclusive) and
// HPTop, for every unit and character; our side's characters in cluster 1
// (our side walks on with the battle); the enemy's waves run 1, 2, ...
// without a gap; unit ids unique.
//
// A bad file raises ScenarioError, whose message names the file and the
// field ("duel.json: our[1].level: expected a number"), or for text that is
// not JSON the line and column where the parser stopped, where known.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "battleai/datadefs/attrtype.h"
#include "battleai/platform.h"

namespace battleai::engine {

class ScenarioError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// How ultras are cast (see Battle): when ready, or never.
enum class UltraPolicy { kReady, kNever };

// Attribute values by AttrType; unset entries are absent.
struct AttrSet {
  std::array<double, AttrType::ATTR_CNT> value{};
  std::array<bool, AttrType::ATTR_CNT> set{};
  void put(int attr, double v) {
    value[static_cast<std::size_t>(attr)] = v;
    set[static_cast<std::size_t>(attr)] = true;
  }
};

// One row of the units table.
struct Unit {
  double id = 0;
  std::string name;
  double level = 1;
  double sex = 0;
  AttrSet attrs;
};

struct UnitTable {
  std::map<double, Unit> units;
  std::map<double, std::string> skill_names;  // by skill id
  std::map<double, std::string> exec_names;   // by exec id
  // The unit of `id`, or nullptr.
  const Unit* find(double id) const;
};

// One character of a side.
struct CharacterSpec {
  double id = 0;
  double level = 1;
  double x = 0;
  double y = 0;
  double cluster = 1;
  double juexinglevel = 0;
  AttrSet attrs;  // the unit's attributes with the overrides applied
  std::string name;
};

struct Scenario {
  std::string path;  // the scenario file as given
  std::string name;
  std::string configfolder;  // resolved, ending in a slash
  std::uint64_t seed = 0;
  double tick_limit = 3000;
  UltraPolicy ultra_policy = UltraPolicy::kReady;
  bool legacy_results = false;  // the layer's BootOptions::legacy_results
  std::vector<CharacterSpec> our;
  std::vector<CharacterSpec> enemy;
  UnitTable units;  // for summons
};

// The AttrType of an attribute name ("HPTop", "PHY", "PHY_AT", ...), or -1.
int attr_of_name(std::string_view name);
// The first name of an AttrType value.
std::string_view attr_name(int attr);

// Reads and checks a scenario file and the units table of its configuration.
// A `configfolder` that is not empty is the configuration folder instead of
// the one the file names ("config" must still be given). The file and the
// units table must each be a regular file of at most `max_file_bytes` (a
// folder, a FIFO or a device "cannot be read", and so does a larger file).
Scenario load_scenario(const std::string& path, const std::string& configfolder = "",
                       std::uint64_t max_file_bytes = kMaxFileBytes);
// The same from text; `path` names the file in messages and anchors the
// configuration folder.
Scenario parse_scenario(const std::string& path, const std::string& text,
                        const std::string& configfolder = "",
                        std::uint64_t max_file_bytes = kMaxFileBytes);

}  // namespace battleai::engine
