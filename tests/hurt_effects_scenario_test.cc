// One typical hit on a target that carries extra hurt from its attacker
// (291), an absorb shield (273) and a hurt tally (288), all entered through
// their modules: the final numbers and the order in which the hurt asks the
// effects. The golden flow hurt_shield_tally_extra records the same hit.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "battleai/context/datacachehelper.h"
#include "hurt/standins.h"
#include "support/hurt_effects_world.h"
#include "support/hurt_rig.h"

namespace battleai::testing {
namespace {

// The effect questions and changes of the log, in order.
std::vector<std::string> EffectCalls(const std::vector<std::string>& log) {
  std::vector<std::string> out;
  for (const std::string& call : log) {
    for (const char* needle :
         {"get_innereffects(", "execute_exec(", "set_innerdata(isbroken", "set_data(11,"}) {
      if (call.find(needle) != std::string::npos) out.push_back(call);
    }
  }
  return out;
}

TEST(HurtEffectsScenario, ShieldTallyAndExtraHurtOnOneHit) {
  HurtRig rig;
  internal::hurt_standins(rig.hurt()).hurttarget = nullptr;  // the layer's own hurt on target
  const std::vector<TestInnerEffect*> carried =
      CarryShieldTallyAndExtraHurt(rig.host, *rig.layer, *rig.target, *rig.attacker);
  ASSERT_EQ(carried[1]->state.changevalue, 300);
  rig.host.log().clear();
  rig.host.aicontext.script_randomnumber({50});
  EXPECT_EQ(rig.execute(), NORMAL_HIT);

  // 1460 + 40 from 291 = 1500; avoidance leaves 1125; the shield takes 300
  // and breaks; the tally absorbs 20% of 825 = 165; 660 hit points go.
  EXPECT_EQ(EffectCalls(rig.host.log().entries()),
            (std::vector<std::string>{
                "char 2.get_innereffects(291)", "char 2.set_data(11, 1500)",
                "char 2.get_innereffects(273)", "ie 2.set_innerdata(isbroken, 1)",
                "aicontext.execute_exec(40001, 1001, 1, char 1, nil, char 2, 0, false, 0)",
                "char 2.get_innereffects(288)",
                "char 2.set_data(11, 0)",  // the last-hurt value reset
            }));
  EXPECT_EQ(rig.target->state.attrs[AttrType::HP], 20000 - 660);
  EXPECT_EQ(carried[1]->state.changevalue, 0);
  EXPECT_FALSE(carried[1]->state.valid);
  const HurtTally& tally = rig.layer->g_cachehelper().cache().eff288->at(2).at(5);
  EXPECT_EQ(tally.allhpdelta, 825);
  EXPECT_EQ(tally.hpdeltareduce, 165);
  EXPECT_EQ(tally.attackers, (std::vector<std::pair<double, double>>{{1, 825}}));
  EXPECT_EQ(tally.mosthpdelta_attacker, 1);
}

}  // namespace
}  // namespace battleai::testing
