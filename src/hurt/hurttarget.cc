// hurttarget: entry checks, mitigation and application of one sized hurt.
#include "battleai/error.h"
#include "battleai/hurt/hurthelper.h"

namespace battleai {

HurtResult HurtHelper::run_hurttarget(Character*, Character*, HurtParam&) {
  throw AssertionError("hurttarget is not built yet");
}

void HurtHelper::reboundandabsorb(Character*, Character*, HurtParam&) {
  throw AssertionError("reboundandabsorb is not built yet");
}

}  // namespace battleai
