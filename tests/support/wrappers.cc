// Out-of-line destructors anchor the vtables of the wrappers here.
#include "support/wrappers.h"

#include <type_traits>

namespace battleai::testing {

// A wrapper that misses an operation added to its interface fails here.
static_assert(!std::is_abstract_v<AiContextWrapper>);
// std::is_abstract_v stays true while an inherited pure virtual operation has no override, so the
// build stops here instead of at the first test that constructs the class. An operation with a
// default body in the interface would pass these checks and run that default rather than reach the
// target.
static_assert(!std::is_abstract_v<AiActionControllerWrapper>);
static_assert(!std::is_abstract_v<AiSkillControllerWrapper>);
static_assert(!std::is_abstract_v<AiEffectCasterWrapper>);
static_assert(!std::is_abstract_v<AiSummonCasterWrapper>);
static_assert(!std::is_abstract_v<AiMarkCasterWrapper>);
static_assert(!std::is_abstract_v<AiHitLabelWrapper>);
static_assert(!std::is_abstract_v<AiBattleStatWrapper>);
static_assert(!std::is_abstract_v<AiExternalDelegateWrapper>);

// The defaulted bodies have nothing to release, because a raw pointer member is simply dropped:
// destroying a wrapper does not destroy the service behind it.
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
