/*
 * Applies one attribute change on entering and keeps in the inner effect's data what on_exit needs
 * to undo it. The amount kept is the change the host reports rather than the one requested, so
 * leaving reverses only what took effect.
 */
#include "effects/eff310.h"

#include <cmath>

#include "battleai/bridges/hitlabelhelper.h"
#include "battleai/effects/getinnereffdata.h"
#include "battleai/layer.h"
#include "common/fpconv.h"
#include "common/services.h"
#include "effects/opening.h"

namespace battleai {

bool Eff310::on_enter(InnerEffect* innereffect) {
  if (!open_innereffect(layer_, innereffect)) return false;
  const InnerEffectRecord* record = get_innereffdata(layer_, innereffect);
  if (record == nullptr || !record->valuebase || !record->targetattribute) return false;
  innereffect->set_innerdata(keys::exitclear, record->exitclear.value_or(0));

  Character* target = innereffect->get_target();
  const int baseattr = floor_to<int>(*record->valuebase);
  const int attr = floor_to<int>(*record->targetattribute);
  const double base = target->get_attr(baseattr);
  const double level = innereffect->get_skill_level();
  // With base 2000, changevalue 500, levelup 100 and level 3, the share is 800 and the change 160.
  // Floor rounds a negative result away from zero: -3.3 becomes -4.
  const double share = record->changevalue.value_or(0) + record->levelup.value_or(0) * level;
  // Multiplied first, so that whole numbers stay exact.
  const double change = std::floor(base * share / 10000);
  innereffect->set_changevalue(change);
  innereffect->set_innerdata(keys::attridx, attr);

  const double realchange =
      aieffectcaster(layer_).innereffect_apply_nonehpchange(target, attr, change);
  if (realchange == 0) return false;
  innereffect->set_innerdata(keys::realchangeval, realchange);
  const double label = record->label.value_or(0);
  if (label != 0) layer_.g_hitlabel().execute(label, realchange, target);
  return true;
}

void Eff310::on_exit(InnerEffect* innereffect) {
  // An absent exitclear was stored as 0 on entering, so the change then outlasts the effect.
  if (innereffect->get_innerdata(keys::exitclear) != Value(1)) return;
  Character* target = innereffect->get_targetsafe();
  if (target == nullptr) return;
  const int attr = clamp_cast<int>(innereffect->get_innerdata(keys::attridx).as_number());
  const double realchange = innereffect->get_innerdata(keys::realchangeval).as_number();
  // Subtracting undoes either sign: after a real change of -30, a value of 50 returns to 80.
  const double value = target->get_attr(attr) - realchange;
  target->set_attr(attr, value < 0 ? 0 : value);
}

}  // namespace battleai
