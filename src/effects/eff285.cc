/*
 * Hooks a single execution into the shared opening, chosen from the params by a character's
 * awakening level. The hook returns nothing, so finding no record, character or entry skips the
 * execution without changing what on_enter answers.
 */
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

void run_by_awakening(Layer& layer, InnerEffect* innereffect) {
  const InnerEffectRecord* record = get_innereffdata(layer, innereffect);
  if (record == nullptr) return;
  const bool by_origin = std::floor(record->targetattribute.value_or(0)) == kByOrigin;
  // Only the level comes from this character; the execution below is aimed at the inner effect's
  // target in both cases.
  Character* judged = by_origin ? innereffect->get_origin() : innereffect->get_target();
  if (judged == nullptr) return;
  const double level = judged->get_val(keys::juexinglevel).as_number();
  // A level without its params entry runs nothing.
  if (!(level >= 0) || level != std::floor(level)) return;
  // Level 0 asks for entry 1 and level 2 for entry 3. The test above has already refused negative,
  // fractional and NaN levels, so the cast gets a whole number.
  const OptNum execid = record->params.num(clamp_cast<std::size_t>(level + 1));
  if (!execid) return;
  const double skillid = innereffect->get_skill_id();
  const double skill_level = innereffect->get_skill_level();
  Character* origin = innereffect->get_origin();
  Projectile* projectile = innereffect->get_projectile();
  Character* target = innereffect->get_target();
  layer.g_exechelper().execute(std::floor(*execid), skillid, skill_level, origin, projectile,
                               target, 0, false, 0);
}

}  // namespace

bool Eff285::on_enter(InnerEffect* innereffect) {
  return open_innereffect(layer_, innereffect, {.before_hitlabel = run_by_awakening});
}

}  // namespace battleai
