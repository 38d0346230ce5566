// Effect 293: the character does not turn. It idles one tick instead, and the
// lock target passes over rivals it does not face; both ask only has_effect,
// so the module itself only enters.
#include "battleai/layer.h"
#include "effects/effectindex.h"
#include "effects/opening.h"

namespace battleai {

namespace {

class Eff293 : public EffectModule {
 public:
  using EffectModule::EffectModule;
  bool on_enter(InnerEffect* innereffect) override { return open_innereffect(layer_, innereffect); }
  void on_exit(InnerEffect*) override {}
};

}  // namespace

std::unique_ptr<EffectModule> make_eff293(Layer& layer, int effectnumber) {
  return std::make_unique<Eff293>(layer, effectnumber);
}

}  // namespace battleai
