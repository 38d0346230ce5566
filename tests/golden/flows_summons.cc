// Golden flows of summons: pools, inheritance on awakening and group sleep.
#include <string>

#include "battleai/datadefs/attrtype.h"
#include "battleai/datadefs/castertype.h"
#include "battleai/datadefs/teamlisttype.h"
#include "battleai/datadefs/teamside.h"
#include "battleai/skills/summonhelper.h"
#include "golden/golden.h"

namespace battleai::testing::golden {
namespace {

// Stores the JSON text of record `id` under kind 7 straight into host state, so the setup adds
// nothing to the log.
void AddProp(GoldenFlow& flow, double id, const std::string& json) {
  flow.host.aicontext.state.configdata_json[{7, id}] = json;
}

// A hero's summon awakens three times: inheriting from the hero, from a
// marked rival in the enemy's current cluster, and from nobody; then the
// hero's group of summons is too large.
BATTLEAI_GOLDEN_FLOW(summon_awake_and_sleep) {
  // Has to come before boot, which chooses the configuration mode from it.
  flow.host.aicontext.state.offers_configdata_json = true;
  flow.boot();
  TestCharacter& hero = flow.host.add_character(1, kOur);
  TestCharacter& marked = flow.host.add_character(2, kEnemy);
  TestCharacter& summon = flow.host.add_character(10, kOur);
  summon.state.is_summon = true;
  summon.state.summonsource = &hero;
  summon.state.attrs[AttrType::Lv] = 10;
  summon.state.vals["clusternum"] = Value(1.0);
  for (TestCharacter* giver : {&hero, &marked}) {
    // Each value names its giver: attribute 3 is 103 on the hero and 203 on the rival. The two
    // never agree on an attribute, so inheriting from the wrong one changes the numbers.
    for (int attr = 0; attr < AttrType::ATTR_CNT; ++attr)
      giver->state.attrs[static_cast<std::size_t>(attr)] = 100 * giver->state.myid + attr;
  }
  // Mark 77 is the one that record 7102 ends with; record 7103 ends with 78, which no character
  // here carries.
  marked.state.casters.insert({eMarkExec, 77});
  // This number and the 3 in the cluster key below must agree, or the marked rival is not in the
  // enemy's current cluster.
  flow.host.aicontext.state.team_clusternum[kEnemy] = 3;
  flow.host.aicontext.state.clusters[{AITEAM_ORIGIN, kEnemy, 3}] = {&marked};
  AddProp(flow, 7101,
          R"({"conf":[0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,1],)"
          R"("inherit":5000,"inheritP":100,"arr":[0,0,0,[[12,10000,0]],[1]]})");
  AddProp(flow, 7102, R"({"conf":[],"inherit":0,"inheritP":0,"arr":[0,0,0,[[1,5000,0]],[3,77]]})");
  AddProp(flow, 7103, R"({"conf":[],"inherit":5000,"inheritP":0,"arr":[0,0,0,0,[2,78]]})");
  TestSummonCaster& caster = flow.host.add_summoncaster();
  SummonHelper& summons = flow.layer->g_summonhelper();

  flow.step("pools of a summon for the other side and of one without a record");
  summons.init_summonpool(&caster, &hero, 7101);
  // No record 7999 was added, which makes this the case without a record.
  summons.init_summonpool(&caster, &hero, 7999);
  flow.step("inheriting from the summoner");
  summons.on_summon_awake(&caster, &summon, 7101);
  flow.step("inheriting from a marked rival");
  summons.on_summon_awake(&caster, &summon, 7102);
  flow.step("nobody carries the mark");
  summons.on_summon_awake(&caster, &summon, 7103);
  flow.step("a group of 5 with room for 3, then one with room");
  // Between these two calls only the last argument changes. The 5 exceeds the room of 3, while the
  // 3 fills it exactly, so the pair pins the limit as inclusive.
  summons.check_sleep_group_summon(31, &hero, 90001, 7, 2, 3, 5);
  summons.check_sleep_group_summon(31, &hero, 90001, 7, 2, 3, 3);
  flow.step("the forwards");
  // The answers of both forwards are dropped; what is checked is the host calls they make.
  summons.get_group_summon_available_count(31, &hero, 90001);
  summons.can_hurtsummon(&hero, 20001, &summon, 1001);
}

}  // namespace
}  // namespace battleai::testing::golden
