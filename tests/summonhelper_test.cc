// Summons: pool kinds, inheritance on awakening (givers of the three types,
// the general and special lists, full hit points), group sleep and the
// forwards.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battleai/actions/actiontype.h"
#include "battleai/datadefs/attrtype.h"
#include "battleai/datadefs/castertype.h"
#include "battleai/datadefs/teamlisttype.h"
#include "battleai/datadefs/teamside.h"
#include "battleai/skills/summonhelper.h"
#include "support/layer_fixture.h"

namespace battleai::testing {
namespace {

using Log = std::vector<std::string>;

// Summon S (myid 10, kOur, level 10, cluster 1) of summoner H (1, kOur);
// marked characters M1 (2, kOur, cluster 1) and M2 (3, kEnemy, cluster 4).
// Mark 77 is the mark id of the inheritance types 2 and 3.
class SummonTest : public RecordLayerFixture {
 protected:
  // Most members are references, so the initializer list has to bind each of them, and they are
  // bound in the order of their declaration below. Tests keep using them after adding more
  // characters, which relies on the host not moving the ones it already has.
  SummonTest()
      : h(host.add_character(1, kOur)),
        m1(host.add_character(2, kOur)),
        m2(host.add_character(3, kEnemy)),
        s(host.add_character(10, kOur)),
        summons(layer->g_summonhelper()) {
    s.state.is_summon = true;
    s.state.summonsource = &h;
    s.state.attrs[AttrType::Lv] = 10;
    s.state.vals["clusternum"] = Value(1.0);
    for (TestCharacter* giver : {&h, &m1, &m2}) {
      // Attribute number n is worth 100 + n, so an inherited value shows which attribute it came
      // from. The loop writes HPTop too, so the round 1000 must be set after it. It also leaves
      // the givers a level of at least 100, well apart from the summon's 10.
      for (int attr = 0; attr < AttrType::ATTR_CNT; ++attr)
        giver->state.attrs[attr] = 100 + attr;
      giver->state.attrs[AttrType::HPTop] = 1000;
    }
    // The summoner gets no mark, so finding it under type 1 cannot depend on one.
    m1.state.casters.insert({eMarkExec, 77});
    m2.state.casters.insert({eMarkExec, 77});
    host.aicontext.state.clusters[{AITEAM_ORIGIN, kOur, 1}] = {&s, &m1};
    host.aicontext.state.clusters[{AITEAM_ORIGIN, kEnemy, 4}] = {&m2};
    // Type 3 asks for this number first and then for the members of that cluster, so it must agree
    // with the 4 in the key above.
    host.aicontext.state.team_clusternum[kEnemy] = 4;
  }

  // Summon property record `id`: `inherit`, `inheritP` and the `arr` list.
  void add_prop(double id, double inherit, double inheritP, const std::string& arr,
                const std::string& conf = "[]") {
    // The lists are pasted in as they stand and must be valid JSON; std::to_string writes 5000 as
    // 5000.000000, which is still a JSON number. In `arr`, index 3 holds the special list and
    // index 4 the setting that picks the giver.
    add_record(RecordKind::kSummonProp, id,
               R"({"conf":)" + conf + R"(,"inherit":)" + std::to_string(inherit) +
                   R"(,"inheritP":)" + std::to_string(inheritP) + R"(,"arr":)" + arr + "}");
  }
  void awake(double summonid) {
    // Clearing first limits the later assertions to the calls of this one awakening, also when a
    // test awakes the summon repeatedly.
    host.log().clear();
    summons.on_summon_awake(&caster, &s, summonid);
  }
  double attr(int a) const { return s.state.attrs[static_cast<std::size_t>(a)]; }

  TestCharacter& h;
  TestCharacter& m1;
  TestCharacter& m2;
  TestCharacter& s;
  SummonHelper& summons;
  TestSummonCaster caster;
};

TEST_F(SummonTest, PoolTypeTwoOnlyForAnOtherSideSummonWithTwentyEightPositions) {
  std::string conf28 = "[", conf27 = "[";
  // Gives 27 zeros and then a 1, so position 28 is the sole one set.
  for (int i = 1; i <= 28; ++i)
    conf28 += std::string(i > 1 ? "," : "") + (i == 28 ? "1" : "0");
  // Here each position is 1 but the list stops at 27, so ones in the earlier positions must not be
  // enough for type 2.
  for (int i = 1; i <= 27; ++i)
    conf27 += std::string(i > 1 ? "," : "") + "1";
  add_prop(501, 0, 0, "[]", conf28 + "]");
  add_prop(502, 0, 0, "[]", conf27 + "]");
  summons.init_summonpool(&caster, &h, 501);
  summons.init_summonpool(&caster, &h, 502);
  summons.init_summonpool(&caster, &h, 503);  // no record
  // The last argument is the pool type: 2 for record 501 and 0 for 502. A missing record still
  // reaches the caster, with type 0.
  EXPECT_EQ(host.log().filter("init_summonpool"),
            (Log{"aisummoncaster.init_summonpool(summoncaster, char 1, 501, 2)",
                 "aisummoncaster.init_summonpool(summoncaster, char 1, 502, 0)",
                 "aisummoncaster.init_summonpool(summoncaster, char 1, 503, 0)"}));
}

TEST_F(SummonTest, GeneralInheritanceRatioUsesTheSummonLevel) {
  // With the summoner's level of 100 or more the ratio would be at least 1.5, so the 0.6 can only
  // come from the summon's own level.
  add_prop(601, 5000, 100, "[0,0,0,[],[1]]");  // (5000 + 100 x 10) / 10000 = 0.6
  awake(601);
  EXPECT_EQ(attr(AttrType::HPTop), 600);
  EXPECT_EQ(attr(AttrType::HP), 600);
  EXPECT_EQ(attr(AttrType::PHY), 63);            // floor(106 x 0.6)
  EXPECT_EQ(attr(AttrType::CURE), 78);           // floor(131 x 0.6)
  EXPECT_EQ(attr(AttrType::Energy), 0);          // not in the general list
  EXPECT_EQ(host.log().count("set_attr"), 23u);  // 22 attributes and the hit points
}

TEST_F(SummonTest, TheSpecialListComesAfterTheGeneralOneAndSkipsShortEntries) {
  // Each full entry is attribute, base and growth per level: [1,2000,100] gives (2000 + 100 x 10)
  // / 10000 = 0.3 of 1000, and [12,10000,0] gives the whole 112.
  add_prop(602, 5000, 0, "[0,0,0,[[1,2000,100],[12,10000,0],[6,5000]],[1]]");
  awake(602);
  EXPECT_EQ(attr(AttrType::HPTop), 300);  // the special 0.3 replaces the general 0.5
  EXPECT_EQ(attr(AttrType::HP), 300);
  EXPECT_EQ(attr(AttrType::Energy), 112);
  EXPECT_EQ(attr(AttrType::PHY), 53);  // the short entry for PHY is skipped
}

TEST_F(SummonTest, WithoutAGeneralBaseTheSpecialListStillAppliesAndFillsHitPoints) {
  // A base of 0 switches the general list off although the growth alone would give 100 x 10 /
  // 10000 = 0.1; HPTop therefore stays 0. The special entry yields 112 x 0.5 = 56.
  add_prop(603, 0, 100, "[0,0,0,[[12,5000,0]],[1]]");
  awake(603);
  EXPECT_EQ(attr(AttrType::Energy), 56);
  EXPECT_EQ(attr(AttrType::HPTop), 0);
  // The exact list also fixes the order: hit points (attribute 11) are written last, from the
  // HPTop reached by then, here 0.
  EXPECT_EQ(host.log().filter("char 10.set_attr"),
            (Log{"char 10.set_attr(12, 56)", "char 10.set_attr(11, 0)"}));
}

TEST_F(SummonTest, GiversByInheritanceType) {
  struct Case {
    const char* name;
    double summonid;
    std::string arr;
    TestCharacter* giver;
  };
  const Case cases[] = {
      {"type 1: the summoner", 701, "[0,0,0,0,[1]]", &h},
      {"type 2: a marked friend in the summon's cluster", 702, "[0,0,0,0,[2,77]]", &m1},
      {"type 3: a marked rival in the enemy's current cluster", 703, "[0,0,0,0,[3,77]]", &m2},
      {"type 2 with another mark", 704, "[0,0,0,0,[2,78]]", nullptr},
      {"another type", 705, "[0,0,0,0,[4,77]]", nullptr},
      {"no setting", 706, "[0,0,0,0]", nullptr},
      {"an empty setting", 707, "[0,0,0,0,[]]", nullptr},
  };
  // With 1000, 2000 and 3000 as maxima, the inherited number alone tells which giver was chosen.
  m1.state.attrs[AttrType::HPTop] = 2000;
  m2.state.attrs[AttrType::HPTop] = 3000;
  for (const Case& k : cases) {
    // Without the reset a case without a giver would still show the previous result, such as the
    // 3000 of type 3 where 0 is expected.
    s.state.attrs = {};
    s.state.attrs[AttrType::Lv] = 10;
    add_prop(k.summonid, 10000, 0, k.arr);
    awake(k.summonid);
    // A base of 10000 without growth is a ratio of 1, so the giver's maximum arrives unchanged.
    const double expected = k.giver == nullptr ? 0 : k.giver->state.attrs[AttrType::HPTop];
    EXPECT_EQ(attr(AttrType::HPTop), expected) << k.name;
    if (k.giver == nullptr) {
      EXPECT_EQ(host.log().count("set_attr"), 0u) << k.name;
    }
  }
}

TEST_F(SummonTest, Type3SearchesTheEnemysCurrentClusterWhateverTheSummonsOwn) {
  add_prop(801, 10000, 0, "[0,0,0,0,[3,77]]");
  // No cluster 9 was set up, so a search by the summon's own number could not find M2. The
  // expected calls ask for side 2 and its current cluster 4 instead.
  s.state.vals["clusternum"] = Value(9.0);
  awake(801);
  EXPECT_EQ(host.log().filter("aicontext."), (Log{"aicontext.get_configdata_json(7, 801)",
                                                  "aicontext.get_current_team_clusternum(2)",
                                                  "aicontext.get_teamlist(0, 2, 4, true)"}));
  EXPECT_EQ(attr(AttrType::HPTop), 1000);
}

TEST_F(SummonTest, Type2PassesOverSummonsTheDeadAndTheUnmarked) {
  TestCharacter& dead = host.add_character(4, kOur);
  dead.state.currentaction = DEAD_ACTION2;
  dead.state.casters.insert({eMarkExec, 77});
  TestCharacter& marked_summon = host.add_character(5, kOur);
  marked_summon.state.is_summon = true;
  marked_summon.state.casters.insert({eMarkExec, 77});
  TestCharacter& unmarked = host.add_character(6, kOur);
  // Replaces the fixture's cluster and so drops M1, the one valid giver; each remaining member
  // fails a different condition or is the summon itself.
  host.aicontext.state.clusters[{AITEAM_ORIGIN, kOur, 1}] = {&s, &marked_summon, &dead, &unmarked};
  add_prop(802, 10000, 0, "[0,0,0,0,[2,77]]");
  // A value other than 0 makes an unwanted refill visible, since HPTop is 0 here.
  s.state.attrs[AttrType::HP] = 5;
  awake(802);
  EXPECT_EQ(host.log().count("set_attr"), 0u);  // no giver: not even the hit points
  EXPECT_EQ(attr(AttrType::HP), 5);
}

TEST_F(SummonTest, GroupSleepAsksForTheExcessInTheHostsArgumentOrder) {
  // Only this call has an excess to pass on, 5 - 3 = 2. The next has 3 - 3 = 0, and the last two
  // have a group of 0 and a limit of 0; none of these three may reach the caster.
  summons.check_sleep_group_summon(31, &h, 90001, 7, 2, 3, 5);
  summons.check_sleep_group_summon(31, &h, 90001, 7, 2, 3, 3);
  summons.check_sleep_group_summon(31, &h, 90001, 0, 2, 3, 5);
  summons.check_sleep_group_summon(31, &h, 90001, 7, 2, 0, 5);
  // The whole log is compared without clearing it, so the fixture's setup must leave no entries
  // either.
  EXPECT_EQ(host.log().entries(), (Log{"aisummoncaster.sleep_group_summon(7, 2, char 1, 31, 2)"}));
}

TEST_F(SummonTest, TheTestHostPutsTwoOfFiveToSleep) {
  // Casters of H in order: A (31, spared), B (32, group 7 weight 1, 2 summons),
  // C (33, group 7 weight 5, too heavy), D (34, group 7 weight 2, 3 summons).
  std::vector<TestCharacter*> made;
  for (double myid = 20; myid < 25; ++myid)
    made.push_back(&host.add_character(myid, kOur));
  TestSummonCaster& a = host.add_summoncaster();
  TestSummonCaster& b = host.add_summoncaster();
  TestSummonCaster& c = host.add_summoncaster();
  TestSummonCaster& d = host.add_summoncaster();
  a.state = {31, 7, 1, {made[0]}, {}};
  b.state = {32, 7, 1, {made[1]}, {}};
  c.state = {33, 7, 5, {made[2]}, {}};
  d.state = {34, 7, 2, {made[3], made[4]}, {}};
  h.state.summoncasters = {&a, &b, &c, &d};
  // The excess is again 2. B gives up its one summon, C is passed over because its weight 5
  // exceeds 2, and D gives up the first of its two, which completes the number.
  summons.check_sleep_group_summon(31, &h, 90001, 7, 2, 3, 5);
  EXPECT_EQ(a.state.asleep.size(), 0u);
  EXPECT_EQ(b.state.asleep, (std::vector<Character*>{made[1]}));
  EXPECT_EQ(c.state.asleep.size(), 0u);
  EXPECT_EQ(d.state.asleep, (std::vector<Character*>{made[3]}));
  EXPECT_EQ(d.state.awake, (std::vector<Character*>{made[4]}));
}

TEST_F(SummonTest, ForwardsAnswerAsTheHostDoes) {
  host.aisummoncaster.state.group_summon_available_count = 3;
  host.aisummoncaster.state.can_hurtsummon = false;
  EXPECT_EQ(summons.get_group_summon_available_count(31, &h, 90001), 3);
  EXPECT_FALSE(summons.can_hurtsummon(&h, 20001, &s, 1001));
  // Expected to make no host call: the log below holds just the two earlier forwards.
  summons.on_finish_awake_summon(31, &h);
  EXPECT_EQ(host.log().entries(),
            (Log{"aisummoncaster.get_group_summon_available_count(31, char 1, 90001)",
                 "aisummoncaster.can_hurtsummon(char 1, 20001, char 10, 1001)"}));
}

}  // namespace
}  // namespace battleai::testing
