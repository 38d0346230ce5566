// Out-of-line destructors anchor the vtables of the Null classes here.
#include "battleai/host/nullhost.h"

namespace battleai {

NullAiContext::~NullAiContext() = default;
NullAiActionController::~NullAiActionController() = default;
NullAiSkillController::~NullAiSkillController() = default;
NullAiEffectCaster::~NullAiEffectCaster() = default;
NullAiSummonCaster::~NullAiSummonCaster() = default;
NullAiMarkCaster::~NullAiMarkCaster() = default;
NullAiHitLabel::~NullAiHitLabel() = default;
NullAiBattleStat::~NullAiBattleStat() = default;
NullAiExternalDelegate::~NullAiExternalDelegate() = default;
NullCharacter::~NullCharacter() = default;
NullSpecialSkill::~NullSpecialSkill() = default;
NullInnerEffect::~NullInnerEffect() = default;
NullEffectCaster::~NullEffectCaster() = default;
NullSummonCaster::~NullSummonCaster() = default;
NullProjectile::~NullProjectile() = default;
NullProjectileCaster::~NullProjectileCaster() = default;
NullBattleCallback::~NullBattleCallback() = default;

}  // namespace battleai
