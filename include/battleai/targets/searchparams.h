// The search parameter record: the inputs of one target search, filled by
// the caller, and the keys the search derives, written into the same record.
// Every input may be absent unless a search type needs it.
#pragma once

#include <optional>
#include <span>
#include <vector>

#include "battleai/targets/searchtype.h"

namespace battleai {

class Character;
class Projectile;

// A list of characters that the layer owns: search results, candidate lists
// and given filter lists. Candidate order is the order of the host's lists.
using TargetList = std::vector<Character*>;

struct SearchParams {
  // Inputs.
  Character* skillcaster = nullptr;  // whose skill is cast; needed to build candidate lists
  Character* source = nullptr;       // the searcher: origin of ranges, the attacker
  Character* target = nullptr;       // the target the caller names
  Projectile* projectile = nullptr;  // box primitives measure from it when present
  double search_type = 0;            // the encoded search type
  double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
  double z1 = 0, z2 = 0;  // carried; no search type reads them
  // Type-specific numbers (attribute types, labels, ids, mark settings);
  // absent when nullopt. The caller owns the numbers.
  std::optional<std::span<const double>> search_params;
  bool is_usingskill = false;  // carried; no search type reads it
  std::optional<double> skill_id;
  double skill_level = 0;
  double hurt_id = 0;  // hurt record to simulate; absent counts as 0
  // A ready candidate list that replaces the filtered lists. Search types
  // that take the searcher out of it (24, 25) change the caller's list.
  TargetList* filterlist = nullptr;
  Character* exclude_character = nullptr;  // never found
  // Only characters whose hit-point ratio is above that of
  // `exclude_character` are found.
  bool is_hpratiohtexcludecharacter = false;

  // Derived by the search.
  SearchTypeInfo realsearchinfo;
  double realsearchtype = 0;
  bool is_excludesummon = false;
  bool is_ignore_canbeattack = false;
  Character* hplowerlimitcharacter = nullptr;
  bool skill_is_single_target = false;
  std::optional<double> exclude_myid;  // written by search type 39
};

// The host's positional search context: one field per position, in order.
// Position 8 fills both `y1` and `z1`, position 9 both `y2` and `z2`.
struct SearchContext {
  Character* skillcaster = nullptr;                      // 1
  Character* source = nullptr;                           // 2
  Character* target = nullptr;                           // 3
  Projectile* projectile = nullptr;                      // 4
  double search_type = 0;                                // 5
  double x1 = 0;                                         // 6
  double x2 = 0;                                         // 7
  double y1 = 0;                                         // 8
  double y2 = 0;                                         // 9
  std::optional<std::span<const double>> search_params;  // 10
  bool is_usingskill = false;                            // 11
  std::optional<double> skill_id;                        // 12
  double skill_level = 0;                                // 13
  double hurt_id = 0;                                    // 14
  TargetList* filterlist = nullptr;                      // 15
  Character* exclude_character = nullptr;                // 16
  bool is_hpratiohtexcludecharacter = false;             // 17
};

// A fresh search parameter record from the host's positional context.
inline SearchParams to_searchparams(const SearchContext& ctx) {
  SearchParams params;
  params.skillcaster = ctx.skillcaster;
  params.source = ctx.source;
  params.target = ctx.target;
  params.projectile = ctx.projectile;
  params.search_type = ctx.search_type;
  params.x1 = ctx.x1;
  params.x2 = ctx.x2;
  params.y1 = ctx.y1;
  params.z1 = ctx.y1;
  params.y2 = ctx.y2;
  params.z2 = ctx.y2;
  params.search_params = ctx.search_params;
  params.is_usingskill = ctx.is_usingskill;
  params.skill_id = ctx.skill_id;
  params.skill_level = ctx.skill_level;
  params.hurt_id = ctx.hurt_id;
  params.filterlist = ctx.filterlist;
  params.exclude_character = ctx.exclude_character;
  params.is_hpratiohtexcludecharacter = ctx.is_hpratiohtexcludecharacter;
  return params;
}

}  // namespace battleai
