// The attack action. Only the exit is declared so far; it is not built yet.
#include "battleai/actions/attackaction.h"

#include "battleai/error.h"

namespace battleai {

void AttackAction::exit(Character* character) {
  (void)character;
  throw AssertionError("attackaction exit is not built yet");
}

}  // namespace battleai
