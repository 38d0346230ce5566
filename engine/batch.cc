// Batches of battles on several threads, their report and shard merging.
#include "battleai/engine/batch.h"

#include <simdjson.h>

#include <sched.h>

#include <algorithm>
#include <atomic>
#include <charconv>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdio>
#include <exception>
#include <fstream>
#include <mutex>
#include <optional>
#include <sstream>
#include <thread>

#include "abilities.h"
#include "battleai/config/loadconfig.h"
#include "battleai/datadefs/teamside.h"
#include "battleai/engine/battle.h"
#include "battleai/engine/numbertext.h"
#include "battleai/engine/source.h"
#include "battleai/error.h"
#include "jsontext.h"
#include "world.h"

namespace battleai::engine {

namespace {

// What one battle adds to the totals (fold() adds it). A statistic that
// one battle yields is kept here and summed in fold(); a sum of such
// statistics over the battles is kept in BatchResult.
struct BattleStats {
  std::uint64_t seed = 0;
  std::string fault;  // empty: played to its end
  // fold() compares this with kOur and kEnemy; any other value counts as a draw.
  int winner = 0;
  double ticks = 0;
  std::map<double, double> hurt_by_skill;
  std::vector<CharacterResult> characters;
};

// A number as the batch result's JSON holds it (merge reads it back to the
// same double).
std::string number(double v) {
  // JSON has no notation for infinity or NaN, so such a value has to be refused before it reaches
  // the text.
  if (!std::isfinite(v)) throw ScenarioError("a batch result holds no infinite number");
  std::string out;
  append_json_number_text(out, v);
  return out;
}

// The totals of (myid, summon, unit id), made on first use.
BatchCharacter& slot(std::vector<BatchCharacter>& list, const BatchCharacter& key) {
  // The order of the totals: by myid, the character itself before its summons, then by unit id.
  // Name and side are not part of the key, so two entries that differ just in those share one row.
  auto less = [](const BatchCharacter& a, const BatchCharacter& b) {
    if (a.myid != b.myid) return a.myid < b.myid;
    if (a.summon != b.summon) return !a.summon;
    return a.id < b.id;
  };
  // The binary search needs the list sorted by `less`, so new rows have to enter it through this
  // function. The entry found is not below the key; if the key is not below it either, the two are
  // equal.
  auto it = std::lower_bound(list.begin(), list.end(), key, less);
  if (it == list.end() || less(key, *it)) {
    // Copies the key, name and side but no figures. The callers add the figures of `key`
    // afterwards, so copying them here would count them twice. The returned reference holds until
    // the next insertion into the list.
    BatchCharacter fresh;
    fresh.myid = key.myid;
    fresh.id = key.id;
    fresh.name = key.name;
    fresh.side = key.side;
    fresh.summon = key.summon;
    it = list.insert(it, fresh);
  }
  return *it;
}

// Adds the figures and leaves key, name and side of `into` as they are, so a row keeps the name
// and side it was made with.
void add_totals(BatchCharacter& into, const BatchCharacter& c) {
  into.count += c.count;
  into.hurt_dealt += c.hurt_dealt;
  into.hurt_taken += c.hurt_taken;
  into.heals_given += c.heals_given;
  into.heals_received += c.heals_received;
  into.kills += c.kills;
  into.ultras += c.ultras;
  into.deaths += c.deaths;
  for (const auto& [skill, hurt] : c.hurt_by_skill)
    into.hurt_by_skill[skill] += hurt;
  into.alive_ticks += c.alive_ticks;
  add_skill_totals(into.skills, c.skills);
}

// A battle's number as it enters the sums: on the grid of 1/1024 (whole
// numbers, the sample's, are kept as they are). Sums of such numbers are
// exact below 2^43 in any order and grouping, so neither the threads nor the
// shards show in them even where a configuration yields fractions.
double on_grid(double v) {
  // 0.3 becomes round(307.2) / 1024 = 307 / 1024 = 0.2998046875. The bound of 2^43 comes from the
  // 53 bits of a double's significand less the 10 bits of the grid.
  return std::round(v * 1024) / 1024;
}

// The scenario character a battle's character counts for: itself, or for
// a summon the root of its chain of summoners (a bounded walk).
double root_of(const std::vector<CharacterResult>& all, const CharacterResult& c) {
  if (!c.summon) return c.myid;
  // If 1 summons 50 and 50 summons 60, the walk for 60 goes from 50, itself a summon, to 1 and
  // stops there. A summoner that is not in the list ends the walk too, and its id is the root. The
  // step count is bounded by the list's length, so a loop of summoners cannot run forever.
  double root = c.summoner;
  for (std::size_t step = 0; step < all.size(); ++step) {
    auto it = std::find_if(all.begin(), all.end(),
                           [&](const CharacterResult& o) { return o.myid == root; });
    if (it == all.end() || !it->summon) break;
    root = it->summoner;
  }
  return root;
}

// What fold() gathers of one battle, kept by the shard from battle to
// battle so that folding makes no lists once they have their room.
struct FoldScratch {
  // A battle's character under its row's key: (scenario character, summon,
  // unit id), then its place in the battle's list.
  struct Member {
    double myid = 0;
    bool summon = false;
    double id = 0;
    std::size_t place = 0;
    // `place` as the last criterion makes the order total. std::sort does not keep equal elements
    // in order, and without it the members of a row could be gathered in an unspecified order.
    bool operator<(const Member& o) const {
      if (myid != o.myid) return myid < o.myid;
      if (summon != o.summon) return !summon;
      if (id != o.id) return id < o.id;
      return place < o.place;
    }
  };
  std::vector<Member> members;
  // The row being gathered: its key, name and side, and the figures of
  // its members summed (those by skill in order of first sight).
  BatchCharacter row;
  std::vector<std::pair<double, double>> hurt_by_skill;
  std::vector<std::pair<double, SkillFigures>> skills;
};

// The entry of `skill` in a list of the scratch, made at 0 on first sight.
template <typename T>
T& entry(std::vector<std::pair<double, T>>& list, double skill) {
  // A linear search through the skills gathered so far. The returned reference holds only until
  // the next skill is appended to the same list, so use it before asking for another entry.
  for (auto& [id, value] : list) {
    if (id == skill) return value;
  }
  return list.emplace_back(skill, T{}).second;
}

// Adds the battle's characters of one row (members [begin, end), a
// character of the scenario or its summons of one unit) to the totals: the
// row's figures in the battle are summed first, so that the squares are of
// each row's figures in the battle.
void fold_row(BatchResult& into, const std::vector<CharacterResult>& all, FoldScratch& scratch,
              std::size_t begin, std::size_t end) {
  BatchCharacter& row = scratch.row;
  const FoldScratch::Member& key = scratch.members[begin];
  const CharacterResult& first = all[key.place];
  // The first member stands for the whole row: its name and side are the ones the row shows.
  row.myid = key.myid;
  row.id = key.id;
  row.summon = key.summon;
  row.name = first.name;
  row.side = first.side;
  // `row` is reused from battle to battle, so figures left from the last one would be added again.
  // Its two maps by skill need no clearing, because nothing here fills them.
  row.count = row.hurt_dealt = row.hurt_taken = row.heals_given = row.heals_received = 0;
  row.kills = row.ultras = row.deaths = row.alive_ticks = 0;
  scratch.hurt_by_skill.clear();
  scratch.skills.clear();
  for (std::size_t m = begin; m < end; ++m) {
    const CharacterResult& c = all[scratch.members[m].place];
    // Counts members, so three summons of one unit in a battle add 3 to the row's count.
    row.count += 1;
    // Each figure is put on the grid before it is added. Rounding a finished sum instead would
    // make the result depend on how the battles were grouped.
    row.hurt_dealt += on_grid(c.hurt_dealt);
    row.hurt_taken += on_grid(c.hurt_taken);
    row.heals_given += on_grid(c.heals_given);
    row.heals_received += on_grid(c.heals_received);
    row.kills += on_grid(c.kills);
    row.ultras += on_grid(c.ultras);
    row.deaths += on_grid(c.deaths);
    row.alive_ticks += on_grid(c.alive_ticks);
    for (const auto& [skill, hurt] : c.hurt_by_skill)
      entry(scratch.hurt_by_skill, skill) += on_grid(hurt);
    for (const auto& [skill, f] : c.skills) {
      SkillFigures& g = entry(scratch.skills, skill);
      for (const SkillField& field : kSkillFields)
        g.*field.member += on_grid(f.*field.member);
    }
  }
  // The row's own lists stay empty: its skills are summed in the scratch.
  BatchCharacter& t = slot(into.characters, row);
  // Adds the plain figures; the maps of `row` are empty, so the skills are added from the scratch
  // lists below.
  add_totals(t, row);
  for (const auto& [skill, hurt] : scratch.hurt_by_skill)
    t.hurt_by_skill[skill] += hurt;
  for (const auto& [skill, f] : scratch.skills) {
    SkillTotals& s = t.skills[skill];
    for (const SkillField& field : kSkillFields) {
      // `v` is the row's figure for the whole battle. Two summons that hurt for 3 and 4 give v =
      // 7, so the sum grows by 7 and the squares by 49, not by 9 + 16 = 25; mean95() needs the
      // squares of battle totals. The square goes on the grid again, since the product of two
      // multiples of 1/1024 need not be one.
      const double v = f.*field.member;
      s.sum.*field.member += v;
      s.sq.*field.member += on_grid(v * v);
    }
  }
}

// Adds one battle to the totals; battles are folded in seed order.
void fold(BatchResult& into, const BattleStats& o, FoldScratch& scratch) {
  // A faulted battle is counted in `faulted` alone and leaves wins, durations and hurt untouched,
  // so rates and means are over finished battles. As battles are folded in seed order, the faults
  // listed are those of the lowest seeds of the shard.
  if (!o.fault.empty()) {
    into.faulted += 1;
    if (into.faults.size() < kListedFaults) into.faults.push_back({o.seed, o.ticks, o.fault});
    return;
  }
  into.battles += 1;
  if (o.winner == kOur) {
    into.wins_our += 1;
  } else if (o.winner == kEnemy) {
    into.wins_enemy += 1;
  } else {
    into.draws += 1;
  }
  into.ticks_sum += o.ticks;
  into.ticks_sq_sum += o.ticks * o.ticks;
  into.durations[o.ticks] += 1;
  for (const auto& [skill, hurt] : o.hurt_by_skill)
    into.hurt_by_skill[skill] += on_grid(hurt);
  // The battle's rows in the order of the totals' (a character's summons
  // of one unit together), each row's members in myid order.
  std::vector<FoldScratch::Member>& members = scratch.members;
  members.clear();
  // A summon is filed under its root character but keeps its own unit id, so summons made by
  // another summon get a row of their own below the scenario's character.
  for (std::size_t i = 0; i < o.characters.size(); ++i) {
    const CharacterResult& c = o.characters[i];
    members.push_back({root_of(o.characters, c), c.summon, c.id, i});
  }
  std::sort(members.begin(), members.end());
  for (std::size_t begin = 0; begin < members.size();) {
    // Sorting has put equal keys next to each other, so a row is one unbroken range [begin, end)
    // and each member falls into exactly one range.
    std::size_t end = begin + 1;
    while (end < members.size() && members[end].myid == members[begin].myid &&
           members[end].summon == members[begin].summon && members[end].id == members[begin].id)
      end += 1;
    fold_row(into, o.characters, scratch, begin, end);
    begin = end;
  }
}

// Plays the battle of `seed`; a fault while it is set up is its result.
// Returns nullopt when `stop` ended it first.
std::optional<BattleStats> play(const Scenario& scenario, BattleOptions o, std::uint64_t seed,
                                const std::atomic<bool>* stop) {
  BattleStats s;
  s.seed = seed;
  // `o` is this call's own copy, so setting the seed does not touch the options the worker reuses
  // for its next battle.
  o.seed = seed;
  try {
    Battle battle(scenario, o);
    // The stop flag is read after each step that leaves the battle unfinished. A stopped battle is
    // dropped whole, since partial figures would distort the totals; one whose last step is done
    // is kept even if the flag is set by then.
    while (battle.step()) {
      if (stop != nullptr && stop->load()) return std::nullopt;
    }
    BattleResult r = battle.take_result();
    s.fault = std::move(r.fault);
    s.winner = r.winner;
    s.ticks = r.ticks;
    s.hurt_by_skill = std::move(r.hurt_by_skill);
    s.characters = std::move(r.characters);
  } catch (const AssertionError& e) {
    // Only an AssertionError becomes a result, with the ticks still 0 if it came before the result
    // was taken. Other exceptions leave this function, and the worker ends the whole run with
    // them.
    s.fault = e.what();
  }
  return s;
}

// The battles of one shard, played on several threads and folded in seed
// order: a battle that ends before those of lower seeds waits in a window
// of a few battles per thread (a thread that runs that far ahead waits).
class ShardRun {
 public:
  // Keeps references to the scenario, the options and the result, so these must outlive the run.
  // The window has four places per thread and four more: 8 threads give 36, and 0 threads count as
  // 1 and give 8. The cap of 256 matches the one run_batch() puts on its threads.
  ShardRun(const Scenario& scenario, const BatchOptions& options, std::uint64_t first_seed,
           std::uint64_t total, BatchResult& into)
      : scenario_(scenario),
        options_(options),
        first_seed_(first_seed),
        total_(total),
        into_(into),
        window_(4 * std::max(1u, std::min(options.threads, 256u)) + 4) {
    SilentConsole silent;
    // The configuration is taken or loaded once, before any worker starts, and the workers copy
    // these options, so the battles do not each load it again.
    battle_options_.config =
        options.config ? options.config : load_config(scenario.configfolder, nullptr, &silent);
  }

  // The loop of one thread: claim the next battle, play it without the lock, put it in the window,
  // then fold whatever is ready in order. It returns when nothing is left to claim or the run has
  // ended early.
  void worker() {
    LayerSlot slot;  // this thread's layer, booted by its first battle
    BattleOptions o = battle_options_;
    o.digest = false;  // a batch reports no digests
    // Without a slot in the options the battles of this thread do not share the layer kept here.
    if (!options_.layer_per_battle) o.slot = &slot;
    for (;;) {
      std::uint64_t k = 0;
      {
        std::unique_lock<std::mutex> lock(mutex_);
        // Battle k waits at place k % size, so a claim must stay less than one window ahead of the
        // fold. With size 8 and 3 battles folded, battles 3 to 10 may be claimed; battle 11 would
        // land on place 3, which still belongs to battle 3.
        wake_.wait(lock,
                   [&] { return ended_ || next_ >= total_ || next_ < folded_ + window_.size(); });
        if (ended_ || next_ >= total_) return;
        k = next_++;
      }
      std::optional<BattleStats> stats;
      try {
        // The flag is looked at before the battle as well, so that a stopped run does not set up
        // one more. `stats` then stays empty and is treated like a battle that was cut short.
        if (!stopped()) stats = play(scenario_, o, seed_of(k), options_.stop);
      } catch (...) {
        // An exception that left a thread's function would terminate the process. It is kept
        // instead and thrown again by check() on the thread that called run_batch().
        end(std::current_exception());
        return;
      }
      if (!stats) {
        // Ended without an error: check() sees battles missing and reports the run as stopped.
        end(nullptr);
        return;
      }
      try {
        const std::lock_guard<std::mutex> lock(mutex_);
        // Whichever thread brings the battle that was missing folds the ones waiting behind it.
        // With 5 folded and battles 6 and 7 in the window, storing battle 5 folds 5, 6 and 7 and
        // leaves folded_ at 8. The lock is held throughout, as the result and the scratch are
        // shared by the threads.
        window_[k % window_.size()] = std::move(stats);
        while (folded_ < total_ && window_[folded_ % window_.size()]) {
          std::optional<BattleStats>& next = window_[folded_ % window_.size()];
          fold(into_, *next, fold_scratch_);
          // Emptying the place frees it for the battle one window later. It also ends the loop: a
          // place left full would be taken for that later battle and folded again.
          next.reset();
          ++folded_;
        }
        // A copy of folded_ that the progress reporter can read without taking the mutex.
        done_.store(folded_);
      } catch (...) {
        end(std::current_exception());
        return;
      }
      // Wakes every waiting thread, since folding may have made room for several of them, and
      // those that find nothing left to claim have to return.
      wake_.notify_all();
    }
  }

  std::uint64_t done() const { return done_.load(); }
  bool ended() {
    const std::lock_guard<std::mutex> lock(mutex_);
    return ended_;
  }
  // Throws what ended the run early.
  void check() {
    // Reads without the lock, so call it once the workers are joined. An error goes before a stop.
    // A stop flag set after the last battle was folded changes nothing, because the result is then
    // complete.
    if (error_) std::rethrow_exception(error_);
    if (folded_ < total_) throw BatchStopped("the batch was stopped");
  }

 private:
  bool stopped() const { return options_.stop != nullptr && options_.stop->load(); }
  // The seed of the shard's battle k: index shard - 1 + k * shards, which
  // is below seeds for every k below total_.
  std::uint64_t seed_of(std::uint64_t k) const {
    // Shard 2 of 3 over 10 seeds from 100 has (10 - 2) / 3 + 1 = 3 battles: 101, 104 and 107. The
    // shards interleave, so together they cover each seed once.
    return first_seed_ + (options_.shard - 1) + k * options_.shards;
  }
  void end(std::exception_ptr error) {
    {
      const std::lock_guard<std::mutex> lock(mutex_);
      // The first error is the one kept; a later one, or a plain stop, does not replace it.
      if (error && !error_) error_ = error;
      ended_ = true;
    }
    // Threads waiting for room in the window have to see ended_, or they would wait for battles
    // that are no longer coming and the join would hang.
    wake_.notify_all();
  }

  const Scenario& scenario_;
  const BatchOptions& options_;
  const std::uint64_t first_seed_;
  const std::uint64_t total_;
  BatchResult& into_;
  BattleOptions battle_options_;
  // Guards the window, the scratch, the result, next_, folded_, ended_ and error_ while workers
  // run. done_ is atomic so that it can be read outside the lock.
  std::mutex mutex_;
  std::condition_variable wake_;
  std::vector<std::optional<BattleStats>> window_;  // battle k at k % size
  FoldScratch fold_scratch_;
  std::uint64_t next_ = 0;                          // the next battle to play
  std::uint64_t folded_ = 0;                        // battles folded
  std::atomic<std::uint64_t> done_{0};
  bool ended_ = false;
  std::exception_ptr error_;
};

// The first sum of `r` that is not a finite number, or nullptr.
const char* first_not_finite(const BatchResult& r) {
  // Names the field so that the caller's message can say which sum overflowed. Finite figures can
  // still add up to infinity, so this is asked after adding, not before.
  if (!std::isfinite(r.ticks_sum)) return "ticks_sum";
  if (!std::isfinite(r.ticks_sq_sum)) return "ticks_sq_sum";
  for (const auto& [skill, hurt] : r.hurt_by_skill) {
    if (!std::isfinite(skill) || !std::isfinite(hurt)) return "hurt_by_skill";
  }
  for (const BatchCharacter& c : r.characters) {
    for (double v : {c.myid, c.id, c.count, c.hurt_dealt, c.hurt_taken, c.heals_given,
                     c.heals_received, c.kills, c.ultras, c.deaths}) {
      if (!std::isfinite(v)) return "characters";
    }
    for (const auto& [skill, hurt] : c.hurt_by_skill) {
      if (!std::isfinite(skill) || !std::isfinite(hurt)) return "characters.hurt_by_skill";
    }
  }
  for (const auto& entry : r.durations) {
    if (!std::isfinite(entry.first)) return "durations";
  }
  for (const BatchFault& f : r.faults) {
    if (!std::isfinite(f.tick)) return "faults";
  }
  return nullptr;
}

}  // namespace

BatchResult run_batch(const Scenario& scenario, const BatchOptions& options) {
  const std::string shard_text =
      "shard " + std::to_string(options.shard) + "/" + std::to_string(options.shards);
  // Tested first, because the count of battles below divides by the number of shards.
  if (options.shards == 0 || options.shard == 0 || options.shard > options.shards)
    throw ScenarioError(shard_text + ": expected K/N with 1 <= K <= N");
  if (options.shards > kMaxShards) throw ScenarioError(shard_text + ": at most 2^62 shards");
  // With the check above this gives 1 <= shard <= shards <= seeds, so the subtraction in the count
  // of battles cannot wrap. It also refuses a run of 0 seeds.
  if (options.shards > options.seeds)
    throw ScenarioError(shard_text + ": more shards than the " + std::to_string(options.seeds) +
                        " seeds");
  const std::uint64_t first_seed = options.first_seed.value_or(scenario.seed);
  // Compares by subtraction, as adding first could wrap. From the highest 64-bit seed, 1 seed
  // passes (0 > 0 is false) and 2 seeds are refused (1 > 0).
  if (options.seeds > 0 && options.seeds - 1 > UINT64_MAX - first_seed)
    throw ScenarioError("first seed " + std::to_string(first_seed) + " and " +
                        std::to_string(options.seeds) + " seeds: the seeds run past 2^64 - 1");
  // The shard's battles: the indexes shard - 1, shard - 1 + shards, ...
  // below seeds, counted without stepping past them.
  const std::uint64_t total = (options.seeds - options.shard) / options.shards + 1;

  BatchResult result;
  result.scenario = scenario.name;
  // The files the battles come from, before any is played: a file that
  // cannot be read fails the run at once.
  const ScenarioSource source = scenario_source(scenario);
  result.scenario_hash = source.hash;
  result.config_hash = source.config_hash;
  result.config_folder = source.configfolder;
  result.skill_names = scenario.units.skill_names;
  result.exec_names = scenario.units.exec_names;
  result.legacy_results = scenario.legacy_results;
  result.first_seed = first_seed;
  result.seeds = options.seeds;
  result.shards = options.shards;
  result.shards_done = {options.shard};

  // The workers fold straight into `result`, which must not be read or changed here until they are
  // joined.
  ShardRun run(scenario, options, first_seed, total, result);
  const unsigned threads = std::max(1u, std::min<unsigned>(options.threads, 256));
  std::vector<std::thread> pool;
  // Starts at 1 because the calling thread works as well: 8 threads are 7 in the pool and this
  // one.
  for (unsigned t = 1; t < threads; ++t)
    pool.emplace_back([&run] { run.worker(); });
  if (options.progress) {
    // Reported from a thread of its own while the pool plays.
    std::atomic<bool> over{false};
    std::thread reporter([&] {
      // A value that no count of battles equals here, so the first pass reports even 0 battles
      // done.
      std::uint64_t last = ~0ULL;
      while (!over.load()) {
        const std::uint64_t now = run.done();
        // Leaves out the full count, which the calling thread reports once after the joins; a
        // count that has not changed is not reported again.
        if (now != last && now < total) options.progress(now, total);  // the end: below
        last = now;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
      }
    });
    run.worker();
    for (std::thread& t : pool)
      t.join();
    // Set after the pool has finished, and the reporter is joined before the last report, so
    // options.progress is not called from two threads at once. The join can take as long as the
    // reporter's sleep of 100 ms.
    over.store(true);
    reporter.join();
    // A run that ended early gets no final report; check() throws for it if battles are missing.
    if (!run.ended()) options.progress(run.done(), total);
  } else {
    run.worker();
    for (std::thread& t : pool)
      t.join();
  }
  run.check();
  return result;
}

namespace {

// The first line of a small file, "" when it cannot be read.
std::string first_line(const std::string& path) {
  std::ifstream in(path);
  std::string line;
  std::getline(in, line);
  return line;
}

// CPUs of a quota of `quota` per `period` (rounded up), 0 for none.
unsigned quota_cpus(const std::string& quota, const std::string& period) {
  // A quota of 150000 per 100000 gives 1 and a remainder, so 2 CPUs. Rounding up keeps a quota
  // below one CPU from being read as 0, which means no quota.
  std::uint64_t q = 0, p = 0;
  const auto read = [](const std::string& text, std::uint64_t& v) {
    const auto r = std::from_chars(text.data(), text.data() + text.size(), v);
    // The whole text has to be a number above 0. That refuses an empty text from a file that could
    // not be read, and keeps a period of 0 out of the division.
    return r.ec == std::errc() && r.ptr == text.data() + text.size() && v > 0;
  };
  if (!read(quota, q) || !read(period, p)) return 0;  // "max", -1: no quota
  const std::uint64_t cpus = q / p + (q % p != 0 ? 1 : 0);
  // Capped at 2^20 so that a huge quota still fits the narrower return type.
  return static_cast<unsigned>(std::min<std::uint64_t>(cpus, 1u << 20));
}

// The lowest quota of `folder` and its parents up to `mount` (both given
// without a trailing slash), 0 for none; `read` answers the quota of one
// folder.
template <typename Read>
unsigned lowest_quota(const std::string& mount, std::string folder, Read read) {
  unsigned lowest = 0;
  for (;;) {
    // For mount /m and folder /m/a/b this reads /m/a/b, /m/a and /m, then returns. A parent's
    // quota binds its children as well, hence the lowest of them. `folder` has to begin with
    // `mount`.
    const unsigned cpus = read(folder);
    if (cpus > 0 && (lowest == 0 || cpus < lowest)) lowest = cpus;
    if (folder.size() <= mount.size()) return lowest;
    // Cuts off the last component. The max keeps the cut from going into the mount's own path, so
    // the walk ends exactly at the mount.
    folder.erase(std::max(mount.size(), folder.rfind('/')));
  }
}

std::string trimmed_path(std::string path) {
  // "/" becomes "", so a process in the root group adds nothing to the mount's path.
  while (!path.empty() && path.back() == '/')
    path.pop_back();
  return path;
}

}  // namespace

unsigned usable_cpus(const std::string& cgroup_root, const std::string& proc_cgroup) {
  // hardware_concurrency() may answer 0 when the count is not known.
  unsigned cpus = std::max(1u, std::thread::hardware_concurrency());
  cpu_set_t set;
  CPU_ZERO(&set);
  // The CPUs this process may run on replace the machine's count. When the call fails the count
  // from above stays.
  if (sched_getaffinity(0, sizeof set, &set) == 0 && CPU_COUNT(&set) > 0)
    cpus = static_cast<unsigned>(CPU_COUNT(&set));
  const std::string root = trimmed_path(cgroup_root);
  std::ifstream groups(proc_cgroup);
  for (std::string line; std::getline(groups, line);) {
    // "hierarchy:controllers:path"
    const std::size_t a = line.find(':');
    // If the first colon is missing, `b` becomes npos as well and one test covers both. Only the
    // first two colons split the line, so a path that holds a colon stays whole.
    const std::size_t b = a == std::string::npos ? a : line.find(':', a + 1);
    if (b == std::string::npos) continue;
    // With commas at both ends a search for ",cpu," finds the controller in "cpu,cpuacct" but does
    // not match "cpuset" or "cpuacct" alone.
    const std::string controllers = "," + line.substr(a + 1, b - a - 1) + ",";
    const std::string path = trimmed_path(line.substr(b + 1));
    unsigned limit = 0;
    if (line.compare(0, a, "0") == 0 && controllers == ",,") {  // cgroup v2
      limit = lowest_quota(root, root + path, [](const std::string& folder) {
        // The file holds quota and period on one line, separated by a space. If it cannot be read
        // both stay empty and the folder counts as having no quota.
        std::istringstream max(first_line(folder + "/cpu.max"));
        std::string quota, period;
        max >> quota >> period;
        return quota_cpus(quota, period);
      });
    } else if (controllers.find(",cpu,") != std::string::npos) {  // cgroup v1
      // The cpu controller may be mounted alone or together with cpuacct, in either order of
      // names. The first of these folders that yields a quota is used.
      for (const char* name : {"/cpu", "/cpu,cpuacct", "/cpuacct,cpu"}) {
        const std::string mount = root + name;
        const unsigned found = lowest_quota(mount, mount + path, [](const std::string& folder) {
          return quota_cpus(first_line(folder + "/cpu.cfs_quota_us"),
                            first_line(folder + "/cpu.cfs_period_us"));
        });
        if (found > 0) {
          limit = found;
          break;
        }
      }
    }
    // A quota can lower the count but not raise it above the CPUs found before.
    if (limit > 0) cpus = std::min(cpus, limit);
  }
  return std::max(1u, cpus);
}

bool complete(const BatchResult& r) {
  // Expects shards_done in ascending order, which merge_batches() sees to before it asks. The list
  // must be exactly 1 to shards: {1, 2, 3} of 3 is complete, {1, 3} of 3 is not.
  if (r.shards_done.size() != r.shards) return false;
  for (std::size_t i = 0; i < r.shards_done.size(); ++i) {
    if (r.shards_done[i] != i + 1) return false;
  }
  return true;
}

BatchResult merge_batches(const std::vector<BatchResult>& parts,
                          const std::vector<std::string>& names) {
  // Has to come first, as the run's identity is taken from the first part.
  if (parts.empty()) throw ScenarioError("no results to merge");
  auto name = [&](std::size_t i) {
    return i < names.size() ? names[i] : "result " + std::to_string(i + 1);
  };
  BatchResult out;
  // Copies what identifies the run but no figures and no shards done. The loop below goes over the
  // first part too, and copying its figures here would count them twice.
  out.scenario = parts.front().scenario;
  out.scenario_hash = parts.front().scenario_hash;
  out.config_hash = parts.front().config_hash;
  out.legacy_results = parts.front().legacy_results;
  out.first_seed = parts.front().first_seed;
  out.seeds = parts.front().seeds;
  out.shards = parts.front().shards;
  out.config_folder = parts.front().config_folder;
  out.skill_names = parts.front().skill_names;
  out.exec_names = parts.front().exec_names;
  for (std::size_t i = 0; i < parts.size(); ++i) {
    const BatchResult& p = parts[i];
    const std::string against = name(i) + ": not of the run of " + name(0) + " (";
    // Parts are added only if they come from the same files, seeds, shard count and mode;
    // otherwise the sums would mix different experiments. The folder and the names are not
    // compared, and those of the first part are used.
    if (p.scenario_hash != out.scenario_hash || p.config_hash != out.config_hash)
      throw ScenarioError(against + "another scenario file or configuration)");
    if (p.scenario != out.scenario || p.first_seed != out.first_seed || p.seeds != out.seeds ||
        p.shards != out.shards || p.legacy_results != out.legacy_results)
      throw ScenarioError(against + "another scenario, seeds, shard count or results mode)");
    for (std::uint64_t s : p.shards_done) {
      // The same shard twice would count its battles twice. The search runs over what has been
      // gathered so far, so it also finds a repeat within one part.
      if (std::find(out.shards_done.begin(), out.shards_done.end(), s) != out.shards_done.end())
        throw ScenarioError(name(i) + ": shard " + std::to_string(s) + " given twice");
      out.shards_done.push_back(s);
    }
    out.battles += p.battles;
    out.wins_our += p.wins_our;
    out.wins_enemy += p.wins_enemy;
    out.draws += p.draws;
    out.ticks_sum += p.ticks_sum;
    out.ticks_sq_sum += p.ticks_sq_sum;
    for (const auto& [skill, hurt] : p.hurt_by_skill)
      out.hurt_by_skill[skill] += hurt;
    for (const BatchCharacter& c : p.characters)
      add_totals(slot(out.characters, c), c);
    for (const auto& [ticks, battles] : p.durations)
      out.durations[ticks] += battles;
    out.faulted += p.faulted;
    out.faults.insert(out.faults.end(), p.faults.begin(), p.faults.end());
  }
  std::sort(out.shards_done.begin(), out.shards_done.end());
  // The parts may come in any order, so the faults are sorted by seed before the list is cut. If
  // each part lists the first faults of its own seeds, the first ones of the whole run are among
  // them.
  std::stable_sort(out.faults.begin(), out.faults.end(),
                   [](const BatchFault& a, const BatchFault& b) { return a.seed < b.seed; });
  if (out.faults.size() > kListedFaults) out.faults.resize(kListedFaults);
  // Each part may be finite and their sum still overflow. Found here, the message can name the
  // files; found later, number() would merely refuse to write the result.
  if (const char* field = first_not_finite(out)) {
    std::string files;
    for (std::size_t i = 0; i < parts.size(); ++i)
      append_listed(files, ", ", name(i));
    throw ScenarioError(files + ": " + field + " overflows when they are merged");
  }
  // Every shard present: the result is the whole run's, as one run gives it.
  if (complete(out)) {
    out.shards = 1;
    out.shards_done = {1};
  }
  return out;
}

// The Wilson score interval for a share of wins. It stays useful at the edges, where the plain
// normal interval shrinks to nothing: 0 wins of 10 give about 0 to 0.28, and 5 of 10 about 0.24 to
// 0.76. Without battles nothing is known, hence 0 to 1.
Interval wilson95(std::uint64_t wins, std::uint64_t n) {
  if (n == 0) return {0, 1};
  const double z = 1.959963984540054;
  const double nn = static_cast<double>(n);
  const double p = static_cast<double>(wins) / nn;
  const double z2 = z * z;
  const double centre = (p + z2 / (2 * nn)) / (1 + z2 / nn);
  const double half = z * std::sqrt(p * (1 - p) / nn + z2 / (4 * nn * nn)) / (1 + z2 / nn);
  // Rounding can push an end slightly past 0 or 1, so both are clamped.
  return {std::max(0.0, centre - half), std::min(1.0, centre + half)};
}

std::string format_batch(const BatchResult& r) {
  std::string out;
  char line[256];
  std::snprintf(line, sizeof line, "batch %s: %llu battles (seeds %llu to %llu",
                printable(r.scenario).c_str(), static_cast<unsigned long long>(r.battles),
                static_cast<unsigned long long>(r.first_seed),
                static_cast<unsigned long long>(r.first_seed + (r.seeds > 0 ? r.seeds - 1 : 0)));
  out += line;
  if (r.shards > 1) {
    out += ", shards";
    for (std::uint64_t s : r.shards_done)
      out += " " + std::to_string(s);
    out += " of " + std::to_string(r.shards);
  }
  // Closes the parenthesis opened before the seeds; the shards, if listed, stand inside it.
  out += r.legacy_results ? "), legacy results\n" : ")\n";
  const struct {
    const char* name;
    std::uint64_t count;
  } rows[] = {
      {"our side wins", r.wins_our}, {"enemy side wins", r.wins_enemy}, {"no winner", r.draws}};
  for (const auto& row : rows) {
    const double rate = r.battles > 0 ? static_cast<double>(row.count) / r.battles : 0;
    const Interval ci = wilson95(row.count, r.battles);
    std::snprintf(line, sizeof line, "  %-16s %6llu  %6.2f%%  (95%% CI %.2f%% to %.2f%%)\n",
                  row.name, static_cast<unsigned long long>(row.count), 100 * rate, 100 * ci.low,
                  100 * ci.high);
    out += line;
  }
  const double n = static_cast<double>(r.battles);
  const double mean = n > 0 ? r.ticks_sum / n : 0;
  // The sample variance from the two sums. Battles of 100 and 200 ticks give mean 150 and (50000 -
  // 45000) / 1 = 5000, a deviation of 70.7. The max keeps a rounding error below 0 out of the
  // square root, and fewer than two battles give 0.
  const double var = n > 1 ? std::max(0.0, (r.ticks_sq_sum - n * mean * mean) / (n - 1)) : 0;
  std::snprintf(line, sizeof line, "  duration         mean %.1f ticks, standard deviation %.1f\n",
                mean, std::sqrt(var));
  out += line;
  // The shares are of this sum over the skills, so apart from rounding they add up to 100%. If it
  // is 0 they are printed as 0 instead of dividing by it.
  double total = 0;
  for (const auto& [skill, hurt] : r.hurt_by_skill)
    total += hurt;
  out += "  hurt by skill (share of all hurt dealt)\n";
  for (const auto& [skill, hurt] : r.hurt_by_skill) {
    std::snprintf(line, sizeof line, "    %-40s %14.0f  %6.2f%%\n",
                  printable(skill_label(r, skill)).c_str(), hurt,
                  total > 0 ? 100 * hurt / total : 0);
    out += line;
  }
  out += format_abilities(r);
  if (r.faulted > 0) {
    std::snprintf(line, sizeof line, "  stopped by a fault: %llu battle%s (not counted above)\n",
                  static_cast<unsigned long long>(r.faulted), r.faulted == 1 ? "" : "s");
    out += line;
    for (const BatchFault& f : r.faults) {
      out += "    seed " + std::to_string(f.seed) + ", tick " + number_text(f.tick) + ": " +
             printable(f.message);
      out += '\n';
    }
    // The count covers every faulted battle while the list is cut short, so the report says when
    // some are left out.
    if (r.faulted > r.faults.size())
      out += "    (the first " + std::to_string(r.faults.size()) + " by seed are listed)\n";
  }
  return out;
}

std::string batch_to_json(const BatchResult& r) {
  // batch_from_json() is the reader of this text. Version 2 tells it to require the config folder,
  // the names and each character's alive_ticks and skills; a key renamed here has to be renamed
  // there.
  std::string out = "{\"format\":\"battleai-batch\",\"version\":2,\"scenario\":";
  append_json_string(out, r.scenario);
  // The hashes are written as hex text, because many JSON readers hold numbers as doubles and
  // would lose the low bits of a 64-bit value.
  out += ",\"scenario_hash\":\"" + DigestSink::hex(r.scenario_hash) + "\"";
  out += ",\"config_hash\":\"" + DigestSink::hex(r.config_hash) + "\"";
  out += ",\"config_folder\":";
  append_json_string(out, r.config_folder);
  out += ",\"names\":";
  append_names_json(out, r);
  out += ",\"legacy_results\":" + std::string(r.legacy_results ? "true" : "false");
  // Seeds and counts are written from their integers and not through number(), which takes a
  // double and would round values above 2^53.
  out += ",\"first_seed\":" + std::to_string(r.first_seed);
  out += ",\"seeds\":" + std::to_string(r.seeds);
  out += ",\"shards\":" + std::to_string(r.shards);
  out += ",\"shards_done\":[";
  for (std::size_t i = 0; i < r.shards_done.size(); ++i)
    out += (i > 0 ? "," : "") + std::to_string(r.shards_done[i]);
  out += "],\"battles\":" + std::to_string(r.battles);
  out += ",\"wins_our\":" + std::to_string(r.wins_our);
  out += ",\"wins_enemy\":" + std::to_string(r.wins_enemy);
  out += ",\"draws\":" + std::to_string(r.draws);
  out += ",\"ticks_sum\":" + number(r.ticks_sum);
  out += ",\"ticks_sq_sum\":" + number(r.ticks_sq_sum);
  out += ",\"hurt_by_skill\":[";
  bool first = true;
  for (const auto& [skill, hurt] : r.hurt_by_skill) {
    out += (first ? "[" : ",[") + number(skill) + "," + number(hurt) + "]";
    first = false;
  }
  out += "],\"characters\":[";
  for (std::size_t i = 0; i < r.characters.size(); ++i) {
    const BatchCharacter& c = r.characters[i];
    out += i > 0 ? ",{" : "{";
    out += "\"myid\":" + number(c.myid) + ",\"id\":" + number(c.id) + ",\"name\":";
    append_json_string(out, c.name);
    out += ",\"side\":" + std::to_string(c.side);
    out += ",\"summon\":" + std::string(c.summon ? "true" : "false");
    // These keys are listed again in read_characters(), which requires each of them. A figure
    // added here needs its counterpart there and in add_totals().
    const struct {
      const char* key;
      double value;
    } fields[] = {{"count", c.count},
                  {"hurt_dealt", c.hurt_dealt},
                  {"hurt_taken", c.hurt_taken},
                  {"heals_given", c.heals_given},
                  {"heals_received", c.heals_received},
                  {"kills", c.kills},
                  {"ultras", c.ultras},
                  {"deaths", c.deaths}};
    for (const auto& f : fields)
      out += std::string(",\"") + f.key + "\":" + number(f.value);
    out += ",\"hurt_by_skill\":[";
    bool first_skill = true;
    for (const auto& [skill, hurt] : c.hurt_by_skill) {
      out += (first_skill ? "[" : ",[") + number(skill) + "," + number(hurt) + "]";
      first_skill = false;
    }
    out += "],\"alive_ticks\":" + number(c.alive_ticks) + ",\"skills\":";
    append_skills_json(out, c.skills);
    out += "}";
  }
  // Battles by duration: [ticks, battles].
  out += "],\"durations\":[";
  first = true;
  for (const auto& [ticks, battles] : r.durations) {
    out += (first ? "[" : ",[") + number(ticks) + "," + std::to_string(battles) + "]";
    first = false;
  }
  // Each stopped battle: [seed, tick, message].
  out += "],\"faulted\":" + std::to_string(r.faulted) + ",\"faults\":[";
  for (std::size_t i = 0; i < r.faults.size(); ++i) {
    const BatchFault& f = r.faults[i];
    out += (i > 0 ? ",[" : "[") + std::to_string(f.seed) + "," + number(f.tick) + ",";
    append_json_string(out, f.message);
    out += "]";
  }
  out += "]}\n";
  return out;
}

namespace {

// The longest battle a scenario may ask for (its tick_limit).
constexpr double kMaxTicks = 10000000;

// Reads one batch result, naming `file` and the field in every refusal.
class ResultReader {
 public:
  // Keeps a reference to the name, so the string must outlive the reader.
  explicit ResultReader(const std::string& file) : file_(file) {}

  [[noreturn]] void fail(const std::string& field,
                         const std::string& what = "missing or of the wrong kind") const {
    // Throws in every case, and being marked noreturn it lets the readers below go on after a
    // failed test without a return value.
    throw ScenarioError(file_ + ": " + field + ": " + what);
  }
  std::uint64_t whole(simdjson::dom::element e, const std::string& field) const {
    std::uint64_t v = 0;
    // Reading as an unsigned integer also refuses negative numbers and fractions.
    if (e.get(v)) fail(field);
    return v;
  }
  // The field `key` of the character object `e`.
  simdjson::dom::element member(simdjson::dom::element e, const char* key) const {
    simdjson::dom::element v;
    if (e[key].get(v)) fail(std::string("characters.") + key);
    return v;
  }
  double number(simdjson::dom::element e, const std::string& field) const {
    double v = 0;
    // Whole numbers are accepted too and converted to double.
    if (e.get(v) || !std::isfinite(v)) fail(field);
    return v;
  }
  double ticks(simdjson::dom::element e, const std::string& field) const {
    const double v = number(e, field);
    if (!(v >= 0 && v <= kMaxTicks)) fail(field, "expected ticks within 0 and 10000000");
    return v;
  }
  int side(simdjson::dom::element e, const std::string& field) const {
    std::int64_t v = 0;
    if (e.get(v) || v < 0 || v > 2) fail(field, "expected a side (0, 1 or 2)");
    return static_cast<int>(v);
  }
  std::string text(simdjson::dom::element e, const std::string& field) const {
    std::string_view v;
    if (e.get(v)) fail(field);
    return std::string(v);
  }
  // The elements of a list of `n` items each.
  simdjson::dom::array tuple(simdjson::dom::element e, std::size_t n,
                             const std::string& field) const {
    simdjson::dom::array a;
    // The exact length is required here, so callers may take places 0 to n - 1 with
    // value_unsafe(), which does not look at the error code.
    if (e.get(a) || a.size() != n) fail(field);
    return a;
  }
  // [[skill, hurt], ...] into `into`.
  void skills(simdjson::dom::element e, const std::string& field,
              std::map<double, double>& into) const {
    simdjson::dom::array list;
    if (e.get(list)) fail(field);
    for (simdjson::dom::element pair : list) {
      simdjson::dom::array p = tuple(pair, 2, field);
      const double skill = number(p.at(0).value_unsafe(), field);
      // A skill listed twice is summed. The total is tested after each addition, since two finite
      // numbers can add up to infinity.
      into[skill] += number(p.at(1).value_unsafe(), field);
      if (!std::isfinite(into[skill])) fail(field, "overflows");
    }
  }

 private:
  const std::string& file_;
};

void read_characters(const ResultReader& in, simdjson::dom::array list, BatchResult& r,
                     std::uint64_t version) {
  for (simdjson::dom::element e : list) {
    BatchCharacter c;
    if (!e.is_object()) in.fail("characters");
    if (in.member(e, "summon").get(c.summon)) in.fail("characters.summon");
    c.myid = in.number(in.member(e, "myid"), "characters.myid");
    c.id = in.number(in.member(e, "id"), "characters.id");
    c.name = in.text(in.member(e, "name"), "characters.name");
    c.side = in.side(in.member(e, "side"), "characters.side");
    const struct {
      const char* key;
      double* value;
    } fields[] = {{"count", &c.count},
                  {"hurt_dealt", &c.hurt_dealt},
                  {"hurt_taken", &c.hurt_taken},
                  {"heals_given", &c.heals_given},
                  {"heals_received", &c.heals_received},
                  {"kills", &c.kills},
                  {"ultras", &c.ultras},
                  {"deaths", &c.deaths}};
    for (const auto& f : fields)
      *f.value = in.number(in.member(e, f.key), std::string("characters.") + f.key);
    in.skills(in.member(e, "hurt_by_skill"), "characters.hurt_by_skill", c.hurt_by_skill);
    // Version 1 results lack these two fields; alive_ticks and the skills then keep their initial
    // values.
    if (version >= 2) {
      c.alive_ticks = in.number(in.member(e, "alive_ticks"), "characters.alive_ticks");
      if (!read_skills_json(in.member(e, "skills"), c.skills)) in.fail("characters.skills");
      for (const auto& [skill, t] : c.skills) {
        for (const SkillField& f : kSkillFields) {
          const double v = t.sum.*f.member, q = t.sq.*f.member;
          // A sum of squares below 0 cannot come from any battles. The finite test comes after the
          // read, because rows of the same skill were added up there and may have overflowed.
          if (!std::isfinite(v) || !std::isfinite(q) || !std::isfinite(skill) || q < 0)
            in.fail("characters.skills", "holds a number that is not finite or a negative square");
        }
      }
    }
    // Going through slot() restores the sorted order whatever the file's order is, and joins rows
    // with the same key.
    add_totals(slot(r.characters, c), c);
    if (first_not_finite(r) != nullptr) in.fail("characters", "overflows");
  }
}

// Counts that must add up, and shards that must be of the run.
void check_counts(const ResultReader& in, const BatchResult& r) {
  // Also refuses a result of 0 seeds, because even one shard is more than that.
  if (r.shards == 0 || r.shards > r.seeds)
    in.fail("shards", "expected 1 to \"seeds\" (" + std::to_string(r.seeds) + ")");
  if (r.shards_done.empty()) in.fail("shards_done", "empty");
  // Sorts a copy so that repeats stand side by side; the result keeps the order of the file.
  std::vector<std::uint64_t> done = r.shards_done;
  std::sort(done.begin(), done.end());
  for (std::size_t i = 0; i < done.size(); ++i) {
    if (done[i] == 0 || done[i] > r.shards)
      in.fail("shards_done", "shard " + std::to_string(done[i]) + " of a run of " +
                                 std::to_string(r.shards) + " shards");
    if (i > 0 && done[i] == done[i - 1])
      in.fail("shards_done", "shard " + std::to_string(done[i]) + " given twice");
  }
  const std::uint64_t wins = r.wins_our + r.wins_enemy;
  // An unsigned sum that wraps comes out below its operands. With 2^64 - 1 wins on one side and 2
  // on the other, the sum is 1 and the first test catches it; the second does the same for the
  // draws.
  if (wins < r.wins_our || wins + r.draws < wins || wins + r.draws != r.battles)
    in.fail("battles", "not the sum of wins_our, wins_enemy and draws");
  // The subtraction is reached only when battles <= seeds, so it cannot wrap. The sum of battles
  // and faulted might.
  if (r.battles > r.seeds || r.faulted > r.seeds - r.battles)
    in.fail("battles", "more battles and faulted ones than seeds");
  // Fewer are allowed, as the list holds at most the first kListedFaults while `faulted` counts
  // them all.
  if (r.faults.size() > r.faulted) in.fail("faults", "more than \"faulted\"");
}

}  // namespace

BatchResult batch_from_json(const std::string& file, const std::string& text) {
  const ResultReader in(file);
  // The parser owns the parsed document and the elements point into it, so it has to live as long
  // as they are used. Strings are copied out by text().
  simdjson::dom::parser parser;
  simdjson::dom::element root;
  if (parser.parse(text).get(root) || !root.is_object())
    throw ScenarioError(file + ": not a batch result (JSON object)");
  auto field = [&](const char* name) {
    simdjson::dom::element e;
    if (root[name].get(e)) in.fail(name);
    return e;
  };
  auto optional = [&](const char* name) -> std::optional<simdjson::dom::element> {
    // Only a missing field counts as absent. One that is present with the wrong kind of value,
    // null included, is refused by the read that follows.
    if (root[name].error() == simdjson::NO_SUCH_FIELD) return std::nullopt;
    return field(name);
  };
  BatchResult r;
  // Results written before the version was kept are version 1.
  const std::uint64_t version = optional("version") ? in.whole(field("version"), "version") : 1;
  if (version != 1 && version != 2) {
    throw ScenarioError(file + ": version " + std::to_string(version) +
                        " of the batch result; this program reads versions 1 and 2");
  }
  // For version 1 the names stay empty, and the report falls back to "skill" and the number.
  if (version >= 2) {
    r.config_folder = in.text(field("config_folder"), "config_folder");
    if (!read_names_json(field("names"), r)) in.fail("names");
  }
  r.scenario = in.text(field("scenario"), "scenario");
  const std::pair<const char*, std::uint64_t*> hashes[] = {{"scenario_hash", &r.scenario_hash},
                                                           {"config_hash", &r.config_hash}};
  for (const auto& [name, value] : hashes) {
    if (!optional(name)) continue;  // older results
    if (!parse_hex64(in.text(field(name), name), *value)) in.fail(name);
  }
  const std::pair<const char*, std::uint64_t*> counts[] = {{"first_seed", &r.first_seed},
                                                           {"seeds", &r.seeds},
                                                           {"shards", &r.shards},
                                                           {"battles", &r.battles},
                                                           {"wins_our", &r.wins_our},
                                                           {"wins_enemy", &r.wins_enemy},
                                                           {"draws", &r.draws}};
  for (const auto& [name, value] : counts)
    *value = in.whole(field(name), name);
  r.ticks_sum = in.number(field("ticks_sum"), "ticks_sum");
  r.ticks_sq_sum = in.number(field("ticks_sq_sum"), "ticks_sq_sum");
  if (r.ticks_sum < 0 || r.ticks_sq_sum < 0) in.fail("ticks_sum", "below 0");
  if (const auto legacy = optional("legacy_results")) {  // older results: false
    if (legacy->get(r.legacy_results)) in.fail("legacy_results");
  }
  simdjson::dom::array done;
  if (field("shards_done").get(done)) in.fail("shards_done");
  for (simdjson::dom::element e : done)
    r.shards_done.push_back(in.whole(e, "shards_done"));
  in.skills(field("hurt_by_skill"), "hurt_by_skill", r.hurt_by_skill);
  // Absent in results written before they were kept.
  if (const auto characters = optional("characters")) {
    simdjson::dom::array list;
    if (characters->get(list)) in.fail("characters");
    read_characters(in, list, r, version);
  }
  std::uint64_t timed = 0;  // battles in durations
  auto add_duration = [&](double ticks, std::uint64_t battles, const char* name) {
    // With 10 battles and 8 already timed, 2 are left, so an entry of 3 is refused. Comparing with
    // what is left, and not with a sum, keeps a huge count in the file from wrapping past the
    // test.
    if (battles > r.battles - std::min(timed, r.battles) || timed > r.battles)
      in.fail(name, "more battles than \"battles\"");
    timed += battles;
    r.durations[ticks] += battles;
  };
  if (const auto durations = optional("durations")) {
    simdjson::dom::array list;
    if (durations->get(list)) in.fail("durations");
    for (simdjson::dom::element e : list) {
      simdjson::dom::array pair = in.tuple(e, 2, "durations");
      add_duration(in.ticks(pair.at(0).value_unsafe(), "durations"),
                   in.whole(pair.at(1).value_unsafe(), "durations"), "durations");
    }
  } else if (const auto outcomes = optional("outcomes")) {  // before "durations"
    simdjson::dom::array list;
    if (outcomes->get(list)) in.fail("outcomes");
    for (simdjson::dom::element e : list) {
      simdjson::dom::array triple = in.tuple(e, 3, "outcomes");
      // The first two items are checked for their kind but not kept. The duration is what counts,
      // and each triple is one battle.
      in.whole(triple.at(0).value_unsafe(), "outcomes");
      in.side(triple.at(1).value_unsafe(), "outcomes");
      add_duration(in.ticks(triple.at(2).value_unsafe(), "outcomes"), 1, "outcomes");
    }
  }
  // A result with neither list is accepted without durations. If there are any, each battle must
  // have one.
  if (!r.durations.empty() && timed != r.battles)
    in.fail("durations", "do not add up to \"battles\"");
  if (const auto faults = optional("faults")) {  // absent before faults were kept
    simdjson::dom::array list;
    if (faults->get(list)) in.fail("faults");
    for (simdjson::dom::element e : list) {
      simdjson::dom::array triple = in.tuple(e, 3, "faults");
      BatchFault f;
      f.seed = in.whole(triple.at(0).value_unsafe(), "faults");
      f.tick = in.ticks(triple.at(1).value_unsafe(), "faults");
      f.message = in.text(triple.at(2).value_unsafe(), "faults");
      r.faults.push_back(std::move(f));
    }
    // The file's order is not relied on: sorted first, the cut at the end keeps the lowest seeds.
    std::stable_sort(r.faults.begin(), r.faults.end(),
                     [](const BatchFault& a, const BatchFault& b) { return a.seed < b.seed; });
  }
  // Without the field, the listed faults are the count. This has to come before the list is cut,
  // or the count would shrink with it, and before check_counts(), which compares the two.
  r.faulted = optional("faulted") ? in.whole(field("faulted"), "faulted") : r.faults.size();
  check_counts(in, r);
  if (r.faults.size() > kListedFaults) r.faults.resize(kListedFaults);
  return r;
}

}  // namespace battleai::engine
