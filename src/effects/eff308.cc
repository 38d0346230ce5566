/*
 * Looks up the level of one skill of the origin, turns it into a value and runs one execution on
 * the target if that value lies in the record's band. It all happens on entry, and nothing is
 * stored for later.
 */
#include "effects/eff308.h"

#include <cmath>
#include <optional>

#include "battleai/effects/getinnereffdata.h"
#include "battleai/layer.h"
#include "battleai/skills/exechelper.h"
#include "effects/opening.h"

namespace battleai {

namespace {

// With bounds 2 and 5 the values 2, 3 and 4 qualify and 5 does not; with 2 and 0 everything from 2
// up does.
bool qualifies(double value, double lower, double upper) {
  if (upper > 0) return lower < upper && lower <= value && value < upper;
  return lower <= value;
}

}  // namespace

bool Eff308::on_enter(InnerEffect* innereffect) {
  if (!open_innereffect(layer_, innereffect, {.ignore_hitlabel = false})) return false;
  // The record first: reading it may call the host, which ends the life of
  // the skill list.
  const InnerEffectRecord* record = get_innereffdata(layer_, innereffect);
  Character* origin = innereffect->get_origin();
  if (origin == nullptr) return false;
  const std::span<const IdLevel> skills = origin->get_skill_list();
  if (skills.empty()) return false;
  if (record == nullptr || !record->targetattribute) return true;
  const double wanted = std::floor(*record->targetattribute);
  std::optional<double> level;
  for (const IdLevel& skill : skills) {
    if (skill.id == wanted) {
      level = skill.level;
      break;
    }
  }
  // The origin lacks the wanted skill: the effect still takes hold, but nothing runs.
  if (!level) return true;

  // Uses the level of the skill found, not the inner effect's own: changevalue 100, levelup 50 and
  // level 3 give 250 / 100, floored to 2. The bounds are floored too, so whole numbers are
  // compared.
  const double value =
      std::floor((record->changevalue.value_or(0) + record->levelup.value_or(0) * *level) / 100);
  const double lower = std::floor(record->limitvallowerbase.value_or(0) / 100);
  const double upper = std::floor(record->limitvalupperbase.value_or(0) / 100);
  const double execid = std::floor(record->limitvallowergrowth.value_or(0));
  if (!qualifies(value, lower, upper) || !(execid > 0)) return true;
  const double skillid = innereffect->get_skill_id();
  const double skill_level = innereffect->get_skill_level();
  Projectile* projectile = innereffect->get_projectile();
  Character* target = innereffect->get_target();
  layer_.g_exechelper().execute(execid, skillid, skill_level, origin, projectile, target, 0, false,
                                0);
  return true;
}

}  // namespace battleai
