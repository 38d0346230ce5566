// characterdeadbyhurt: the killer, the kind of death, the dead action and
// the death follow-ups.
#include "battleai/error.h"
#include "battleai/hurt/hurthelper.h"

namespace battleai {

void HurtHelper::run_characterdeadbyhurt(Character*, Character*, double, double, double, double,
                                         const InnerEffectRecord*) {
  throw AssertionError("characterdeadbyhurt is not built yet");
}

}  // namespace battleai
