/*
 * Runs the shared start of an inner effect: the refusals, the optional cleaning, the change value
 * and the cooldown, in a fixed order that an Opening adjusts through its hooks and flags. A
 * refusal comes before any of the later steps, so it starts no cooldown and sets no change value.
 */
#include "effects/opening.h"

#include "battleai/effects/getinnereffdata.h"
#include "battleai/layer.h"
#include "common/services.h"

namespace battleai {

// With changevalue 500, levelup 50 and level 4 the result is 700; absent fields count as 0.
double default_changevalue(InnerEffect* innereffect, const InnerEffectRecord& record) {
  return record.changevalue.value_or(0) +
         record.levelup.value_or(0) * innereffect->get_skill_level();
}

double record_changevalue(InnerEffect*, const InnerEffectRecord& record) {
  return record.changevalue.value_or(0);
}

namespace {

// Without a record every field reads as absent.
constexpr InnerEffectRecord kNoRecord{};

// Called at three points of the opening, but acts only at the one the Opening names, so the value
// is set at most once.
void set_changevalue_if(ChangeValueAt at, Layer& layer, InnerEffect* innereffect,
                        const Opening& opening) {
  if (opening.changevalue == nullptr || opening.changevalue_at != at) return;
  const InnerEffectRecord* record = get_innereffdata(layer, innereffect);
  // A missing record still sets a value: default_changevalue then gives 0.
  const double changevalue = opening.changevalue(innereffect, record ? *record : kNoRecord);
  innereffect->set_changevalue(changevalue);
}

}  // namespace

bool open_innereffect(Layer& layer, InnerEffect* innereffect, const Opening& opening) {
  if (innereffect->get_is_debuffed()) return false;
  if (opening.may_enter != nullptr && !opening.may_enter(layer, innereffect)) return false;
  if (opening.clean_same_type) innereffect->check_clean_same_type_exec();
  if (opening.before_hitlabel != nullptr) opening.before_hitlabel(layer, innereffect);
  set_changevalue_if(ChangeValueAt::kBeforeHitLabel, layer, innereffect, opening);
  if (opening.ignore_hitlabel) innereffect->set_is_ignorehitlabel(true);
  set_changevalue_if(ChangeValueAt::kBeforeCooldown, layer, innereffect, opening);
  Character* target = innereffect->get_target();
  aieffectcaster(layer).start_innereffect_cd(target, innereffect);
  set_changevalue_if(ChangeValueAt::kLast, layer, innereffect, opening);
  return true;
}

}  // namespace battleai
