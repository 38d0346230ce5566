#include "effects/eff309.h"

#include <cmath>

#include "battleai/actions/actiontype.h"
#include "battleai/effects/effecthelper.h"
#include "battleai/effects/getinnereffdata.h"
#include "battleai/layer.h"
#include "battleai/skills/exechelper.h"
#include "battleai/skills/skillhelper.h"
#include "effects/innereffectlists.h"
#include "effects/opening.h"

namespace battleai {

namespace {

// The skill type that triggers the effect: the record's changevalue alone.
// An absent field matches no skill type.
double skilltype_changevalue(InnerEffect*, const InnerEffectRecord& record) {
  return record.changevalue.value_or(kAbsentChangeValue);
}

}  // namespace

bool Eff309::on_enter(InnerEffect* innereffect) {
  return open_innereffect(layer_, innereffect, {.changevalue = skilltype_changevalue});
}

void Eff309::check_do(Character* character) {
  // The executions may change the character's inner effects.
  const InnerEffectLists::Lease innereffects =
      layer_.g_effecthelper().innereffectlists().copy(character->get_innereffects(kEffect));
  if (innereffects.empty()) return;
  const double skillid = character->get_actionatt(ActionAttType::SKILL_ID);
  const double skilltype = layer_.g_skillhelper().get_skilltype(character, skillid);
  for (InnerEffect* innereffect : innereffects) {
    if (innereffect->get_changevalue() == skilltype) run(character, innereffect);
  }
}

// Every id of the params, cast by the origin when valuebase is 1, else by the
// character itself.
void Eff309::run(Character* character, InnerEffect* innereffect) {
  const InnerEffectRecord* record = get_innereffdata(layer_, innereffect);
  if (record == nullptr) return;
  const double skillid = innereffect->get_skill_id();
  const double skill_level = innereffect->get_skill_level();
  Character* caster =
      std::floor(record->valuebase.value_or(0)) == 1 ? innereffect->get_origin() : character;
  for (double execid : record->params) {
    layer_.g_exechelper().execute(std::floor(execid), skillid, skill_level, caster, nullptr,
                                  character, 0, false, 0);
  }
}

}  // namespace battleai
