#include "battleai/boot/hostconfig.h"

#include "battleai/effects/innereffconfig.h"
#include "battleai/skills/execid.h"
#include "battleai/targets/targetconfig.h"

namespace battleai {

// The three predicates are the ones the target, inner effect and exec modules
// export, so that the host and the layer answer alike.
HostConfig::HostConfig()
    : is_searchtargetbylayer(battleai::is_searchtargetbylayer),
      is_innereffectbylayer(battleai::is_innereffectbylayer),
      is_castersyncattackspeed(battleai::is_castersyncattackspeed) {}

}  // namespace battleai
