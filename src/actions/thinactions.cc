// The thin action modules: entries forwarded to the host's action controller.
#include "battleai/actions/thinactions.h"

#include "battleai/layer.h"

namespace battleai {

namespace {

// Tags that describe a character thrown out of its own control.
void erase_outofcontrol_tags(Character* character) {
  character->erase_tag(keys::hurtresultstack);
  character->erase_tag(keys::unactionable);
  character->erase_tag(keys::besuppressed);
}

}  // namespace

void IdleAction::enter(Character* character, double ticklength, Character* attacker) {
  layer_.aiactioncontroller().enter_idleaction(character, ticklength, attacker);
}

void MoveAction::enter(Character* character) {
  layer_.aiactioncontroller().enter_moveaction(character);
}

void TurnAction::enter(Character* character) {
  layer_.aiactioncontroller().enter_turnaction(character);
}

void OutOfControlAction::enter(Character* character, double ticks, int action, Character* causer) {
  layer_.aiactioncontroller().outofcontrolaction_enter(character, ticks, action, causer);
}

void OutOfControlAction::exit(Character* character) {
  erase_outofcontrol_tags(character);
}

void OutOfControlAction::on_exit(Character* character) {
  erase_outofcontrol_tags(character);
}

}  // namespace battleai
