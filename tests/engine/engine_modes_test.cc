// The layer's results mode in the simulator: a scenario's "legacy_results"
// boots the layer with BootOptions::legacy_results, the log's header and the
// batch result record it, and verify replays a log in its mode.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "battleai/engine/batch.h"
#include "battleai/engine/battle.h"
#include "battleai/engine/scenario.h"
#include "battleai/engine/trace.h"
#include "battleai/engine/verify.h"
#include "support/logged_battle.h"
#include "support/scratch.h"

namespace battleai::engine {
namespace {

namespace fs = std::filesystem;

void replace(std::string& text, const std::string& from, const std::string& to) {
  const std::size_t at = text.find(from);
  ASSERT_NE(at, std::string::npos) << from;
  text.replace(at, from.size(), to);
}

// The duel, in which the Guardian raises its own attack with effect 121
// (exec 50104, 120 ticks), changed so that the raise is not taken back by
// a suspension (exitclear 0) and the same skill then suspends it for 30
// ticks with an effect 292 (exec 50106, pair 121, 2). When the 292 ends
// the sound default leaves the raise as it was; legacy results apply it a
// second time. Scenarios of both modes are written beside each other.
fs::path suspending_duel() {
  const fs::path folder = scratch_folder("engine_modes");
  fs::copy(fs::path(BATTLEAI_BATTLES_DIR) / "../config_battle", folder / "config");
  const fs::path effects = folder / "config" / "_skill_effect.txt";
  std::string text = read_file_text(effects);
  replace(text, "[121,1,0,0,0,14,0,60,0,0,0,0,0,0,0,1,", "[121,1,0,0,0,14,0,60,0,0,0,0,0,0,0,0,");
  const std::size_t end = text.rfind('}');
  text.insert(end,
              ",\n  \"50106\": {\"conf\":[2,0,0,0,0,30],"
              "\"exec\":[292,1,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0],\"param\":[[121,2]],"
              "\"tok\":[[]]}\n");
  write_file_text(effects, text);
  const fs::path skills = folder / "config" / "_skill_list.txt";
  text = read_file_text(skills);
  replace(text, "[50104,0,2,0]", "[50104,0,2,0,50106,0,3,0]");
  write_file_text(skills, text);
  for (const bool legacy : {false, true}) {
    std::string scenario = read_file_text(fs::path(BATTLEAI_BATTLES_DIR) / "duel.json");
    replace(scenario, "../config_battle", "config");
    replace(scenario, "\"tick_limit\"",
            std::string("\"legacy_results\": ") + (legacy ? "true" : "false") + ", \"tick_limit\"");
    write_file_text(folder / (legacy ? "legacy.json" : "sound.json"), scenario);
  }
  return folder;
}

TEST(EngineModesTest, ALegacyBattlePartsFromTheSoundOneAndVerifiesInItsMode) {
  const fs::path folder = suspending_duel();
  const Scenario sound = load_scenario((folder / "sound.json").string());
  const Scenario legacy = load_scenario((folder / "legacy.json").string());
  ASSERT_FALSE(sound.legacy_results);
  ASSERT_TRUE(legacy.legacy_results);

  const BattleResult a = Battle(sound).run();
  const BattleResult b = Battle(legacy).run();
  ASSERT_TRUE(a.fault.empty()) << a.fault;
  ASSERT_TRUE(b.fault.empty()) << b.fault;
  EXPECT_NE(a.digest, b.digest) << "the second raise changes the Guardian's hurts";
  // The Guardian (myid 2) deals more with its attack raised twice.
  EXPECT_GT(b.characters[1].hurt_dealt, a.characters[1].hurt_dealt);

  for (const Scenario* s : {&sound, &legacy}) {
    const fs::path log = folder / (s->legacy_results ? "legacy.jsonl" : "sound.jsonl");
    write_log(log, *s);
    const std::string text = read_file_text(log);
    const std::string header = text.substr(0, text.find('\n'));
    EXPECT_NE(
        header.find(std::string("\"legacy_results\":") + (s->legacy_results ? "true" : "false")),
        std::string::npos)
        << header;
    const VerifyResult verified = verify_log(log.string());
    EXPECT_TRUE(verified.agree) << s->legacy_results << ": line " << verified.line << "\n"
                                << verified.logged << "\n"
                                << verified.replayed;
  }

  // A header that names the other mode replays in that mode: the battle
  // parts from the log.
  const fs::path log = folder / "sound.jsonl";
  std::string text = read_file_text(log);
  replace(text, "\"legacy_results\":false", "\"legacy_results\":true");
  write_file_text(folder / "relabelled.jsonl", text);
  EXPECT_FALSE(verify_log((folder / "relabelled.jsonl").string()).agree);
}

TEST(EngineModesTest, BatchResultsRecordTheModeAndKeepModesApart) {
  const fs::path folder = suspending_duel();
  BatchOptions options;
  options.seeds = 2;
  const BatchResult sound = run_batch(load_scenario((folder / "sound.json").string()), options);
  const BatchResult legacy = run_batch(load_scenario((folder / "legacy.json").string()), options);
  EXPECT_FALSE(sound.legacy_results);
  EXPECT_TRUE(legacy.legacy_results);
  const std::string json = batch_to_json(legacy);
  EXPECT_NE(json.find("\"legacy_results\":true"), std::string::npos) << json;
  EXPECT_TRUE(batch_from_json("legacy", json).legacy_results);
  EXPECT_FALSE(batch_from_json("sound", batch_to_json(sound)).legacy_results);
  EXPECT_NE(format_batch(legacy).find("legacy results"), std::string::npos);
}

// One thread's kept layer serves battles of its own mode only.
TEST(EngineModesTest, AKeptLayerIsNotReusedForTheOtherMode) {
  const fs::path folder = suspending_duel();
  const Scenario sound = load_scenario((folder / "sound.json").string());
  const Scenario legacy = load_scenario((folder / "legacy.json").string());
  const std::uint64_t alone = Battle(legacy).run().digest;
  LayerSlot slot;
  BattleOptions options;
  options.slot = &slot;
  Battle(sound, options).run();
  EXPECT_EQ(Battle(legacy, options).run().digest, alone);
}

TEST(EngineModesTest, TheScenarioFieldIsTrueOrFalse) {
  const fs::path folder = suspending_duel();
  std::string text = read_file_text(folder / "sound.json");
  replace(text, "\"legacy_results\": false", "\"legacy_results\": 1");
  try {
    parse_scenario((folder / "sound.json").string(), text);
    ADD_FAILURE() << "read";
  } catch (const ScenarioError& e) {
    EXPECT_NE(std::string(e.what()).find("legacy_results: expected true or false"),
              std::string::npos)
        << e.what();
  }
}

}  // namespace
}  // namespace battleai::engine
