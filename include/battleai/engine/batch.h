// Many battles of one scenario: seeds scenario.seed + i for i from 0 to
// seeds - 1, played on several threads (one battle at a time per thread,
// each thread on one layer over one shared configuration), and their
// statistics.
//
// The statistics are sums of whole numbers (ticks, hurt amounts, counts), so
// they do not depend on the number of threads nor on the order in which
// shards are merged: a run split into shards and merged gives the same
// result, text and JSON, as one run.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "battleai/engine/scenario.h"
#include "battleai/engine/source.h"

namespace battleai::engine {

struct BatchOptions {
  std::uint64_t seeds = 1;                  // battles in the whole run
  std::optional<std::uint64_t> first_seed;  // the run's first seed; default the scenario's
  unsigned threads = 1;                     // 0: one
  std::uint64_t shard = 1;                  // this shard, 1 to shards
  std::uint64_t shards = 1;                 // the run is split into this many shards
  // Each thread plays its battles on one layer (LayerSlot, battle.h),
  // booted by its first battle; true boots one for every battle instead.
  // The results are the same either way.
  bool layer_per_battle = false;
  // Called on the calling thread now and then with the battles done and
  // the battles of this shard; may be empty.
  std::function<void(std::uint64_t done, std::uint64_t total)> progress;
};

// One character's totals over the battles: a character of the scenario, or
// all the summons of one unit that one scenario character made (summons of
// summons count for the scenario character at the root).
struct BatchCharacter {
  double myid = 0;  // the scenario character; for summons their summoner
  double id = 0;    // unit id
  std::string name;
  int side = 0;  // TeamSide
  bool summon = false;
  double count = 0;  // battles for a scenario character, summons made for summons
  double hurt_dealt = 0;
  double hurt_taken = 0;
  double heals_given = 0;
  double heals_received = 0;
  double kills = 0;
  double ultras = 0;
  double deaths = 0;
  std::map<double, double> hurt_by_skill;  // skill id (0 effects) -> hurt dealt
};

// How one seed's battle ended.
struct BatchOutcome {
  std::uint64_t seed = 0;
  int winner = 0;  // TeamSide, 0 for none
  double ticks = 0;
};

// A battle that a layer assertion stopped (BattleResult::fault). It counts
// in none of the statistics; the report lists it by seed.
struct BatchFault {
  std::uint64_t seed = 0;
  double tick = 0;  // the tick it stopped in (0: while it was set up)
  std::string message;
};

struct BatchResult {
  std::string scenario;  // the scenario's name
  // Of the scenario file and its configuration folder (source.h); 0 in
  // results written before they were kept.
  std::uint64_t scenario_hash = 0;
  std::uint64_t config_hash = 0;
  bool legacy_results = false;  // the scenario's "legacy_results"
  std::uint64_t first_seed = 0;
  std::uint64_t seeds = 0;                 // battles of the whole run
  std::uint64_t shards = 1;                // shards of the whole run
  std::vector<std::uint64_t> shards_done;  // which shards this result holds (1-based)
  std::uint64_t battles = 0;
  std::uint64_t wins_our = 0;
  std::uint64_t wins_enemy = 0;
  std::uint64_t draws = 0;  // ended by the tick limit
  double ticks_sum = 0;
  double ticks_sq_sum = 0;
  std::map<double, double> hurt_by_skill;  // skill id (0 effects) -> hurt dealt
  // By myid, each character's summons (by unit id) after it.
  std::vector<BatchCharacter> characters;
  std::vector<BatchOutcome> outcomes;  // by seed
  std::vector<BatchFault> faults;      // by seed; `battles` leaves them out
};

// Plays the shard's battles. Throws what Battle throws.
BatchResult run_batch(const Scenario& scenario, const BatchOptions& options);

// Combines shard results of one run; throws ScenarioError when they are of
// different runs (results modes included) or hold a shard twice.
BatchResult merge_batches(const std::vector<BatchResult>& parts);

// The report as text: win rates with 95% confidence intervals (Wilson),
// mean and standard deviation of the duration, hurt per skill.
std::string format_batch(const BatchResult& result);
// The result as JSON, and back (`file` names the text in errors). A result
// written before "characters", "outcomes" or "faults" existed reads with
// them empty; one without "version" reads as version 1.
//
// Version 1, one object on one line; numbers as append_json_number_text
// writes them (numbertext.h: whole numbers as digits, every number read back
// to the same double), sums over the battles played to their end (faulted
// ones left out):
//   "format": "battleai-batch", "version": 1,
//   "scenario": name, "scenario_hash", "config_hash": 16 hex digits each
//   (source.h), "legacy_results": true or false (the layer's results mode;
//   false in results written before it was kept), "first_seed": S, "seeds": N (the whole run),
//   "shards": M, "shards_done": [K, ...] (1-based; [1] of 1 for a whole run),
//   "battles", "wins_our", "wins_enemy", "draws" (tick limit): counts,
//   "ticks_sum", "ticks_sq_sum": sums of the durations and their squares,
//   "hurt_by_skill": [[skill id (0: inner effects), hurt dealt], ...],
//   "characters": [{"myid", "id" (unit), "name", "side" (TeamSide),
//       "summon" (false: the scenario character; true: all its summons of
//       unit "id", summons of summons included), "count" (battles, or
//       summons made), "hurt_dealt", "hurt_taken", "heals_given",
//       "heals_received", "kills", "ultras", "deaths",
//       "hurt_by_skill": [[skill id, hurt], ...]}, ...] by myid, each
//       character's summons after it,
//   "outcomes": [[seed, winner (TeamSide, 0 none), ticks], ...] by seed,
//   "faults": [[seed, tick, message], ...] by seed.
// Every number a battle adds is first put on the grid of 1/1024, so that
// the sums are exact in any order (whole numbers are not changed).
// Rates, intervals, means and spreads are not stored: format_batch and the
// report compute them from these sums.
std::string batch_to_json(const BatchResult& result);
BatchResult batch_from_json(const std::string& file, const std::string& text);

// The Wilson 95% interval of `wins` out of `n`, as fractions.
struct Interval {
  double low = 0;
  double high = 0;
};
Interval wilson95(std::uint64_t wins, std::uint64_t n);

}  // namespace battleai::engine
