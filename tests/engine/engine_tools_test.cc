// The simulator's tools where a battle goes wrong or its files change: a
// layer assertion stops only its own battle, batches start where they are
// told, and verify notices a scenario or configuration that changed since
// the log was written.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "battleai/datadefs/teamside.h"
#include "battleai/engine/batch.h"
#include "battleai/engine/battle.h"
#include "battleai/engine/scenario.h"
#include "battleai/engine/source.h"
#include "battleai/engine/verify.h"
#include "support/logged_battle.h"
#include "support/scratch.h"

namespace battleai::engine {
namespace {

namespace fs = std::filesystem;

// Being in the unnamed namespace, this does not clash with the helper of the same name in the
// sweep tests. Here too the folder must end in a slash.
std::string battle_path(const std::string& name) {
  return std::string(BATTLEAI_BATTLES_DIR) + name + ".json";
}

// A copy of the duel and its configuration in a fresh folder, with `from`
// replaced by `to` in the skill table.
fs::path copied_duel(const std::string& name, const std::string& from = "",
                     const std::string& to = "") {
  const fs::path folder = scratch_folder("engine_tools_" + name);
  // Without options, copy takes the files directly in the folder and does not descend into
  // subfolders.
  fs::copy(fs::path(BATTLEAI_BATTLES_DIR) / "../config_battle", folder / "config");
  if (!from.empty()) {
    std::string skills = read_file_text(folder / "config" / "_skill_list.txt");
    const std::size_t at = skills.find(from);
    // ASSERT cannot be used in a function that returns a value, so a missing text is only recorded
    // here. The check below then keeps replace from being called with npos, which would throw.
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) skills.replace(at, from.size(), to);
    write_file_text(folder / "config" / "_skill_list.txt", skills);
  }
  std::string scenario = read_file_text(battle_path("duel"));
  // 16 is the length of "../config_battle". The copied scenario then names the config folder
  // beside it, so a test that edits that folder changes what this scenario loads and leaves the
  // shared configuration alone.
  scenario.replace(scenario.find("../config_battle"), 16, "config");
  write_file_text(folder / "duel.json", scenario);
  return folder / "duel.json";
}

// Blade's normal skill asks for a chance its record does not give: the
// layer asserts as soon as Blade acts.
// Each test its own folder: ctest runs tests in parallel processes.
fs::path faulty_duel(const std::string& name) {
  // The tenth number becomes 6, the cast condition the fault message names, and the eleventh
  // becomes null where a number stood. The text starts at the record's key, so other skills keep
  // theirs.
  return copied_duel(name, "\"2001\": {\"conf\":[2001,1,1,0,0,0,0,0,0,0,0,",
                     "\"2001\": {\"conf\":[2001,1,1,0,0,0,0,0,0,6,null,");
}

TEST(EngineFaultTest, AnAssertionStopsItsBattleAndIsRecorded) {
  const Scenario scenario = load_scenario(faulty_duel("faulty_battle").string());
  Battle battle(scenario);
  // The fault does not leave run() as an exception: its text comes back in the result, the battle
  // counts as finished and a further step() answers false. The winner is 0, neither side.
  const BattleResult& result = battle.run();
  EXPECT_TRUE(battle.finished());
  EXPECT_FALSE(battle.step());
  EXPECT_NE(result.fault.find("skill 2001: cast condition 6"), std::string::npos) << result.fault;
  EXPECT_EQ(result.winner, 0);
  EXPECT_EQ(result.ticks, 1);
  EXPECT_NE(format_summary(scenario, result).find("stopped by a fault in tick 1: skill 2001"),
            std::string::npos);
}

TEST(EngineFaultTest, BatchListsFaultedBattlesBySeedAndCountsTheRest) {
  const Scenario scenario = load_scenario(faulty_duel("faulty_batch").string());
  BatchOptions options;
  options.seeds = 5;
  options.threads = 3;
  const BatchResult single = run_batch(scenario, options);
  EXPECT_EQ(single.battles, 0u);
  ASSERT_EQ(single.faults.size(), 5u);
  // Three threads may finish their battles in any order, yet the faults must come by seed: entry i
  // belongs to the scenario's seed plus i. No battle is counted in battles, since all five
  // stopped.
  for (std::size_t i = 0; i < single.faults.size(); ++i) {
    EXPECT_EQ(single.faults[i].seed, scenario.seed + i);
    EXPECT_EQ(single.faults[i].tick, 1);
    EXPECT_NE(single.faults[i].message.find("cast condition 6"), std::string::npos);
  }
  EXPECT_NE(format_batch(single).find("seed 3, tick 1: skill 2001"), std::string::npos);

  // Shards keep their faults through JSON, and merge puts them in seed order.
  std::vector<BatchResult> parts;
  options.shards = 2;
  // Shard 2 is run and added first, so the merge has to put the faults in order itself to equal
  // the single run.
  for (std::uint64_t k = 2; k >= 1; --k) {
    options.shard = k;
    parts.push_back(batch_from_json("part.json", batch_to_json(run_batch(scenario, options))));
  }
  EXPECT_EQ(batch_to_json(merge_batches(parts)), batch_to_json(single));
}

TEST(EngineFaultTest, ResultsWithoutFaultsStillRead) {
  // A result without format, version, hashes or faults: the reader must take it and leave the
  // faults empty.
  const std::string old =
      "{\"scenario\":\"duel\",\"first_seed\":1,\"seeds\":1,\"shards\":1,\"shards_done\":[1],"
      "\"battles\":1,\"wins_our\":1,\"wins_enemy\":0,\"draws\":0,\"ticks_sum\":90,"
      "\"ticks_sq_sum\":8100,\"hurt_by_skill\":[]}";
  EXPECT_TRUE(batch_from_json("old.json", old).faults.empty());
  // The closing brace is cut off to add a faults list. Its entry has only two values, too few for
  // the seed, tick and message of a fault, so the reader must throw instead of filling in the
  // rest.
  const std::string bad = old.substr(0, old.size() - 1) + ",\"faults\":[[1,\"x\"]]}";
  EXPECT_THROW(batch_from_json("bad.json", bad), ScenarioError);
}

TEST(EngineBatchTest, EachCharactersHurtBySkillAddsUpToItsHurt) {
  BatchOptions options;
  options.seeds = 6;
  options.threads = 2;
  const BatchResult result = run_batch(load_scenario(battle_path("5v5")), options);
  ASSERT_FALSE(result.characters.empty());
  // Set once a summon entry has dealt hurt. Without it the sums could agree while no summon ever
  // hurt anyone.
  bool summons = false;
  for (const BatchCharacter& c : result.characters) {
    double by_skill = 0;
    for (const auto& [skill, hurt] : c.hurt_by_skill)
      by_skill += hurt;
    // The doubles are compared without a tolerance, so hurt credited to a character but to no
    // skill, or the reverse, fails however small it is.
    EXPECT_EQ(by_skill, c.hurt_dealt) << c.myid << (c.summon ? " summons " : " ") << c.id;
    summons = summons || (c.summon && c.hurt_dealt > 0);
  }
  EXPECT_TRUE(summons);  // the 5v5's wolves bite
}

TEST(EngineBatchTest, ResultsOfAnotherVersionAreRefused) {
  BatchOptions options;
  options.seeds = 1;
  std::string json = batch_to_json(run_batch(load_scenario(battle_path("duel")), options));
  // The ASSERT on the start of the text also makes sure the version is there to be found before it
  // is replaced. 11 is the length of "version":2 with its quotes.
  ASSERT_EQ(json.rfind("{\"format\":\"battleai-batch\",\"version\":2,", 0), 0u) << json;
  json.replace(json.find("\"version\":2"), 11, "\"version\":3");
  try {
    batch_from_json("v3.json", json);
    // Reached only if the reader took the unknown version without throwing.
    ADD_FAILURE() << "read";
  } catch (const ScenarioError& e) {
    EXPECT_NE(std::string(e.what()).find("v3.json: version 3"), std::string::npos) << e.what();
  }
}

TEST(EngineBatchTest, MergeRefusesShardsOfAnotherConfiguration) {
  const fs::path scenario_path = copied_duel("merge_config");
  BatchOptions options;
  options.seeds = 4;
  options.shards = 2;
  options.shard = 1;
  const BatchResult first = run_batch(load_scenario(scenario_path.string()), options);
  // Two results with a hash of 0 would look alike to a comparison, so the refusal below means
  // something only if a real hash was recorded.
  EXPECT_NE(first.config_hash, 0u);
  // Through JSON, as the shards travel.
  const BatchResult read = batch_from_json("first.json", batch_to_json(first));
  EXPECT_EQ(read.scenario_hash, first.scenario_hash);
  EXPECT_EQ(read.config_hash, first.config_hash);

  const fs::path units = scenario_path.parent_path() / "config" / "units.json";
  // One more newline changes the file's bytes but not its JSON meaning, so the merge must go by
  // the hash and not by how the battles went.
  write_file_text(units, read_file_text(units) + "\n");  // another configuration, the same battles
  options.shard = 2;
  const BatchResult second = run_batch(load_scenario(scenario_path.string()), options);
  EXPECT_THROW(merge_batches({read, second}), ScenarioError);
}

TEST(EngineBatchSeedsTest, TheRunStartsAtTheFirstSeedGiven) {
  const Scenario scenario = load_scenario(battle_path("duel"));
  BattleOptions battle_options;
  battle_options.seed = 1000;
  Battle battle(scenario, battle_options);
  const BattleResult& alone = battle.run();

  BatchOptions options;
  options.seeds = 1;
  options.first_seed = 1000;
  const BatchResult one = run_batch(scenario, options);
  EXPECT_EQ(one.first_seed, 1000u);
  // With a single seed the sums are those of one battle, so they can be held against the battle
  // played alone with seed 1000.
  EXPECT_EQ(one.ticks_sum, alone.ticks);
  EXPECT_EQ(one.wins_our + one.wins_enemy + one.draws, 1u);
  // Picks the count that the lone battle's winner belongs to; the three add up to 1, so the other
  // two are 0.
  EXPECT_EQ(alone.winner == kOur     ? one.wins_our
            : alone.winner == kEnemy ? one.wins_enemy
                                     : one.draws,
            1u);

  options.seeds = 2;
  // UINT64_MAX + 1 would wrap round to 0, and the batch would play a seed outside the run that was
  // asked for.
  options.first_seed = UINT64_MAX;  // the second seed would not exist
  EXPECT_THROW(run_batch(scenario, options), ScenarioError);
}

TEST(EngineVerifyTest, TheLogKnowsWhichFilesItCameFrom) {
  const fs::path scenario_path = copied_duel("verify");
  const Scenario scenario = load_scenario(scenario_path.string());
  const fs::path log = scenario_path.parent_path() / "duel.jsonl";
  write_log(log, scenario);
  // The header is the log's first line, up to the first newline.
  const std::string header = read_file_text(log).substr(0, read_file_text(log).find('\n'));
  const ScenarioSource source = scenario_source(scenario);
  EXPECT_NE(header.find("\"scenario_hash\":\"" + DigestSink::hex(source.hash) + "\""),
            std::string::npos)
      << header;
  EXPECT_NE(header.find("\"config_hash\":\"" + DigestSink::hex(source.config_hash) + "\""),
            std::string::npos)
      << header;
  // The order matters: the unchanged files are verified first, then the configuration is changed,
  // then the scenario. Each change stays in place for the checks after it.
  const VerifyResult same = verify_log(log.string());
  EXPECT_TRUE(same.agree);
  EXPECT_FALSE(same.config_changed);

  // A configuration file that changed without changing the battle: noted.
  const fs::path units = scenario_path.parent_path() / "config" / "units.json";
  write_file_text(units, read_file_text(units) + "\n");
  const VerifyResult noted = verify_log(log.string());
  // The replay with the changed file still gives the logged events, so agree holds and the change
  // is only reported beside it.
  EXPECT_TRUE(noted.agree);
  EXPECT_TRUE(noted.config_changed);

  // Another scenario under the same name: the log is of another battle.
  write_file_text(scenario_path, read_file_text(scenario_path) + " ");
  // A space at the end is enough, since the scenario's hash covers its text. Unlike a changed
  // configuration, this makes verify_log throw rather than return a result.
  try {
    verify_log(log.string());
    ADD_FAILURE() << "verified";
  } catch (const ScenarioError& e) {
    EXPECT_NE(std::string(e.what()).find("changed since the log was written"), std::string::npos)
        << e.what();
  }
}

TEST(EngineVerifyTest, APlantedDifferenceIsNamedByField) {
  const fs::path scenario_path = copied_duel("verify_fields");
  const fs::path log = scenario_path.parent_path() / "duel.jsonl";
  write_log(log, load_scenario(scenario_path.string()));
  std::vector<std::string> lines;
  {
    std::ifstream in(log);
    for (std::string line; std::getline(in, line);)
      lines.push_back(line);
  }
  // The 25th hurt loses 7 more hit points in the log than it did.
  std::size_t planted = 0;
  // The search starts at 1 to skip the header, so 0 can stand for not found.
  for (std::size_t i = 1, hurts = 0; i < lines.size() && planted == 0; ++i) {
    if (lines[i].find("\"event\":\"hurt\"") != std::string::npos && ++hurts == 25) planted = i;
  }
  ASSERT_GT(planted, 0u);
  // 7 is the length of "lost": with its quotes and colon. The number ends at the next comma, so
  // this relies on another field following it.
  const std::size_t at = lines[planted].find("\"lost\":") + 7;
  const std::size_t end = lines[planted].find(',', at);
  const std::string lost = lines[planted].substr(at, end - at);
  // A logged 120, say, would become 127; the rest of the line stays as it was.
  const std::string more = std::to_string(std::stoll(lost) + 7);
  lines[planted].replace(at, end - at, more);
  std::string text;
  for (const std::string& line : lines)
    text += line + "\n";
  write_file_text(log, text);

  const VerifyResult r = verify_log(log.string());
  EXPECT_FALSE(r.agree);
  // Lines count from 1 and the vector from 0, hence the + 1.
  EXPECT_EQ(r.line, planted + 1);
  EXPECT_EQ(r.event, "hurt");
  // Just the edited field may be listed, with the raised number as logged and the original as
  // replayed.
  ASSERT_EQ(r.differences.size(), 1u);
  EXPECT_EQ(r.differences[0].field, "lost");
  EXPECT_EQ(r.differences[0].logged, more);
  EXPECT_EQ(r.differences[0].replayed, lost);
}

TEST(EngineVerifyTest, ConfigHashCoversNamesAndContents) {
  const fs::path a = copied_duel("hash_a").parent_path() / "config";
  const fs::path b = copied_duel("hash_b").parent_path() / "config";
  // The folders have different paths and the same files, so the path must not enter the hash.
  EXPECT_EQ(config_hash(a.string()), config_hash(b.string()));
  // Only the files the configuration reads count: a backup or a note does
  // not, so shards of one sweep still merge.
  write_file_text(b / "_skill_list.txt~", "an editor's backup");
  // A folder whose name ends like a table's: the ending alone must not make it count.
  fs::create_directory(b / "notes.txt");
  EXPECT_EQ(config_hash(a.string()), config_hash(b.string()));
  // The contents stay the same and only the name changes, which must be enough to change the hash.
  fs::rename(b / "units.json", b / "units2.json");
  EXPECT_NE(config_hash(a.string()), config_hash(b.string()));
  // A folder that is not there throws, so it cannot pass for an empty configuration with a hash of
  // its own.
  EXPECT_THROW(config_hash((a / "missing").string()), ScenarioError);
}

}  // namespace
}  // namespace battleai::engine
