// Character predicates: hit-point ratio, cannons, findability by skill and
// the all-rivals-dead test.
#include "battleai/targets/characterhelper.h"

#include <gtest/gtest.h>

#include <optional>

#include "battleai/actions/actiontype.h"
#include "battleai/datadefs/attrtype.h"
#include "battleai/datadefs/characterdataopcode.h"
#include "battleai/datadefs/teamlisttype.h"
#include "battleai/datadefs/teamside.h"
#include "support/layer_fixture.h"

namespace battleai {
namespace {

using ::battleai::testing::LayerFixture;
using ::battleai::testing::TestCharacter;

// Gives each test one character on either side. Both are references to characters owned by the
// host, so they have to stay valid when a test adds more, as the effect 297 test does with its
// ally. The framework builds a new fixture for every test, so attributes set in one do not reach
// another.
class CharacterHelperTest : public LayerFixture {
 protected:
  CharacterHelperTest() : me(host.add_character(1, kOur)), rival(host.add_character(11, kEnemy)) {}

  CharacterHelper& helper() { return layer->g_characterhelper(); }

  TestCharacter& me;
  TestCharacter& rival;
};

TEST_F(CharacterHelperTest, HpRatioIsZeroWithoutHpTop) {
  struct Case {
    double hp, hptop, expected;
  };
  // 50 of 200 gives 0.25. A maximum of 0 or below gives 0 instead of a division, which would yield
  // infinity for 30 / 0 and a negative ratio for 30 / -10.
  const Case cases[] = {{50, 200, 0.25}, {30, 0, 0}, {30, -10, 0}, {0, 100, 0}};
  for (const Case& c : cases) {
    me.state.attrs[AttrType::HP] = c.hp;
    me.state.attrs[AttrType::HPTop] = c.hptop;
    EXPECT_EQ(helper().gethpratio(&me), c.expected) << c.hp << " / " << c.hptop;
  }
}

TEST_F(CharacterHelperTest, CannonsAreOfKind100) {
  EXPECT_FALSE(helper().is_cannon(&me));  // no kind at all
  // Just below the limit, so a test for the mere presence of a kind would fail here.
  me.state.data[CD_K] = Value(99.0);
  EXPECT_FALSE(helper().is_cannon(&me));
  me.state.data[CD_K] = Value(100.0);
  EXPECT_TRUE(helper().is_cannon(&me));
}

TEST_F(CharacterHelperTest, TeamTests) {
  EXPECT_TRUE(CharacterHelper::is_enemyteam(kEnemy));
  EXPECT_FALSE(CharacterHelper::is_enemyteam(kOur));
  EXPECT_TRUE(CharacterHelper::is_ourteam(kOur));
  // An invalid side is not ours either, so is_ourteam cannot be written as the negation of
  // is_enemyteam.
  EXPECT_FALSE(CharacterHelper::is_ourteam(kInvalid));
}

// Only a single-target skill (`t` 1) carried by a projectile can be kept
// from a character under effect 297. Skill 1001 is single-target, 1002 not.
TEST_F(CharacterHelperTest, CanBeAttackBySkillOnlyAsksEffect297ForSingleTargetProjectiles) {
  TestCharacter& ally = host.add_character(2, kOur);
  testing::TestProjectile& projectile = host.add_projectile(1);
  host.add_innereffect(me, 297).state.changevalue = 1;  // hidden from the other side
  struct Case {
    const char* name;
    Character* attacker;
    std::optional<double> skillid;
    bool with_projectile;
    bool expected;
  };
  // Only the first row expects false. Each later row changes one of its conditions, so a failure
  // points to the condition that was dropped.
  const Case cases[] = {
      {"hidden", &rival, 1001, true, false},
      {"own side", &ally, 1001, true, true},
      {"no projectile", &rival, 1001, false, true},
      {"no skill", &rival, std::nullopt, true, true},
      {"not single-target", &rival, 1002, true, true},
      {"no skill record", &rival, 999999, true, true},
      {"no attacker", nullptr, 1001, true, true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(helper().canbeattackbyskill(&me, c.attacker, c.skillid,
                                          c.with_projectile ? &projectile : nullptr),
              c.expected)
        << c.name;
  }
  // Without effect 297 nothing hides the character.
  EXPECT_TRUE(helper().canbeattackbyskill(&ally, &rival, 1001, &projectile));
}

TEST_F(CharacterHelperTest, RivalTeamAllDeadLooksAtTheRivalsCurrentCluster) {
  // The two sides get different cluster numbers, 2 and 5, so the logged call shows whose cluster
  // was asked for.
  host.aicontext.state.team_clusternum[kEnemy] = 2;
  host.aicontext.state.team_clusternum[kOur] = 5;
  rival.state.attrs[AttrType::HP] = 10;
  host.aicontext.state.clusters[{AITEAM_ORIGIN, kEnemy, 2}] = {&rival};
  EXPECT_FALSE(helper().is_rivalteam_alldead_for_checkultra(&me));
  EXPECT_EQ(host.log().filter("aicontext.").back(), "aicontext.get_team_alive_info(2, 2)");

  // The rival still has 10 hit points, so the dead action alone is enough to count it as dead.
  rival.state.currentaction = DEAD_ACTION1;
  EXPECT_TRUE(helper().is_rivalteam_alldead_for_checkultra(&me));

  // For a character of the enemy side the rivals are ours, in our cluster.
  host.log().clear();
  // The test puts no characters into our cluster 5, and the answer is still true: a cluster with
  // nobody alive counts as all dead.
  EXPECT_TRUE(helper().is_rivalteam_alldead_for_checkultra(&rival));
  EXPECT_EQ(host.log().filter("aicontext.").back(), "aicontext.get_team_alive_info(1, 5)");
}

}  // namespace
}  // namespace battleai
