#include "effects/eff294.h"

#include <algorithm>
#include <cmath>

#include "battleai/config/configdatahelper.h"
#include "battleai/datadefs/attrtype.h"
#include "battleai/effects/effecthelper.h"
#include "battleai/effects/getinnereffdata.h"
#include "battleai/error.h"
#include "battleai/layer.h"
#include "battleai/skills/execid.h"
#include "common/fpconv.h"
#include "effects/innereffectlists.h"
#include "effects/opening.h"

namespace battleai {

namespace {

// Skill `exe` groups: exec id, (unused), tick, repeat type.
constexpr std::size_t kExeGroup = 4;

bool contains(const NumList& list, double value) {
  return std::find(list.begin(), list.end(), value) != list.end();
}

}  // namespace

bool Eff294::on_enter(InnerEffect* innereffect) {
  return open_innereffect(layer_, innereffect);
}

bool Eff294::is_skillidblocked(Character* character, double skillid) {
  if (!character->has_effect(kEffect)) return false;
  return does_move(character, skillid);
}

bool Eff294::is_skillblocked(Character* character, double skillindex) {
  if (!character->has_effect(kEffect)) return false;
  const double id = character->get_attr(AttrType::ID);
  const CharacterRecord* record = layer_.g_datahelper().get_characterdata(id);
  if (record == nullptr) return false;
  const double position = skillindex + 1;
  OptNum skillid;
  if (position >= 1 && position == std::floor(position)) {
    skillid = record->sk.num(clamp_cast<std::size_t>(position));
  }
  if (!skillid) throw AssertionError("skillid is nil!");
  return is_skillidblocked(character, *skillid);
}

// Whether the skill moves anybody is kept once found. By default the cast
// condition is judged against the asking character's own effects 294 every
// time; with legacy results a skill once found moving is blocked for every
// character with effect 294, whatever its params.
bool Eff294::does_move(Character* character, double skillid) {
  if (!(skillid > 0)) return false;
  const bool legacy = layer_.legacy_results();
  if (legacy && is_known_moving(skillid)) return true;
  const SkillRecord* skill = layer_.g_datahelper().get_skilldata(skillid);
  if (skill == nullptr) return false;

  const double condition = std::floor(skill->castcondition.value_or(0));
  if (condition != 0) {
    bool listed = false;
    const InnerEffectLists::Lease innereffects =
        layer_.g_effecthelper().innereffectlists().copy(character->get_innereffects(kEffect));
    for (InnerEffect* innereffect : innereffects) {
      const InnerEffectRecord* record = get_innereffdata(layer_, innereffect);
      if (record != nullptr && contains(record->params, condition)) {
        listed = true;
        break;
      }
    }
    if (!listed) return false;
  }
  if (!legacy && is_known_moving(skillid)) return true;
  const bool moves = execs_move(*skill);
  if (moves) moving_.insert(std::upper_bound(moving_.begin(), moving_.end(), skillid), skillid);
  return moves;
}

bool Eff294::is_known_moving(double skillid) const {
  return std::binary_search(moving_.begin(), moving_.end(), skillid);
}

// A move execution, or a hurt execution whose hurt has a move execution
// among its hit executions.
bool Eff294::execs_move(const SkillRecord& skill) {
  for (std::size_t i = 0; i < skill.exe.size(); i += kExeGroup) {
    const double execid = skill.exe[i];
    if (!(execid > 0)) continue;
    if (is_moveexec(execid)) return true;
    if (!is_hurtexec(execid)) continue;
    const HurtRecord* hurt = layer_.g_datahelper().get_hurtdata(std::floor(execid));
    if (hurt == nullptr) continue;
    for (double hitexec : hurt->hitexecs) {
      if (hitexec > 0 && is_moveexec(hitexec)) return true;
    }
  }
  return false;
}

}  // namespace battleai
