/*
 * Entry forces the action through the out-of-control action and stores the action and its ticks in
 * the inner effect's inner data. check_do reads that data to force the same action again, so it
 * relies on on_enter having run. The record's params are the list of actions that are left alone,
 * shared by check_do and can_change.
 */
#include "effects/eff295.h"

#include <algorithm>
#include <cmath>

#include "battleai/actions/actionhelper.h"
#include "battleai/actions/thinactions.h"
#include "battleai/effects/effecthelper.h"
#include "battleai/effects/getinnereffdata.h"
#include "battleai/layer.h"
#include "common/fpconv.h"
#include "effects/innereffectlists.h"
#include "effects/opening.h"

namespace battleai {

namespace {

constexpr int kEffectNoForcedAction = eEFFECT_298;

// Handed to the standard opening as its entry condition.
bool may_enter(Layer&, InnerEffect* innereffect) {
  return !innereffect->get_target()->has_effect(kEffectNoForcedAction);
}

// Whether the inner effect's params list `action`.
bool allows(Layer& layer, InnerEffect* innereffect, int action) {
  // Without a record no action is allowed, so check_do forces again on every call.
  const InnerEffectRecord* record = get_innereffdata(layer, innereffect);
  if (record == nullptr) return false;
  const double wanted = action;
  return std::find(record->params.begin(), record->params.end(), wanted) != record->params.end();
}

}  // namespace

bool Eff295::on_enter(InnerEffect* innereffect) {
  if (!open_innereffect(layer_, innereffect,
                        {.changevalue = default_changevalue, .may_enter = may_enter})) {
    return false;
  }
  const InnerEffectRecord* record = get_innereffdata(layer_, innereffect);
  // Whole ticks only: a change value of 90.7 gives 90.
  const double ticks = std::floor(innereffect->get_changevalue());
  const int action = floor_to<int>(record != nullptr ? record->targetattribute.value_or(0) : 0.0);
  Character* target = innereffect->get_target();
  Character* origin = innereffect->get_origin();
  layer_.g_actionhelper().outofcontrolaction().enter(target, ticks, action, origin);
  // The current action is read back after forcing, so the tag is added only if the target really
  // ended up in the forced action.
  if (target->get_currentaction() == action && record != nullptr && record->valuebase == 0) {
    target->add_tag(keys::unactionable);
  }
  innereffect->set_innerdata(keys::actype, action);
  innereffect->set_innerdata(keys::totaltick, ticks);
  return true;
}

void Eff295::on_exit(InnerEffect* innereffect) {
  Character* target = innereffect->get_target();
  // Uses the action the target is in now, which may differ from the stored "actype".
  const int action = target->get_currentaction();
  Character* origin = innereffect->get_origin();
  layer_.g_actionhelper().outofcontrolaction().enter(target, 0, action, origin);
}

double Eff295::check_do(Character* character, int action) {
  if (!character->has_effect(kEffect)) return 0;
  // Forcing the action again may change the character's inner effects.
  const InnerEffectLists::Lease innereffects =
      layer_.g_effecthelper().innereffectlists().copy(character->get_innereffects(kEffect));
  // The last inner effect overwrites the answer: if the first forces and the second allows, the
  // action was forced but the result is 0; in reverse order it is 1.
  double answer = 0;
  for (InnerEffect* innereffect : innereffects) {
    if (allows(layer_, innereffect, action)) {
      answer = 0;
      continue;
    }
    // The full tick count from entry is used each time, not what remains of it.
    const double ticks = innereffect->get_innerdata(keys::totaltick).as_number();
    const int forced = clamp_cast<int>(innereffect->get_innerdata(keys::actype).as_number());
    Character* origin = innereffect->get_origin();
    layer_.g_actionhelper().outofcontrolaction().enter(character, ticks, forced, origin);
    answer = 1;
  }
  return answer;
}

// One allowing inner effect is enough here, whatever its place in the list; a character without
// effect 295 gets false.
bool Eff295::can_change(Character* character, int action) {
  const InnerEffectLists::Lease innereffects =
      layer_.g_effecthelper().innereffectlists().copy(character->get_innereffects(kEffect));
  for (InnerEffect* innereffect : innereffects) {
    if (allows(layer_, innereffect, action)) return true;
  }
  return false;
}

}  // namespace battleai
