/*
 * Takes hurt out of a character's shields and runs the executions tied to how a shield ends.
 * Opening stores the shield value as the inner effect's change value; absorb() then spends it hurt
 * by hurt, and on_exit() handles a shield that ends unbroken. Both share run_execs(), and the
 * inner data isbroken, written by absorb() and read by on_exit(), keeps one shield from running
 * both sets of executions.
 */
#include "effects/eff273.h"

#include <algorithm>
#include <cmath>

#include "battleai/context/aicontexthelper.h"
#include "battleai/datadefs/attrtype.h"
#include "battleai/effects/effecthelper.h"
#include "battleai/effects/getinnereffdata.h"
#include "battleai/layer.h"
#include "battleai/skills/exechelper.h"
#include "common/fpconv.h"
#include "common/services.h"
#include "effects/innereffectlists.h"
#include "effects/opening.h"

namespace battleai {

namespace {

// Without a record every field reads as absent.
constexpr InnerEffectRecord kNoRecord{};

// Break executions are params 1 to 5, expiry executions 6 onward.
constexpr std::size_t kLastBreakExec = 5;
constexpr std::size_t kFirstExpiryExec = 6;

// The target's attribute `changetype` x the ratio, plus the flat part.
double shield_value(InnerEffect* innereffect, const InnerEffectRecord& record) {
  // With attribute 2000, targetattribute 10, valuebase 2 and level 5 the ratio is (10 + 10) / 100
  // = 0.2, giving 400; changevalue 5000 and levelup 1000 add (5000 + 5000) / 100 = 100, so 500
  // before limits.
  const double level = innereffect->get_skill_level();
  const double changetype = record.changetype.value_or(0);
  double attribute = 0;
  if (changetype > 0 && changetype < static_cast<double>(AttrType::ATTR_CNT)) {
    attribute = innereffect->get_target()->get_attr(clamp_cast<int>(changetype));
  }
  const double ratio =
      (record.targetattribute.value_or(0) + record.valuebase.value_or(0) * level) / 100;
  const double flat = (record.changevalue.value_or(0) + record.levelup.value_or(0) * level) / 100;
  return AbsorbShield::limited(attribute * ratio + flat, record, level);
}

}  // namespace

const InnerEffectRecord& AbsorbShield::record_of(InnerEffect* innereffect) {
  const InnerEffectRecord* record = get_innereffdata(layer_, innereffect);
  return record != nullptr ? *record : kNoRecord;
}

double AbsorbShield::limited(double value, const InnerEffectRecord& record, double skill_level) {
  if (record.limitonoff.value_or(0) == 0) return value;
  // Absent limit fields count as 0, so with limits on but no upper fields the value is cut to at
  // most 0 before the lower limit raises it.
  const double upper = (record.limitvalupperbase.value_or(0) +
                        record.limitvaluppergrowth.value_or(0) * skill_level) /
                       100;
  const double lower = (record.limitvallowerbase.value_or(0) +
                        record.limitvallowergrowth.value_or(0) * skill_level) /
                       100;
  return std::floor(std::max(std::min(value, upper), lower));
}

// Compares a running sum with the hurt. Shields of 300 and 500 against 400: 300 breaks the first,
// 800 leaves the second 800 - 400 = 400, and the answer is 800, so it can exceed the hurt.
double AbsorbShield::absorb(Character* target, double hpdelta, bool is_simu) {
  // Breaking runs executions, which may change the target's inner effects.
  const InnerEffectLists::Lease shields =
      layer_.g_effecthelper().innereffectlists().copy(target->get_innereffects(effectnumber()));
  if (shields.empty()) return 0;
  double total = 0;
  for (InnerEffect* shield : shields) {
    // The list is a copy, so a shield that an earlier execution broke or suspended can still be in
    // it and is passed over here.
    if (shield->is_temp_invalid()) continue;
    total += shield->get_changevalue();
    if (total <= hpdelta) {  // used up
      if (is_simu) continue;
      // The shield is marked as broken before its executions run, so a hurt they cause on the same
      // target passes it over instead of breaking it again.
      shield->set_changevalue(0);
      shield->set_temp_invalid(true);
      shield->set_valid(false);
      shield->set_innerdata(keys::isbroken, 1);
      shield->remove_ui_effect();
      run_execs(shield, target, 1, kLastBreakExec);
      continue;
    }
    if (!is_simu) shield->set_changevalue(total - hpdelta);
    break;
  }
  return std::floor(total);
}

void AbsorbShield::run_execs(InnerEffect* shield, Character* target, std::size_t first,
                             std::size_t last) {
  const NumList& params = record_of(shield).params;
  for (std::size_t pos = first; pos <= last && pos <= params.size(); ++pos) {
    const double execid = *params.pos(pos);
    if (execid <= 0) continue;
    const double skillid = shield->get_skill_id();
    const double skill_level = shield->get_skill_level();
    Character* origin = shield->get_originsafe();
    Projectile* projectile = shield->get_projectile();
    layer_.g_exechelper().execute(execid, skillid, skill_level, origin, projectile, target, 0,
                                  false, 0);
  }
}

void AbsorbShield::on_exit(InnerEffect* innereffect) {
  if (innereffect->get_innerdata(keys::isbroken) == Value(1)) return;
  if (aicontext(layer_).has_winlose()) return;
  Character* target = innereffect->get_targetsafe();
  if (target == nullptr) return;
  // The largest size_t as the end leaves the length of params as the only bound.
  run_execs(innereffect, target, kFirstExpiryExec, static_cast<std::size_t>(-1));
}

bool Eff273::on_enter(InnerEffect* innereffect) {
  return open_innereffect(layer_, innereffect,
                          {.changevalue = shield_value,
                           .changevalue_at = ChangeValueAt::kBeforeCooldown,
                           .clean_same_type = false,
                           .ignore_hitlabel = false});
}

double Eff273::trigger_withparam(Character* target, double hpdelta, bool is_simu) {
  return absorb(target, hpdelta, is_simu);
}

double Eff273::trigger(Character* target, double hpdelta) {
  return trigger_withparam(target, hpdelta, false);
}

}  // namespace battleai
