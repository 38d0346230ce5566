/*
 * Runs the executions whose distance and level ranges both fit the projectile that carries the
 * effect. on_enter opens the inner effect, reads the projectile's state once, and then judges each
 * group of params against it, so an execution run for one group does not change the distance used
 * for the next. A skill id set on the parent effect can take the place of the one in every group.
 */
#include "effects/eff284.h"

#include <cmath>

#include "battleai/config/configdatahelper.h"
#include "battleai/effects/getinnereffdata.h"
#include "battleai/error.h"
#include "battleai/layer.h"
#include "battleai/skills/exechelper.h"
#include "effects/opening.h"

namespace battleai {

namespace {

constexpr std::size_t kGroup = 6;

bool is_distance_throw(const ProjectileRecord& record) {
  // A record without a throw type reads as 0 and is refused.
  const double type = record.throwtype.value_or(0);
  return type == 6 || type == 7 || type == 8 || type == 9;
}

// The skill id that replaces every group's: position 16 of the parent
// effect exec record's conf, a list (1, skill id); else 0.
double replacing_skillid(Layer& layer, InnerEffect* innereffect) {
  EffectCaster* parent = innereffect->get_parentcaster();
  if (parent == nullptr) return 0;
  const double effectid = parent->get_effectid();
  const EffectExecRecord* effect = layer.g_datahelper().get_effectdata(effectid);
  if (effect == nullptr || !effect->altskill.is_list()) return 0;
  const NumList& alt = effect->altskill.list();
  // A list (1, 205) answers 205, while (2, 205), (1) and (1, 0) answer 0, which leaves the groups
  // their own skill ids.
  if (alt.size() < 2 || alt[0] != 1 || !(alt[1] > 0)) return 0;
  return alt[1];
}

}  // namespace

bool Eff284::on_enter(InnerEffect* innereffect) {
  // The opening comes before the projectile checks, so what it did stays done when one of them
  // returns false.
  if (!open_innereffect(layer_, innereffect)) return false;
  Projectile* projectile = innereffect->get_projectile();
  if (projectile == nullptr) return false;
  const double projectileid = projectile->get_projectileid();
  const ProjectileRecord* data = layer_.g_datahelper().get_projectiledata(projectileid);
  ai_assert(data != nullptr, "projectile data is nil!");
  if (!is_distance_throw(*data)) return false;

  const double distance = projectile->get_distancefromlasthit();
  const double projectile_skillid = projectile->get_skillid();
  const double projectile_level = projectile->get_skilllevel();
  Character* origin = projectile->get_origin();
  const double replacing = replacing_skillid(layer_, innereffect);
  const InnerEffectRecord* record = get_innereffdata(layer_, innereffect);
  if (record == nullptr) return true;
  Character* target = innereffect->get_target();

  const NumList& params = record->params;
  // An incomplete group at the end is left out: 14 params give the groups at 0 and 6.
  for (std::size_t g = 0; g + kGroup <= params.size(); g += kGroup) {
    // A replacing skill goes through the same ownership test below, so when the origin lacks it no
    // group runs at all.
    double skillid = replacing > 0 ? replacing : std::floor(params[g + 5]);
    double level = projectile_level;
    if (skillid > 0) {
      // A group of a skill that the origin lacks does not apply.
      if (origin == nullptr || !origin->has_skill(skillid)) continue;
      level = origin->get_skilllevel(skillid);
    } else {
      skillid = projectile_skillid;
    }
    // Both ends belong to a range and the loop does not stop at a match: at distance 500, groups
    // for 0 to 500 and 500 to 900 both run if the level fits.
    const bool in_distance = params[g] <= distance && distance <= params[g + 1];
    const bool in_level = params[g + 2] <= level && level <= params[g + 3];
    if (!in_distance || !in_level) continue;
    layer_.g_exechelper().execute(params[g + 4], skillid, level, origin, projectile, target, 0,
                                  false, 0);
  }
  return true;
}

}  // namespace battleai
