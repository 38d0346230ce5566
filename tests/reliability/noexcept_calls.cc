// Built with -fno-exceptions (see CMakeLists.txt): the layer's public
// headers compile here, and guarded() turns a fault into the neutral answer.
#include "noexcept_calls.h"

#include "battleai/context/datacachehelper.h"
#include "battleai/fault.h"
#include "battleai/hurt/hurthelper.h"
#include "battleai/layer.h"

#if defined(__cpp_exceptions) || defined(__EXCEPTIONS)
#error "this file must be built without exceptions"
#endif

namespace battleai::noexcept_host {

double initial_hurt(Layer& layer, double hurtid) {
  return guarded(layer, -1.0, [&layer, hurtid] {
    return layer.g_hurthelper().calcinithurt(nullptr, 1, hurtid);
  });
}

bool clear_cache(Layer& layer) {
  return guarded(layer, [&layer] { layer.g_cachehelper().clear_cache(); });
}

}  // namespace battleai::noexcept_host
