// Sweeps of configuration fields, A/B comparisons, the field diff and the
// warnings on values that cannot be meant.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "battleai/engine/batch.h"
#include "battleai/engine/fields.h"
#include "battleai/engine/report.h"
#include "battleai/engine/source.h"
#include "battleai/engine/sweep.h"
#include "support/scratch.h"

namespace battleai::engine {
namespace {

namespace fs = std::filesystem;

// The folder and the name are joined without a separator, so BATTLEAI_BATTLES_DIR has to end in a
// slash. The name comes without its .json.
std::string battle_path(const std::string& name) {
  return std::string(BATTLEAI_BATTLES_DIR) + name + ".json";
}

TEST(EngineSweepTest, SettingsNameFieldsByNameOrPositionAndRefuseTheRest) {
  // A range reads first:last:step with both ends included: 400:800:200 gives 400, 600 and 800. The
  // field name resolves to the key conf and a position in its list.
  const SweepSetting named = parse_sweep_setting("_skill_hurt/20014/baseapfactor=400:800:200");
  EXPECT_EQ(named.key, "conf");
  EXPECT_EQ(named.position, 10);
  EXPECT_EQ(named.values, (std::vector<double>{400, 600, 800}));
  // An ending .txt is dropped from the table name, and exe:3 gives key and position directly. From
  // 1 to 2 in steps of 0.5 makes 1, 1.5 and 2, hence three values.
  const SweepSetting positional = parse_sweep_setting("_skill_list.txt/2014/exe:3=1:2:0.5");
  EXPECT_EQ(positional.table, "_skill_list");
  EXPECT_EQ(positional.key, "exe");
  EXPECT_EQ(positional.position, 3);
  EXPECT_EQ(positional.values.size(), 3u);
  EXPECT_EQ(parse_sweep_setting("_skill_hurt/20014/10=1:1:1").position, 10);
  // Among the refused are a setting without a range, one without a record, a last value below the
  // first, position 0 (positions count from 1), a step of 0 that would never reach the end, and a
  // table name that climbs out of the folder.
  for (const char* bad : {"_skill_hurt/20014/baseapfactor", "_skill_hurt/baseapfactor=1:2:1",
                          "_skill_hurt/20014/baseapfactor=2:1:1", "_skill_hurt/20014/0=1:2:1",
                          "_skill_hurt/20014/baseapfactor=1:2:0", "_skill_hurt/20014/x=1:5000:1",
                          "../x/20014/10=1:2:1"}) {
    SCOPED_TRACE(bad);
    EXPECT_THROW(parse_sweep_setting(bad), ScenarioError);
  }
  const Scenario scenario = load_scenario(battle_path("duel"));
  BatchOptions options;
  // Parsing and running both stand inside the EXPECT_THROW, so either may refuse the unknown
  // record, position or name.
  for (const char* missing : {"_skill_hurt/99999/baseapfactor=1:2:1", "_skill_hurt/20014/50=1:2:1",
                              "_skill_hurt/20014/nosuchfield=1:2:1"}) {
    SCOPED_TRACE(missing);
    EXPECT_THROW(run_sweep(scenario, {parse_sweep_setting(missing)}, options), ScenarioError);
  }
  // The lookup the other way round: position 10 gives back baseapfactor. For an exec list the
  // label also tells which inner effect the position falls in.
  EXPECT_EQ(conf_field_name("_skill_hurt", 10), "baseapfactor");
  EXPECT_EQ(field_label("_skill_effect", "exec", 27), "exec 27 (inner effect 2 changevalue)");
}

// The in-memory change plays as the same change written to a folder, the
// points do not depend on the threads, and shards merge to the sweep.
TEST(EngineSweepTest, APointPlaysAsTheWrittenChangeOnAnyThreadsAndShardsMerge) {
  const Scenario scenario = load_scenario(battle_path("5v5_asym"));
  // From 400 to 1600 in one step of 1200 makes two points. The table already holds 400, so
  // points[0] plays the configuration as it stands and points[1] the change.
  const std::vector<SweepSetting> settings = {
      parse_sweep_setting("_skill_hurt/20014/baseapfactor=400:1600:1200")};
  BatchOptions options;
  options.seeds = 12;
  options.threads = 1;
  const SweepResult one = run_sweep(scenario, settings, options);
  options.threads = 4;
  const SweepResult four = run_sweep(scenario, settings, options);
  EXPECT_EQ(sweep_to_json(one), sweep_to_json(four));
  ASSERT_EQ(one.points.size(), 2u);

  // The same field changed in a copied folder.
  const fs::path folder = scratch_folder("engine_sweep_written");
  for (const auto& entry : fs::directory_iterator(scenario.configfolder))
    fs::copy_file(entry.path(), folder / entry.path().filename(),
                  fs::copy_options::overwrite_existing);
  std::string text = read_file_text(folder / "_skill_hurt.txt");
  // The text runs from the record's key to its tenth number, so only baseapfactor is hit. The
  // comma at the end keeps 400 from matching the start of a longer number.
  const std::string from = "\"20014\": {\"conf\":[20014,1,0,0,0,8,5,0,0,400,";
  ASSERT_NE(text.find(from), std::string::npos);
  text.replace(text.find(from), from.size(), "\"20014\": {\"conf\":[20014,1,0,0,0,8,5,0,0,1600,");
  write_file_text(folder / "_skill_hurt.txt", text);
  const Scenario written = load_scenario(battle_path("5v5_asym"), folder.string());
  // Copied before the shards are set below, so the runs made with it play all 12 seeds.
  BatchOptions batch = options;
  const BatchResult r = run_batch(written, batch);
  EXPECT_EQ(r.wins_our, one.points[1].result.wins_our);
  EXPECT_EQ(r.ticks_sum, one.points[1].result.ticks_sum);
  EXPECT_EQ(r.characters[2].skills.at(2014).sum.hurt,
            one.points[1].result.characters[2].skills.at(2014).sum.hurt);
  // Without this, the equalities above could also hold if neither way of changing the field
  // reached the hurt.
  EXPECT_GT(one.points[1].result.characters[2].skills.at(2014).sum.hurt,
            one.points[0].result.characters[2].skills.at(2014).sum.hurt);

  std::vector<SweepResult> parts;
  options.shards = 3;
  // Shards are numbered from 1. Each goes through JSON and back, so the merge also shows that the
  // text keeps all that the sweep's own JSON needs.
  for (std::uint64_t k = 1; k <= 3; ++k) {
    options.shard = k;
    parts.push_back(
        sweep_from_json("part.json", sweep_to_json(run_sweep(scenario, settings, options))));
  }
  EXPECT_EQ(sweep_to_json(merge_sweeps(parts)), sweep_to_json(one));

  // A/B of the two points: the field diff names the field, the verdict
  // the skill, and its hurt change is flagged.
  const ReportSource a{"a.json", run_batch(scenario, batch)};
  const ReportSource b{"b.json", r};
  EXPECT_EQ(comparison_refusal(a, b), "");
  EXPECT_NE(
      comparison_refusal(a, a).find("a.json and a.json are results of the same configuration"),
      std::string::npos);
  // The diff reads the folders the two results name, so the copied folder must still hold the
  // 1600.
  const std::vector<ConfigChange> diff =
      config_diff(a.result.config_folder, b.result.config_folder);
  ASSERT_EQ(diff.size(), 1u);
  EXPECT_EQ(diff[0].file, "_skill_hurt.txt");
  EXPECT_EQ(diff[0].record, "20014");
  EXPECT_EQ(diff[0].field, "conf 10 baseapfactor");
  EXPECT_EQ(diff[0].before, "400");
  EXPECT_EQ(diff[0].after, "1600");
  bool flagged = false;
  for (const ChangeRow& row : comparison_rows(a.result, b.result)) {
    // The flag stays false when no row has this key, so a missing row fails the test as well as an
    // unflagged or falling one.
    if (row.key == "c3:2014:hurt") flagged = row.flagged() && row.b > row.a;
  }
  EXPECT_TRUE(flagged);
  EXPECT_EQ(comparison_verdict(a, b).rfind("our Archer \u00b7 Piercing Shot (2014) deals ", 0), 0u)
      << comparison_verdict(a, b);
}

TEST(EngineDesignWarningsTest, NameTheFileRecordAndFieldOfValuesThatCannotBeMeant) {
  const Scenario scenario = load_scenario(battle_path("5v5"));
  // The configuration as it stands gives no warnings, so those expected below come from the three
  // changes alone.
  EXPECT_TRUE(design_warnings(scenario.configfolder).empty());
  const fs::path folder = scratch_folder("engine_design_warnings");
  for (const auto& entry : fs::directory_iterator(scenario.configfolder))
    fs::copy_file(entry.path(), folder / entry.path().filename());
  // Each change is written back at once, so two changes to one file add up. A failed ASSERT in
  // here leaves only the lambda, not the test.
  const auto change = [&](const char* file, const std::string& from, const std::string& to) {
    std::string text = read_file_text(folder / file);
    ASSERT_NE(text.find(from), std::string::npos) << from;
    text.replace(text.find(from), from.size(), to);
    write_file_text(folder / file, text);
  };
  change("_skill_hurt.txt", "[20014,1,0,0,0,8,5,0,0,400,", "[20014,1,0,0,0,8,5,0,0,-400,");
  // The fourteenth and fifteenth numbers go from 0,0 to 2,150: hit exec condition 2 with a chance
  // of 150.
  change("_skill_hurt.txt", "[20013,1,0,0,0,8,5,0,0,80,5,1000,100,0,0,",
         "[20013,1,0,0,0,8,5,0,0,80,5,1000,100,2,150,");
  change("_skill_projectile.txt", "0,0,0,0,0,0,0,0,0,0,0,20011]", "0,0,0,0,0,0,0,0,0,0,0,50101]");
  const std::vector<std::string> warnings = design_warnings(folder.string() + "/");
  // The lists are compared in order: record 20013 comes before 20014 although it was changed after
  // it.
  const std::vector<std::string> expected = {
      "_skill_hurt.txt: record 20013: conf 15 hitexecparam: a chance of 150 (above 100) for hit "
      "exec condition 2",
      "_skill_hurt.txt: record 20014: conf 10 baseapfactor: -400 is negative; the hurt formula "
      "expects 0 or more",
      "_skill_projectile.txt: record 40101: conf 14 energyexec: 50101 is not a hurt exec id "
      "(20000-29999, 200000-299999)"};
  EXPECT_EQ(warnings, expected);
}

}  // namespace
}  // namespace battleai::engine
