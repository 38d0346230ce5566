// Golden flows of the layer-run hurt effects inside the hurt pipeline: the
// typical hit (see support/hurt_rig.h) on a target that carries extra hurt
// (291), an absorb shield (273) and a hurt tally (288), twice: the first
// breaks the shield, the second meets the tally alone.
#include "golden/golden.h"
#include "support/hurt_effects_world.h"
#include "support/hurt_rig.h"

namespace battleai::testing::golden {
namespace {

BATTLEAI_GOLDEN_FLOW(hurt_shield_tally_extra) {
  MapFileReader reader;
  flow.layer = BootHurtLayer(flow.host, flow.console, reader, FightTable::typical());
  TestCharacter& attacker = flow.host.add_character(1, kOur);
  TestCharacter& target = flow.host.add_character(2, kEnemy);
  SetUpTypicalFighters(flow.host, attacker, target);
  AddHurt(flow.host, HurtSpec{});
  flow.step("291, 273 and 288 enter on the target");
  CarryShieldTallyAndExtraHurt(flow.host, *flow.layer, target, attacker);
  flow.step("the typical hit, drawn 50: 1500 after 291, the shield breaks, the tally takes 165");
  flow.host.aicontext.script_randomnumber({50});
  EXPECT_EQ(flow.layer->g_hurthelper().executehurt(&attacker, nullptr, 20001, 1001, 10, &target, 0),
            NORMAL_HIT);
  flow.step("again, drawn 50: the broken shield is skipped");
  flow.host.aicontext.script_randomnumber({50});
  EXPECT_EQ(flow.layer->g_hurthelper().executehurt(&attacker, nullptr, 20001, 1001, 10, &target, 0),
            NORMAL_HIT);
  EXPECT_EQ(target.state.attrs[AttrType::HP], 20000 - 660 - 900);
}

}  // namespace
}  // namespace battleai::testing::golden
