// The catalog of search types: every type over one small battlefield, then
// the edge rules that decide between readings.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "battleai/actions/actiontype.h"
#include "battleai/config/configdata.h"
#include "battleai/datadefs/attrtype.h"
#include "battleai/datadefs/characterdataopcode.h"
#include "battleai/datadefs/teamside.h"
#include "battleai/error.h"
#include "battleai/host/hurtparam.h"
#include "battleai/hurt/hurthelper.h"
#include "battleai/targets/searchtype.h"
#include "battleai/targets/targethelper.h"
#include "battleai/targets/targettype.h"
#include "hurt/standins.h"
#include "support/layer_fixture.h"
#include "support/wrappers.h"
#include "targets/searchcatalog.h"

namespace battleai::testing {
namespace {

// Our side: the source S (1) at the origin facing growing x, friends F1 (2)
// and F2 (3), S's summon FS (4) and the dead FD (5). The other side: E1 (11)
// to E3 (13), E1's summon ES (14) and the dead ED (15). The dead cannot be
// attacked.
//
//   char  x    y    sex  hp/100  id   labels  mark  combat power
//   S     0    0    -    100
//   F1    100  0    M    50                         5
//   F2    300  10   F    90      503  2             7
//   FS    50   5    -    100
//   FD    20   0    -    dead
//   E1    200  0    M    30      501  1 2     7     10
//   E2    400  -50  F    80      502  3             30
//   E3    150  20   F    60                         20
//   ES    250  0    -    100
//   ED    220  0    -    dead
class CatalogTest : public RecordLayerFixture {
 protected:
  CatalogTest()
      : s(add(1, kOur, 0, 0, 100)),
        f1(add(2, kOur, 100, 0, 50)),
        f2(add(3, kOur, 300, 10, 90)),
        fs(add(4, kOur, 50, 5, 100)),
        fd(add(5, kOur, 20, 0, 0)),
        e1(add(11, kEnemy, 200, 0, 30)),
        e2(add(12, kEnemy, 400, -50, 80)),
        e3(add(13, kEnemy, 150, 20, 60)),
        es(add(14, kEnemy, 250, 0, 100)),
        ed(add(15, kEnemy, 220, 0, 0)),
        helper(layer->g_targethelper()) {
    host.link_teams();
    f1.state.data[CD_SEX] = Value(0.0);
    e1.state.data[CD_SEX] = Value(0.0);
    f2.state.data[CD_SEX] = Value(1.0);
    e2.state.data[CD_SEX] = Value(1.0);
    e3.state.data[CD_SEX] = Value(1.0);
    summon(fs, s);
    summon(es, e1);
    for (TestCharacter* dead : {&fd, &ed}) {
      dead->state.currentaction = DEAD_ACTION1;
      dead->state.attackable = false;
    }
    f2.state.attrs[AttrType::ID] = 503;
    e1.state.attrs[AttrType::ID] = 501;
    e2.state.attrs[AttrType::ID] = 502;
    add_record(RecordKind::kCharacter, 501, R"({"conf":[501],"label":[1,2]})");
    add_record(RecordKind::kCharacter, 502, R"({"conf":[502],"label":[3]})");
    add_record(RecordKind::kCharacter, 503, R"({"conf":[503],"label":[2]})");
    add_record(RecordKind::kCharacter, 0, R"({"conf":[0]})");  // everybody else
    e1.state.marks.insert(7);
    f1.state.vals["combatpower"] = 5.0;
    f2.state.vals["combatpower"] = 7.0;
    e1.state.vals["combatpower"] = 10.0;
    e2.state.vals["combatpower"] = 30.0;
    e3.state.vals["combatpower"] = 20.0;
    s.state.stationary_direction = 1;
    s.state.summons = {&fs};
    host.aicontext.state.battlefield_center_x = 200;
    host.aicontext.state.delta_max_y = 40;  // centre y (40 - 0) / 2 = 20
  }

  TestCharacter& add(double myid, int side, double x, double y, double hp) {
    TestCharacter& c = host.add_character(myid, side);
    c.state.attrs[AttrType::X] = x;
    c.state.attrs[AttrType::Y] = y;
    c.state.attrs[AttrType::HP] = hp;
    c.state.attrs[AttrType::HPTop] = 100;
    return c;
  }

  static void summon(TestCharacter& summoned, TestCharacter& summoner) {
    summoned.state.is_summon = true;
    summoned.state.summonsource = &summoner;
  }

  // The search of type `type` by S with the box 0..250 ahead, -30..30 beside.
  SearchParams params_of(double type) {
    SearchParams params;
    params.skillcaster = &s;
    params.source = &s;
    params.target = &e1;
    params.search_type = type;
    params.x1 = 0;
    params.x2 = 250;
    params.y1 = -30;
    params.y2 = 30;
    return params;
  }

  static std::vector<double> myids(const TargetList& list) {
    std::vector<double> ids;
    for (Character* c : list)
      ids.push_back(c->get_myid());
    return ids;
  }

  std::vector<double> search(SearchParams& params) {
    TargetList out;
    helper.search(params, out);
    return myids(out);
  }

  TestCharacter& s;
  TestCharacter& f1;
  TestCharacter& f2;
  TestCharacter& fs;
  TestCharacter& fd;
  TestCharacter& e1;
  TestCharacter& e2;
  TestCharacter& e3;
  TestCharacter& es;
  TestCharacter& ed;
  TargetHelper& helper;
};

Character* no_mosthurtattacker(Layer&, Character*) {
  return nullptr;
}

TEST_F(CatalogTest, EveryTypeOverTheBattlefield) {
  struct Case {
    double type;
    std::vector<double> draws;  // get_randomnumber_within_range answers
    std::vector<double> found;
    std::optional<std::vector<double>> search_params = std::nullopt;
    std::optional<double> x1 = std::nullopt;
    std::optional<double> x2 = std::nullopt;
  };
  const double X = AttrType::X;
  const Case cases[] = {
      {0, {}, {1}},
      {1, {}, {11}},
      {2, {}, {1, 2, 3, 4}},
      {3, {}, {2}},
      {4, {2}, {3}},
      {5, {}, {11, 12, 13, 14}},
      {6, {}, {11}},
      {7, {3}, {14}},
      {8, {}, {11, 13, 14}},
      {9, {}, {1, 2, 4}},
      {10, {}, {11, 14}},  // x 200 to 450 around E1
      {11, {}, {3}},
      {12, {}, {4}},
      {13, {}, {1, 2, 4, 11, 13, 14}},
      {14, {}, {12}},
      {15, {}, {1}},
      {16, {5}, {2}},  // rivals first: E1 E2 E3 ES S F1 F2 FS
      {17, {}, {3}},
      {18, {}, {1}},  // the source is its own nearest friend
      {19, {}, {13}},
      {20, {}, {2}},
      {21, {}, {11}},
      {22, {1}, {2}},   // among S F1 FS
      {23, {0}, {11}},  // among E1 E3 ES
      {24, {2}, {4}},   // among F1 F2 FS
      {25, {1}, {12}},
      {26, {0}, {11}},
      {27, {}, {4}},
      {28, {}, {14}},
      {29, {}, {4, 14}},
      {30, {}, {12}, std::vector<double>{X}},
      {31, {}, {3}, std::vector<double>{X}},
      {32, {}, {12}, std::vector<double>{X}},
      {33, {}, {3}},
      {34, {}, {12, 13}},
      {35, {}, {3, 12, 13}},
      {36, {}, {11, 13, 14}},
      {37, {}, {1, 2, 4}},
      {38, {}, {1, 2, 4, 11, 13, 14}},
      {39, {}, {2, 4, 11, 13, 14}},
      {40, {}, {3, 11}, std::vector<double>{2, 501, 0, 503}},
      {41, {3}, {14}},
      {42, {}, {11}},
      {43, {}, {11, 14}},  // x 200 to 450, y -10 to 50
      {44, {}, {3}},
      {45, {}, {1}, std::vector<double>{X}},
      {46, {}, {1}, std::vector<double>{X}},
      {47, {}, {13}, std::vector<double>{X}},
      {48, {}, {}},  // no hurt id
      {49, {}, {12, 13}, std::nullopt, 50, 80},
      {50, {}, {11, 12, 13, 14}},
      {51, {}, {}},
      {52, {}, {11}, std::vector<double>{7, 0, 0}},
      {53, {}, {4}},
      {54, {}, {11}, std::vector<double>{2}},
      {55, {}, {3, 11}, std::vector<double>{2}},
      {56, {0}, {5}},
      {57, {0}, {15}},
      {58, {1}, {15}},
      {59, {}, {5}},
      {60, {}, {15}},
      {61, {}, {5, 15}},
      {62, {}, {1}},  // S and FS tie at full hit points: the earlier
      {63, {}, {14}},
      {64, {}, {12}},
      {65, {}, {3}},
      {66, {}, {12}},
      {67, {}, {13}},  // no attacker of effect 288: the current target
      {99, {}, {3}, std::vector<double>{2}},
  };
  helper.set_mosthurtattacker(&no_mosthurtattacker);
  s.state.currenttarget = &e3;
  std::vector<int> covered;
  for (const Case& c : cases) {
    SearchParams params = params_of(c.type);
    if (c.search_params) params.search_params = std::span<const double>(*c.search_params);
    if (c.x1) params.x1 = *c.x1;
    if (c.x2) params.x2 = *c.x2;
    for (double draw : c.draws)
      host.aicontext.script_within_range({draw});
    EXPECT_EQ(search(params), c.found) << "type " << c.type;
    EXPECT_EQ(host.aicontext.draws_left(), 0u) << "type " << c.type;
    host.aicontext.state.draws.clear();
    covered.push_back(static_cast<int>(c.type));
  }
  // Every type with a search function is in the table.
  std::vector<int> types;
  for (int type = 0; type < 100; ++type) {
    if (find_searchtype(type) != nullptr) types.push_back(type);
  }
  EXPECT_EQ(covered, types);
}

TEST_F(CatalogTest, NamedTargetThatCannotBeAttackedIsNil) {
  e1.state.attackable = false;
  SearchParams params = params_of(TargetCurrent);
  EXPECT_EQ(search(params), (std::vector<double>{}));
  EXPECT_TRUE(host.log().filter("get_currentrivallist").empty());
}

TEST_F(CatalogTest, WithoutSearcherTakesTheSourceOutOfTheGivenList) {
  TargetList given = {&f1, &s, &s};
  SearchParams params = params_of(TargetFriendRandomWithoutSearcher);
  params.filterlist = &given;
  host.aicontext.script_within_range({1});
  EXPECT_EQ(search(params), (std::vector<double>{1}));  // the second S stays
  EXPECT_EQ(myids(given), (std::vector<double>{2, 1}));

  TargetList alone = {&s};
  params = params_of(TargetFriendRandomWithoutSearcher);
  params.filterlist = &alone;
  EXPECT_EQ(search(params), (std::vector<double>{}));
  EXPECT_EQ(host.aicontext.draws_left(), 0u);
  EXPECT_TRUE(alone.empty());
}

TEST_F(CatalogTest, FirstFoundTargetNeedsNoCanBeAttacked) {
  s.state.target26foundfirst = true;
  s.state.target26firstfoundtarget = &ed;
  SearchParams params = params_of(TargetOneEnemyRandomContinueHurtNotRandomTarget);
  EXPECT_EQ(search(params), (std::vector<double>{15}));
  EXPECT_TRUE(host.log().filter("canbeattack").empty());

  // Found first but no target kept: the random pick.
  s.state.target26firstfoundtarget = nullptr;
  host.aicontext.script_within_range({2});
  params = params_of(TargetOneEnemyRandomContinueHurtNotRandomTarget);
  EXPECT_EQ(search(params), (std::vector<double>{13}));
}

TEST_F(CatalogTest, AttributeExtremesCompareSingleValues) {
  // HP + HPTop: F1 130 + 20 = 150 in sum, but E2's HPTop 140 is the greatest
  // single value.
  f1.state.attrs[AttrType::HP] = 130;
  f1.state.attrs[AttrType::HPTop] = 20;
  e2.state.attrs[AttrType::HPTop] = 140;
  const std::vector<double> attrs = {AttrType::HP, AttrType::HPTop};
  SearchParams params = params_of(TargetAllAttrHighest);
  params.search_params = std::span<const double>(attrs);
  EXPECT_EQ(search(params), (std::vector<double>{12}));

  params = params_of(TargetAllAttrHighest);  // no attribute list
  EXPECT_EQ(search(params), (std::vector<double>{}));

  EXPECT_EQ(helper.get_lowestattrvalue(&s, {}), 10000000);
  EXPECT_EQ(helper.get_largestattrvalue(&s, {}), -1);
}

TEST_F(CatalogTest, AllFemaleWithAGivenListIsThatListsFemaleFriends) {
  TargetList given = {&f1, &f2, &e3};
  SearchParams params = params_of(TargetAllFemale);
  params.filterlist = &given;
  EXPECT_EQ(search(params), (std::vector<double>{3, 13}));
  EXPECT_TRUE(host.log().filter("get_currentrivallist").empty());
}

double hurt_by_x(Layer&, const SearchParams&, Character* candidate) {
  return candidate->get_attr(AttrType::X) - 200;
}

TEST_F(CatalogTest, MaxHurtTakesTheStrictlyGreatestSimulation) {
  helper.set_hurtsimulation(&hurt_by_x);
  SearchParams params = params_of(TargetEnemyMaxHurt);
  EXPECT_EQ(search(params), (std::vector<double>{}));  // hurt id 0: nothing simulated

  // E1 0, E2 200, E3 -50, ES 50: E2; with E2 out of reach, ES.
  params = params_of(TargetEnemyMaxHurt);
  params.hurt_id = 20001;
  EXPECT_EQ(search(params), (std::vector<double>{12}));
  e2.state.attackable = false;
  params = params_of(TargetEnemyMaxHurt);
  params.hurt_id = 20001;
  EXPECT_EQ(search(params), (std::vector<double>{14}));

  // Values of -1 or less are never taken.
  for (TestCharacter* e : {&e1, &e3, &es})
    e->state.attrs[AttrType::X] = 199;
  params = params_of(TargetEnemyMaxHurt);
  params.hurt_id = 20001;
  EXPECT_EQ(search(params), (std::vector<double>{}));
}

TEST_F(CatalogTest, MaxHurtRunsTheHurtSimulation) {
  add_record(RecordKind::kHurt, 20001, R"({"conf":[20001]})");
  // The simulation's hurttarget leaves each rival's hit points as the amount.
  std::vector<bool> simulated;
  internal::hurt_standins(layer->g_hurthelper()).hurttarget = [&](Character*, Character* target,
                                                                  HurtParam& param) {
    simulated.push_back(param.is_simu);
    param.hpdelta = target->get_attr(AttrType::HP);
    HurtResult result;
    result.hitresult = HitResult::HIT_HASHURT;
    return result;
  };
  SearchParams params = params_of(TargetEnemyMaxHurt);
  params.hurt_id = 20001;
  EXPECT_EQ(search(params), (std::vector<double>{14}));  // ES at 100
  EXPECT_EQ(simulated, (std::vector<bool>{true, true, true, true}));
}

TEST_F(CatalogTest, TraversalIntervalAndReset) {
  s.state.localtick = 100;
  SearchParams params = params_of(TargetTraversal);
  params.x1 = 10;  // interval
  params.x2 = 50;  // reset period
  // No start yet: the record is cleared and every attackable rival picked.
  EXPECT_EQ(search(params), (std::vector<double>{11, 12, 13, 14}));
  EXPECT_EQ(s.state.data[CD_TRAVERSAL_STARTTICK], Value(100.0));
  EXPECT_EQ(calls("reset_traversal_targetrecord").size(), 1u);

  // Within the interval of the last pick (the host keeps that tick).
  s.state.vals["tranversallastpicktick"] = 95.0;
  s.state.localtick = 104;
  EXPECT_EQ(search(params), (std::vector<double>{}));

  // Past the interval, before the reset: everybody has been picked.
  s.state.localtick = 120;
  host.log().clear();
  EXPECT_EQ(search(params), (std::vector<double>{}));
  EXPECT_TRUE(calls("reset_traversal_targetrecord").empty());

  // Past the reset period: cleared, everybody again.
  s.state.localtick = 151;
  EXPECT_EQ(search(params), (std::vector<double>{11, 12, 13, 14}));
  EXPECT_EQ(calls("reset_traversal_targetrecord").size(), 1u);
}

TEST_F(CatalogTest, MarkedCharactersFallBackToTheCurrentTarget) {
  struct Case {
    std::vector<double> settings;  // mark id, side, fallback flag
    bool current_attackable;
    std::vector<double> found;
    bool nil;
  };
  const Case cases[] = {
      {{7, 2, 0}, true, {11}, false}, {{7, 1, 1}, true, {13}, false}, {{7, 1, 0}, true, {}, false},
      {{7, 1, 1}, false, {}, false},  {{7, 5, 1}, true, {13}, false},  // no candidates by that side
      {{7, 0}, true, {}, true},                                        // too short
  };
  s.state.currenttarget = &e3;
  for (const Case& c : cases) {
    e3.state.attackable = c.current_attackable;
    SearchParams params = params_of(TargetHasMark);
    params.search_params = std::span<const double>(c.settings);
    TargetList out;
    EXPECT_EQ(helper.search(params, out), !c.nil);
    EXPECT_EQ(myids(out), c.found);
  }
}

TEST_F(CatalogTest, OwnSummonsInRangeMeasureFromTheSkillCaster) {
  // F1 casts; S searches. F1 at x 100 facing away from growing x: 100 - 250
  // to 100. Its summons: FS (x 50) and E3 (x 150, out of the box).
  f1.state.direction = -1;
  f1.state.summons = {&fs, &e3};
  fs.state.unattackable_by = {1};  // S may not attack FS; F1 may
  SearchParams params = params_of(TargetSelfSummonInRange);
  params.skillcaster = &f1;
  EXPECT_EQ(search(params), (std::vector<double>{4}));
  EXPECT_EQ(calls("char 4.canbeattack(char 2, false)").size(), 1u);
}

TEST_F(CatalogTest, FriendLabelsMatchAsRivalLabelsDo) {
  const std::vector<double> labels = {2, 3};
  SearchParams rivals = params_of(TargetHasLabelEnemy);
  rivals.search_params = std::span<const double>(labels);
  EXPECT_EQ(search(rivals), (std::vector<double>{11, 12}));
  SearchParams friends = params_of(TargetAccordRingofLightFriend);
  friends.search_params = std::span<const double>(labels);
  EXPECT_EQ(search(friends), (std::vector<double>{3}));
  SearchParams none = params_of(TargetAccordRingofLightFriend);
  EXPECT_EQ(search(none), (std::vector<double>{}));  // absent labels match nothing
}

TEST_F(CatalogTest, RandomPicksDrawOnlyWithCandidates) {
  for (double type : {4.0, 7.0, 16.0, 22.0, 23.0, 24.0, 25.0, 26.0, 41.0, 56.0, 57.0, 58.0}) {
    TargetList empty;
    SearchParams params = params_of(type);
    params.filterlist = &empty;
    EXPECT_EQ(search(params), (std::vector<double>{})) << type;
    EXPECT_TRUE(calls("get_randomnumber_within_range").empty()) << type;
  }
  // One draw of n, plus one, is the position.
  TargetList three = {&e1, &e2, &e3};
  SearchParams params = params_of(TargetEnemyRandom);
  params.filterlist = &three;
  host.aicontext.script_within_range({2});
  host.log().clear();
  EXPECT_EQ(search(params), (std::vector<double>{13}));
  EXPECT_EQ(calls("get_randomnumber_within_range"),
            (std::vector<std::string>{"aicontext.get_randomnumber_within_range(3)"}));
}

TEST_F(CatalogTest, BoxesKeepTheirBoundsAndFacing) {
  // Facing away from growing x: x from 1000 - 300 to 1000.
  s.state.attrs[AttrType::X] = 1000;
  s.state.direction = -1;
  e1.state.attrs[AttrType::X] = 700;
  e2.state.attrs[AttrType::X] = 1000;
  e2.state.attrs[AttrType::Y] = 0;
  e3.state.attrs[AttrType::X] = 699;
  es.state.attrs[AttrType::X] = 2000;
  SearchParams params = params_of(TargetCasterEnemyRange);
  params.x2 = 300;
  EXPECT_EQ(search(params), (std::vector<double>{11, 12}));

  // Bounds are not reordered: y from 30 to -30 holds nothing.
  params = params_of(TargetCasterEnemyRange);
  params.x2 = 300;
  params.y1 = 30;
  params.y2 = -30;
  EXPECT_EQ(search(params), (std::vector<double>{}));

  // A projectile gives the point, the origin still the facing.
  TestProjectile& projectile = host.add_projectile(1);
  projectile.state.x = 500;
  projectile.state.y = 0;
  params = params_of(TargetCasterEnemyRange);
  params.projectile = &projectile;
  params.x2 = 300;
  EXPECT_EQ(search(params), (std::vector<double>{}));  // 200 to 500: E1 at 700 is out
  e3.state.attrs[AttrType::X] = 300;
  params = params_of(TargetCasterEnemyRange);
  params.projectile = &projectile;
  params.x2 = 300;
  EXPECT_EQ(search(params), (std::vector<double>{13}));

  // A stationary position of all zeros is none: nil, not an empty list.
  s.state.stationary_direction = 0;
  params = params_of(TargetAbsoluteRangeEnemy);
  TargetList out;
  EXPECT_FALSE(helper.search(params, out));

  // The battlefield box of an enemy-side source mirrors x.
  e1.state.teamside = kEnemy;
  e1.state.attrs[AttrType::X] = 50;
  e1.state.attrs[AttrType::Y] = 20;
  f1.state.attrs[AttrType::X] = 0;
  f1.state.attrs[AttrType::Y] = 20;
  SearchParams enemy;
  enemy.skillcaster = &e1;
  enemy.source = &e1;
  enemy.search_type = TargetScreenAbsolutePointEnemy;
  enemy.x1 = 100;
  enemy.x2 = 200;
  EXPECT_EQ(search(enemy), (std::vector<double>{2}));  // x 0 to 100 (centre 200)
}

// A stand-in for effect 288: the tally's attacker is kept in the test
// character's focus target field (read without a host call).
Character* stand_in_mosthurtattacker(Layer&, Character* character) {
  return static_cast<TestCharacter*>(character)->state.focus_target;
}

TEST_F(CatalogTest, MostHurtAttackerElseTheCurrentTarget) {
  // Effect 288's own module, with no tallies: the current target.
  s.state.currenttarget = &fd;
  SearchParams params = params_of(67);
  EXPECT_EQ(search(params), (std::vector<double>{5}));
  s.state.currenttarget = nullptr;

  helper.set_mosthurtattacker(&stand_in_mosthurtattacker);
  s.state.focus_target = &ed;  // no can-be-attacked test
  params = params_of(67);
  EXPECT_EQ(search(params), (std::vector<double>{15}));
  s.state.focus_target = nullptr;
  s.state.currenttarget = &fd;
  params = params_of(67);
  EXPECT_EQ(search(params), (std::vector<double>{5}));
  s.state.currenttarget = nullptr;
  params = params_of(67);
  TargetList out;
  EXPECT_FALSE(helper.search(params, out));
}

TEST_F(CatalogTest, ExampleFunctionGivesTheAllCandidates) {
  SearchParams params = params_of(0);
  TargetList out;
  EXPECT_TRUE(helper.targetexample(params, out));
  EXPECT_EQ(myids(out), (std::vector<double>{1, 2, 3, 4, 5, 11, 12, 13, 14, 15}));
  TargetList given = {&e2};
  params.filterlist = &given;
  out.clear();
  helper.targetexample(params, out);
  EXPECT_EQ(myids(out), (std::vector<double>{12}));
}

TEST_F(CatalogTest, NamesOfTheTypes) {
  EXPECT_EQ(targettype_name(7), "TargetEnemyRandom");
  EXPECT_EQ(targettype_name(99), "TargetAccordRingofLightFriend");
  EXPECT_EQ(targettype_name(64), "");
  EXPECT_EQ(static_cast<int>(TargetEnemyHPHighest), 63);
  EXPECT_TRUE(is_stationarysearchtype(39));
  EXPECT_FALSE(is_stationarysearchtype(8));
  EXPECT_TRUE(is_firstfoundsearchtype(26));
  EXPECT_FALSE(is_firstfoundsearchtype(1026));  // a real type, not decoded again
}

// A generator that answers n when asked for a number below n.
class DrawOutOfRange : public AiContextWrapper {
 public:
  using AiContextWrapper::AiContextWrapper;
  double get_randomnumber_within_range(double n) override { return n; }
};

TEST_F(CatalogTest, DrawOutsideTheRangeIsAClearError) {
  DrawOutOfRange context(&host.aicontext);
  HostServices services = host.services();
  services.aicontext = &context;
  const std::unique_ptr<Layer> drawing = BootTestLayer(services, console);
  SearchParams params = params_of(TargetEnemyRandom);
  TargetList out;
  try {
    drawing->g_targethelper().search(params, out);
    ADD_FAILURE() << "no error";
  } catch (const AssertionError& e) {
    EXPECT_STREQ(e.what(), "get_randomnumber_within_range(4) answered 4");
  }
}

}  // namespace
}  // namespace battleai::testing
