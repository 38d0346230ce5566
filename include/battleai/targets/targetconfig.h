// Which search types the host hands to the layer's target search.
#pragma once

namespace battleai {

// The host performs every target search itself.
constexpr bool is_searchtargetbylayer(double searchtype) {
  (void)searchtype;
  return false;
}

}  // namespace battleai
