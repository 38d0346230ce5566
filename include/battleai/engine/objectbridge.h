// ObjectBridge: what the reference engine hands the layer for its own host
// objects, when a host put between the two (BattleOptions::wrap_host) hands
// the layer objects of its own.
#pragma once

#include "battleai/host/objects.h"

namespace battleai::engine {

// The objects a host put between the layer and the engine (wrap_host)
// hands the layer instead of the engine's own: a fuzzer's proxies, whose
// answers it changes. The engine hands the layer each object of its own
// that it passes to the layer's entries (the character of a hook, an inner
// effect entering, a searcher, a hurt's projectile) through `to_layer`, and
// takes each character the layer answers it (the targets found, a locked
// target) back through `to_engine`. The host in between unwraps the objects
// the layer passes to its services itself. Each maps the same object to the
// same object every time, and nullptr to nullptr.
class ObjectBridge {
 public:
  virtual ~ObjectBridge() = default;
  virtual Character* to_layer(Character* c) = 0;
  virtual InnerEffect* to_layer(InnerEffect* e) = 0;
  virtual EffectCaster* to_layer(EffectCaster* c) = 0;
  virtual SummonCaster* to_layer(SummonCaster* c) = 0;
  virtual Projectile* to_layer(Projectile* p) = 0;
  virtual Character* to_engine(Character* c) = 0;
};

}  // namespace battleai::engine
