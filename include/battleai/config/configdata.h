// The configuration tables: their names, the record kinds of per-record mode
// and the summary of a load that tools print.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>
#include <utility>

#include "battleai/config/records.h"

namespace battleai {

// Record kind codes of the host's per-record configuration.
enum class RecordKind : int {
  kCharacter = 1,
  kSkill = 2,
  kEffect = 3,
  kHurt = 4,
  kProjectile = 5,
  kDomineer = 6,
  kSummonProp = 7,
  kSummonExec = 8,
};

// The eleven table names in load order; the first three are loaded in both
// modes, the others only in file mode.
inline constexpr std::array<std::string_view, 11> kConfigTables = {
    "_system_config", "_fighting_parameter", "_convert_fp_list",         "_character_list",
    "_skill_list",    "_skill_hurt",         "_domineer_site_list_hash", "_skill_effect",
    "_skill_summon",  "_skill_summon_attr",  "_skill_projectile",
};
inline constexpr std::size_t kSmallConfigTables = 3;

// The record kind code under which the host's per-record service serves the
// records of `table`; 0 for the three small tables and unknown names.
constexpr int record_kind_of_table(std::string_view table) {
  constexpr std::pair<std::string_view, RecordKind> kKinds[] = {
      {"_character_list", RecordKind::kCharacter},
      {"_skill_list", RecordKind::kSkill},
      {"_skill_effect", RecordKind::kEffect},
      {"_skill_hurt", RecordKind::kHurt},
      {"_skill_projectile", RecordKind::kProjectile},
      {"_domineer_site_list_hash", RecordKind::kDomineer},
      {"_skill_summon_attr", RecordKind::kSummonProp},
      {"_skill_summon", RecordKind::kSummonExec},
  };
  for (const auto& [name, kind] : kKinds) {
    if (name == table) return static_cast<int>(kind);
  }
  return 0;
}

// The decoded tables of one load (defined inside the library). Once loaded
// they are immutable and may be shared between layers.
struct ConfigData;

// What a load holds, table by table, for the command-line check.
struct ConfigSummary {
  struct Table {
    std::string_view name;
    std::size_t records = 0;
  };
  bool per_record = false;
  std::array<Table, kConfigTables.size()> tables{};  // in load order
  std::size_t skills_with_ignoreeffs = 0;
  std::size_t ignoreeffs = 0;                  // effect numbers over all skills
  std::size_t hitexecs = 0;                    // entries over all hurts
  std::size_t hurts_with_listed_hitexecs = 0;  // hurts whose conf 42 is a list
  std::size_t innereffs = 0;                   // inner effects with an effect number
  std::size_t fightingparameters = 0;          // fighting parameter records
  std::size_t fightingparameter_values = 0;
  std::size_t talent_levels = 0;
  std::size_t summonexecs_with_group = 0;  // always 0 for loaded files
};

ConfigSummary summarize(const ConfigData& data);

}  // namespace battleai
