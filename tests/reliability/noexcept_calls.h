// Calls into a layer from a translation unit built without exceptions, as an
// engine built that way makes them.
#pragma once

namespace battleai {
class Layer;
}

namespace battleai::noexcept_host {

// calcinithurt of `hurtid` through guarded(); -1 after a fault.
double initial_hurt(Layer& layer, double hurtid);
// clear_cache through guarded(); false after a fault.
bool clear_cache(Layer& layer);

}  // namespace battleai::noexcept_host
