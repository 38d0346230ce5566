// The catalogue of bad scenario files and units tables: one row per kind of
// fault, each refused with a ScenarioError that names the file and the
// field (or the line and column of text that is not JSON). Never a crash,
// a hang, another exception or a battle other than the one written.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "battleai/engine/scenario.h"
#include "support/scratch.h"

namespace battleai::engine {
namespace {

namespace fs = std::filesystem;

// These four markers stand in a row's text for what to put at the path instead of a regular file.
// The test compares the whole text with them, so a row can't write a file that consists of exactly
// one of these words. As none of them is JSON, no sound file needs that.
const std::string kMissing = "<missing>";  // no file at all
const std::string kFolder = "<folder>";    // a folder where the file should be
const std::string kFifo = "<fifo>";        // a FIFO where the file should be
const std::string kDevice = "<device>";    // /dev/zero (through a link) where the file should be

// A scenario over the scratch configuration folder with `top` among its
// fields (top-level), `our` as our side's only character's fields and
// `enemy` as the enemy side's list.
std::string scenario(const std::string& top = "", const std::string& our = R"("id": 201)",
                     const std::string& enemy = R"({"id": 301})") {
  // The pieces are spliced in raw, without escaping, so a row can pass broken JSON on purpose. The
  // comma follows `top` only when there is one: scenario() gives {"config": "config", "our":
  // [{"id": 201}], "enemy": [{"id": 301}]}. Since `top` comes before both sides, an "enemy" passed
  // in it is the first of two, which is how the row for a side given twice works.
  return R"({"config": "config", )" + (top.empty() ? "" : top + ", ") + R"("our": [{)" + our +
         R"(}], "enemy": [)" + enemy + "]}";
}
// `fields` goes after an id that is already there, so passing "id": 202 makes a duplicate field,
// not a replacement. It must not be empty, or the comma before it would be left dangling and the
// text would no longer be JSON.
std::string our(const std::string& fields) {
  return scenario("", R"("id": 201, )" + fields);
}
// `rows` is the inside of the list with its own commas; an empty text gives an empty list.
std::string units(const std::string& rows) {
  return R"({"units": [)" + rows + "]}";
}
// The brackets balance, so nested(2, "1") is [[1]], which is well-formed. The rows with 5000 and
// 100000 levels therefore expect a refusal for depth alone, while the row with 20 expects the text
// to parse and the field's type to be refused. `depth` must not be negative, because the cast
// would turn it into an enormous length.
std::string nested(int depth, const std::string& inside) {
  return std::string(static_cast<std::size_t>(depth), '[') + inside +
         std::string(static_cast<std::size_t>(depth), ']');
}

// The rows fill these members by position, so their order is part of the table's format. A new
// member belongs at the end, or every row has to change.
struct Case {
  const char* what;
  // The test treats kFifo and kDevice here, and in `units`, just as it does the other two markers.
  std::string scenario;  // the scenario file's text, kMissing or kFolder
  // The empty text means the sample table only while in_units is false. With in_units true it is
  // written as it stands, which is how the row for an empty units table gets its file.
  std::string units;     // the units table's text ("" the sample's), kMissing or kFolder
  bool in_units;         // the message names the units table, not the scenario
  // This is matched as part of the message, so it may stop early, as the rows ending in "column "
  // do to leave the column number open.
  std::string says;      // what follows "<file>: "
};

// Rows that leave `units` empty lean on the sample table: it must hold units 201 and 301, and the
// row with HP -5 expects its message to quote 9000, a top the row itself doesn't set. Changing
// unit 201's HPTop in the sample means changing that row. Rows can be added anywhere, since their
// index only names a scratch folder.
std::vector<Case> cases() {
  // The units table rows use this text so that the fault can lie only in the table. It is 66
  // characters long, so the truncated row keeps 33 and ends inside the first character's "id" key,
  // with the quote, the object and the list all still open.
  const std::string good = scenario();
  // A complete, sound unit. The row for a duplicated unit lists it twice and expects the second,
  // units[1], to be blamed.
  const std::string unit = R"({"id": 201, "attrs": {"HPTop": 100}})";
  // Some rows hold more than one fault and so also fix the order of the checks. The rows with a
  // bad config have empty sides, yet expect the config message; the row where "our" is an object
  // also has an empty "enemy"; and the units with a bad name, level or sex lack hit points too.
  // For waves, the lowest missing one is named: clusters 1 and 3 give cluster 2, and so do 1 and
  // 1e15.
  return {
      // The file itself.
      {"missing file", kMissing, "", false, "cannot be read"},
      {"a folder in place of the file", kFolder, "", false, "cannot be read"},
      {"a FIFO in place of the file", kFifo, "", false, "cannot be read"},
      {"a device in place of the file", kDevice, "", false, "cannot be read"},
      {"empty file", "", "", false, "empty file"},
      {"blank file", " \n\t\r\n", "", false, "empty file"},
      {"malformed JSON", R"({"config": "config",, "our": []})", "", false,
       "not valid JSON at line 1, column "},
      {"malformed JSON on a later line", "{\n  \"config\": \"config\",\n  \"seed\": 7 8\n}", "",
       false, "not valid JSON at line 3, column "},
      {"truncated text", good.substr(0, good.size() / 2), "", false, "not valid JSON"},
      {"truncated inside a text", R"({"config": "conf)", "", false, "not valid JSON"},
      {"text after the object", good + " {}", "", false, "not valid JSON"},
      {"not UTF-8", R"({"name": ")" + std::string("\xff\xfe") + R"(", "config": "config"})", "",
       false, "not valid JSON"},
      {"a list at the top", "[" + good + "]", "", false, "expected an object at the top"},
      {"very deep nesting", nested(100000, ""), "", false, "not valid JSON"},
      {"very deep nesting in a field", our(R"("x": )" + nested(100000, "1")), "", false,
       "not valid JSON"},
      {"nesting in a number's place", our(R"("x": )" + nested(20, "1")), "", false,
       "our[0].x: expected a number"},
      {"non-finite number", our(R"("x": 1e400)"), "", false, "not valid JSON at line 1, column "},
      {"NaN", our(R"("x": NaN)"), "", false, "not valid JSON"},
      // Top-level fields.
      {"config missing", R"({"our": [{"id": 201}], "enemy": [{"id": 301}]})", "", false,
       "config: missing"},
      {"config of the wrong kind", R"({"config": ["config"], "our": [], "enemy": []})", "", false,
       "config: expected a text"},
      {"config naming no folder", R"({"config": "nowhere", "our": [], "enemy": []})", "", false,
       "config: no folder"},
      {"config holding a zero byte",
       R"({"config": "config\u0000/elsewhere", "our": [], "enemy": []})", "", false,
       "config: holds a zero byte"},
      {"name of the wrong kind", scenario(R"("name": 5)"), "", false, "name: expected a text"},
      {"misspelt field", scenario(R"("seeed": 7)"), "", false,
       "seeed: not a field here (the fields are name, config, seed"},
      {"field given twice", scenario(R"("seed": 7, "seed": 8)"), "", false, "seed: given twice"},
      {"side given twice", scenario(R"("enemy": [{"id": 302}])"), "", false, "enemy: given twice"},
      {"seed of the wrong kind", scenario(R"("seed": "7")"), "", false,
       "seed: expected a whole number of at least 0"},
      {"negative seed", scenario(R"("seed": -1)"), "", false,
       "seed: expected a whole number of at least 0"},
      {"fractional seed", scenario(R"("seed": 1.5)"), "", false,
       "seed: expected a whole number of at least 0"},
      {"seed beyond 64 bits", scenario(R"("seed": 1e30)"), "", false,
       "seed: expected a whole number of at least 0"},
      {"tick limit 0", scenario(R"("tick_limit": 0)"), "", false,
       "tick_limit: expected a whole number of at least 1"},
      {"fractional tick limit", scenario(R"("tick_limit": 10.5)"), "", false,
       "tick_limit: expected a whole number of at least 1"},
      {"huge tick limit", scenario(R"("tick_limit": 1e300)"), "", false,
       "tick_limit: expected a whole number of at most 10000000"},
      {"unknown ultra policy", scenario(R"("ultra_policy": "often")"), "", false,
       "ultra_policy: expected \"ready\" or \"never\", not \"often\""},
      {"ultra policy of the wrong kind", scenario(R"("ultra_policy": true)"), "", false,
       "ultra_policy: expected a text"},
      // Sides.
      {"side missing", R"({"config": "config", "our": [{"id": 201}]})", "", false,
       "enemy: missing"},
      {"side of the wrong kind", R"({"config": "config", "our": {"id": 201}, "enemy": []})", "",
       false, "our: expected a list"},
      {"empty side", R"({"config": "config", "our": [{"id": 201}], "enemy": []})", "", false,
       "enemy: needs at least one character"},
      {"a number for a character", R"({"config": "config", "our": [7], "enemy": [{"id": 301}]})",
       "", false, "our[0]: expected an object"},
      // Characters.
      {"id missing", scenario("", R"("level": 2)"), "", false, "our[0].id: missing"},
      {"id of the wrong kind", scenario("", R"("id": "201")"), "", false,
       "our[0].id: expected a number"},
      {"negative id", scenario("", R"("id": -201)"), "", false,
       "our[0].id: expected a whole number of at least 1"},
      {"id 0", scenario("", R"("id": 0)"), "", false,
       "our[0].id: expected a whole number of at least 1"},
      {"fractional id", scenario("", R"("id": 201.5)"), "", false,
       "our[0].id: expected a whole number of at least 1"},
      // An id no integer holds once made the message convert it (undefined).
      {"huge id", scenario("", R"("id": 2.6e82)"), "", false,
       "our[0].id: expected a whole number of at most 9007199254740992"},
      {"a unit id missing from the units table", scenario("", R"("id": 999)"), "", false,
       "our[0].id: no unit 999 in the units table"},
      {"misspelt character field", our(R"("lvl": 3)"), "", false, "our[0].lvl: not a field here"},
      {"a character's field given twice", our(R"("id": 202)"), "", false, "our[0].id: given twice"},
      {"level 0", our(R"("level": 0)"), "", false,
       "our[0].level: expected a whole number of at least 1"},
      {"fractional level", our(R"("level": 2.5)"), "", false,
       "our[0].level: expected a whole number of at least 1"},
      {"huge level", our(R"("level": 1e300)"), "", false,
       "our[0].level: expected a whole number of at most 9007199254740992"},
      {"negative awakening level", our(R"("juexinglevel": -1)"), "", false,
       "our[0].juexinglevel: expected a whole number of at least 0"},
      {"position of the wrong kind", scenario("", R"("id": 201)", R"({"id": 301, "x": "far"})"), "",
       false, "enemy[0].x: expected a number"},
      {"position out of range", our(R"("x": 1e16)"), "", false,
       "our[0].x: expected a number within -2^53 and 2^53, not 1e+16"},
      {"position far out of range", our(R"("y": -1e300)"), "", false,
       "our[0].y: expected a number within -2^53 and 2^53"},
      {"cluster 0", scenario("", R"("id": 201)", R"({"id": 301, "cluster": 0})"), "", false,
       "enemy[0].cluster: expected a whole number of at least 1"},
      {"fractional cluster", scenario("", R"("id": 201)", R"({"id": 301, "cluster": 1.5})"), "",
       false, "enemy[0].cluster: expected a whole number of at least 1"},
      {"no enemy in the first wave", scenario("", R"("id": 201)", R"({"id": 301, "cluster": 2})"),
       "", false, "enemy: no character in cluster 1, but one in cluster 2"},
      {"a wave left out", scenario("", R"("id": 201)", R"({"id": 301}, {"id": 302, "cluster": 3})"),
       "", false, "enemy: no character in cluster 2, but one in cluster 3"},
      {"a wave never reached",
       scenario("", R"("id": 201)", R"({"id": 301}, {"id": 302, "cluster": 1e15})"), "", false,
       "enemy: no character in cluster 2, but one in cluster 1000000000000000"},
      {"a wave for our side", our(R"("cluster": 2)"), "", false,
       "our[0].cluster: our side fights in every cluster; only enemies have a wave"},
      {"attributes of the wrong kind", our(R"("attrs": [5000])"), "", false,
       "our[0].attrs: expected an object"},
      {"unknown attribute", our(R"("attrs": {"Luck": 3})"), "", false,
       "our[0].attrs.Luck: not an attribute name"},
      {"attribute of the wrong kind", our(R"("attrs": {"PHY": null})"), "", false,
       "our[0].attrs.PHY: expected a number"},
      {"attribute given twice", our(R"("attrs": {"PHY": 1, "PHY": 2})"), "", false,
       "our[0].attrs.PHY: given twice"},
      {"huge attribute", our(R"("attrs": {"BAPower": 1e300})"), "", false,
       "our[0].attrs.BAPower: expected a number within -2^53 and 2^53"},
      {"an attribute the id field sets", our(R"("attrs": {"ID": 202})"), "", false,
       "our[0].attrs.ID: set by the id, level, x and y fields, not by attrs"},
      {"an attribute the x field sets", our(R"("attrs": {"X": 50})"), "", false,
       "our[0].attrs.X: set by the id, level, x and y fields"},
      {"no hit points", our(R"("attrs": {"HPTop": 0})"), "", false,
       "our[0].attrs.HPTop: expected HPTop above 0"},
      {"negative hit points", our(R"("attrs": {"HP": -5})"), "", false,
       "our[0].attrs.HP: expected hit points above 0 and at most HPTop (9000)"},
      {"hit points above the top", our(R"("attrs": {"HPTop": 100, "HP": 101})"), "", false,
       "our[0].attrs.HP: expected hit points above 0 and at most HPTop (100)"},
      // The units table of the configuration folder.
      {"units table missing", good, kMissing, true,
       "cannot be read (the units table of the configuration)"},
      {"units table a folder", good, kFolder, true, "cannot be read"},
      {"units table a FIFO", good, kFifo, true, "cannot be read"},
      {"units table a device", good, kDevice, true, "cannot be read"},
      {"empty units table", good, "", true, "empty file"},
      {"malformed units table", good, R"({"units": [{"id": 201,}]})", true,
       "not valid JSON at line 1, column "},
      {"truncated units table", good, R"({"units": [{"id": 201, "attrs": {"HPTop": 1)", true,
       "not valid JSON"},
      {"units table of the wrong kind", good, "[]", true, "expected an object at the top"},
      {"units list missing", good, "{}", true, "units: missing"},
      {"units list of the wrong kind", good, R"({"units": {"201": {}}})", true,
       "units: expected a list"},
      {"misspelt units table field", good, R"({"units": [], "unit": []})", true,
       "unit: not a field here"},
      {"unit of the wrong kind", good, units("201"), true, "units[0]: expected an object"},
      {"unit id missing", good, units(R"({"attrs": {"HPTop": 100}})"), true,
       "units[0].id: missing"},
      {"negative unit id", good, units(R"({"id": -201, "attrs": {"HPTop": 100}})"), true,
       "units[0].id: expected a whole number of at least 1"},
      {"fractional unit id", good, units(R"({"id": 201.5, "attrs": {"HPTop": 100}})"), true,
       "units[0].id: expected a whole number of at least 1"},
      {"huge unit id", good, units(R"({"id": 1e300, "attrs": {"HPTop": 100}})"), true,
       "units[0].id: expected a whole number of at most 9007199254740992"},
      {"a unit duplicated", good, units(unit + ", " + unit), true,
       "units[1].id: a second unit of this id"},
      {"misspelt unit field", good, units(R"({"id": 201, "atrs": {"HPTop": 100}})"), true,
       "units[0].atrs: not a field here (the fields are id, name, level, sex, attrs)"},
      {"a unit's field given twice", good,
       units(R"({"id": 201, "level": 2, "level": 3, "attrs": {"HPTop": 100}})"), true,
       "units[0].level: given twice"},
      {"unit name of the wrong kind", good, units(R"({"id": 201, "name": 7})"), true,
       "units[0].name: expected a text"},
      {"fractional unit level", good, units(R"({"id": 201, "level": 0.5})"), true,
       "units[0].level: expected a whole number of at least 1"},
      {"negative unit sex", good, units(R"({"id": 201, "sex": -1})"), true,
       "units[0].sex: expected a whole number of at least 0"},
      {"unit without hit points", good, units(R"({"id": 201, "attrs": {"PHY": 5}})"), true,
       "units[0].attrs.HPTop: expected HPTop above 0"},
      {"unit attribute beyond a double", good, units(R"({"id": 201, "attrs": {"HPTop": -1e999}})"),
       true, "not valid JSON at line 1, column "},
      {"very deep nesting in a unit", good, units(nested(5000, "")), true, "not valid JSON"},
  };
}

TEST(ScenarioInputTest, BadScenariosAndUnitTablesNameTheirFileAndField) {
  // Each run needs this folder without the entries of an earlier one: mkfifo and create_symlink
  // both fail on a path that already exists.
  const fs::path folder = scratch_folder("scenario_input");
  const std::string sample_units =
      read_file_text(fs::path(BATTLEAI_BATTLES_DIR) / "../config_battle/units.json");
  // The loop holds references into this vector, so it has to outlive them and stay unchanged.
  const std::vector<Case> table = cases();
  for (std::size_t i = 0; i < table.size(); ++i) {
    const Case& c = table[i];
    SCOPED_TRACE(c.what);
    // A folder for each row keeps one row's files from standing in for another's missing ones.
    const fs::path dir = folder / std::to_string(i);
    // The config folder is made even for rows without a units table, so those rows fail on the
    // table and not on a missing folder.
    fs::create_directories(dir / "config");
    const fs::path file = dir / "bad.json";
    const fs::path units_file = dir / "config" / "units.json";
    // Both files go through the same steps, so every marker works for either. The pairs copy the
    // path and the text, so the check for the units file below compares paths by value.
    for (const auto& [path, text] : {std::pair{file, c.scenario}, std::pair{units_file, c.units}}) {
      if (text == kFolder) {
        // On POSIX systems a folder can often be opened for reading and fails only at the read, so
        // a successful open doesn't prove there is a file.
        fs::create_directories(path);
      } else if (text == kFifo) {
        // Opening a FIFO to read normally blocks until a writer comes, and none ever does here, so
        // a reader that simply opened the path would hang the test. The assertion ends the test if
        // the FIFO can't be made, as the row would otherwise check a missing file.
        ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
      } else if (text == kDevice) {
        // /dev/zero never reaches an end, so reading until end of file would not finish. The link
        // gives the device the row's own path, which is the one the message must name.
        fs::create_symlink("/dev/zero", path);
      } else if (text != kMissing) {
        // Only an empty units text in a row about the scenario is replaced by the sample. An empty
        // scenario fails the path test and is written empty, as the "empty file" row needs. For
        // kMissing nothing is written at all.
        write_file_text(path,
                        text.empty() && path == units_file && !c.in_units ? sample_units : text);
      }
    }
    // The file is part of the match, so a right complaint about the wrong file fails. For a
    // missing id the expected text is the path of bad.json followed by ": our[0].id: missing".
    const std::string expected = (c.in_units ? units_file : file).string() + ": " + c.says;
    try {
      load_scenario(file.string());
      // This failure isn't fatal, so the remaining rows still run. An exception of another type
      // isn't caught here and fails the whole test.
      ADD_FAILURE() << "no error";
    } catch (const ScenarioError& e) {
      EXPECT_NE(std::string(e.what()).find(expected), std::string::npos)
          << e.what() << "\n  expected: " << expected;
    }
  }
}

// The rows above are faults of otherwise sound files: the same files
// without the fault read.
TEST(ScenarioInputTest, TheSoundFilesTheRowsStartFromRead) {
  const fs::path dir = scratch_folder("scenario_sound");
  fs::create_directories(dir / "config");
  // The test writes its own table so that the hit point limits are known. Unit 301 has HP equal to
  // HPTop, the highest value allowed.
  write_file_text(
      dir / "config" / "units.json",
      units(R"({"id": 201, "name": "A", "level": 2, "sex": 1, "attrs": {"HPTop": 100}},)"
            R"( {"id": 301, "attrs": {"HPTop": 50, "HP": 50}})"));
  // Many values sit right on a limit that the catalogue crosses: the largest tick limit, x at
  // -2^53, cluster 1 on our side, awakening level 0, and HP 100 of 100. The enemies repeat an id
  // and a wave, which only the units table forbids for ids. The first enemy gives no cluster and
  // must count as wave 1, or the scenario would be refused for having none there.
  write_file_text(dir / "good.json",
                  scenario(R"("seed": 7, "tick_limit": 10000000, "ultra_policy": "never")",
                           R"("id": 201, "level": 3, "x": -9007199254740992, "y": 0,)"
                           R"( "cluster": 1, "juexinglevel": 0, "attrs": {"HP": 100})",
                           R"({"id": 301}, {"id": 301, "cluster": 2}, {"id": 301, "cluster": 2})"));
  const Scenario s = load_scenario((dir / "good.json").string());
  EXPECT_EQ(s.seed, 7u);
  EXPECT_EQ(s.tick_limit, 10000000);
  ASSERT_EQ(s.our.size(), 1u);
  // -2^53 is exact in a double, so comparing for equality is sound.
  EXPECT_EQ(s.our[0].x, -9007199254740992.0);
  ASSERT_EQ(s.enemy.size(), 3u);
  EXPECT_EQ(s.enemy[2].cluster, 2);
}

// A scenario or units table longer than the reader's bound cannot be read.
TEST(ScenarioInputTest, FilesBeyondTheBoundCannotBeRead) {
  const fs::path dir = scratch_folder("scenario_bound");
  fs::create_directories(dir / "config");
  // The long names matter: they make this table longer than the 66 characters of the scenario, so
  // that one bound can admit the scenario and still refuse the table. Shortening them could break
  // the second case below.
  write_file_text(
      dir / "config" / "units.json",
      units(R"({"id": 201, "name": "a unit with a long name", "attrs": {"HPTop": 100}},)"
            R"( {"id": 301, "name": "another unit with a long name", "attrs": {"HPTop": 50}})"));
  const std::string text = scenario();  // shorter than the units table
  write_file_text(dir / "s.json", text);
  const std::string file = (dir / "s.json").string();
  // Without an explicit bound the same files load, so the refusals below come from the bound
  // alone.
  EXPECT_EQ(load_scenario(file).our.size(), 1u);
  // The bound is inclusive and applies to each file. At 65 the 66-character scenario is one too
  // long and is named itself; at 66 it is read, and the longer units table is the one refused.
  const struct {
    std::uint64_t bound;
    std::string says;
  } cases[] = {{text.size() - 1, file + ": cannot be read"},
               {text.size(), (dir / "config" / "units.json").string() + ": cannot be read"}};
  for (const auto& c : cases) {
    try {
      load_scenario(file, "", c.bound);
      ADD_FAILURE() << "no error at " << c.bound;
    } catch (const ScenarioError& e) {
      EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << e.what();
    }
  }
}

}  // namespace
}  // namespace battleai::engine
