// Battle context hooks: scheduled tasks, covered casters, summon placement,
// the cluster move of summons that fight for the other side, the cache.
#include <gtest/gtest.h>

#include <vector>

#include "battleai/context/aicontexthelper.h"
#include "battleai/context/datacachehelper.h"
#include "battleai/datadefs/teamlisttype.h"
#include "battleai/datadefs/teamside.h"
#include "battleai/targets/targethelper.h"
#include "support/layer_fixture.h"
#include "targets/scratchlists.h"

namespace battleai {
namespace {

using testing::LayerFixture;
using testing::TestCharacter;
using Strings = std::vector<std::string>;

class ContextTest : public LayerFixture {
 protected:
  AiContextHelper& aihelper() { return layer->g_aihelper(); }
  BattleCache& cache() { return layer->g_cachehelper().cache(); }

  // A summon of property record `propid` in cluster `cluster`.
  TestCharacter& summon(double myid, int side, double propid, double cluster,
                        TestCharacter* summoner = nullptr) {
    TestCharacter& s = host.add_character(myid, side);
    s.state.is_summon = true;
    s.state.summonsource = summoner;
    s.state.vals["summonpropid"] = propid;
    s.state.vals["clusternum"] = cluster;
    return s;
  }
};

TEST_F(ContextTest, UpdateEndWithNothingToDoCallsNothing) {
  aihelper().on_update_end();
  EXPECT_TRUE(host.log().empty()) << host.log().str();
}

TEST_F(ContextTest, TasksRunInOrderAndTasksAddedWhileRunningAreDropped) {
  std::vector<int> ran;
  aihelper().add_schedule_task([&] { ran.push_back(1); });
  aihelper().add_schedule_task([&] {
    ran.push_back(2);
    aihelper().add_schedule_task([&] { ran.push_back(99); });
  });
  aihelper().add_schedule_task([&] { ran.push_back(3); });
  aihelper().on_update_end();
  EXPECT_EQ(ran, (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(aihelper().scheduled_task_count(), 0u);
  aihelper().on_update_end();
  EXPECT_EQ(ran, (std::vector<int>{1, 2, 3}));
}

TEST_F(ContextTest, CoveredCastersAreDeletedOnceAndTheCountResets) {
  aihelper().add_to_delete_covered_caster_cnt(2);
  aihelper().add_to_delete_covered_caster_cnt(1);
  aihelper().on_update_end();
  EXPECT_EQ(host.log().entries(), Strings{"aicontext.check_delete_todeletecasters()"});
  EXPECT_EQ(aihelper().covered_caster_count(), 0);
  aihelper().on_update_end();
  EXPECT_EQ(host.log().size(), 1u);
}

TEST_F(ContextTest, NonSummonIsLeftAlone) {
  TestCharacter& hero = host.add_character(1, kOur);
  aihelper().on_addcharacter(&hero);
  EXPECT_EQ(host.log().entries(), Strings{"char 1.is_summon()"});
}

// Every character that joins makes room in the scratch lists of searches
// and hurts, so that a battle of many summons does not allocate per hit;
// joining asks the host nothing more.
TEST_F(ContextTest, JoiningCharactersMakeRoomInTheScratchLists) {
  constexpr int kJoined = 300;  // beyond what the lists are made with
  for (int i = 1; i <= kJoined; ++i)
    aihelper().on_addcharacter(&host.add_character(i, i % 2 == 0 ? kOur : kEnemy));
  EXPECT_EQ(host.log().size(), static_cast<std::size_t>(kJoined));
  ScratchLists::Lease outer = layer->g_targethelper().lists().borrow();
  ScratchLists::Lease inner = layer->g_targethelper().lists().borrow();
  EXPECT_GE(outer->capacity(), static_cast<std::size_t>(kJoined));
  EXPECT_GE(inner->capacity(), static_cast<std::size_t>(kJoined));
}

TEST_F(ContextTest, SummonOfOwnSideIsPlacedInItsClusterLists) {
  // Record 7002 has 27 conf positions, 7003 has 28 with position 28 at 0;
  // there is no record 7999, and such a summon is placed all the same.
  double myid = 10;
  for (double propid : {7002.0, 7003.0, 7999.0}) {
    SCOPED_TRACE(propid);
    host.log().clear();
    TestCharacter& s = summon(myid++, kEnemy, propid, 3);
    aihelper().on_addcharacter(&s);
    const std::string me = "char " + std::to_string(static_cast<int>(s.state.myid));
    EXPECT_EQ(host.log().filter("_cluster("),
              (Strings{"aicontext.add_character_to_cluster(0, 2, 3, " + me + ", false)",
                       "aicontext.add_character_to_cluster(1, 2, 3, " + me + ", false)"}));
    EXPECT_EQ(host.log().filter("set_team_list_info"),
              (Strings{me + ".set_team_list_info(0, 0, 2, 3, false)",
                       me + ".set_team_list_info(1, 1, 2, 3, false)"}));
    EXPECT_TRUE(s.state.vals.count("combatpower"));
    EXPECT_FALSE(s.state.vals.count("teamside"));
  }
  EXPECT_FALSE(cache().summon_different_side.has_value());
}

// The summon is cached under its summoner's side and cluster and fights for
// kOur when the summoner is on kEnemy, else for kEnemy.
TEST_F(ContextTest, OtherSideSummonIsCachedUnderItsSummoner) {
  struct Case {
    int summonerside;
    double summonteamside;
  };
  const Case cases[] = {{kEnemy, kOur}, {kOur, kEnemy}, {kInvalid, kEnemy}};
  double myid = 20;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.summonerside);
    host.log().clear();
    TestCharacter& boss = host.add_character(myid + 100, c.summonerside);
    boss.state.vals["clusternum"] = 2.0;
    TestCharacter& s = summon(myid, kEnemy, 7001, 5, &boss);
    aihelper().on_addcharacter(&s);
    ASSERT_TRUE(cache().summon_different_side.has_value());
    EXPECT_EQ((*cache().summon_different_side)[c.summonerside][2], std::vector<double>{myid});
    EXPECT_EQ(s.state.vals["teamside"], Value(c.summonteamside));
    EXPECT_TRUE(host.log().filter("_cluster(").empty()) << host.log().str();
    EXPECT_TRUE(host.log().filter("set_team_list_info").empty()) << host.log().str();
    ++myid;
  }

  // Without a summoner only the cache entry is made.
  cache().summon_different_side.reset();
  TestCharacter& orphan = summon(myid, kOur, 7004, 1);
  aihelper().on_addcharacter(&orphan);
  EXPECT_FALSE(orphan.state.vals.count("teamside"));
  ASSERT_TRUE(cache().summon_different_side.has_value());
  EXPECT_TRUE(cache().summon_different_side->empty());
}

TEST_F(ContextTest, ClusterChangeMovesOtherSideSummons) {
  TestCharacter& ourhero = host.add_character(1, kOur);
  ourhero.state.vals["clusternum"] = 1.0;
  TestCharacter& enemyboss = host.add_character(2, kEnemy);
  enemyboss.state.vals["clusternum"] = 4.0;
  // Summoned by our hero: fights for the enemy; the host put it on kEnemy, cluster 4.
  TestCharacter& a = summon(30, kEnemy, 7001, 4, &ourhero);
  // Summoned by the enemy: fights for us; already at (kOur, cluster 1).
  TestCharacter& b = summon(31, kOur, 7001, 4, &enemyboss);
  b.state.teamside = kEnemy;
  b.state.vals["clusternum"] = 4.0;
  aihelper().on_addcharacter(&a);
  aihelper().on_addcharacter(&b);
  host.log().clear();

  aihelper().on_to_nextcluster_init_cluster(1, 4);
  // a: cached under (kOur, 1) but standing at (kEnemy, 4): removed from its
  // own lists first, then from (kOur, 1), then added to (kEnemy, 4).
  const Strings a_moves = {
      "aicontext.remove_character_from_cluster(0, 2, 4, char 30, false)",
      "aicontext.remove_character_from_cluster(1, 2, 4, char 30, false)",
      "aicontext.remove_character_from_cluster(0, 1, 1, char 30, false)",
      "aicontext.remove_character_from_cluster(1, 1, 1, char 30, false)",
      "aicontext.add_character_to_cluster(0, 2, 4, char 30, false)",
      "aicontext.add_character_to_cluster(1, 2, 4, char 30, false)",
  };
  const Strings b_moves = {
      "aicontext.remove_character_from_cluster(0, 2, 4, char 31, false)",
      "aicontext.remove_character_from_cluster(1, 2, 4, char 31, false)",
      "aicontext.add_character_to_cluster(0, 1, 1, char 31, false)",
      "aicontext.add_character_to_cluster(1, 1, 1, char 31, false)",
  };
  Strings expected = a_moves;
  expected.insert(expected.end(), b_moves.begin(), b_moves.end());
  EXPECT_EQ(host.log().filter("_cluster("), expected);
  EXPECT_EQ(a.state.vals["clusternum"], Value(4.0));
  EXPECT_EQ(b.state.vals["clusternum"], Value(1.0));
  EXPECT_EQ(b.state.team_list_info.back(),
            (testing::TeamListInfo{CTEAM_TMP_FRIENDS, AITEAM_FRIENDS_FOR_CLUSTER, kOur, 1, false}));
  // The cache keeps the summons under the keys they were added with.
  EXPECT_EQ((*cache().summon_different_side)[kOur][1], std::vector<double>{30});
}

TEST_F(ContextTest, ClusterChangeWithoutOtherSideSummonsDoesNothing) {
  aihelper().on_to_nextcluster_init_cluster(1, 2);
  EXPECT_TRUE(host.log().empty());
}

TEST_F(ContextTest, ClearsReplaceTheCacheExceptTheClientsClear) {
  cache().repeatskillending.emplace()[1001] = RepeatSkillEnding{true, 12};
  EXPECT_TRUE(aihelper().on_clear_client());
  EXPECT_TRUE(cache().repeatskillending.has_value());
  EXPECT_TRUE(aihelper().on_clear());
  EXPECT_FALSE(cache().repeatskillending.has_value());
  cache().eff288.emplace();
  EXPECT_TRUE(aihelper().on_clear_server());
  EXPECT_FALSE(cache().eff288.has_value());
}

TEST_F(ContextTest, HooksWithFixedAnswers) {
  EXPECT_FALSE(aihelper().on_update(16));
  EXPECT_FALSE(aihelper().on_tonextcluster(100, 0));
  aihelper().on_to_nextcluster_end(100, 0);
  aihelper().on_battle_finished();
  aihelper().on_addcaptain(nullptr);
  EXPECT_TRUE(host.log().empty());
}

TEST_F(ContextTest, ScheduleExecuteForwardsAllArguments) {
  TestCharacter& a = host.add_character(1);
  TestCharacter& b = host.add_character(2);
  aihelper().schedule_execute(20001, 1001, 3, &a, nullptr, &b, 7, true, 9);
  EXPECT_EQ(host.log().entries(),
            Strings{"aicontext.schedule_execute(20001, 1001, 3, char 1, nil, char 2, 7, true, 9)"});
}

}  // namespace
}  // namespace battleai
