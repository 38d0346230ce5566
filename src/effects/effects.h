// Every effect module class, and which class serves which effect number.
// Include this to call an effect's own operations through the typed
// EffectHelper::get_eff<...>() (see battleai/effects/effecthelper.h).
#pragma once

#include "battleai/effects/effecthelper.h"
#include "battleai/effects/efftype.h"
#include "effects/eff273.h"
#include "effects/eff282.h"
#include "effects/eff283.h"
#include "effects/eff284.h"
#include "effects/eff285.h"
#include "effects/eff286.h"
#include "effects/eff287.h"
#include "effects/eff288.h"
#include "effects/eff289.h"
#include "effects/eff290.h"
#include "effects/eff291.h"
#include "effects/eff292.h"
#include "effects/eff293.h"
#include "effects/eff294.h"
#include "effects/eff295.h"
#include "effects/eff297.h"
#include "effects/eff299.h"
#include "effects/eff300.h"
#include "effects/eff301.h"
#include "effects/eff302.h"
#include "effects/eff303.h"
#include "effects/eff304.h"
#include "effects/eff305.h"
#include "effects/eff306.h"
#include "effects/eff307.h"
#include "effects/eff308.h"
#include "effects/eff309.h"
#include "effects/eff310.h"
#include "effects/eff311.h"
#include "effects/eff312.h"
#include "effects/eff400.h"
#include "effects/facades.h"

namespace battleai {

// Specialises EffectModuleOf for one catalog row, so an effect number gives its class at compile
// time: the type for 312 is Eff312. The name column is not used. The expansion has to stay inside
// namespace battleai, since it names EffectModuleOf and the shapes unqualified.
#define BATTLEAI_EFFECT_MODULE_OF(number, name, shape) \
  template <>                                          \
  struct EffectModuleOf<number> {                      \
    using type = shape;                                \
  };
// Expands both catalog lists. A number listed twice would define the same specialisation twice and
// fail to compile. The includes above must declare each shape before this point, so a new effect
// class needs its header there.
BATTLEAI_EFFECT_TYPES(BATTLEAI_EFFECT_MODULE_OF)
BATTLEAI_LAYER_EFFECTS(BATTLEAI_EFFECT_MODULE_OF)
#undef BATTLEAI_EFFECT_MODULE_OF

}  // namespace battleai
