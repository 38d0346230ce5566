// The attack action's exits.
#include "battleai/actions/attackaction.h"

#include "battleai/context/aicontexthelper.h"
#include "battleai/layer.h"

namespace battleai {

void AttackAction::on_exit(Character* character) {
  layer_.aiactioncontroller().attackaction_exit(character);
  character->erase_tag(keys::repeatskillending);
  character->erase_tag(keys::repeatskillnotinterruptbeforeending);
}

void AttackAction::exit(Character* character) {
  on_exit(character);
  if (character->has_tag(keys::exitattackbyforceattack)) {
    character->erase_tag(keys::exitattackbyforceattack);
  } else if (character->get_tag(keys::foskeffcnt) > 0) {
    Layer& layer = layer_;
    layer_.g_aihelper().add_schedule_task(
        [&layer, character] { layer.aieffectcaster().kill_follow_skill_tick_effect(character); });
  }
}

}  // namespace battleai
