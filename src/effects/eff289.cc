/*
 * Everything happens at entry: the standard opening decides whether the inner effect starts, the
 * record and skill level are turned into plain numbers, and a single on_trigger call hands them to
 * effect 288. The module keeps no state of its own.
 */
#include "effects/eff289.h"

#include <cmath>

#include "battleai/effects/effecthelper.h"
#include "battleai/effects/getinnereffdata.h"
#include "battleai/layer.h"
#include "effects/eff288.h"
#include "effects/effects.h"
#include "effects/opening.h"

namespace battleai {

bool Eff289::on_enter(InnerEffect* innereffect) {
  if (!open_innereffect(layer_, innereffect)) return false;
  const InnerEffectRecord* record = get_innereffdata(layer_, innereffect);
  if (record == nullptr) return true;  // nothing to pay back
  const double level = innereffect->get_skill_level();
  const double mid = std::floor(record->targetattribute.value_or(0));
  // An absent hurt type counts as 0 and so reaches effect 288 as -1.
  const double hurttype = record->hurttype.value_or(0) - 1;
  // With changevalue 5000, levelup 500 and level 4 the ratio is (5000 + 2000) / 10000 = 0.7.
  const double ratio =
      (record->changevalue.value_or(0) + record->levelup.value_or(0) * level) / 10000;
  const double usetype = record->valuebase.value_or(0);
  const double low =
      record->limitvallowerbase.value_or(0) + record->limitvallowergrowth.value_or(0) * level;
  const double high =
      record->limitvalupperbase.value_or(0) + record->limitvaluppergrowth.value_or(0) * level;
  const double label = record->label.value_or(0);
  Character* origin = innereffect->get_origin();
  const double skillid = innereffect->get_skill_id();
  EffectCaster* caster = innereffect->get_parentcaster();
  // An inner effect without a parent caster reports effect id 0.
  const double triggercasterid = caster != nullptr ? caster->get_effectid() : 0;
  Character* target = innereffect->get_target();
  layer_.g_effecthelper().get_eff<Eff288>().on_trigger(origin, mid, hurttype, ratio, usetype, low,
                                                       high, skillid, level, triggercasterid,
                                                       innereffect, label, target);
  return true;
}

}  // namespace battleai
