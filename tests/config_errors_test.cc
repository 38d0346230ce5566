// Bad configuration: missing tables, malformed JSON and wrong-kind fields
// fail the preload (or the per-record lookup) with a ConfigError that says
// where, and leave nothing half-loaded.
#include <gtest/gtest.h>

#include <cstring>

#include "battleai/config/loadconfig.h"
#include "battleai/error.h"
#include "config/configtables.h"
#include "support/config_test_host.h"

namespace battleai::testing {
namespace {

std::string path_of(std::string_view table) {
  return kFolder + std::string(table) + ".txt";
}

// Preloads and returns the ConfigError's message ("" when it loads).
std::string preload_error(StoreRig& rig) {
  try {
    rig.preload();
  } catch (const ConfigError& e) {
    return e.what();
  }
  return "";
}

void expect_nothing_loaded(StoreRig& rig) {
  EXPECT_EQ(rig.store->loaded(), nullptr);
  EXPECT_EQ(rig.store->get_systemconfig(), nullptr);
  EXPECT_EQ(rig.store->get_skilldata(1001), nullptr);
  EXPECT_TRUE(rig.store->get_fightingparameter(1).empty());
  EXPECT_EQ(rig.console.lines, std::vector<std::string>{"preloadconfig start"});
}

TEST(ConfigErrorsTest, MissingTableFile) {
  StoreRig rig;
  rig.reader.files.erase(path_of("_skill_projectile"));
  EXPECT_EQ(preload_error(rig), "configuration file \"cfg/_skill_projectile.txt\" cannot be read");
  expect_nothing_loaded(rig);
}

TEST(ConfigErrorsTest, FailedPreloadCanBeRetried) {
  StoreRig rig;
  const std::string skills = rig.reader.files[path_of("_skill_list")];
  rig.reader.files[path_of("_skill_list")] = "{";
  EXPECT_NE(preload_error(rig), "");
  rig.reader.files[path_of("_skill_list")] = skills;
  EXPECT_EQ(preload_error(rig), "");
  EXPECT_NE(rig.store->get_skilldata(1001), nullptr);
}

// A bad table replaces one sample table; the message names the file, the
// record, the field and, where the text allows, the byte of the fault.
TEST(ConfigErrorsTest, BadTablesNameWhereTheyFail) {
  const struct {
    const char* table;
    const char* text;
    const char* message;  // expected ConfigError text after the file name
    const char* at;       // text at the reported byte; nullptr: not checked
  } cases[] = {
      {"_skill_list", R"({"1001": {"conf": [0, 0, 0, 5,, 6]}})",
       "record 1001, field conf position 5, malformed JSON", ", 6]"},
      {"_skill_list", R"({"1001": {"conf": [1, 2,, 3]}})",
       "record 1001, field conf, malformed JSON", nullptr},
      {"_skill_list", R"({"1001": {"conf": [1, 2)", "malformed JSON", nullptr},
      {"_skill_list", R"({"1001": {"t": 1 "exe": []}})", "record 1001, malformed JSON", nullptr},
      {"_skill_list", R"({"1001": {"conf": [0,0,0,0,0,0,0,0,0,"x"]}})",
       "record 1001, field conf position 10, expected a number, found a string", "\"x\""},
      {"_skill_list", R"({"1001": {"conf": [0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,154]}})",
       "record 1001, field conf position 17, expected a list, found a number", "154"},
      {"_skill_list", R"({"7": {"exe": [1, 2, {"a": 1}]}})",
       "record 7, field exe element 3, expected a number, found an object", "{\"a\""},
      {"_character_list", R"({"101": {"label": [1, "x"]}})",
       "record 101, field label element 2, expected a number, found a string", "\"x\""},
      {"_skill_list", R"([1, 2])", "expected an object, found a list", "[1, 2]"},
      {"_skill_list", R"({"1001": 5})", "record 1001, expected an object, found a number", "5}"},
      {"_skill_list", R"({"1001": {}} x)", "unexpected text after the document", "x"},
      {"_skill_hurt",
       R"({"20001": {"conf": [0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,)"
       R"(0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,[],0,["many"]]}})",
       "record 20001, field conf position 42 element 1, expected a number, found a string",
       "\"many\""},
      {"_skill_effect", R"({"50001": {"param": [[1], 2]}})",
       "record 50001, field param element 2, expected a list, found a number", "2]"},
      {"_fighting_parameter", R"([{"p": [1, 2]}, {"p": [1, true]}])",
       "record 2, field p element 2, expected a number, found a boolean", "true"},
      {"_domineer_site_list_hash", R"({"801": [{"special_condition": "x"}]})",
       "record 801, element 1, field special_condition, expected a list, found a string", "\"x\""},
      {"_system_config", R"({"max_energy": [100]})", "field max_energy, expected a number",
       "[100]"},
      {"_convert_fp_list", R"(7)", "expected an object or a list, found a number", "7"},
      {"_convert_fp_list", R"({"1": [1, 10]})", "expected a list, found an object", "{\"1\""},
      // Refused before any value is read: no byte to name.
      {"_system_config", R"({"max_energy)", "malformed JSON (A string is opened", nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    StoreRig rig;
    rig.reader.files[path_of(c.table)] = c.text;
    const std::string message = preload_error(rig);
    const std::string prefix = "configuration file \"" + path_of(c.table) + "\": ";
    ASSERT_EQ(message.substr(0, prefix.size()), prefix) << message;
    EXPECT_NE(message.find(c.message), std::string::npos) << message;
    const std::size_t byte = message.find(" at byte ");
    if (c.at) {
      ASSERT_NE(byte, std::string::npos) << message;
      const std::size_t offset = std::stoul(message.substr(byte + 9));
      EXPECT_EQ(std::string_view(c.text).substr(offset).substr(0, std::strlen(c.at)), c.at)
          << message;
    }
    expect_nothing_loaded(rig);
  }
}

// Where the layer only asks whether a value is a given number (a skill's
// `t` is 1) or is a list (a character's `label`, hurt conf 42), a value of
// any other kind reads as absent, in both modes.
TEST(ConfigErrorsTest, ValuesOnlyTestedReadOtherKindsAsAbsent) {
  const char* const others[] = {R"("1")", "true", R"({"a": 1})", "[1]", R"("x")", "7"};
  for (bool per_record : {false, true}) {
    for (const char* other : others) {
      SCOPED_TRACE(std::string(other) + (per_record ? " per record" : " file"));
      const std::string skill = std::string(R"({"conf": [1], "t": )") + other + "}";
      const std::string character = std::string(R"({"sk": [1001], "label": )") + other + "}";
      const std::string hurt = std::string(R"({"conf": [0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,7,8,9,)") +
                               R"(0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,[],0,)" + other + "]}";
      StoreRig rig(per_record);
      rig.reader.files[path_of("_skill_list")] = "{\"1\": " + skill + "}";
      rig.reader.files[path_of("_character_list")] = "{\"2\": " + character + "}";
      rig.reader.files[path_of("_skill_hurt")] = "{\"3\": " + hurt + "}";
      rig.host.records[{2, 1}] = skill;
      rig.host.records[{1, 2}] = character;
      rig.host.records[{4, 3}] = hurt;
      ASSERT_EQ(preload_error(rig), "");
      const SkillRecord* s = rig.store->get_skilldata(1);
      const CharacterRecord* c = rig.store->get_characterdata(2);
      const HurtRecord* h = rig.store->get_hurtdata(3);
      ASSERT_TRUE(s && c && h);
      const std::string_view text = other;
      // A number stays a number, a list of numbers a list; the rest is absent.
      EXPECT_EQ(s->t.has_value(), text == "7");
      EXPECT_EQ(c->label.present(), text == "[1]");
      EXPECT_EQ(h->morehitexecs.is_number(), text == "7");
      EXPECT_EQ(h->morehitexecs.is_list(), text == "[1]");
      EXPECT_EQ(h->hitexecs.size(), text == "[1]" ? 4u : 3u);
      EXPECT_EQ(c->sk.num(1), 1001);
      EXPECT_EQ(h->hitexec1, 7);
    }
  }
}

// A checking load reports every record holding a value of the wrong kind,
// leaves those records out and keeps the others; a file that cannot be read
// or decoded is reported and the next file still checked.
TEST(ConfigErrorsTest, CheckReportsEveryFaultyRecord) {
  StoreRig rig;
  rig.reader.files[path_of("_skill_list")] =
      R"({"1": {"conf": [0, 0, 0, "four"]}, "2": {"conf": [1]}, "3": {"exe": [1, [2]]},)"
      R"( "4": {"conf": [0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 5]}, "5": {"t": "x"}})";
  rig.reader.files[path_of("_fighting_parameter")] = R"([{"p": [1]}, {"p": ["x"]}, {"p": [3]}])";
  rig.reader.files[path_of("_domineer_site_list_hash")] =
      R"({"801": [{"special_condition": [1]}, {"special_condition": 2}], "802": [{}]})";
  rig.reader.files[path_of("_skill_summon")] = R"({"60001": {"conf": [1,)";
  rig.reader.files.erase(path_of("_skill_projectile"));
  rig.reader.files[path_of("_system_config")] = R"({"max_energy": "full"})";

  const ConfigCheck check = check_config(kFolder, &rig.reader);
  const struct {
    const char* table;
    const char* message;  // after the file name
    const char* at;       // text at the reported byte; nullptr: no byte
  } expected[] = {
      {"_system_config", "field max_energy, expected a number, found a string", "\"full\""},
      {"_fighting_parameter", "record 2, field p element 1, expected a number, found a string",
       "\"x\""},
      {"_skill_list", "record 1, field conf position 4, expected a number, found a string",
       "\"four\""},
      {"_skill_list", "record 3, field exe element 2, expected a number, found a list", "[2]"},
      {"_skill_list", "record 4, field conf position 17, expected a list, found a number", "5]"},
      {"_domineer_site_list_hash",
       "record 801, element 2, field special_condition, expected a list, found a number", "2}"},
      {"_skill_summon", "record 60001, field conf, malformed JSON", nullptr},
  };
  ASSERT_EQ(check.problems.size(), std::size(expected) + 1)
      << ::testing::PrintToString(check.problems);
  for (std::size_t i = 0; i < std::size(expected); ++i) {
    const std::string& problem = check.problems[i];
    const std::string head =
        "configuration file \"" + path_of(expected[i].table) + "\": " + expected[i].message;
    EXPECT_EQ(problem.substr(0, head.size()), head) << problem;
    const std::size_t byte = problem.find(" at byte ");
    if (!expected[i].at) continue;
    ASSERT_NE(byte, std::string::npos) << problem;
    const std::string& text = rig.reader.files[path_of(expected[i].table)];
    EXPECT_EQ(text.substr(std::stoul(problem.substr(byte + 9)), std::strlen(expected[i].at)),
              expected[i].at)
        << problem;
  }
  EXPECT_EQ(check.problems.back(),
            "configuration file \"cfg/_skill_projectile.txt\" cannot be read");
  // The sound records are kept, the faulty ones left out.
  const ConfigData& data = *check.config;
  EXPECT_EQ(data.skills.size(), 2u);
  EXPECT_NE(data.skills.find(2), nullptr);
  EXPECT_NE(data.skills.find(5), nullptr);
  EXPECT_EQ(data.talents.size(), 1u);
  EXPECT_NE(data.talents.find(802), nullptr);
  ASSERT_EQ(data.fightingparameters.size(), 3u);
  EXPECT_FALSE(data.fightingparameters[1].present());
  EXPECT_EQ(data.fightingparameters[2].num(1), 0.03);
  EXPECT_NE(data.hurts.find(20001), nullptr);  // untouched tables load whole
  EXPECT_TRUE(check_config(kSampleFolder).problems.empty());
}

// Positions and fields that the layer does not read may hold anything.
TEST(ConfigErrorsTest, UnreadPositionsAndFieldsAreIgnored) {
  StoreRig rig;
  rig.reader.files[path_of("_skill_list")] =
      R"({"1001": {"conf": ["name", {"x": [1]}, null, 5, 6, "seven", 7, 8, 9, 10, 11, 12,)"
      R"( "13", 14, 15, 16, [154], 18, "19", [20]], "desc": {"text": "ok"}, "t": null},)"
      R"( "label": {"conf": [1]}})";
  ASSERT_EQ(preload_error(rig), "");
  const SkillRecord* s = rig.store->get_skilldata(1001);
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->conf_size, 20u);
  EXPECT_EQ(s->ultraenergy, 5);
  EXPECT_EQ(s->castcondition, 10);
  EXPECT_EQ(s->t, std::nullopt);                      // null reads as absent
  EXPECT_EQ(rig.store->loaded()->skills.size(), 1u);  // the non-numeric key is no record
}

TEST(ConfigErrorsTest, ByteOrderMarkIsSkipped) {
  StoreRig rig;
  rig.reader.files[path_of("_system_config")] = "\xEF\xBB\xBF{\"max_energy\": 90}";
  ASSERT_EQ(preload_error(rig), "");
  EXPECT_EQ(rig.store->get_systemconfig()->max_energy, 90);
}

TEST(ConfigErrorsTest, DuplicateIdentifierKeepsTheLastRecord) {
  StoreRig rig;
  rig.reader.files[path_of("_skill_projectile")] =
      R"({"40001": {"conf": [0, 6]}, "40002": {"conf": [0, 1]}, "40001": {"conf": [0, 7]}})";
  ASSERT_EQ(preload_error(rig), "");
  EXPECT_EQ(rig.store->get_projectiledata(40001)->throwtype, 7);
  EXPECT_EQ(rig.store->loaded()->projectiles.size(), 2u);
}

// Per-record answers that do not decode name the kind and id; nothing is
// cached, so the next lookup asks again.
TEST(ConfigErrorsTest, MalformedPerRecordAnswer) {
  const struct {
    int kind;
    double id;
    const char* json;
    const char* message;
  } cases[] = {
      {2, 12, R"({"conf": [1,)", "configuration record kind 2 id 12: field conf, malformed JSON"},
      {4, 20001, R"({"conf": [0,0,0,0,0,0,0,[1]]})",
       "configuration record kind 4 id 20001: field conf position 8, expected a number, found a "
       "list at byte 24"},
      {6, 801, R"({"special_condition": [1]})",
       "configuration record kind 6 id 801: expected a list, found an object at byte 0"},
      {1, 101, R"("101")",
       "configuration record kind 1 id 101: expected an object or a list, found a string"},
      {3, 50001, R"({"exec": [1, "2)", "configuration record kind 3 id 50001: malformed JSON"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.json);
    StoreRig rig(true);
    rig.preload();
    rig.host.records[{c.kind, c.id}] = c.json;
    auto lookup = [&] {
      switch (c.kind) {
        case 1:
          rig.store->get_characterdata(c.id);
          break;
        case 2:
          rig.store->get_skilldata(c.id);
          break;
        case 3:
          rig.store->get_effectdata(c.id);
          break;
        case 4:
          rig.store->get_hurtdata(c.id);
          break;
        case 6:
          rig.store->get_baqispecialexec(c.id, 0);
          break;
      }
    };
    try {
      lookup();
      FAIL() << "no error";
    } catch (const ConfigError& e) {
      EXPECT_EQ(std::string(e.what()).substr(0, std::strlen(c.message)), c.message) << e.what();
    }
    EXPECT_THROW(lookup(), ConfigError);
    EXPECT_EQ(rig.host.asks.size(), 2u);
  }
}

// A record that fails half-way leaves nothing for the next one to pick up.
TEST(ConfigErrorsTest, FailedPerRecordDecodeLeavesNothingBehind) {
  StoreRig rig(true);
  rig.host.records[{3, 1}] = R"({"exec": [292, 1, 2], "conf": "x"})";
  rig.host.records[{3, 2}] = R"({"conf": [1]})";
  EXPECT_THROW(rig.store->get_effectdata(1), ConfigError);
  const EffectExecRecord* e = rig.store->get_effectdata(2);
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(e->target, 1);
  EXPECT_EQ(e->innereffs[0].ID, std::nullopt);
}

}  // namespace
}  // namespace battleai::testing
