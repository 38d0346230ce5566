#include "battleai/hurt/hurthelper.h"

#include "battleai/error.h"

namespace battleai {

// Placeholder until the hurt pipeline is built: never a made-up answer.
void HurtHelper::characterdeadbyhurt(Character*, Character*, double, double, double, double,
                                     const InnerEffectRecord*) {
  throw AssertionError("characterdeadbyhurt is not built yet");
}

}  // namespace battleai
