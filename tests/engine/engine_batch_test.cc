// Batches, shards and replays.
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <charconv>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <limits>
#include <string>
#include <vector>

#include "battleai/engine/batch.h"
#include "battleai/engine/battle.h"
#include "battleai/engine/verify.h"

namespace battleai::engine {
namespace {

std::string battle_path(const std::string& name) {
  return std::string(BATTLEAI_BATTLES_DIR) + name + ".json";
}

TEST(EngineBatchTest, TheResultDoesNotDependOnTheThreads) {
  const Scenario scenario = load_scenario(battle_path("duel"));
  BatchOptions options;
  options.seeds = 24;
  options.threads = 1;
  const std::string one = batch_to_json(run_batch(scenario, options));
  options.threads = 4;
  const std::string four = batch_to_json(run_batch(scenario, options));
  EXPECT_EQ(one, four);
}

// A thread's layer carries nothing from one battle into the next: the
// results are those of a fresh layer for every battle.
TEST(EngineBatchTest, AReusedLayerPlaysAsAFreshOne) {
  for (const char* name : {"duel", "5v5", "waves"}) {
    const Scenario scenario = load_scenario(battle_path(name));
    for (unsigned threads : {1u, 4u}) {
      SCOPED_TRACE(std::string(name) + " on " + std::to_string(threads) + " threads");
      BatchOptions options;
      options.seeds = 12;
      options.threads = threads;
      options.layer_per_battle = true;
      const std::string fresh = batch_to_json(run_batch(scenario, options));
      options.layer_per_battle = false;
      EXPECT_EQ(batch_to_json(run_batch(scenario, options)), fresh);
    }
  }
}

TEST(EngineBatchTest, FourShardsMergedAreTheSingleRun) {
  const Scenario scenario = load_scenario(battle_path("duel"));
  BatchOptions options;
  options.seeds = 22;  // shards of unequal size
  options.threads = 2;
  const BatchResult single = run_batch(scenario, options);
  std::vector<BatchResult> parts;
  options.shards = 4;
  for (std::uint64_t k = 4; k >= 1; --k) {  // in any order
    options.shard = k;
    // Through JSON, as the files of an array job travel.
    parts.push_back(batch_from_json("shard.json", batch_to_json(run_batch(scenario, options))));
  }
  const BatchResult merged = merge_batches(parts);
  EXPECT_EQ(batch_to_json(merged), batch_to_json(single));
  EXPECT_EQ(format_batch(merged), format_batch(single));
  EXPECT_EQ(merged.battles, 22u);
}

// Per-skill figures: shards merge to the single run's figures, and the
// figures agree with the character totals they split.
TEST(EngineBatchTest, PerSkillFiguresMergeExactlyAndSplitTheTotals) {
  const Scenario scenario = load_scenario(battle_path("5v5_asym"));
  BatchOptions options;
  options.seeds = 20;
  options.threads = 3;
  const BatchResult single = run_batch(scenario, options);
  std::vector<BatchResult> parts;
  options.shards = 4;
  for (std::uint64_t k = 1; k <= 4; ++k) {
    options.shard = k;
    parts.push_back(batch_from_json("shard.json", batch_to_json(run_batch(scenario, options))));
  }
  const BatchResult merged = merge_batches(parts);
  ASSERT_EQ(merged.characters.size(), single.characters.size());
  for (std::size_t i = 0; i < single.characters.size(); ++i) {
    const BatchCharacter& c = single.characters[i];
    SCOPED_TRACE(c.name);
    ASSERT_EQ(merged.characters[i].skills.size(), c.skills.size());
    EXPECT_EQ(merged.characters[i].alive_ticks, c.alive_ticks);
    double hurt = 0, heals = 0;
    for (const auto& [skill, t] : c.skills) {
      const SkillTotals& m = merged.characters[i].skills.at(skill);
      EXPECT_EQ(m.sum.hurt, t.sum.hurt);
      EXPECT_EQ(m.sq.hurt, t.sq.hurt);
      EXPECT_EQ(m.sum.casts, t.sum.casts);
      EXPECT_EQ(m.sum.crits, t.sum.crits);
      EXPECT_LE(t.sum.hits + t.sum.crits + t.sum.misses + t.sum.dodges, t.sum.landings);
      EXPECT_LE(t.sum.hurt * t.sum.hurt, t.sq.hurt * static_cast<double>(single.battles) + 1);
      hurt += t.sum.hurt;
      heals += t.sum.heals;
    }
    EXPECT_EQ(hurt, c.hurt_dealt);
    EXPECT_EQ(heals, c.heals_given);
    if (!c.summon) {
      EXPECT_LE(c.alive_ticks, single.ticks_sum);
    }
  }
  EXPECT_EQ(batch_to_json(merged), batch_to_json(single));
  // Skills are named by their unit and the units table.
  EXPECT_EQ(skill_label(single, 2014), "Archer \u00b7 Piercing Shot (2014)");
  EXPECT_NE(format_batch(single).find("Archer \u00b7 Piercing Shot (2014)"), std::string::npos);
  EXPECT_GT(single.characters[2].skills.at(2014).sum.casts, 0);
}

// Shards at the edges: as many shards as seeds, seeds up to 2^64 - 1
// (stepping from one index to the next never runs past them), and shard
// counts a run cannot hold.
TEST(EngineBatchTest, ShardsStepWithoutOverflowAndMoreShardsThanSeedsAreRefused) {
  const Scenario scenario = load_scenario(battle_path("duel"));
  BatchOptions options;
  options.seeds = 5;
  options.first_seed = UINT64_MAX - 4;
  const BatchResult single = run_batch(scenario, options);
  std::vector<BatchResult> parts;
  options.shards = 2;
  for (std::uint64_t k = 1; k <= 2; ++k) {
    options.shard = k;
    parts.push_back(run_batch(scenario, options));
  }
  EXPECT_EQ(parts[0].battles, 3u);
  EXPECT_EQ(parts[1].battles, 2u);
  EXPECT_EQ(batch_to_json(merge_batches(parts)), batch_to_json(single));
  options.shards = 5;
  options.shard = 5;
  EXPECT_EQ(run_batch(scenario, options).battles, 1u);

  const struct {
    std::uint64_t seeds, shard, shards;
    const char* says;
  } refused[] = {
      {5, 1, 6, "more shards than the 5 seeds"},
      {UINT64_MAX, 1, std::uint64_t{1} << 63, "at most 2^62 shards"},
      {UINT64_MAX, 3, UINT64_MAX, "at most 2^62 shards"},
      {5, 0, 2, "expected K/N"},
      {5, 3, 2, "expected K/N"},
  };
  for (const auto& c : refused) {
    BatchOptions o;
    o.seeds = c.seeds;
    o.first_seed = 0;
    o.shard = c.shard;
    o.shards = c.shards;
    try {
      run_batch(scenario, o);
      ADD_FAILURE() << c.says;
    } catch (const ScenarioError& e) {
      EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << e.what();
    }
  }
}

// A stop request ends the run between battles or ticks, with no result.
TEST(EngineBatchTest, AStopRequestEndsTheRun) {
  const Scenario scenario = load_scenario(battle_path("duel"));
  std::atomic<bool> stop{true};
  BatchOptions options;
  options.seeds = 4;
  options.threads = 2;
  options.stop = &stop;
  EXPECT_THROW(run_batch(scenario, options), BatchStopped);
  // Set while the battles are played.
  stop.store(false);
  options.seeds = 100000;
  options.progress = [&](std::uint64_t done, std::uint64_t) {
    if (done > 0) stop.store(true);
  };
  EXPECT_THROW(run_batch(scenario, options), BatchStopped);
}

// The threads a batch plays on by default: the affinity mask, lowered by a
// cgroup quota (v2 cpu.max of the group or a parent, v1 cfs quota).
TEST(EngineBatchTest, UsableCpusFollowTheCgroupQuota) {
  const std::filesystem::path root =
      std::filesystem::temp_directory_path() / ("battleai_cgroup_" + std::to_string(getpid()));
  std::filesystem::remove_all(root);
  auto put = [&](const std::string& file, const std::string& text) {
    std::filesystem::create_directories((root / file).parent_path());
    std::ofstream(root / file) << text;
  };
  const unsigned affinity = usable_cpus(root.string(), (root / "none").string());
  EXPECT_GE(affinity, 1u);
  put("v2/self", "0::/job/step\n");
  put("v2/mount/job/step/cpu.max", "max 100000\n");
  put("v2/mount/job/cpu.max", "150000 100000\n");  // a parent's 1.5 CPUs: 2
  EXPECT_EQ(usable_cpus((root / "v2/mount").string(), (root / "v2/self").string()),
            std::min(affinity, 2u));
  put("v2/mount/job/step/cpu.max", "50000 100000\n");  // half a CPU: 1
  EXPECT_EQ(usable_cpus((root / "v2/mount").string(), (root / "v2/self").string()), 1u);
  put("v1/self", "4:cpu,cpuacct:/slurm/job\n3:memory:/slurm\n");
  put("v1/mount/cpu,cpuacct/slurm/job/cpu.cfs_quota_us", "-1\n");
  put("v1/mount/cpu,cpuacct/slurm/job/cpu.cfs_period_us", "100000\n");
  EXPECT_EQ(usable_cpus((root / "v1/mount").string(), (root / "v1/self").string()), affinity);
  put("v1/mount/cpu,cpuacct/slurm/job/cpu.cfs_quota_us", "100000\n");
  EXPECT_EQ(usable_cpus((root / "v1/mount").string(), (root / "v1/self").string()), 1u);
  std::filesystem::remove_all(root);
}

// Result files from elsewhere: what a batch never writes is refused, naming
// the file and the field.
TEST(EngineBatchTest, ResultFilesAreCheckedWhenRead) {
  const std::string good =
      R"({"scenario":"duel","first_seed":1,"seeds":4,"shards":2,"shards_done":[1],)"
      R"("battles":2,"wins_our":1,"wins_enemy":1,"draws":0,"ticks_sum":300,"ticks_sq_sum":50000,)"
      R"("hurt_by_skill":[[2001,5]],"durations":[[100,1],[200,1]],"faulted":0,"faults":[]})";
  EXPECT_EQ(batch_from_json("good.json", good).battles, 2u);
  auto with = [&](const std::string& from, const std::string& to) {
    std::string text = good;
    const std::size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    return text.replace(at, from.size(), to);
  };
  const struct {
    std::string text;
    std::string says;
  } cases[] = {
      {with(R"("shards":2,"shards_done":[1])", R"("shards":1,"shards_done":[7])"),
       "bad.json: shards_done: shard 7 of a run of 1 shards"},
      {with("[1]", "[1,1]"), "shards_done: shard 1 given twice"},
      {with("[1]", "[]"), "shards_done: empty"},
      {with(R"("shards":2)", R"("shards":5)"), "shards: expected 1 to \"seeds\""},
      {with(R"("shards":2)", R"("shards":0)"), "shards: expected 1 to \"seeds\""},
      {with(R"("draws":0)", R"("draws":1)"), "battles: not the sum"},
      {with(R"("wins_our":1)", R"("wins_our":18446744073709551615)"), "battles: not the sum"},
      {with(R"("seeds":4)", R"("seeds":1)"), "shards: expected 1"},
      {with(R"("faulted":0)", R"("faulted":3)"), "more battles and faulted ones than seeds"},
      {with(R"("faults":[])", R"("faults":[[1,5,"x"]])"), "faults: more than \"faulted\""},
      {with(R"("ticks_sum":300)", R"("ticks_sum":1e400)"), "not a batch result"},
      {with(R"("ticks_sum":300)", R"("ticks_sum":-300)"), "ticks_sum: below 0"},
      {with("[[100,1],[200,1]]", "[[100,1],[200,2]]"), "durations: more battles"},
      {with("[[100,1],[200,1]]", "[[100,1]]"), "durations: do not add up"},
      {with("[[100,1],", "[[1e300,1],"), "durations: expected ticks within 0 and 10000000"},
      {with("[[100,1],", "[[-1,1],"), "durations: expected ticks"},
      {with("[[2001,5]]", "[[2001,1.7e308],[2001,1.7e308]]"), "hurt_by_skill: overflows"},
      {with(R"("faulted":0,)", R"("outcomes":[[1,7,100]],)"), ""},  // durations win; checked
      {with(R"("scenario":"duel")", R"("scenario":5)"), "bad.json: scenario: missing or of"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    try {
      batch_from_json("bad.json", c.text);
      EXPECT_EQ(c.says, "") << "read";
    } catch (const ScenarioError& e) {
      EXPECT_NE(c.says, "");
      EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << e.what();
    }
  }
  // Old per-seed outcomes are checked as they are read.
  const std::string old =
      with(R"("durations":[[100,1],[200,1]],"faulted":0,)", R"("outcomes":[[1,1,100],[2,9,200]],)");
  EXPECT_THROW(batch_from_json("old.json", old), ScenarioError);

  // Sums that overflow only once merged: refused, naming the files; and no
  // number that is not finite is ever written.
  BatchResult a = batch_from_json("a.json", with("[[2001,5]]", "[[2001,1.7e308]]"));
  BatchResult b = a;
  b.shards_done = {2};
  try {
    merge_batches({a, b}, {"a.json", "b.json"});
    ADD_FAILURE() << "merged";
  } catch (const ScenarioError& e) {
    EXPECT_NE(std::string(e.what()).find("a.json, b.json: hurt_by_skill overflows"),
              std::string::npos)
        << e.what();
  }
  a.ticks_sum = std::numeric_limits<double>::infinity();
  EXPECT_THROW(batch_to_json(a), ScenarioError);
}

// Numbers go through the JSON as digits and come back bit for bit, those
// too large for a 64-bit integer included.
TEST(EngineBatchTest, NumbersTravelThroughTheJsonExactly) {
  BatchResult r;
  r.scenario = "numbers";
  r.seeds = 1;
  r.shards_done = {1};
  r.battles = 1;
  r.ticks_sum = 100000;
  r.ticks_sq_sum = 1e20;
  r.hurt_by_skill = {{0, 0.5}, {100001, 2.5e21}, {100002, 1460.0009765625}};
  BatchCharacter c;
  c.myid = 1;
  c.id = 201;
  c.count = 1;
  c.hurt_dealt = 12345678901234567168.0;
  c.hurt_by_skill = {{100001, 0.0009765625}};
  r.characters = {c};
  r.durations = {{100000, 1}};
  r.wins_our = 1;
  r.seeds = 2;
  r.faulted = 1;
  r.faults = {{8, 250000, "stopped"}};
  const std::string json = batch_to_json(r);
  EXPECT_NE(json.find("\"ticks_sum\":100000,"), std::string::npos) << json;
  EXPECT_NE(json.find("\"durations\":[[100000,1]]"), std::string::npos) << json;
  EXPECT_EQ(json.find("e+05"), std::string::npos) << json;
  const BatchResult back = batch_from_json("numbers.json", json);
  EXPECT_EQ(batch_to_json(back), json);
  EXPECT_EQ(back.ticks_sq_sum, 1e20);
  ASSERT_EQ(back.characters.size(), 1u);
  EXPECT_EQ(back.characters[0].hurt_dealt, c.hurt_dealt);
  // The text report names skills and ticks by the same digits.
  const std::string text = format_batch(r);
  EXPECT_NE(text.find("100001"), std::string::npos) << text;
  EXPECT_NE(text.find("tick 250000:"), std::string::npos) << text;
}

TEST(EngineBatchTest, MergeRefusesMixedRunsAndRepeatedShards) {
  BatchResult a;
  a.scenario = "duel";
  a.seeds = 10;
  a.shards = 2;
  a.shards_done = {1};
  BatchResult b = a;
  EXPECT_THROW(merge_batches({a, b}), ScenarioError);
  b.shards_done = {2};
  b.seeds = 11;
  EXPECT_THROW(merge_batches({a, b}), ScenarioError);
  EXPECT_THROW(merge_batches({}), ScenarioError);
  EXPECT_THROW(batch_from_json("x.json", "{\"scenario\":1}"), ScenarioError);
}

TEST(EngineBatchTest, WilsonIntervals) {
  const Interval half = wilson95(50, 100);
  EXPECT_NEAR(half.low, 0.4038, 1e-4);
  EXPECT_NEAR(half.high, 0.5962, 1e-4);
  const Interval none = wilson95(0, 10);
  EXPECT_EQ(none.low, 0);
  EXPECT_NEAR(none.high, 0.2775, 1e-4);
}

// A file of this process alone: several builds run the suite at once.
std::string temp_path(const std::string& name) {
  const std::string file = "battleai_" + name + "_" + std::to_string(getpid()) + ".jsonl";
  return (std::filesystem::temp_directory_path() / file).string();
}

// Writes the log of a battle as simulate --log does.
std::vector<std::string> write_log(const std::string& path, std::uint64_t seed) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  const std::string header = log_header(battle_path("duel"), seed) + "\n";
  std::fwrite(header.data(), 1, header.size(), f);
  EventLog log(f);
  BattleOptions options;
  options.seed = seed;
  options.trace = &log;
  Battle battle(load_scenario(battle_path("duel")), options);
  battle.run();
  std::fclose(f);
  std::vector<std::string> lines;
  std::ifstream in(path);
  for (std::string line; std::getline(in, line);)
    lines.push_back(line);
  return lines;
}

void write_lines(const std::string& path, const std::vector<std::string>& lines) {
  std::ofstream out(path);
  for (const std::string& line : lines)
    out << line << "\n";
}

TEST(EngineBatchTest, VerifyAgreesWithItsOwnLogAndFindsAPlantedDifference) {
  const std::string path = temp_path("verify");
  std::vector<std::string> lines = write_log(path, 5);
  const VerifyResult same = verify_log(path);
  EXPECT_TRUE(same.agree);
  EXPECT_EQ(same.events + 1, lines.size());

  // Plant a difference in the 40th hurt.
  std::size_t planted = 0;
  for (std::size_t i = 1, hurts = 0; i < lines.size(); ++i) {
    if (lines[i].find("\"event\":\"hurt\"") != std::string::npos && ++hurts == 40) {
      planted = i;
      break;
    }
  }
  ASSERT_GT(planted, 0u);
  const std::string original = lines[planted];
  const std::size_t at = lines[planted].find("\"left\":");
  lines[planted].insert(at + 7, "1");
  write_lines(path, lines);
  const VerifyResult parted = verify_log(path);
  EXPECT_FALSE(parted.agree);
  EXPECT_EQ(parted.line, planted + 1);
  EXPECT_EQ(parted.event, "hurt");
  EXPECT_EQ(parted.replayed, original);
  EXPECT_EQ(parted.logged, lines[planted]);

  // A log cut short: the replay has more events.
  lines[planted] = original;
  lines.resize(lines.size() - 3);
  write_lines(path, lines);
  const VerifyResult cut = verify_log(path);
  EXPECT_FALSE(cut.agree);
  EXPECT_EQ(cut.logged, "");
  std::filesystem::remove(path);
}

// `line` with every number after a key spelled as the event log spelled
// them before it wrote whole numbers as digits: the shortest of the plain
// and the exponent form (100000 as 1e+05).
std::string old_spelling(const std::string& line) {
  std::string out;
  for (std::size_t i = 0; i < line.size();) {
    out += line[i];
    if (line[i++] != ':' || i >= line.size() || line[i] == '"') continue;
    const std::size_t end = line.find_first_of(",}", i);
    double v = 0;
    std::from_chars(line.data() + i, line.data() + end, v);
    char buffer[32];
    out.append(buffer, std::to_chars(buffer, buffer + sizeof buffer, v).ptr);
    i = end;
  }
  return out;
}

// A log whose numbers are spelled another way holds the same events; a
// real difference in it is named by its field with both values, and the
// fields that only differ in spelling are not.
TEST(EngineBatchTest, VerifyComparesTheFieldsOfAnEventByValue) {
  const std::string path = temp_path("spelling");
  std::vector<std::string> lines = write_log(path, 5);
  std::size_t respelled = 0;
  for (std::size_t i = 1; i < lines.size(); ++i) {
    const std::string old = old_spelling(lines[i]);
    respelled += old != lines[i] ? 1 : 0;
    lines[i] = old;
  }
  ASSERT_GT(respelled, 10u);
  write_lines(path, lines);
  const VerifyResult same = verify_log(path);
  EXPECT_TRUE(same.agree) << same.logged << "\n" << same.replayed;
  EXPECT_EQ(same.events + 1, lines.size());

  // The first normal hurt (hit 1e+05), made a critical one.
  std::size_t planted = 0;
  for (std::size_t i = 1; i < lines.size() && planted == 0; ++i) {
    if (lines[i].find("\"hit\":1e+05") != std::string::npos) planted = i;
  }
  ASSERT_GT(planted, 0u);
  const std::size_t at = lines[planted].find("\"hit\":1e+05");
  lines[planted].replace(at, 11, "\"hit\":100001");
  write_lines(path, lines);
  const VerifyResult parted = verify_log(path);
  EXPECT_FALSE(parted.agree);
  EXPECT_EQ(parted.line, planted + 1);
  ASSERT_EQ(parted.differences.size(), 1u) << parted.logged << "\n" << parted.replayed;
  EXPECT_EQ(parted.differences[0].field, "hit");
  EXPECT_EQ(parted.differences[0].logged, "100001");
  EXPECT_EQ(parted.differences[0].replayed, "100000");
  std::filesystem::remove(path);
}

// Numbers compare as doubles, bit for bit; texts as they stand; a field
// missing, added or given twice is a difference.
TEST(EngineBatchTest, VerifyNamesEachFieldThatDiffersByValue) {
  const std::string path = temp_path("fields");
  std::vector<std::string> lines = write_log(path, 5);
  std::size_t first_draw = 0;
  for (std::size_t i = 1; i < lines.size() && first_draw == 0; ++i) {
    if (lines[i].find("\"event\":\"draw\"") != std::string::npos) first_draw = i;
  }
  ASSERT_GT(first_draw, 0u);
  const std::string original = lines[first_draw];
  const std::size_t n_at = original.find("\"n\":") + 4;
  const std::size_t n_end = original.find(',', n_at);
  const std::string n = original.substr(n_at, n_end - n_at);
  const struct {
    std::string logged;
    std::vector<std::string> fields;  // that differ
  } cases[] = {
      {original.substr(0, n_at) + n + ".0" + original.substr(n_end), {}},
      {original.substr(0, n_at) + n + "e0" + original.substr(n_end), {}},
      {original.substr(0, n_at) + n + ".5" + original.substr(n_end), {"n"}},
      {original.substr(0, original.size() - 1) + ",\"extra\":1}", {"extra"}},
      {original.substr(0, original.size() - 1) + ",\"n\":" + n + "}", {"n"}},
      {std::string(original).replace(original.find("\"hook\":\"") + 8, 1, "X"), {"hook"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.logged);
    lines[first_draw] = c.logged;
    write_lines(path, lines);
    const VerifyResult r = verify_log(path);
    if (c.fields.empty()) {
      EXPECT_TRUE(r.agree);
      continue;
    }
    EXPECT_FALSE(r.agree);
    EXPECT_EQ(r.line, first_draw + 1);
    std::vector<std::string> named;
    for (const FieldDifference& d : r.differences)
      named.push_back(d.field);
    EXPECT_EQ(named, c.fields);
  }
  std::filesystem::remove(path);
}

// A zero and a negative zero are not the same number.
TEST(EngineBatchTest, VerifyTellsZeroFromNegativeZero) {
  const std::string path = temp_path("zero");
  std::vector<std::string> lines = write_log(path, 5);
  std::size_t planted = 0;
  for (std::size_t i = 1; i < lines.size() && planted == 0; ++i) {
    if (lines[i].find("\"target\":0,") != std::string::npos) planted = i;
  }
  ASSERT_GT(planted, 0u);
  const std::size_t at = lines[planted].find("\"target\":0,");
  lines[planted].replace(at, 11, "\"target\":-0,");
  write_lines(path, lines);
  const VerifyResult r = verify_log(path);
  EXPECT_FALSE(r.agree);
  ASSERT_EQ(r.differences.size(), 1u);
  EXPECT_EQ(r.differences[0].field, "target");
  EXPECT_EQ(r.differences[0].logged, "-0");
  EXPECT_EQ(r.differences[0].replayed, "0");
  std::filesystem::remove(path);
}

TEST(EngineBatchTest, VerifyNeedsAHeader) {
  const std::string path = temp_path("noheader");
  write_lines(path, {"{\"tick\":1,\"event\":\"end\"}"});
  EXPECT_THROW(verify_log(path), ScenarioError);
  std::filesystem::remove(path);
  EXPECT_THROW(verify_log(path), ScenarioError);
}

}  // namespace
}  // namespace battleai::engine
