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

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "battleai/config/loadconfig.h"
#include "battleai/engine/battle.h"
#include "battleai/engine/scenario.h"
#include "battleai/engine/source.h"

namespace battleai::engine {

struct BatchOptions {
  std::uint64_t seeds = 1;                  // battles in the whole run
  std::optional<std::uint64_t> first_seed;  // the run's first seed; default the scenario's
  unsigned threads = 1;                     // 0: one; at most 256
  // This shard, 1 to shards: the battles of the indexes i (0 to seeds - 1)
  // with i % shards == shard - 1. At most kMaxShards shards, and no more
  // than seeds.
  std::uint64_t shard = 1;
  std::uint64_t shards = 1;
  // Each thread plays its battles on one layer (LayerSlot, battle.h),
  // booted by its first battle; true boots one for every battle instead.
  // The results are the same either way.
  bool layer_per_battle = false;
  // Called now and then with the battles done and the battles of this
  // shard, one call at a time (from a thread of the batch's own; the last,
  // with done == total, from the calling thread); may be empty.
  std::function<void(std::uint64_t done, std::uint64_t total)> progress;
  // When not null, read before every battle and every tick: once true the
  // run stops and run_batch throws BatchStopped (a signal handler may set
  // it).
  const std::atomic<bool>* stop = nullptr;
  // The configuration to play on; null loads the scenario's folder. A sweep
  // gives a changed copy (the result then records its own hash of it).
  SharedConfig config;
};

inline constexpr std::uint64_t kMaxShards = std::uint64_t{1} << 62;

// The CPUs this process may run on: the count of its affinity mask
// (sched_getaffinity; taskset sets it), lowered by the cgroup's CPU quota
// where one is set (cgroup v2 "cpu.max" of the process's group and its
// parents, or v1 "cpu.cfs_quota_us" over "cpu.cfs_period_us", rounded up),
// at least 1. `cgroup_root` and `proc_cgroup` name the cgroup mount and the
// process's group list (for tests).
unsigned usable_cpus(const std::string& cgroup_root = "/sys/fs/cgroup",
                     const std::string& proc_cgroup = "/proc/self/cgroup");

// Raised by run_batch when BatchOptions::stop ended the run.
class BatchStopped : public ScenarioError {
 public:
  using ScenarioError::ScenarioError;
};

// One skill's figures over the battles: the sums of each battle's figures
// and of their squares (for the spread of the per-battle figures), each
// battle's figure first put on the grid of 1/1024 like every sum.
struct SkillTotals {
  SkillFigures sum;
  SkillFigures sq;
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
  // Per skill id; a row's figures per battle (all summons of the row in a
  // battle together) are what the squares square.
  std::map<double, SkillTotals> skills;
  double alive_ticks = 0;  // summed over the battles (summons: over the summons)
};

// A battle that a layer assertion stopped (BattleResult::fault). It counts
// in none of the statistics; the report lists it by seed (the first
// kListedFaults by seed, all of them counted in BatchResult::faulted).
struct BatchFault {
  std::uint64_t seed = 0;
  double tick = 0;  // the tick it stopped in (0: while it was set up)
  std::string message;
};

inline constexpr std::size_t kListedFaults = 100;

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
  // Battles by duration: ticks -> battles that ended after them. Its size
  // is bounded by the tick limit, not by the seeds.
  std::map<double, std::uint64_t> durations;
  std::uint64_t faulted = 0;       // battles stopped by a fault; `battles` leaves them out
  std::vector<BatchFault> faults;  // the first kListedFaults of them by seed
  // From the units table: names of skills and exec records, for labels.
  std::map<double, std::string> skill_names;
  std::map<double, std::string> exec_names;
  std::string config_folder;  // absolute, as played (empty in older results)
};

// Plays the shard's battles, folding each into the totals as it ends (in
// seed order, so the sums do not depend on the threads); memory does not
// grow with the seeds. The scenario's and configuration's hashes are taken
// before the first battle. Throws ScenarioError for a shard outside 1 to
// shards, more than kMaxShards shards or more shards than seeds, or seeds
// that run past 2^64 - 1; BatchStopped when options.stop ended it; what
// Battle throws.
BatchResult run_batch(const Scenario& scenario, const BatchOptions& options);

// Combines shard results of one run; `names` names each part in messages
// (its file; "result N" where absent). Throws ScenarioError, naming the
// files, when they are of different runs (results modes included), hold a
// shard twice or their sums
// overflow. The result is the whole run's (shards 1, shards_done [1]) when
// every shard is there, and holds the shards given otherwise.
BatchResult merge_batches(const std::vector<BatchResult>& parts,
                          const std::vector<std::string>& names = {});
// Whether `r` holds every shard of its run.
bool complete(const BatchResult& r);

// The report as text: win rates with 95% confidence intervals (Wilson),
// mean and standard deviation of the duration, hurt per skill.
std::string format_batch(const BatchResult& result);
// The result as JSON, and back (`file` names the text in errors). A result
// written before "characters", "outcomes" or "faults" existed reads with
// them empty; one without "version" reads as version 1.
//
// Reading checks what a result from elsewhere may hold: every number finite
// (ticks within 0 and 10000000), counts that add up (wins and draws to
// "battles", "durations" to "battles", "battles" and "faulted" within
// "seeds"), 1 <= "shards" <= "seeds", and "shards_done" a list of distinct
// shards within 1 and "shards"; anything else is refused naming the file
// and the field.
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
//   "durations": [[ticks, battles], ...] by ticks,
//   "faulted": battles stopped by a fault,
//   "faults": [[seed, tick, message], ...] by seed, the first kListedFaults.
// Results written before "durations" hold "outcomes": [[seed, winner,
// ticks], ...] instead, read into "durations"; before "faulted", it is the
// count of "faults".
// A number that is not finite is never written: batch_to_json throws
// ScenarioError instead.
// Version 2 adds, per character, "alive_ticks" and "skills": [[skill id,
// [sums], [sums of squares]], ...] with the figures of SkillFigures in
// its order (casts, execs, landings, hits, crits, misses, dodges, blocked,
// hurt, heals), and at the top "config_folder" and "names": {"skills":
// [[id, name], ...], "execs": [[id, name], ...]}. Version 1 reads with
// them empty.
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
// The 95% interval of the mean of n figures from their sum and the sum of
// their squares (normal approximation; {mean, mean} below 2 figures).
Interval mean95(double sum, double sq_sum, std::uint64_t n);

// A skill as reports name it: "Archer · Piercing Shot (2014)": the unit of
// the first character with figures for it, the skill's name from the
// units table and its id ("Archer · skill 2014" without a name, "effects"
// for 0).
std::string skill_label(const BatchResult& r, double skill);
// The skill alone: "Piercing Shot (2014)", "skill 2014", "effects".
std::string skill_text(const BatchResult& r, double skill);

// The per-skill table as text: one line per character and skill.
std::string format_abilities(const BatchResult& r);

}  // namespace battleai::engine
