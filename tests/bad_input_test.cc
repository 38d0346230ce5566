// The catalogue of bad configuration: one row per kind of fault, in file
// mode (one table of the sample folder replaced) and in per-record mode (the
// host's answer for one record). Each row says what the layer must do: stop
// with a ConfigError that names the file (or record kind and id), record and
// field; load and warn in the check; or load and read on as documented (a
// missing record is nil). Never a crash, a hang or another exception.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "battleai/config/loadconfig.h"
#include "battleai/error.h"
#include "support/config_test_host.h"
#include "support/scratch.h"

namespace battleai::testing {
namespace {

// Selects which checks the file catalogue makes on a row: the text of the error, a search through
// the warnings, or the absence of problems followed by `reads`.
enum class Outcome {
  kError,    // the strict load stops, the check lists an error
  kWarning,  // both load; the check lists a warning
  kReadsOn,  // both load cleanly; `reads` says what the layer sees
};

using Reads = std::function<void(ConfigStore&)>;

// The rest of the sample folder stays as it is, so links between tables are checked against real
// neighbours of the replaced one.
struct FileCase {
  const char* what;
  const char* table;
  std::string text;  // "<missing>": the file is not there
  Outcome outcome;
  std::vector<std::string> says;  // parts of the error or warning, after the file name
  // Runs on the strictly loaded store, and only for rows that load; on an error row it would not
  // be called.
  Reads reads = nullptr;
};

// The same string is the key in the reader's file map and the name that messages quote, so both
// must be built here in one way.
std::string path_of(std::string_view table) {
  return kFolder + std::string(table) + ".txt";
}

// Used for nesting 100000 brackets deep and for runs of ",0" that push a value to a chosen
// position of a list.
std::string repeat(std::string_view s, int n) {
  std::string out;
  for (int i = 0; i < n; ++i)
    out += s;
  return out;
}

// A skill conf of `n` zeros with `at` (1-based) replaced by `value`.
std::string conf_with(int n, int at, std::string_view value) {
  // The value goes in as raw text, so a row can place things that are no valid number:
  // `conf_with(3, 2, "NaN")` gives `[0,NaN,0]`. A string has to bring its own quotes.
  std::string out = "[";
  for (int i = 1; i <= n; ++i) {
    if (i > 1) out += ",";
    out += i == at ? std::string(value) : "0";
  }
  return out + "]";
}

bool contains_all(const std::string& line, const std::string& head,
                  const std::vector<std::string>& parts) {
  // With a start of 0, `rfind` can match only at the beginning, so this is a prefix test: the
  // message must open with the file or record it is about. The parts may then stand anywhere and
  // in any order.
  if (line.rfind(head, 0) != 0) return false;
  for (const std::string& p : parts) {
    if (line.find(p) == std::string::npos) return false;
  }
  return true;
}

std::vector<FileCase> file_cases() {
  // Deep enough that a reader recursing once per bracket could run out of stack. Rows use it both
  // where the layer reads the value and where it must skip it.
  const std::string deep = repeat("[", 100000) + repeat("]", 100000);
  // Summon exec 60002 of skill 1030 summons character 105, whose skill 1030
  // it is: each summon summons again.
  std::string summoning = sample_files().at(path_of("_skill_summon"));
  // Replaces the first "7003" in the table, so the sample must contain it: `replace` throws
  // `std::out_of_range` when `find` comes back empty-handed.
  summoning.replace(summoning.find("7003"), 4, "105");
  // A replacement text holds the whole table, so records of the sample that are not repeated in it
  // are gone, and links to them from other tables can add warnings of their own. Each row
  // therefore names the one message it is after.
  return {
      {"a summon that summons itself again",
       "_skill_summon",
       summoning,
       Outcome::kWarning,
       {"record 60002, field exec element 7: its summon 105 casts it again",
        "a group or a cap bounds one summoner's summons"}},
      {"missing file", "_skill_hurt", "<missing>", Outcome::kError, {"cannot be read"}},
      {"empty file", "_skill_list", "", Outcome::kError, {"malformed JSON"}},
      {"blank file", "_system_config", " \n\t ", Outcome::kError, {"malformed JSON"}},
      {"malformed JSON",
       "_skill_list",
       R"({"1001": {"conf": [1,,2]}})",
       Outcome::kError,
       {"record 1001", "field conf", "malformed JSON"}},
      {"truncated text",
       "_skill_hurt",
       R"({"20001": {"conf": [20001, 1, 0, 0, 0, 10)",
       Outcome::kError,
       {"record 20001", "field conf", "malformed JSON"}},
      {"truncated after a record",
       "_skill_projectile",
       R"({"40001": {"conf": [0, 6]},)",
       Outcome::kError,
       {"malformed JSON"}},
      {"wrong kind: string for a number",
       "_skill_list",
       R"({"1001": {"conf": )" + conf_with(12, 10, "\"3\"") + "}}",
       Outcome::kError,
       {"record 1001", "field conf position 10", "expected a number, found a string"}},
      {"wrong kind: object for a list",
       "_character_list",
       R"({"101": {"sk": {"1": 1001}}})",
       Outcome::kError,
       {"record 101", "field sk", "expected a list, found an object"}},
      {"wrong kind: boolean in a list",
       "_skill_effect",
       R"({"50001": {"tok": [[1, true]]}})",
       Outcome::kError,
       {"record 50001", "field tok", "expected a number, found a boolean"}},
      {"wrong kind: table of the wrong shape",
       "_fighting_parameter",
       R"({"p": [1]})",
       Outcome::kError,
       {"expected a list, found an object"}},
      {"negative id",
       "_skill_hurt",
       R"({"-5": {"conf": [-5, 1]}})",
       Outcome::kReadsOn,
       {},
       [](ConfigStore& s) {
         // The sign is part of the identifier: the record is found under -5 and not under 5. The
         // ASSERT in such a lambda leaves just the lambda, which is enough to protect the lines
         // after it from a null pointer.
         ASSERT_NE(s.get_hurtdata(-5), nullptr);
         EXPECT_EQ(s.get_hurtdata(5), nullptr);
       }},
      {"fractional hurt id",
       "_skill_hurt",
       R"({"20001.5": {"conf": [1]}})",
       Outcome::kReadsOn,
       {},
       [](ConfigStore& s) {
         // Hurt lookups compare the identifier as given, so 20001.5 finds its record and 20001
         // does not. Skill lookups floor first, which is why the same kind of key draws a warning
         // in the next row.
         EXPECT_NE(s.get_hurtdata(20001.5), nullptr);
         EXPECT_EQ(s.get_hurtdata(20001), nullptr);
       }},
      {"fractional skill id: skill lookups floor",
       "_skill_list",
       R"({"1001.5": {"conf": [1]}})",
       Outcome::kWarning,
       {"record 1001.5", "floor identifiers"},
       [](ConfigStore& s) { EXPECT_EQ(s.get_skilldata(1001.5), nullptr); }},
      {"huge id",
       "_skill_hurt",
       R"({"1e300": {"conf": [1]}})",
       Outcome::kWarning,
       {"record 1e+300", "2^53 or beyond"}},
      {"id past exact whole numbers",
       "_skill_projectile",
       R"({"9007199254740993": {"conf": [0, 6]}})",
       Outcome::kWarning,
       {"record 9007199254740992: the identifier is 2^53 or beyond"}},
      // Keys that are not identifiers name no record any lookup can find:
      // the record is left out and the check says so.
      {"key beyond a double",
       "_skill_hurt",
       R"({"1e400": {"conf": [1]}})",
       Outcome::kWarning,
       {"key \"1e400\": not an identifier", "its record is left out"}},
      {"key that is not a number",
       "_skill_summon",
       R"({"wolf": {"conf": [60001]}})",
       Outcome::kWarning,
       {"key \"wolf\": not an identifier"}},
      {"key with text after the number",
       "_skill_effect",
       R"({"50001x": {"tok": [[1]]}})",
       Outcome::kWarning,
       {"key \"50001x\": not an identifier"},
       [](ConfigStore& s) { EXPECT_EQ(s.get_effectdata(50001), nullptr); }},
      {"key written with an escape",
       "_skill_list",
       R"({"\u0031001": {"conf": [1001]}})",
       Outcome::kWarning,
       {"key \"\\u0031001\": not an identifier"},
       [](ConfigStore& s) { EXPECT_EQ(s.get_skilldata(1001), nullptr); }},
      // A record given twice: the later replaces the earlier.
      {"a character duplicated",
       "_character_list",
       R"({"101": {"sk": [1001]}, "102": {"sk": [1001]}, "101": {"sk": [1002]}})",
       Outcome::kWarning,
       {"record 101: given again (key \"101\"), which replaces the earlier record"},
       [](ConfigStore& s) { EXPECT_EQ(s.get_characterdata(101)->sk.num(1), 1002); }},
      {"one record under two spellings",
       "_skill_hurt",
       R"({"20001": {"conf": [1]}, "20001.0": {"conf": [2, 3]}})",
       Outcome::kWarning,
       {"record 20001: given again (key \"20001.0\")"},
       [](ConfigStore& s) { EXPECT_EQ(s.get_hurtdata(20001)->conf_size, 2u); }},
      {"dangling: a skill naming a missing hurt",
       "_skill_list",
       R"({"1001": {"conf": [1001], "exe": [20001, 0, 5, 0, 29999, 0, 6, 0]}})",
       Outcome::kWarning,
       {"record 1001, field exe element 5: hurt 29999 does not exist"}},
      {"dangling: a character naming a missing skill",
       "_character_list",
       R"({"101": {"sk": [1001, 1999]}})",
       Outcome::kWarning,
       {"record 101, field sk element 2: skill 1999 does not exist"}},
      {"dangling: a summon naming a missing property record",
       "_skill_summon",
       R"({"60001": {"conf": [60001], "exec": [1,100,0,1,1,0,7999,0,0,0,0,0,0,0]}})",
       Outcome::kWarning,
       {"record 60001, field exec element 7: summon property record 7999 does not exist"}},
      {"dangling: a hurt's hit exec naming a missing effect",
       "_skill_hurt",
       R"({"20001": {"conf": )" + conf_with(18, 16, "59999") + "}}",
       Outcome::kWarning,
       {"record 20001, field conf position 16: effect exec 59999 does not exist"}},
      {"unreachable record",
       "_skill_hurt",
       R"({"20001": {"conf": [1]}, "20002": {"conf": [1]}, "20003": {"conf": [1]},)"
       R"( "20004": {"conf": [1]}, "20005": {"conf": [1]}, "20006": {"conf": [1]},)"
       R"( "20007": {"conf": [1]}, "20500": {"conf": [1]}})",
       Outcome::kWarning,
       {"record 20500: no character or talent reaches it"}},
      {"a hurt that names itself",
       "_skill_hurt",
       R"({"20001": {"conf": )" + conf_with(18, 17, "20001") + "}}",
       Outcome::kWarning,
       {"record 20001, field conf position 17: refers to its own record"}},
      {"an effect that names itself",
       "_skill_effect",
       R"({"50001": {"tok": [[50001]]}})",
       Outcome::kWarning,
       {"record 50001, field tok element 1 element 1: refers to its own record"}},
      // Effect numbers: a whole number from 101 to 500, or 0 for no inner
      // effect. Beyond int, processors would convert the number differently.
      {"effect number beyond int",
       "_skill_effect",
       R"({"50001": {"exec": [3e9]}})",
       Outcome::kWarning,
       {"record 50001, field exec element 1: effect number 3e+09 is out of range"}},
      {"effect number below the catalogue, in the third inner effect",
       "_skill_effect",
       R"({"50001": {"exec": [101)" + repeat(",0", 37) + ",-5]}}",
       Outcome::kWarning,
       {"record 50001, field exec element 39: effect number -5 is out of range",
        "(a whole number from 101 to 500)"}},
      {"effect number above the catalogue",
       "_skill_effect",
       R"({"50001": {"exec": [0)" + repeat(",0", 18) + ",501]}}",
       Outcome::kWarning,
       {"record 50001, field exec element 20: effect number 501 is out of range"}},
      {"effect number not whole",
       "_skill_effect",
       R"({"50001": {"exec": [150.5]}})",
       Outcome::kWarning,
       {"record 50001, field exec element 1: effect number 150.5 is out of range"}},
      {"short lists",
       "_skill_list",
       R"({"1001": {"conf": [1001, 1], "exe": [20001]}})",
       Outcome::kReadsOn,
       {},
       [](ConfigStore& s) {
         const SkillRecord* r = s.get_skilldata(1001);
         ASSERT_NE(r, nullptr);
         // Positions past the end of a short conf read as absent and not as 0, so callers can tell
         // a missing value from a written zero.
         EXPECT_EQ(r->castcondition, std::nullopt);
         EXPECT_EQ(r->searchtype, std::nullopt);
         EXPECT_FALSE(r->castparams.present());
         EXPECT_EQ(r->exe.size(), 1u);
       }},
      {"short inner effect block",
       "_skill_effect",
       R"({"50001": {"exec": [292, 1, 2]}})",
       Outcome::kReadsOn,
       {},
       [](ConfigStore& s) {
         // Three numbers are enough for the first inner effect to exist with its number; what lies
         // beyond them, such as `changevalue`, is absent.
         const InnerEffectRecord* first = s.get_innereffectdata(50001, 292, 1);
         ASSERT_NE(first, nullptr);
         EXPECT_EQ(first->ID, 292);
         EXPECT_EQ(first->changevalue, std::nullopt);
         // The second inner effect lies wholly past the end of the list, yet the lookup still
         // returns a record, one without an ID. The pointer is used directly because of that.
         EXPECT_EQ(s.get_innereffectdata(50001, 0, 2)->ID, std::nullopt);
       }},
      {"short fighting parameter",
       "_fighting_parameter",
       R"([{"p": [250]}])",
       Outcome::kReadsOn,
       {},
       [](ConfigStore& s) {
         ASSERT_EQ(s.get_fightingparameter(1).size(), 1u);
         // The stored 250 is read as 2.5, that is, divided by 100. Lists are counted from 1, so
         // index 2 lies past the single entry and reads as an empty list instead of failing.
         EXPECT_EQ(s.get_fightingparameter(1)[0], 2.5);
         EXPECT_TRUE(s.get_fightingparameter(2).empty());
       }},
      // Positions the layer does not read are skipped unseen, whatever they hold.
      {"very deep nesting in an unread position",
       "_skill_list",
       R"({"1001": {"conf": [1001, )" + deep + ", NaN]}}",
       Outcome::kReadsOn,
       {},
       [](ConfigStore& s) { EXPECT_EQ(s.get_skilldata(1001)->conf_size, 3u); }},
      {"very deep nesting in a read field",
       "_character_list",
       R"({"101": {"sk": )" + deep + "}}",
       Outcome::kError,
       {"record 101", "field sk element 1, expected a number, found a list"}},
      {"non-finite number",
       "_skill_list",
       R"({"1001": {"conf": )" + conf_with(12, 10, "NaN") + "}}",
       Outcome::kError,
       {"record 1001", "malformed JSON"}},
      {"infinite number",
       "_system_config",
       R"({"max_energy": Infinity})",
       Outcome::kError,
       {"malformed JSON"}},
      {"number beyond a double",
       "_skill_list",
       R"({"1001": {"conf": )" + conf_with(12, 4, "1e400") + "}}",
       Outcome::kError,
       {"record 1001", "field conf position 4"}},
      {"huge number within a double",
       "_system_config",
       R"({"max_energy": 1e308})",
       Outcome::kReadsOn,
       {},
       [](ConfigStore& s) { EXPECT_EQ(s.get_systemconfig()->max_energy, 1e308); }},
      {"huge integer",
       "_system_config",
       R"({"get_energy": 123456789012345678901234567890})",
       Outcome::kReadsOn,
       {},
       [](ConfigStore& s) {
         // The integer has 30 digits, more than a double can hold, so it is read as the nearest
         // double, about 1.23e29, instead of being refused.
         EXPECT_DOUBLE_EQ(*s.get_systemconfig()->get_energy, 1.2345678901234568e29);
       }},
  };
}

// The ends of the effect catalogue and an absent inner effect are sound.
TEST(BadInputTest, EffectNumbersOfTheCatalogueAreNotWarned) {
  StoreRig rig;
  // An inner effect takes 19 numbers, so effect numbers stand at elements 1, 20 and 39. Here 101
  // and 18 zeros fill elements 1 to 19, 500 is element 20, and 18 more zeros put the final 0 at
  // element 39. The rows above place their 501 and -5 by the same count.
  rig.reader.files[path_of("_skill_effect")] =
      R"({"50001": {"exec": [101)" + repeat(",0", 18) + ",500" + repeat(",0", 18) + ",0]}}";
  const ConfigCheck check = check_config(kFolder, &rig.reader);
  EXPECT_TRUE(check.problems.empty()) << ::testing::PrintToString(check.problems);
  // Other warnings are let through: replacing the table takes away effects that the rest of the
  // sample may still name.
  for (const std::string& w : check.warnings)
    EXPECT_EQ(w.find("effect number"), std::string::npos) << w;
}

TEST(BadInputTest, FileModeCatalogue) {
  // Taken from the folder on disk and not from a rig, so no row can influence it; it is compared
  // at the very end.
  const std::vector<std::string> sample_warnings = check_config(kSampleFolder).warnings;
  for (const FileCase& c : file_cases()) {
    SCOPED_TRACE(c.what);
    // A new rig for each row starts again from the full sample, so a replaced or removed table
    // does not reach the next row.
    StoreRig rig;
    if (c.text == "<missing>") {
      // Erasing the entry makes the reader fail for this table, unlike an empty text, which is
      // read and then rejected as malformed JSON.
      rig.reader.files.erase(path_of(c.table));
    } else {
      rig.reader.files[path_of(c.table)] = c.text;
    }
    const std::string head = "configuration file \"" + path_of(c.table) + "\"";
    std::string error;
    // Only `ConfigError` is caught. Any other exception leaves the test body and fails it, which
    // keeps to the rule that bad configuration raises nothing else. An empty `error` afterwards
    // means that the load went through.
    try {
      rig.preload();
    } catch (const ConfigError& e) {
      error = e.what();
    }
    // The check reads the same files as the strict load but collects what it finds instead of
    // stopping, so it must give back a config even when there are errors.
    const ConfigCheck check = check_config(kFolder, &rig.reader);
    ASSERT_NE(check.config, nullptr);
    switch (c.outcome) {
      case Outcome::kError:
        EXPECT_TRUE(contains_all(error, head, c.says)) << error;
        ASSERT_FALSE(check.problems.empty());
        // The faulty table has to come first in the list and carry the same text as the strict
        // load's error, so both ways of loading describe a fault alike.
        EXPECT_TRUE(contains_all(check.problems.front(), head, c.says)) << check.problems.front();
        // A load that stopped must leave nothing behind: the store may not offer a half-read
        // configuration.
        EXPECT_EQ(rig.store->loaded(), nullptr);
        break;
      case Outcome::kWarning: {
        ASSERT_EQ(error, "");
        EXPECT_TRUE(check.problems.empty()) << ::testing::PrintToString(check.problems);
        bool found = false;
        // The position of the warning is left open, because the replaced table can cause others
        // before it.
        for (const std::string& w : check.warnings)
          found = found || contains_all(w, head, c.says);
        EXPECT_TRUE(found) << ::testing::PrintToString(check.warnings);
        if (c.reads) c.reads(*rig.store);
        break;
      }
      // Only problems are ruled out here. Warnings are not looked at, since a shortened table may
      // leave links from other tables pointing at nothing.
      case Outcome::kReadsOn:
        ASSERT_EQ(error, "");
        EXPECT_TRUE(check.problems.empty()) << ::testing::PrintToString(check.problems);
        if (c.reads) c.reads(*rig.store);
        break;
    }
  }
  // The sample folder itself is sound.
  EXPECT_TRUE(check_config(kSampleFolder).problems.empty());
  // Leaves room for up to two warnings in the sample while still noticing when a change to the
  // checks makes it draw more.
  EXPECT_LE(sample_warnings.size(), 2u) << ::testing::PrintToString(sample_warnings);
}

struct RecordCase {
  const char* what;
  RecordKind kind;
  double id;
  // An empty text stands for a host that has no record under this kind and id.
  std::string json;
  bool error;             // true: the lookup raises ConfigError naming kind and id
  std::string says;       // part of the error
  // Must be set on every row without an error, as the test calls it with no null check.
  Reads reads = nullptr;  // otherwise, what the layer reads
};

// The record types have no common base here, so the result is a plain `const void*`. The test
// wants the call itself, which reads the record and raises the error.
const void* lookup(ConfigStore& s, RecordKind kind, double id) {
  switch (kind) {
    case RecordKind::kCharacter:
      return s.get_characterdata(id);
    case RecordKind::kSkill:
      return s.get_skilldata(id);
    case RecordKind::kEffect:
      return s.get_effectdata(id);
    case RecordKind::kHurt:
      return s.get_hurtdata(id);
    case RecordKind::kProjectile:
      return s.get_projectiledata(id);
    case RecordKind::kDomineer:
      // Records of this kind are reached through a lookup with a second argument; the rows expect
      // the error while the record is read, so 0 will do.
      return s.get_baqispecialexec(id, 0);
    case RecordKind::kSummonProp:
      return s.get_summonpropdata(id);
    case RecordKind::kSummonExec:
      return s.get_summonexecdata(id);
  }
  // Reached only by a value outside the listed kinds; every case above returns.
  return nullptr;
}

TEST(BadInputTest, PerRecordCatalogue) {
  // The same depth as in the file catalogue, since both ways of loading have to survive it.
  const std::string deep = repeat("[", 100000) + repeat("]", 100000);
  const RecordCase cases[] = {
      {"empty answer: an absent record, asked once", RecordKind::kHurt, 29999, "", false, "",
       [](ConfigStore& s) { EXPECT_EQ(s.get_hurtdata(29999), nullptr); }},
      {"empty answer for a character", RecordKind::kCharacter, 109, "", true,
       "kind 1 id 109: the host supplied no record"},
      {"malformed JSON", RecordKind::kSkill, 1001, R"({"conf": [1,,2]})", true,
       "kind 2 id 1001: field conf, malformed JSON"},
      {"truncated text", RecordKind::kEffect, 50001, R"({"exec": [292, 1)", true,
       "kind 3 id 50001"},
      {"wrong kind", RecordKind::kSummonProp, 7001, R"({"inherit": "all"})", true,
       "kind 7 id 7001: field inherit, expected a number, found a string"},
      {"wrong kind of record", RecordKind::kDomineer, 801, R"({"special_condition": [1]})", true,
       "kind 6 id 801: expected a list, found an object"},
      {"very deep nesting", RecordKind::kProjectile, 40001, R"({"conf": [0, )" + deep + "]}", true,
       "kind 5 id 40001: field conf position 2, expected a number, found a list"},
      {"very deep nesting in an unread field", RecordKind::kProjectile, 40001,
       R"({"x": )" + deep + R"(, "conf": [0, 6]})", false, "",
       [](ConfigStore& s) { EXPECT_EQ(s.get_projectiledata(40001)->throwtype, 6); }},
      {"non-finite number", RecordKind::kHurt, 20001, R"({"conf": [0, 0, 0, 0, 0, 0, 0, NaN]})",
       true, "kind 4 id 20001: field conf"},
      {"number beyond a double", RecordKind::kHurt, 20001,
       R"({"conf": [0, 0, 0, 0, 0, 0, 0, -1e999]})", true,
       "kind 4 id 20001: field conf position 8"},
      {"short summon exec: no group", RecordKind::kSummonExec, 60001,
       R"({"conf": [60001, 0, 0, 0, 0, 0, 1, 5], "exec": [1, 100]})", false, "",
       [](ConfigStore& s) {
         const SummonExecRecord* r = s.get_summonexecdata(60001);
         ASSERT_NE(r, nullptr);
         // The exec list stops after two numbers, so the group is absent, while the inner summon
         // still exists with rate 100 and no summon id.
         EXPECT_FALSE(r->group.has_value());
         ASSERT_TRUE(r->innersummons.has_value());
         EXPECT_EQ((*r->innersummons)[0].rate, 100);
         EXPECT_EQ((*r->innersummons)[0].summonid, std::nullopt);
       }},
      {"negative and fractional ids are floored", RecordKind::kSkill, -3, R"({"conf": [-3, 1]})",
       false, "", [](ConfigStore& s) { EXPECT_NE(s.get_skilldata(-2.5), nullptr); }},
  };
  for (const RecordCase& c : cases) {
    SCOPED_TRACE(c.what);
    // The flag puts the store into per-record mode: records are asked of the host at the first
    // lookup, so `preload` succeeds even on rows whose record is bad.
    StoreRig rig(true);
    rig.preload();
    // The sample's own record has to go first, or the rows with an empty answer would find it. The
    // map is keyed by the kind as a number together with the id.
    rig.host.records.erase({static_cast<int>(c.kind), c.id});
    if (!c.json.empty()) rig.host.records[{static_cast<int>(c.kind), c.id}] = c.json;
    if (c.error) {
      const std::string head = "configuration record ";
      try {
        lookup(*rig.store, c.kind, c.id);
        // This records a failure and does not throw, so the handler below cannot mistake it for
        // the expected error.
        ADD_FAILURE() << "no error";
      } catch (const ConfigError& e) {
        // The head must open the message; the kind number and id in `says` then show which record
        // the host answered badly.
        EXPECT_TRUE(contains_all(e.what(), head, {c.says})) << e.what();
      }
      continue;
    }
    // In the row for negative ids the record is stored under -3 and looked up as -2.5, which
    // floors to -3 and so finds it.
    c.reads(*rig.store);
    c.reads(*rig.store);  // from the cache, or from the not-found set
    // After two rounds of reads the host may have been asked once at most. For the absent record
    // this shows that "not found" is remembered as well.
    EXPECT_LE(rig.host.asks.size(), 1u);
  }
}

// The platform's file reader over a real folder: a table that is not a
// regular file, or is larger than the reader's bound, cannot be read, like a
// missing one, without waiting on a FIFO, reading a device or aborting on a
// folder; the strict load stops and the check lists it among its problems.
TEST(BadInputTest, TablesThatAreNotRegularFilesOrTooLargeCannotBeRead) {
  namespace fs = std::filesystem;
  // Numbers the scratch folders, so that each kind works on its own copy and no left-over FIFO or
  // link meets the next one.
  int row = 0;
  for (const std::string kind : {"folder", "fifo", "device", "larger than the bound"}) {
    SCOPED_TRACE(kind);
    const fs::path folder = engine::scratch_folder("bad_table_" + std::to_string(row++));
    fs::copy(kSampleFolder, folder);
    const fs::path table = folder / "_skill_hurt.txt";
    // The bound: the largest table but this one, which is made larger.
    std::uint64_t bound = kMaxFileBytes;
    if (kind == "larger than the bound") {
      // Start from 0 and take the largest of the other tables, so that all of them still fit and
      // only the hurt table can be refused.
      bound = 0;
      for (const fs::directory_entry& e : fs::directory_iterator(folder)) {
        if (e.path() != table) bound = std::max<std::uint64_t>(bound, e.file_size());
      }
      // The table's own text plus `bound` spaces is longer than the bound for any text that is not
      // empty. Trailing spaces are valid in JSON, so the size is the only reason left to refuse
      // the file.
      engine::write_file_text(
          table, engine::read_file_text(table) + std::string(static_cast<std::size_t>(bound), ' '));
    } else {
      // The regular file must make way first, because a folder, a FIFO or a link cannot be created
      // under a name that is taken.
      fs::remove(table);
    }
    if (kind == "folder") fs::create_directories(table);
    if (kind == "fifo") {
      // Nothing ever writes to this FIFO, so a plain blocking open for reading would wait forever
      // and hang the test.
      ASSERT_EQ(mkfifo(table.c_str(), 0600), 0);
    }
    // The link leads to a device that never reaches an end, so a reader that followed it and read
    // on would not finish.
    if (kind == "device") fs::create_symlink("/dev/zero", table);
    // Table names are appended to the folder as they are, so the separator at the end is needed.
    const std::string dir = folder.string() + "/";
    const std::string says = "configuration file \"" + dir + "_skill_hurt.txt\" cannot be read";
    PlainFileReader reader(bound);
    const ConfigCheck check = check_config(dir, &reader);
    ASSERT_FALSE(check.problems.empty());
    // All four kinds must give the very same message as a missing file, compared in full and not
    // in parts.
    EXPECT_EQ(check.problems.front(), says);
    try {
      load_config(dir, &reader);
      // As above, a recorded failure and not an exception, so a load that wrongly succeeds is
      // reported.
      ADD_FAILURE() << "no error";
    } catch (const ConfigError& e) {
      EXPECT_EQ(e.what(), says);
    }
  }
  // Within the bound the same reader reads the sample.
  EXPECT_TRUE(check_config(kSampleFolder).problems.empty());
}

}  // namespace
}  // namespace battleai::testing
