// healtarget: a heal on one character.
#include "battleai/error.h"
#include "battleai/hurt/hurthelper.h"

namespace battleai {

double HurtHelper::run_healtarget(Character*, Character*, double, double, double, bool, double) {
  throw AssertionError("healtarget is not built yet");
}

}  // namespace battleai
