// Tests of the test host itself.
#include <gtest/gtest.h>

#include "support/null_host.h"

namespace battleai::testing {
namespace {

TEST(NullHostTest, AnswersNeutralValues) {
  NullHost host;
  NullCharacter character;
  EXPECT_EQ(host.services().aicontext->get_character_by_myid(1), nullptr);
  EXPECT_TRUE(character.get_val("combatpower").is_nil());
  EXPECT_TRUE(character.get_currentfriendlist().empty());
}

}  // namespace
}  // namespace battleai::testing
