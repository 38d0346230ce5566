// Which inner effects the layer runs itself: 273, and 282 to 500 inclusive.
#pragma once

namespace battleai {

constexpr bool is_innereffectbylayer(double effectnumber) {
  return effectnumber == 273 || (effectnumber >= 282 && effectnumber <= 500);
}

}  // namespace battleai
