// Golden flows of the catalog of search types: a handful of types with
// given filter lists, a duel, random picks, the traversal record and marks.
#include <span>
#include <vector>

#include "battleai/datadefs/attrtype.h"
#include "battleai/datadefs/characterdataopcode.h"
#include "battleai/datadefs/teamside.h"
#include "battleai/targets/targethelper.h"
#include "battleai/targets/targettype.h"
#include "golden/golden.h"

namespace battleai::testing::golden {
namespace {

// Our source S (1) at the origin and friend F (2) at x 100; rivals at x
// 150 (3), 250 (4, a summon of 3), 400 (5) and a dead one at 220 (6). Rival
// 3 carries mark 7.
BATTLEAI_GOLDEN_FLOW(search_catalog) {
  flow.boot();
  TestHost& host = flow.host;
  TestCharacter& s = host.add_character(1, kOur);
  TestCharacter& f = host.add_character(2, kOur);
  TestCharacter& e3 = host.add_character(3, kEnemy);
  TestCharacter& e4 = host.add_character(4, kEnemy);
  TestCharacter& e5 = host.add_character(5, kEnemy);
  TestCharacter& e6 = host.add_character(6, kEnemy);
  host.link_teams();
  f.state.attrs[AttrType::X] = 100;
  e3.state.attrs[AttrType::X] = 150;
  e4.state.attrs[AttrType::X] = 250;
  e5.state.attrs[AttrType::X] = 400;
  e6.state.attrs[AttrType::X] = 220;
  e4.state.is_summon = true;
  e4.state.summonsource = &e3;
  // Death is expressed by two settings, the current action and the attackable flag.
  e6.state.currentaction = 15;  // DEAD_ACTION1
  e6.state.attackable = false;
  e3.state.marks.insert(7);
  s.state.localtick = 100;
  TargetHelper& targets = flow.layer->g_targethelper();
  TargetList out;

  // The box reaches from x 0 to 300, so with the source at 0 rivals 3, 4 and 6 lie inside it and
  // rival 5 at 400 lies outside. The traversal reads the same two fields as interval and reset
  // period, which is why x1 can be given per call.
  auto search = [&](double type, TargetList* filterlist, std::span<const double> numbers,
                    double x1 = 0) {
    SearchParams params;
    params.skillcaster = &s;
    params.source = &s;
    params.target = &e3;
    params.search_type = type;
    params.x1 = x1;
    params.x2 = 300;
    params.y1 = -20;
    params.y2 = 20;
    params.filterlist = filterlist;
    // An empty span leaves the default parameters of the search in place.
    if (!numbers.empty()) params.search_params = numbers;
    targets.search(params, out);
  };

  flow.step("a random rival from a given list");
  TargetList given = {&e5, &e3};
  // Random picks are scripted to keep the log repeatable, and the script must be set before the
  // search that uses it.
  host.aicontext.script_within_range({1});
  search(TargetEnemyRandom, &given, {});

  flow.step("the same in a duel with rival 5: the list gives way to the filter rules");
  s.state.duel_target = &e5;
  host.aicontext.script_within_range({0});
  search(TargetEnemyRandom, &given, {});
  // Ends the duel, which would otherwise influence the searches that follow.
  s.state.duel_target = nullptr;

  flow.step("a random friend without the searcher");
  host.aicontext.script_within_range({0});
  search(TargetFriendRandomWithoutSearcher, nullptr, {});

  flow.step("rival summons, summons excluded, so searched again with summons");
  search(2000 + TargetAllEnemySummon, nullptr, {});

  flow.step("the nearest rival");
  search(TargetNearestEnemy, nullptr, {});

  flow.step("the traversal (interval 10, reset period 300): the first picks");
  search(TargetTraversal, nullptr, {}, 10);
  flow.step("the traversal within the interval of the last pick");
  // The local tick is 100, so the last pick was 5 ticks ago, less than the interval of 10. The key
  // must be spelled exactly like this.
  s.state.vals["tranversallastpicktick"] = 95.0;
  search(TargetTraversal, nullptr, {}, 10);

  flow.step("marked rivals, with the current target as fallback");
  s.state.currenttarget = &e5;
  // Kept in a named vector because the search receives only a view of it. Mark 7 is carried by
  // rival 3 alone.
  const std::vector<double> mark = {7, 2, 1};
  search(TargetHasMark, nullptr, mark);
  // Nobody carries mark 8, so this search has to use the fallback, rival 5.
  const std::vector<double> other_mark = {8, 2, 1};
  search(TargetHasMark, nullptr, other_mark);

  flow.step("a random dead rival");
  host.aicontext.script_within_range({0});
  search(TargetRandomDeadEnemy, nullptr, {});
}

// Boxes and measures: the source S (1) at x 1000 facing away from growing
// x, rivals at x 700 (2), 900 (3) and 1300 (4); a projectile at x 800.
BATTLEAI_GOLDEN_FLOW(search_boxes) {
  flow.boot();
  TestHost& host = flow.host;
  TestCharacter& s = host.add_character(1, kOur);
  TestCharacter& e2 = host.add_character(2, kEnemy);
  TestCharacter& e3 = host.add_character(3, kEnemy);
  TestCharacter& e4 = host.add_character(4, kEnemy);
  host.link_teams();
  s.state.attrs[AttrType::X] = 1000;
  // Facing left mirrors the box from 1000..1300 to 700..1000. Rival 3 is then inside, rival 2 sits
  // exactly on the edge and rival 4 is outside.
  s.state.direction = -1;
  e2.state.attrs[AttrType::X] = 700;
  e3.state.attrs[AttrType::X] = 900;
  e4.state.attrs[AttrType::X] = 1300;
  for (TestCharacter* e : {&e2, &e3, &e4})
    e->state.attrs[AttrType::HPTop] = 100;
  e2.state.attrs[AttrType::HP] = 40;
  e3.state.attrs[AttrType::HP] = 70;
  e4.state.attrs[AttrType::HP] = 55;
  s.state.stationary_direction = 1;
  // With direction 1 the stationary box covers 600 to 900, which puts rival 3 on its edge although
  // the source itself faces the other way.
  s.state.stationary_x = 600;
  host.aicontext.state.battlefield_center_x = 1000;
  host.aicontext.state.delta_max_y = 40;
  TestProjectile& projectile = host.add_projectile(1);
  // Mirrored around 800, the box covers 500 to 800, so rival 2 is inside and rival 3 is not.
  projectile.state.x = 800;
  TargetHelper& targets = flow.layer->g_targethelper();
  TargetList out;

  // A null projectile leaves the source as the reference point.
  auto search = [&](double type, Projectile* thrown) {
    SearchParams params;
    params.skillcaster = &s;
    params.source = &s;
    params.projectile = thrown;
    params.search_type = type;
    params.x1 = 0;
    params.x2 = 300;
    params.y1 = -20;
    params.y2 = 20;
    targets.search(params, out);
  };

  flow.step("the relative box around the source, mirrored");
  search(TargetCasterEnemyRange, nullptr);
  flow.step("the relative box around the projectile, facing by the source");
  search(TargetCasterEnemyRange, &projectile);
  flow.step("the stationary box, facing by the stationary direction");
  search(TargetAbsoluteRangeEnemy, nullptr);
  flow.step("the battlefield box");
  search(TargetScreenAbsolutePointEnemy, nullptr);
  flow.step("the farthest rival and the lowest hit-point ratio");
  // Rivals 2 and 4 are both 300 away from the source, so their distances tie.
  search(TargetFurthest, nullptr);
  // All maximums are 100, so the ratios are 0.4, 0.7 and 0.55, and rival 2 has the lowest.
  search(TargetEnemyHPLowest, nullptr);
}

}  // namespace
}  // namespace battleai::testing::golden
