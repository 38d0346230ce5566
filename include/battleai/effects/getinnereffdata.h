// The inner effect record of a running inner effect.
#pragma once

#include "battleai/config/records.h"
#include "battleai/host/objects.h"

namespace battleai {

class Layer;

// Looks up the record through the inner effect's effect exec record and
// position. nullptr when there is no such record (no effect exec record, or
// no inner effect at that position); callers then give their neutral answer.
// A record whose effect number differs from the inner effect's raises
// AssertionError "innereff id different!".
const InnerEffectRecord* get_innereffdata(Layer& layer, InnerEffect* innereffect);

}  // namespace battleai
