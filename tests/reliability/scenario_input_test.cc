// Scenario texts the fuzzer found faults with, each refused with a clear
// error.
#include <gtest/gtest.h>

#include <string>

#include "battleai/engine/scenario.h"

namespace battleai::engine {
namespace {

TEST(ScenarioInputTest, RefusedWithTheirField) {
  const struct {
    const char* text;
    const char* says;
  } cases[] = {
      // An id no integer holds once made the message convert it (undefined).
      {R"({"config": "../config_battle", "our": [{"id": 2.6e82}], "enemy": [{"id": 201}]})",
       "our[0].id: no unit 2.6e+82 in the units table"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    try {
      parse_scenario(std::string(BATTLEAI_BATTLES_DIR) + "bad.json", c.text);
      ADD_FAILURE() << "no error";
    } catch (const ScenarioError& e) {
      EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << e.what();
    }
  }
}

}  // namespace
}  // namespace battleai::engine
