// The configuration store: preload, the two modes, lookups by identifier,
// and the per-record caches.
#include <gtest/gtest.h>

#include <cmath>

#include "battleai/error.h"
#include "support/config_test_host.h"

namespace battleai::testing {
namespace {

// Builds the paths in kConfigTables order, so comparing them with the recorded reads checks the
// order and the number of reads as well as the names.
std::vector<std::string> table_paths(std::size_t count) {
  std::vector<std::string> paths;
  for (std::size_t i = 0; i < count; ++i)
    paths.push_back(kFolder + std::string(kConfigTables[i]) + ".txt");
  return paths;
}

TEST(ConfigStoreTest, FileModeReadsElevenTablesInLoadOrder) {
  StoreRig rig;
  ASSERT_FALSE(rig.store->has_configdata_hotfix());
  rig.preload();
  EXPECT_EQ(rig.reader.reads, table_paths(11));
  EXPECT_EQ(rig.console.lines,
            (std::vector<std::string>{"preloadconfig start", "preloadconfig finish"}));
  // With whole tables loaded from files, the host is not asked for single records.
  EXPECT_TRUE(rig.host.asks.empty());
}

TEST(ConfigStoreTest, PerRecordModeReadsOnlyTheThreeSmallTables) {
  StoreRig rig(true);
  ASSERT_TRUE(rig.store->has_configdata_hotfix());
  rig.preload();
  // The first three tables come from files in this mode too; the other kinds are asked for by id
  // when they are looked up.
  EXPECT_EQ(rig.reader.reads, table_paths(3));
  ASSERT_NE(rig.store->get_systemconfig(), nullptr);
  EXPECT_EQ(rig.store->get_systemconfig()->max_energy, 100);
}

TEST(ConfigStoreTest, SecondPreloadKeepsTheFirstData) {
  StoreRig rig;
  const ConfigData& first = rig.store->preload_allconfigdata(kFolder);
  // Both the file's content and the folder change before the second call, so a reload would show
  // up as 999 or as a failed read.
  rig.reader.files[std::string(kFolder) + "_system_config.txt"] = R"({"max_energy": 999})";
  // Cleared so that the check below sees only what the second preload reads.
  rig.reader.reads.clear();
  const ConfigData& second = rig.store->preload_allconfigdata("elsewhere/");
  EXPECT_EQ(&first, &second);
  EXPECT_EQ(rig.store->get_systemconfig()->max_energy, 100);
  EXPECT_TRUE(rig.reader.reads.empty());
  EXPECT_EQ(rig.console.lines.back(), "data already loaded");
  // Two lines from the first preload, start and finish, and one from the second.
  EXPECT_EQ(rig.console.lines.size(), 3u);
}

// The platform name is matched exactly, including case: "ios" reads through the plain reader, as
// the server platforms do.
TEST(ConfigStoreTest, PhonePlatformsReadThroughTheHost) {
  const struct {
    const char* platform;
    bool through_host;
  } cases[] = {
      {"IOS", true},           {"ANDROID", true},       {"SERVER", false},
      {"MACOS_SERVER", false}, {"WIN32_SERVER", false}, {"ios", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.platform);
    StoreRig rig(false, c.platform);
    rig.preload();
    const std::vector<std::string> all = table_paths(11);
    // One route carries all eleven tables and the other none, so a table read twice or by the
    // wrong route fails one of the two checks.
    EXPECT_EQ(rig.host.file_reads, c.through_host ? all : std::vector<std::string>{});
    EXPECT_EQ(rig.reader.reads, c.through_host ? std::vector<std::string>{} : all);
    EXPECT_NE(rig.store->get_skilldata(1001), nullptr);
  }
}

TEST(ConfigStoreTest, FightingParametersAreDividedBy100InBothModes) {
  for (bool per_record : {false, true}) {
    StoreRig rig(per_record);
    ConfigStore& store = rig.preload();
    const std::span<const double> p1 = store.get_fightingparameter(1);
    ASSERT_EQ(p1.size(), 8u);
    EXPECT_EQ(p1[0], 2.5);  // 250 in the file
    EXPECT_EQ(p1[1], 100);
    EXPECT_EQ(p1[7], 0.75);  // upper clamp
    EXPECT_EQ(store.get_fightingparameter(7)[6], 5);
    EXPECT_EQ(store.get_fightingparameter(10).size(), 8u);
    // Parameters are numbered from 1 to 10, and the number is not floored: 1.5 gives an empty
    // span, not parameter 1.
    for (double absent : {0.0, 11.0, 1.5, -1.0})
      EXPECT_TRUE(store.get_fightingparameter(absent).empty());
  }
}

// Before a preload, file mode answers with null or an empty span and does not throw, so callers
// have to check the result.
TEST(ConfigStoreTest, LookupsBeforePreloadFindNothing) {
  StoreRig rig;
  ConfigStore& s = *rig.store;
  EXPECT_EQ(s.get_systemconfig(), nullptr);
  EXPECT_EQ(s.get_convertfplist(), nullptr);
  EXPECT_TRUE(s.get_fightingparameter(1).empty());
  EXPECT_EQ(s.get_skilldata(1001), nullptr);
  EXPECT_EQ(s.get_baqispecialexec(801, 0), nullptr);
}

// The store keeps the last record found of a kind: lookups in a row of one
// id, then of others, then of the first again, give each id its own record
// in both modes, a file-mode lookup that found nothing before the preload
// finds its record after it, and in per-record mode the host is asked once
// per id.
TEST(ConfigStoreTest, RepeatedLookupsGiveEachIdItsRecord) {
  for (const bool per_record : {false, true}) {
    SCOPED_TRACE(per_record);
    StoreRig rig(per_record);
    ConfigStore& s = *rig.store;
    // Only file mode is probed early. In per-record mode these lookups would ask the host and
    // cache the records, and 1001 and 101 would then be missing from the asks expected below.
    if (!per_record) {
      EXPECT_EQ(s.get_skilldata(1001), nullptr);
      EXPECT_EQ(s.get_characterdata(101), nullptr);
    }
    rig.preload();
    rig.host.asks.clear();
    // The order matters: repeats and fractions of one id, a switch and a return, then the absent
    // 777 between two lookups of 1002. A remembered record must not answer for 777, nor may the
    // miss spoil the next 1002.
    const double skills[] = {1001, 1001, 1001.5, 1002, 1002, 1001, 1002.25, 777, 1002};
    for (double id : skills) {
      const SkillRecord* skill = s.get_skilldata(id);
      if (id == 777) {
        EXPECT_EQ(skill, nullptr);
        continue;
      }
      ASSERT_NE(skill, nullptr) << id;
      EXPECT_EQ(skill->id, std::floor(id));
    }
    for (double id : {101.0, 102.0, 101.0}) {
      ASSERT_NE(s.get_characterdata(id), nullptr);
      EXPECT_EQ(s.get_characterdata(id)->id, id);
    }
    for (double id : {20001.0, 20002.0, 20002.0, 20001.0}) {
      ASSERT_NE(s.get_hurtdata(id), nullptr);
      EXPECT_EQ(s.get_hurtdata(id)->id, id);
    }
    if (per_record) {
      // Keys are kind and floored id, in the order of first need. The nine skill lookups cost
      // three asks: 1001.5 and 1002.25 add none, and the absent 777 is asked for once.
      EXPECT_EQ(rig.host.asks, (std::vector<RecordKey>{{2, 1001},
                                                       {2, 1002},
                                                       {2, 777},
                                                       {1, 101},
                                                       {1, 102},
                                                       {4, 20001},
                                                       {4, 20002}}));
    }
  }
}

// File mode floors skill ids only; per-record mode floors every id.
TEST(ConfigStoreTest, IdentifierFlooring) {
  StoreRig files;
  ConfigStore& f = files.preload();
  EXPECT_NE(f.get_skilldata(1001.7), nullptr);
  // Record 20001 exists, as the next line shows; the fraction alone makes this lookup miss.
  EXPECT_EQ(f.get_hurtdata(20001.5), nullptr);
  EXPECT_NE(f.get_hurtdata(20001), nullptr);
  EXPECT_EQ(f.get_effectdata(50001.2), nullptr);

  StoreRig records(true);
  ConfigStore& r = records.preload();
  EXPECT_EQ(r.get_skilldata(12.7), nullptr);
  ASSERT_EQ(records.host.asks.size(), 1u);
  // The id is floored before the host sees it, even when no record comes back: 12.7 is asked for
  // as 12.
  EXPECT_EQ(records.host.asks[0], RecordKey(2, 12));
  const SkillRecord* skill = r.get_skilldata(1001.9);
  ASSERT_NE(skill, nullptr);
  EXPECT_EQ(skill->id, 1001);
  EXPECT_NE(r.get_hurtdata(20001.5), nullptr);
  EXPECT_EQ(records.host.asks.back(), RecordKey(4, 20001));
}

// Every per-record kind: floored id, one host call per record or absent id.
TEST(ConfigStoreTest, PerRecordLookupsAskTheHostOncePerId) {
  using Lookup = bool (*)(ConfigStore&, double);
  // Captureless lambdas convert to plain function pointers, which lets lookups with different
  // record types share one table. Kind 1 is not listed because an absent character throws instead
  // of returning null.
  const struct {
    int kind;
    double present;
    Lookup lookup;
  } kinds[] = {
      {2, 1001, [](ConfigStore& s, double id) { return s.get_skilldata(id) != nullptr; }},
      {3, 50001, [](ConfigStore& s, double id) { return s.get_effectdata(id) != nullptr; }},
      {4, 20001, [](ConfigStore& s, double id) { return s.get_hurtdata(id) != nullptr; }},
      {5, 40001, [](ConfigStore& s, double id) { return s.get_projectiledata(id) != nullptr; }},
      {6, 801, [](ConfigStore& s, double id) { return s.get_baqispecialexec(id, 0) != nullptr; }},
      {7, 7001, [](ConfigStore& s, double id) { return s.get_summonpropdata(id) != nullptr; }},
      {8, 60001, [](ConfigStore& s, double id) { return s.get_summonexecdata(id) != nullptr; }},
  };
  for (const auto& k : kinds) {
    SCOPED_TRACE(k.kind);
    StoreRig rig(true);
    ConfigStore& s = rig.preload();
    // The fractional id goes first, so the request itself must carry the floored id and the whole
    // id must then hit the cache. Asked the other way round, a cache hit could hide a missing
    // floor.
    EXPECT_TRUE(k.lookup(s, k.present + 0.5));
    EXPECT_TRUE(k.lookup(s, k.present));
    EXPECT_FALSE(k.lookup(s, 9999.4));
    EXPECT_FALSE(k.lookup(s, 9999));
    // Four lookups, two asks: 9999.4 is remembered as absent under 9999, so the second miss stays
    // off the host.
    EXPECT_EQ(rig.host.asks, (std::vector<RecordKey>{{k.kind, k.present}, {k.kind, 9999}}));
  }
}

TEST(ConfigStoreTest, PerRecordRecordsAreDecodedOnceAndShared) {
  StoreRig rig(true);
  ConfigStore& s = rig.preload();
  const HurtRecord* first = s.get_hurtdata(20001);
  rig.host.records.clear();  // a second decode would now find nothing
  EXPECT_EQ(s.get_hurtdata(20001.2), first);
  EXPECT_EQ(rig.host.asks.size(), 1u);
}

// An empty string is not decoded, which would raise a ConfigError; the id is remembered as absent,
// hence one ask for two lookups.
TEST(ConfigStoreTest, EmptyAnswerCountsAsAbsent) {
  StoreRig rig(true);
  rig.host.records[{2, 55}] = "";
  EXPECT_EQ(rig.store->get_skilldata(55), nullptr);
  EXPECT_EQ(rig.store->get_skilldata(55), nullptr);
  EXPECT_EQ(rig.host.asks.size(), 1u);
}

// Characters keep no not-found set: an absent character is a configuration
// error, and every lookup asks the host again.
TEST(ConfigStoreTest, AbsentCharacterIsAnErrorEveryTime) {
  StoreRig rig(true);
  ConfigStore& s = rig.preload();
  EXPECT_NE(s.get_characterdata(101), nullptr);
  EXPECT_THROW(s.get_characterdata(999), ConfigError);
  EXPECT_THROW(s.get_characterdata(999), ConfigError);
  // The character found is asked for once, the absent one on both lookups.
  EXPECT_EQ(rig.host.asks, (std::vector<RecordKey>{{1, 101}, {1, 999}, {1, 999}}));
  // The message names any id, even one past every integer type.
  for (const auto& [id, text] : {std::pair{999.0, "id 999:"}, std::pair{1e20, "id 1e+20:"}}) {
    try {
      s.get_characterdata(id);
      // ADD_FAILURE records the failure and carries on, so the second id is still tried.
      ADD_FAILURE() << "no error for " << id;
    } catch (const ConfigError& e) {
      EXPECT_NE(std::string(e.what()).find(text), std::string::npos) << e.what();
    }
  }
}

TEST(ConfigStoreTest, DomineerLookupTakesLevelPlusOne) {
  for (bool per_record : {false, true}) {
    SCOPED_TRACE(per_record);
    StoreRig rig(per_record);
    ConfigStore& s = rig.preload();
    const struct {
      double talent, level;
      double exec;  // special_condition element 3; 0: nil
    } cases[] = {
        {801, 0, 50003}, {801, 1, 50004}, {801, 2, 20005}, {801, 3, 0},
        {801, -1, 0},    {801, 0.5, 0},   {802, 0, 50002}, {999, 0, 0},
    };
    // Level 0 picks a talent's first entry. Talent 801 has entries for levels 0 to 2, so 3 runs
    // past the end and -1 falls before the start. A level of 0.5 is not rounded to a neighbour: it
    // finds nothing in either mode.
    for (const auto& c : cases) {
      const TalentLevelRecord* level = s.get_baqispecialexec(c.talent, c.level);
      if (c.exec == 0) {
        EXPECT_EQ(level, nullptr) << c.talent << " level " << c.level;
      } else {
        ASSERT_NE(level, nullptr) << c.talent << " level " << c.level;
        EXPECT_EQ(level->special_condition.num(3), c.exec);
      }
    }
  }
}

TEST(ConfigStoreTest, InnerEffectAndIgnoreLookups) {
  StoreRig rig;
  ConfigStore& s = rig.preload();
  ASSERT_NE(s.get_innereffectdata(50001, 0, 2), nullptr);
  EXPECT_EQ(s.get_innereffectdata(50001, 0, 2)->ID, 117);
  EXPECT_EQ(s.get_innereffectdata(50001, 999, 3)->ID, 287);  // the inner effect id is not used
  // The index counts from 1 to 3 and must be whole; 1.5 is not floored to 1.
  for (double index : {0.0, 4.0, 1.5})
    EXPECT_EQ(s.get_innereffectdata(50001, 0, index), nullptr);
  EXPECT_EQ(s.get_innereffectdata(59999, 0, 1), nullptr);

  EXPECT_TRUE(s.is_skill_ignoreeffect(1001, 154));
  // The skill id is floored here as in get_skilldata, so 1001.5 answers for 1001.
  EXPECT_TRUE(s.is_skill_ignoreeffect(1001.5, 154));
  EXPECT_TRUE(s.is_skill_ignoreeffect(1003, 126));
  EXPECT_FALSE(s.is_skill_ignoreeffect(1003, 154));
  EXPECT_FALSE(s.is_skill_ignoreeffect(1002, 154));
  EXPECT_FALSE(s.is_skill_ignoreeffect(4242, 154));
}

TEST(ConfigStoreTest, LoadedDataCanBeSharedBetweenStoresOfOneMode) {
  StoreRig a;
  a.preload();
  StoreRig b;
  ASSERT_TRUE(b.store->share_loaded(a.store->loaded()));
  // Equal pointers show that both stores use the same records, not copies of them.
  EXPECT_EQ(b.store->get_skilldata(1001), a.store->get_skilldata(1001));
  EXPECT_FALSE(b.store->share_loaded(a.store->loaded()));  // already loaded
  StoreRig per_record(true);
  // This store has loaded nothing yet, so the refusal comes from the difference in mode alone.
  EXPECT_FALSE(per_record.store->share_loaded(a.store->loaded()));
}

TEST(ConfigStoreTest, SummaryCountsTablesAndDerivedFields) {
  StoreRig rig;
  const ConfigSummary s = summarize(rig.store->preload_allconfigdata(kFolder));
  // Tables are numbered from 0 in the summary, so index 4 is the fifth table.
  EXPECT_EQ(s.tables[4].name, "_skill_list");
  EXPECT_EQ(s.tables[4].records, 21u);
  EXPECT_EQ(s.tables[1].records, 10u);
  EXPECT_EQ(s.fightingparameters, 10u);
  EXPECT_EQ(s.skills_with_ignoreeffs, 2u);
  EXPECT_EQ(s.ignoreeffs, 3u);
  EXPECT_EQ(s.hurts_with_listed_hitexecs, 3u);
  // Seven hurt records with three fixed hit execs each, plus 2, 0 and 1 from the three that carry
  // a list: 24. The empty list adds nothing here but still counts in the line above.
  EXPECT_EQ(s.hitexecs, 7 * 3 + 2 + 0 + 1u);
  EXPECT_EQ(s.summonexecs_with_group, 0u);
  EXPECT_EQ(s.talent_levels, 5u);
}

}  // namespace
}  // namespace battleai::testing
