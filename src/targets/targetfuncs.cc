// Target functions that search types share.
#include "battleai/targets/targetfuncs.h"

#include "battleai/actions/actionhelper.h"
#include "battleai/layer.h"

namespace battleai {

// Scans the list once, passing over candidates in a dead action or closed to attack by the source,
// and appends the one with the strictly highest numeric combat power. Scores start from -1 and the
// first of equals stays; with no pick it returns false and leaves `out` untouched.
bool get_highestcombatpowercharacter(Layer& layer, const TargetList& characterlist,
                                     const SearchParams& params, TargetList& out) {
  ActionHelper& actions = layer.g_actionhelper();
  Character* best = nullptr;
  double best_power = -1;
  for (Character* candidate : characterlist) {
    const int action = candidate->get_currentaction();
    if (actions.is_deadaction(action)) continue;
    if (!candidate->canbeattack(params.source, params.is_ignore_canbeattack)) continue;
    const Value power = candidate->get_val(keys::combatpower);
    if (power.is_number() && power.as_number() > best_power) {
      best = candidate;
      best_power = power.as_number();
    }
  }
  if (best == nullptr) return false;
  out.push_back(best);
  return true;
}

}  // namespace battleai
