/*
 * Checks a chain of conditions on the origin and target and, if they hold, runs the record's
 * params as executions from the origin on the target. The checks go from side relation to
 * character id to carried caster, and the first that fails ends the entry. Nothing is left to undo
 * later.
 */
#include "effects/eff311.h"

#include <cmath>

#include "battleai/datadefs/attrtype.h"
#include "battleai/effects/getinnereffdata.h"
#include "battleai/layer.h"
#include "battleai/skills/exechelper.h"
#include "common/fpconv.h"
#include "effects/opening.h"

namespace battleai {

namespace {

// Whether origin and target stand in the relation the record asks.
bool in_relation(const InnerEffectRecord& record, Character* origin, Character* target) {
  const double relation = record.changevalue.value_or(0);
  // Values other than 1 and 2, an absent field included, ask for no relation.
  if (relation != 1 && relation != 2) return true;
  const int originside = origin->get_teamside();
  const int targetside = target->get_teamside();
  return relation == 1 ? originside != targetside : originside == targetside;
}

}  // namespace

bool Eff311::on_enter(InnerEffect* innereffect) {
  if (!open_innereffect(layer_, innereffect, {.changevalue = default_changevalue})) return false;
  const InnerEffectRecord* record = get_innereffdata(layer_, innereffect);
  if (record == nullptr) return false;
  Character* origin = innereffect->get_origin();
  Character* target = innereffect->get_target();
  if (origin == nullptr || !in_relation(*record, origin, target)) return false;
  // Here levelup holds a character id, compared with the target's ID attribute.
  const double characterid = record->levelup.value_or(0);
  if (characterid > 0 && characterid != target->get_attr(AttrType::ID)) return false;

  const int castertype = floor_to<int>(record->limitonoff.value_or(0));
  const bool carries = target->has_caster(castertype, record->targetattribute.value_or(0));
  // An absent valuebase becomes -1, which matches neither case below, so nothing runs.
  const double compare = record->valuebase.value_or(-1);
  const bool runs = (compare == 0 && carries) || (compare == 1 && !carries);
  if (!runs) return false;

  const double skillid = innereffect->get_skill_id();
  const double skill_level = innereffect->get_skill_level();
  for (double execid : record->params) {
    layer_.g_exechelper().execute(std::floor(execid), skillid, skill_level, origin, nullptr, target,
                                  0, false, 0);
  }
  // Returned after the executions ran as well, so the result does not tell whether the conditions
  // held.
  return false;
}

}  // namespace battleai
