// Golden flows of boot and the battle context hooks.
#include <cstddef>

#include "battleai/context/aicontexthelper.h"
#include "battleai/datadefs/teamside.h"
#include "golden/golden.h"

namespace battleai::testing::golden {
namespace {

BATTLEAI_GOLDEN_FLOW(boot) {
  flow.step("boot in file mode");
  flow.boot();
  AiContextHelper& context = flow.layer->g_aihelper();
  flow.step("an update with nothing scheduled");
  context.on_update(1);
  context.on_update_end();
  flow.step("covered casters at the end of an update");
  context.add_to_delete_covered_caster_cnt(2);
  context.on_update_end();
  flow.step("clear");
  context.on_battle_finished();
  context.on_clear();
}

// A summon of `propid` summoned by `summoner`, standing at (side, cluster).
TestCharacter& Summon(GoldenFlow& flow, double myid, int side, double propid, double cluster,
                      TestCharacter* summoner) {
  TestCharacter& s = flow.host.add_character(myid, side);
  s.state.is_summon = true;
  s.state.summonsource = summoner;
  s.state.vals["summonpropid"] = propid;
  s.state.vals["clusternum"] = cluster;
  s.state.skills = {{1001, 1}};
  for (int attr : {1, 6, 7, 8, 14, 15})
    s.state.attrs[static_cast<std::size_t>(attr)] = 10 * attr + myid;
  return s;
}

// Summons of our hero and of the enemy boss, of their own side (record 7002)
// and fighting for the other side (record 7001), then the battle moves on.
BATTLEAI_GOLDEN_FLOW(summon_cluster_move) {
  flow.boot();
  TestCharacter& hero = flow.host.add_character(1, kOur);
  hero.state.vals["clusternum"] = 1.0;
  TestCharacter& boss = flow.host.add_character(2, kEnemy);
  boss.state.vals["clusternum"] = 4.0;
  TestCharacter& own = Summon(flow, 20, kOur, 7002, 1, &hero);
  TestCharacter& turned = Summon(flow, 30, kEnemy, 7001, 4, &hero);
  TestCharacter& won = Summon(flow, 31, kEnemy, 7001, 4, &boss);
  TestCharacter& unknown = Summon(flow, 32, kEnemy, 7999, 4, &boss);
  AiContextHelper& context = flow.layer->g_aihelper();

  flow.step("a hero is not placed");
  context.on_addcharacter(&hero);
  flow.step("a summon of its own side");
  context.on_addcharacter(&own);
  flow.step("a summon of our hero fighting for the enemy");
  context.on_addcharacter(&turned);
  flow.step("a summon of the boss fighting for us");
  context.on_addcharacter(&won);
  flow.step("a summon without a property record");
  context.on_addcharacter(&unknown);
  flow.step("cluster change with our cluster 1 and the enemy's 4");
  context.on_to_nextcluster_init_cluster(1, 4);
  context.on_to_nextcluster_end(0, 0);
}

}  // namespace
}  // namespace battleai::testing::golden
