// Golden flows of whole attack cycles (attack_world.h describes the world).
#include "attack_world.h"
#include "golden/golden.h"

namespace battleai::testing::golden {
namespace {

// Boots the layer in per-record mode and builds the attack world on it.
template <void (AttackWorld::*Scenario)()>
void Play(GoldenFlow& flow) {
  flow.host.aicontext.state.offers_configdata_json = true;
  flow.boot();
  AttackWorld world(flow.host, *flow.layer, [&flow](std::string_view title) { flow.step(title); });
  (world.*Scenario)();
}

BATTLEAI_GOLDEN_FLOW(attack_normal) {
  Play<&AttackWorld::normal_attack>(flow);
}
BATTLEAI_GOLDEN_FLOW(attack_repeat_with_ending) {
  Play<&AttackWorld::repeat_skill_with_ending>(flow);
}
BATTLEAI_GOLDEN_FLOW(attack_energy_until_empty) {
  Play<&AttackWorld::energy_skill_until_energy_runs_out>(flow);
}
BATTLEAI_GOLDEN_FLOW(attack_accumulate_repeats) {
  Play<&AttackWorld::accumulate_skill_that_repeats>(flow);
}
BATTLEAI_GOLDEN_FLOW(attack_ultra) {
  Play<&AttackWorld::ultra>(flow);
}
BATTLEAI_GOLDEN_FLOW(attack_dead_skill) {
  Play<&AttackWorld::dead_skill>(flow);
}

}  // namespace
}  // namespace battleai::testing::golden
