// Scenario files: what a good one gives, and the message a bad one gets.
#include <gtest/gtest.h>

#include <string>

#include "battleai/engine/rng.h"
#include "battleai/engine/scenario.h"

namespace battleai::engine {
namespace {

// Scenario text is parsed straight from strings, under invented file names in the battles folder,
// so that the relative config path still resolves to real tables. The good text checks what is
// read, what is overridden and what is filled in; each bad text must raise a ScenarioError whose
// message holds the expected fragment. The generator tests at the end stand apart and need no
// files. File names are appended to this folder with no separator, so the macro has to end in a
// slash.
const std::string kDir = BATTLEAI_BATTLES_DIR;

TEST(EngineScenarioTest, ReadsTheSampleWithUnitDefaultsAndOverrides) {
  const std::string text = R"({"config": "../config_battle", "seed": 5, "tick_limit": 100,
    "our": [{"id": 201, "level": 3, "x": -10, "attrs": {"HPTop": 777}}],
    "enemy": [{"id": 301, "cluster": 2}, {"id": 301}]})";
  const Scenario s = parse_scenario(kDir + "inline.json", text);
  // The name is the file name without its extension: inline.json gives "inline".
  EXPECT_EQ(s.name, "inline");
  EXPECT_EQ(s.seed, 5u);
  EXPECT_EQ(s.tick_limit, 100);
  ASSERT_EQ(s.our.size(), 1u);
  EXPECT_EQ(s.our[0].level, 3);
  EXPECT_EQ(s.our[0].x, -10);
  EXPECT_EQ(s.our[0].attrs.value[AttrType::HPTop], 777);
  EXPECT_TRUE(s.our[0].attrs.set[AttrType::BAPower]);  // from the units table
  EXPECT_EQ(s.enemy[0].cluster, 2);
  EXPECT_EQ(s.enemy[0].name, "Goblin");
  // The text names no policy, so this is the default.
  EXPECT_EQ(s.ultra_policy, UltraPolicy::kReady);
  EXPECT_NE(s.configfolder.find("config_battle/"), std::string::npos);
}

TEST(EngineScenarioTest, BadScenariosNameTheFileAndTheField) {
  const std::string sides = R"("our": [{"id": 201}], "enemy": [{"id": 301}])";
  struct Case {
    std::string text;
    std::string message;
  };
  // Each message is a fragment searched for in the whole error text, so a row may stop early, as
  // the seed row does after its colon. Rows built with `sides` have two valid sides, which leaves
  // the top-level field as the only mistake.
  const Case cases[] = {
      {"{", "bad.json: not valid JSON"},
      {"[1]", "bad.json: expected an object at the top"},
      {"{" + sides + "}", "bad.json: config: missing"},
      {R"({"config": "no_such_folder", )" + sides + "}", "bad.json: config: no folder"},
      {R"({"config": 3, )" + sides + "}", "bad.json: config: expected a text"},
      {R"({"config": "../config_battle", "seed": -1, )" + sides + "}", "bad.json: seed:"},
      {R"({"config": "../config_battle", "tick_limit": 0.5, )" + sides + "}",
       "bad.json: tick_limit: expected a whole number of at least 1"},
      {R"({"config": "../config_battle", "ultra_policy": "often", )" + sides + "}",
       "bad.json: ultra_policy: expected \"ready\" or \"never\""},
      {R"({"config": "../config_battle", "enemy": [{"id": 301}]})", "bad.json: our: missing"},
      {R"({"config": "../config_battle", "our": [], "enemy": [{"id": 301}]})",
       "bad.json: our: needs at least one character"},
      {R"({"config": "../config_battle", "our": [{"id": 999}], "enemy": [{"id": 301}]})",
       "bad.json: our[0].id: no unit 999"},
      {R"({"config": "../config_battle", "our": [{"level": 2}], "enemy": [{"id": 301}]})",
       "bad.json: our[0].id: missing"},
      {R"({"config": "../config_battle", "our": [{"id": 201}], "enemy": [{"id": 301, "x": "far"}]})",
       "bad.json: enemy[0].x: expected a number"},
      {R"({"config": "../config_battle", "our": [{"id": 201, "attrs": {"Luck": 3}}], "enemy": [{"id": 301}]})",
       "bad.json: our[0].attrs.Luck: not an attribute name"},
      {R"({"config": "../config_battle", "our": [7], "enemy": [{"id": 301}]})",
       "bad.json: our[0]: expected an object"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    try {
      parse_scenario(kDir + "bad.json", c.text);
      // Reached only when the bad text was accepted. An exception of another type is not caught
      // below and fails the test too.
      ADD_FAILURE() << "no error";
    } catch (const ScenarioError& e) {
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
    }
  }
}

TEST(EngineScenarioTest, AMissingFileIsAClearError) {
  EXPECT_THROW(load_scenario(kDir + "no_such_scenario.json"), ScenarioError);
}

TEST(EngineRngTest, TheMappingIsFixed) {
  // Pinned outputs: the generator and its mapping are part of every digest.
  Rng rng(42);
  // The draws share one state, so the order matters: 92 and 991803 are right only after these
  // three calls to next().
  EXPECT_EQ(rng.next(), 1546998764402558742u);
  EXPECT_EQ(rng.next(), 6990951692964543102u);
  EXPECT_EQ(rng.next(), 12544586762248559009u);
  const double percent = rng.percent();
  EXPECT_EQ(percent, 92);
  const std::uint64_t below = rng.below(1000000);
  EXPECT_EQ(below, 991803u);
}

TEST(EngineRngTest, DrawsStayInTheirRanges) {
  Rng rng(7);
  for (int i = 0; i < 10000; ++i) {
    // The percentage runs from 0 to 99 and never reaches 100, and below(n) stays under n, which
    // leaves below(1) nothing but 0.
    const double p = rng.percent();
    ASSERT_GE(p, 0);
    ASSERT_LE(p, 99);
    ASSERT_LT(rng.below(3), 3u);
    ASSERT_EQ(rng.below(1), 0u);
  }
}

}  // namespace
}  // namespace battleai::engine
