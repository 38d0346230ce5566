// Out-of-line destructors anchor the vtables of the Null classes here.
#include "battleai/host/nullhost.h"

#include <type_traits>

namespace battleai {

// A Null class that misses an operation added to its interface fails here.
static_assert(!std::is_abstract_v<NullAiContext>);
// A pure virtual function without an override makes the class abstract, which would otherwise be
// reported only where an object of it is created. An operation added to an interface with a body
// of its own passes unnoticed, because it leaves the Null class concrete.
static_assert(!std::is_abstract_v<NullAiActionController>);
static_assert(!std::is_abstract_v<NullAiSkillController>);
static_assert(!std::is_abstract_v<NullAiEffectCaster>);
static_assert(!std::is_abstract_v<NullAiSummonCaster>);
static_assert(!std::is_abstract_v<NullAiMarkCaster>);
static_assert(!std::is_abstract_v<NullAiHitLabel>);
static_assert(!std::is_abstract_v<NullAiBattleStat>);
static_assert(!std::is_abstract_v<NullAiExternalDelegate>);
static_assert(!std::is_abstract_v<NullCharacter>);
static_assert(!std::is_abstract_v<NullSpecialSkill>);
static_assert(!std::is_abstract_v<NullInnerEffect>);
static_assert(!std::is_abstract_v<NullEffectCaster>);
static_assert(!std::is_abstract_v<NullSummonCaster>);
static_assert(!std::is_abstract_v<NullProjectile>);
static_assert(!std::is_abstract_v<NullProjectileCaster>);
static_assert(!std::is_abstract_v<NullBattleCallback>);

// Each destructor is declared in its class and defined once, here. A Null class that declares one
// without a matching line fails to link, and moving these definitions into a header without inline
// would define them in several translation units. A new Null class therefore needs a line in this
// list as well as an assertion above.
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
