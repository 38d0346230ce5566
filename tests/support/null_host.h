// The null host of the library, under the test namespace.
#pragma once

#include "battleai/host/nullhost.h"

namespace battleai::testing {

using battleai::NullAiActionController;
using battleai::NullAiBattleStat;
using battleai::NullAiContext;
using battleai::NullAiEffectCaster;
using battleai::NullAiExternalDelegate;
using battleai::NullAiHitLabel;
using battleai::NullAiMarkCaster;
using battleai::NullAiSkillController;
using battleai::NullAiSummonCaster;
using battleai::NullBattleCallback;
using battleai::NullCharacter;
using battleai::NullEffectCaster;
using battleai::NullHost;
using battleai::NullInnerEffect;
using battleai::NullProjectile;
using battleai::NullProjectileCaster;
using battleai::NullSpecialSkill;
using battleai::NullSummonCaster;

}  // namespace battleai::testing
