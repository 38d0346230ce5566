// DataCacheHelper (g_cachehelper): holds the per-battle cache, in which
// modules keep data derived for one battle. Each sub-table is created on
// demand by its user; clearing replaces the whole cache, so users reach it
// through the helper each time and never keep a reference across hooks. It
// holds myids, never host objects: it outlives the objects of an update, and
// the client's clear keeps it.
#pragma once

#include <map>
#include <optional>
#include <set>
#include <utility>
#include <vector>

namespace battleai {

class Character;
class Layer;

// The order of the cache's number keys (myids, uids, skill ids, cluster
// numbers, all host answers): as < orders numbers, with NaN after every
// other number and equal to itself, so that a NaN from the host is one key
// like any other instead of breaking the maps' order.
struct NumberOrder {
  bool operator()(double a, double b) const { return a < b || (b != b && a == a); }
};
template <typename V>
using NumberMap = std::map<double, V, NumberOrder>;
using NumberSet = std::set<double, NumberOrder>;

// Whether a repeat skill has an ending, and the tick at which it is over.
struct RepeatSkillEnding {
  bool has_ending = false;
  double endingtick = -1;  // -1 when there is none
};

// One hurt tally of a counting character for one group.
struct HurtTally {
  double allhpdelta = 0;
  double hpdeltareduce = 0;
  double mosthpdelta = 0;
  // Myid of the character that dealt the largest single hurt; none before
  // the first hurt. The cache outlives the update, and a character object is
  // valid only until the next on_update_end (host/objects.h): its user looks
  // the myid up again with get_character_by_myid, and a gone character
  // (nullptr) counts as none.
  std::optional<double> mosthpdelta_attacker;
  // (attacker myid, largest single hurt from that attacker), largest first.
  std::vector<std::pair<double, double>> attackers;
};

// The record of one running delaying inner effect.
struct DelayRecord {
  NumberSet invalidateeffs;  // uids of the inner effects it suspended
  // Held-back inner effects in order of arrival: (effect caster myid,
  // position of the inner effect within its effect exec record from 0).
  std::vector<std::pair<double, int>> delayedeff;
};

// Summons that fight for the side opposite to their summoner, by the
// summoner's team side, then the summoner's cluster number: summon myids.
using SummonDifferentSide = std::map<int, NumberMap<std::vector<double>>>;

struct BattleCache {
  // "repeatskillending": skill id to its ending.
  std::optional<NumberMap<RepeatSkillEnding>> repeatskillending;
  // "summon_different_side".
  std::optional<SummonDifferentSide> summon_different_side;
  // "eff288": counting character's myid to group id to its tally.
  std::optional<NumberMap<NumberMap<HurtTally>>> eff288;
  // "eff292": uid of a running delaying inner effect to its record.
  std::optional<NumberMap<DelayRecord>> eff292;
};

class DataCacheHelper {
 public:
  explicit DataCacheHelper(Layer& layer) : layer_(layer) {}
  DataCacheHelper(const DataCacheHelper&) = delete;
  DataCacheHelper& operator=(const DataCacheHelper&) = delete;

  // The per-battle cache as it is now.
  BattleCache& cache() { return cache_; }
  // Replaces the cache with a new empty one.
  void clear_cache() { cache_ = BattleCache(); }

 private:
  [[maybe_unused]] Layer& layer_;
  BattleCache cache_;
};

}  // namespace battleai
