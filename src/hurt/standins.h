// Stand-ins for tests that drive one stage of the hurt pipeline alone: while
// one is set, its entry of the hurt helper calls it instead of the layer's
// own stage. Not part of the installed headers.
#pragma once

#include <functional>

#include "battleai/hurt/hurthelper.h"

namespace battleai::internal {

struct HurtStandIns {
  std::function<HurtResult(Character* source, Character* target, HurtParam& param)> hurttarget;
  std::function<double(Character* source, Character* target, double originhealvalue,
                       double hitlabel, double skillid, bool is_simu, double markid)>
      healtarget;
  std::function<void(Character* target, Character* source, double skillid, double skill_level,
                     double hurtid, double innereffid, const InnerEffectRecord* innereffdata)>
      characterdeadbyhurt;
};

struct HurtHelperAccess {
  static HurtStandIns& standins(HurtHelper& hurt);
};

// The stand-ins of `hurt`; none is set after boot.
inline HurtStandIns& hurt_standins(HurtHelper& hurt) {
  return HurtHelperAccess::standins(hurt);
}

}  // namespace battleai::internal
