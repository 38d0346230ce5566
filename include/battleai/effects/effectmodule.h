// EffectModule: the module of one effect number, reached through
// EffectHelper::get_eff. One object per effect number and layer, created when
// the layer boots.
//
// The base class holds only what the framework calls on any effect number:
// the lifecycle of a layer-run inner effect. Every other operation belongs to
// the module's own class (a host effect facade or a layer-run effect), which a
// caller reaches through the typed get_eff<...>() of EffectHelper, so that a
// call that the effect lacks, or one with the wrong arguments, does not
// compile.
#pragma once

#include "battleai/host/objects.h"

namespace battleai {

class Layer;

class EffectModule {
 public:
  EffectModule(Layer& layer, int effectnumber) : layer_(layer), effectnumber_(effectnumber) {}
  virtual ~EffectModule() = default;
  EffectModule(const EffectModule&) = delete;
  EffectModule& operator=(const EffectModule&) = delete;

  int effectnumber() const { return effectnumber_; }

  // Lifecycle of a layer-run inner effect; the host calls these.
  // True when the inner effect took hold. A module without an entry raises
  // AssertionError.
  virtual bool on_enter(InnerEffect* innereffect);
  // Once, when an inner effect that took hold ends. Default: nothing, since a
  // module without an exit leaves nothing to undo.
  virtual void on_exit(InnerEffect* innereffect);

 protected:
  Layer& layer_;

 private:
  int effectnumber_;
};

}  // namespace battleai
