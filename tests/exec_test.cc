// Exec helper: exec classes by id range and the hand-over to the host.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battleai/datadefs/teamside.h"
#include "battleai/skills/exechelper.h"
#include "support/layer_fixture.h"

namespace battleai::testing {
namespace {

// Checks how ids fall into exec classes and what execute() passes on, using a test host that
// records each call as a line of text. The class checks need only the id, while the hand-over
// tests add characters and projectiles to the host first and then compare its log.
class ExecTest : public RecordLayerFixture {
 protected:
  ExecHelper& execs() { return layer->g_exechelper(); }
};

TEST_F(ExecTest, ClassBoundaries) {
  struct Case {
    double eid;
    bool hurt, move, projectile, effect;
  };
  // The rows sit on the edges of the ranges. Both ends belong to a class, so 29999 is hurt and
  // 30000 is move, while 29999.5 falls between them and has none. The same classes return at ten
  // times the ids, from 200000 to 599999.
  const Case cases[] = {
      {19999, false, false, false, false},  {20000, true, false, false, false},
      {29999, true, false, false, false},   {29999.5, false, false, false, false},
      {30000, false, true, false, false},   {49999, false, false, true, false},
      {50000, false, false, false, true},   {100000, false, false, false, false},
      {199999, false, false, false, false}, {200000, true, false, false, false},
      {299999, true, false, false, false},  {300000, false, true, false, false},
      {599999, false, false, false, true},  {600000, false, false, false, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(execs().is_hurtexec(c.eid), c.hurt) << c.eid;
    EXPECT_EQ(execs().is_moveexec(c.eid), c.move) << c.eid;
    EXPECT_EQ(execs().is_projectileexec(c.eid), c.projectile) << c.eid;
    EXPECT_EQ(execs().is_effectexec(c.eid), c.effect) << c.eid;
    // Only effect execs run at their own pace.
    EXPECT_EQ(execs().is_castersyncattackspeed(c.eid), !c.effect) << c.eid;
  }
}

TEST_F(ExecTest, ExecuteHandsTheNineArgumentsToTheHost) {
  TestCharacter& source = host.add_character(1);
  TestCharacter& target = host.add_character(3, kEnemy);
  TestProjectile& projectile = host.add_projectile(40001);
  // Drops whatever the setup logged, so the comparison below sees only the two executions.
  host.log().clear();
  execs().execute(20001, 1001, 2, &source, &projectile, &target, 5, true, 7);
  // A talent execution leaves out the last two.
  execs().execute(20002, 1002, 1, &source, nullptr, &target, 0);
  // The whole list is compared, so an extra or reordered call fails as well. Arguments left out
  // arrive as nil, distinct from a given 0 or false.
  EXPECT_EQ(host.log().entries(),
            (std::vector<std::string>{
                "aicontext.execute_exec(20001, 1001, 2, char 1, projectile 40001, char 3, 5, "
                "true, 7)",
                "aicontext.execute_exec(20002, 1002, 1, char 1, nil, char 3, 0, nil, nil)"}));
}

TEST_F(ExecTest, HostHookLetsEveryExecutionRun) {
  TestCharacter& source = host.add_character(1);
  host.log().clear();
  // The hook only answers true: the empty log shows that it starts nothing on the host itself.
  EXPECT_TRUE(execs().on_aiactionconroller_execute_exec(50001, 1001, 1, &source, nullptr, &source,
                                                        0, false, 0));
  EXPECT_TRUE(host.log().empty());
}

}  // namespace
}  // namespace battleai::testing
