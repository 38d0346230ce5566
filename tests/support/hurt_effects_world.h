// The effects of the hurt-effects scenario, put on a target and entered
// through their modules: extra hurt from any rival (291, a flat 40), an
// absorb shield (273, 300, breaking with execution 40001) and a hurt tally
// (288, 20% in group 5), in that order, each from its own record and cast by
// `origin` at skill level 1.
#pragma once

#include <vector>

#include "battleai/config/configdata.h"
#include "battleai/effects/effecthelper.h"
#include "battleai/layer.h"
#include "support/innereffect_record.h"
#include "support/test_host.h"

namespace battleai::testing {

// The inner effects entered: 291, 273, 288.
inline std::vector<TestInnerEffect*> CarryShieldTallyAndExtraHurt(TestHost& host, Layer& layer,
                                                                  TestCharacter& target,
                                                                  TestCharacter& origin) {
  InnerEffectSpec extra;
  extra.effect = 291;
  extra.changevalue = 4000;
  extra.targetattribute = -1;  // any attacker
  extra.valuebase = 1;         // of the other side
  InnerEffectSpec shield;
  shield.effect = 273;
  shield.changevalue = 30000;
  shield.params = {40001};
  InnerEffectSpec tally;
  tally.effect = 288;
  tally.changevalue = 2000;
  tally.targetattribute = 5;
  std::vector<TestInnerEffect*> entered;
  double execid = 60000;
  for (const InnerEffectSpec* spec : {&extra, &shield, &tally}) {
    ++execid;
    host.aicontext.state.configdata_json[{static_cast<int>(RecordKind::kEffect), execid}] =
        spec->json();
    const int effect = static_cast<int>(spec->effect);
    TestInnerEffect& ie = host.add_innereffect(target, effect);
    ie.state.innerexec = {execid, effect, 0};
    ie.state.origin = &origin;
    ie.state.skill_id = 1001;
    ie.state.skill_level = 1;
    layer.g_effecthelper().on_enter(effect, &ie);
    entered.push_back(&ie);
  }
  return entered;
}

}  // namespace battleai::testing
