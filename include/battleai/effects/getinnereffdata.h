// The inner effect record of a running inner effect.
#pragma once

#include "battleai/config/records.h"
#include "battleai/host/objects.h"

namespace battleai {

class Layer;

// Looks up the record through the inner effect's effect exec record and
// position. A record whose effect number differs from the inner effect's (or
// no record at all) raises AssertionError "innereff id different!".
const InnerEffectRecord& get_innereffdata(Layer& layer, InnerEffect* innereffect);

}  // namespace battleai
