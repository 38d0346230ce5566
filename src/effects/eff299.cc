/*
 * Shifts the level of one skill on entry and undoes the shift on exit. Entry backs up the level,
 * stores the change it really made and raises a tag count on the target; exit reads that count to
 * choose between restoring the backup and subtracting the stored change. Entry may also run one
 * execution on the target.
 */
#include "effects/eff299.h"

#include <algorithm>
#include <cmath>

#include "battleai/effects/getinnereffdata.h"
#include "battleai/layer.h"
#include "battleai/skills/exechelper.h"
#include "effects/opening.h"

namespace battleai {

namespace {

// Levels added to the skill.
double level_change(InnerEffect* innereffect, const InnerEffectRecord& record) {
  // Floor rounds down for losses too: 250 gives 2 levels, -150 gives -2.
  return std::floor(default_changevalue(innereffect, record) / 100);
}

}  // namespace

bool Eff299::on_enter(InnerEffect* innereffect) {
  if (!open_innereffect(layer_, innereffect, {.changevalue = level_change})) return false;
  const InnerEffectRecord* record = get_innereffdata(layer_, innereffect);
  if (record == nullptr || !record->targetattribute) return false;
  const double skillid = *record->targetattribute;
  Character* target = innereffect->get_target();
  if (!target->has_skill(skillid)) return false;

  const double change = innereffect->get_changevalue();
  const double oldlevel = target->get_skilllevel(skillid);
  // An existing backup is kept, because by then oldlevel may already include the shift of an
  // earlier effect.
  if (!target->has_skillinfobackup(skillid)) target->backup_skillinfo(skillid, oldlevel);
  const double newlevel = std::max(0.0, oldlevel + change);
  target->update_skilllevel(skillid, newlevel);
  // Keeps the change after clamping, so that exit gives back what was taken: level 2 with change
  // -5 goes to 0 and stores -2, not -5.
  innereffect->set_innerdata(keys::rc, newlevel - oldlevel);
  const double count = target->get_tag(keys::eff299);
  target->set_tag(keys::eff299, count + 1);

  // Without both limit fields there is no execution to run.
  if (record->limitvallowerbase && record->limitvallowergrowth &&
      !(*record->limitvallowerbase / 100 > change)) {
    // The threshold was compared with the requested change, not the clamped one: with
    // limitvallowerbase 200 a change of 2 gets here, 1 does not.
    const double execid = std::floor(*record->limitvallowergrowth);
    const double skill = innereffect->get_skill_id();
    const double skill_level = innereffect->get_skill_level();
    layer_.g_exechelper().execute(execid, skill, skill_level, target, nullptr, target, 0, false, 0);
  }
  return true;
}

void Eff299::on_exit(InnerEffect* innereffect) {
  Character* target = innereffect->get_targetsafe();
  if (target == nullptr) return;
  const double rc = innereffect->get_innerdata(keys::rc).as_number();
  if (rc == 0) return;
  const InnerEffectRecord* record = get_innereffdata(layer_, innereffect);
  if (record == nullptr || !record->targetattribute) return;
  const double skillid = *record->targetattribute;
  if (!target->has_skill(skillid)) return;

  if (target->has_tag(keys::eff299)) {
    const double count = target->get_tag(keys::eff299);
    if (count <= 1 && target->has_skillinfobackup(skillid)) {
      const double backup = target->get_skillinfobackup(skillid);
      target->update_skilllevel(skillid, backup);
      return;
    }
  }
  // Overlapping effects: level 5 raised by 2 and then by 3 is 10; the first exit gives 8, the
  // second 5.
  const double level = target->get_skilllevel(skillid);
  target->update_skilllevel(skillid, std::max(0.0, level - rc));
}

}  // namespace battleai
