// Out-of-line destructors anchor the vtables of the wrappers here.
#include "support/wrappers.h"

namespace battleai::testing {

AiContextWrapper::~AiContextWrapper() = default;
AiActionControllerWrapper::~AiActionControllerWrapper() = default;
AiSkillControllerWrapper::~AiSkillControllerWrapper() = default;
AiEffectCasterWrapper::~AiEffectCasterWrapper() = default;
AiSummonCasterWrapper::~AiSummonCasterWrapper() = default;
AiMarkCasterWrapper::~AiMarkCasterWrapper() = default;
AiHitLabelWrapper::~AiHitLabelWrapper() = default;
AiBattleStatWrapper::~AiBattleStatWrapper() = default;
AiExternalDelegateWrapper::~AiExternalDelegateWrapper() = default;

}  // namespace battleai::testing
