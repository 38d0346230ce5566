// The host services of a layer, for the layer's own modules: each returns
// the service table the host passed at boot.
#pragma once

#include "battleai/host/services.h"
#include "battleai/layer.h"

namespace battleai {

inline AiContext& aicontext(const Layer& layer) {
  return *layer.host().aicontext;
}
inline AiActionController& aiactioncontroller(const Layer& layer) {
  return *layer.host().aiactioncontroller;
}
inline AiSkillController& aiskillcontroller(const Layer& layer) {
  return *layer.host().aiskillcontroller;
}
inline AiEffectCaster& aieffectcaster(const Layer& layer) {
  return *layer.host().aieffectcaster;
}
inline AiSummonCaster& aisummoncaster(const Layer& layer) {
  return *layer.host().aisummoncaster;
}
inline AiMarkCaster& aimarkcaster(const Layer& layer) {
  return *layer.host().aimarkcaster;
}
inline AiHitLabel& aihitlabel(const Layer& layer) {
  return *layer.host().aihitlabel;
}
inline AiBattleStat& aibattlestat(const Layer& layer) {
  return *layer.host().aibattlestat;
}
inline AiExternalDelegate& aiexternaldelegate(const Layer& layer) {
  return *layer.host().aiexternaldelegate;
}

}  // namespace battleai
