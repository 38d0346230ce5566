// Golden flows of whole attack cycles (attack_world.h describes the world).
#include "attack_world.h"
#include "battleai/actions/actionhelper.h"
#include "battleai/datadefs/characterdataopcode.h"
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

// Deaths without a dead skill: a hero killed by a rival (whose energy
// grows), a summon, a character kept alive by effect 103, and one killed
// outright by the host.
BATTLEAI_GOLDEN_FLOW(dead_action) {
  flow.host.aicontext.state.offers_configdata_json = true;
  flow.boot();
  AttackWorld world(flow.host, *flow.layer, [&flow](std::string_view title) { flow.step(title); });
  TestCharacter& summon = flow.host.add_character(10, kOur);
  summon.state.is_summon = true;
  TestCharacter& kept = flow.host.add_character(11, kOur);
  TestCharacter& forced = flow.host.add_character(12, kEnemy);
  flow.host.link_teams();
  world.c.state.data[CD_KILLER] = Value(static_cast<Character*>(&world.e));
  summon.state.data[CD_KILLER] = Value(static_cast<Character*>(&world.e));
  flow.host.aieffectcaster.set_special(&kept, 103, 1);
  ActionHelper& actions = flow.layer->g_actionhelper();

  flow.step("a hero dies by a rival's hand");
  actions.enter_deadaction(&world.c, 2, false);
  flow.step("a summon dies");
  actions.enter_deadaction(&summon, 1, false);
  flow.step("effect 103 keeps a character alive");
  actions.enter_deadaction(&kept, 1, false);
  flow.step("the host kills a monster outright");
  actions.force_enter_deadaction(&forced);
  flow.step("a second death changes nothing");
  actions.enter_deadaction(&world.c, 1, false);
}

}  // namespace
}  // namespace battleai::testing::golden
