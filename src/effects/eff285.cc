#include "effects/eff285.h"

#include <cmath>

#include "battleai/effects/getinnereffdata.h"
#include "battleai/layer.h"
#include "battleai/skills/exechelper.h"
#include "common/fpconv.h"
#include "effects/opening.h"

namespace battleai {

namespace {

// targetattribute 15: the origin's awakening level decides.
constexpr double kByOrigin = 15;

// The params entry at 1-based `position`; 0 where there is none.
double params_at(const NumList& params, double position) {
  if (!(position >= 1) || position != std::floor(position)) return 0;
  return params.num(clamp_cast<std::size_t>(position)).value_or(0);
}

void run_by_awakening(Layer& layer, InnerEffect* innereffect) {
  const InnerEffectRecord* record = get_innereffdata(layer, innereffect);
  if (record == nullptr) return;
  const bool by_origin = std::floor(record->targetattribute.value_or(0)) == kByOrigin;
  Character* judged = by_origin ? innereffect->get_origin() : innereffect->get_target();
  if (judged == nullptr) return;
  const double level = judged->get_val(keys::juexinglevel).as_number();
  // A level without its params entry (beyond the list, below 0 or not whole)
  // still runs: the host is handed exec id 0, the id of nothing.
  const double execid = std::floor(params_at(record->params, level + 1));
  const double skillid = innereffect->get_skill_id();
  const double skill_level = innereffect->get_skill_level();
  Character* origin = innereffect->get_origin();
  Projectile* projectile = innereffect->get_projectile();
  Character* target = innereffect->get_target();
  layer.g_exechelper().execute(execid, skillid, skill_level, origin, projectile, target, 0, false,
                               0);
}

}  // namespace

bool Eff285::on_enter(InnerEffect* innereffect) {
  return open_innereffect(layer_, innereffect, {.before_hitlabel = run_by_awakening});
}

}  // namespace battleai
