// The thin action modules: entries forwarded to the host's action controller.
#include "battleai/actions/thinactions.h"

#include "battleai/layer.h"
#include "common/services.h"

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
  aiactioncontroller(layer_).enter_idleaction(character, ticklength, attacker);
}

void MoveAction::enter(Character* character) {
  aiactioncontroller(layer_).enter_moveaction(character);
}

void TurnAction::enter(Character* character) {
  aiactioncontroller(layer_).enter_turnaction(character);
}

void OutOfControlAction::enter(Character* character, double ticks, int action, Character* causer) {
  aiactioncontroller(layer_).outofcontrolaction_enter(character, ticks, action, causer);
}

void OutOfControlAction::exit(Character* character) {
  erase_outofcontrol_tags(character);
}

void OutOfControlAction::on_exit(Character* character) {
  erase_outofcontrol_tags(character);
}

}  // namespace battleai
