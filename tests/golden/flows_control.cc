// Golden flows of control effects across attacks (control_world.h).
#include "control_world.h"
#include "golden/golden.h"

namespace battleai::testing::golden {
namespace {

template <void (ControlWorld::*Scenario)()>
void Play(GoldenFlow& flow) {
  flow.host.aicontext.state.offers_configdata_json = true;
  flow.boot();
  ControlWorld world(flow.host, *flow.layer, [&flow](std::string_view title) { flow.step(title); });
  (world.*Scenario)();
}

BATTLEAI_GOLDEN_FLOW(control_attack_interrupted_by_295) {
  Play<&ControlWorld::attack_interrupted_by_295>(flow);
}
BATTLEAI_GOLDEN_FLOW(control_292_holds_back_across_an_attack) {
  Play<&ControlWorld::effect_held_back_across_an_attack>(flow);
}

}  // namespace
}  // namespace battleai::testing::golden
