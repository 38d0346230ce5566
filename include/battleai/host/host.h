// The host battle engine as the layer sees it: nine service tables and the
// objects they hand out. A host implements these interfaces and passes them
// to boot().
#pragma once

#include "battleai/host/hurtparam.h"
#include "battleai/host/objects.h"
#include "battleai/host/services.h"
#include "battleai/host/value.h"

namespace battleai {

// The host's nine service tables. Every pointer must be non-null and outlive
// the layer booted with it.
struct HostServices {
  AiContext* aicontext = nullptr;
  AiActionController* aiactioncontroller = nullptr;
  AiSkillController* aiskillcontroller = nullptr;
  AiEffectCaster* aieffectcaster = nullptr;
  AiSummonCaster* aisummoncaster = nullptr;
  AiMarkCaster* aimarkcaster = nullptr;
  AiHitLabel* aihitlabel = nullptr;
  AiBattleStat* aibattlestat = nullptr;
  AiExternalDelegate* aiexternaldelegate = nullptr;
};

}  // namespace battleai
