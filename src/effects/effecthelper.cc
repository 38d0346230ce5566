/*
 * Builds the effect modules from the catalog and routes calls about effects to them by number. The
 * catalog becomes a table checked at compile time, from which the constructor fills slots indexed
 * by effect number; the lookups and the numbered wrappers rely on those slots. Other calls go
 * straight to the host's effect service. Shield hurts are filtered before they reach their module,
 * and hit point changes are corrected after the host has applied them.
 */
#include "battleai/effects/effecthelper.h"

#include <string>

#include "battleai/context/aicontexthelper.h"
#include "battleai/datadefs/attrtype.h"
#include "battleai/error.h"
#include "battleai/hurt/hurthelper.h"
#include "battleai/layer.h"
#include "common/services.h"
#include "effects/effects.h"
#include "effects/innereffectlists.h"

namespace battleai {

namespace {

using EffectFactory = std::unique_ptr<EffectModule> (*)(Layer& layer, int effectnumber);

// Gives every module class the same plain function signature, so that its address can stand in a
// constexpr table.
template <typename Module>
std::unique_ptr<EffectModule> create(Layer& layer, int effectnumber) {
  return std::make_unique<Module>(layer, effectnumber);
}

// One catalog entry. A null create marks a number that has no module.
struct ModuleRow {
  int effectnumber;
  EffectFactory create;
  // Whether the module has the general check.
  bool generalcheck;
};

// The general check flag comes from the class itself, so classes derived from GeneralCheck, such
// as CountedCheck, count too. FloatCheck does not: it is another instance of the NumberedCheck
// template and no relative of GeneralCheck.
template <typename Module>
constexpr ModuleRow row(int effectnumber) {
  if constexpr (std::is_same_v<Module, NoModule>) {
    return {effectnumber, nullptr, false};
  } else {
    return {effectnumber, &create<Module>, std::is_base_of_v<GeneralCheck, Module>};
  }
}

#define BATTLEAI_EFFECT_MODULE_ROW(number, name, shape) row<shape>(number),
// The two lists are joined end to end, so the ascending order must also hold where the second one
// starts.
constexpr ModuleRow kModules[] = {BATTLEAI_EFFECT_TYPES(BATTLEAI_EFFECT_MODULE_ROW)
                                      BATTLEAI_LAYER_EFFECTS(BATTLEAI_EFFECT_MODULE_ROW)};
#undef BATTLEAI_EFFECT_MODULE_ROW

// Strictly ascending numbers also rule out duplicates: 110, 111, 111 fails at the third row. Once
// the order holds, testing the first and last number bounds all those between.
constexpr bool catalog_is_sorted() {
  for (std::size_t i = 1; i < std::size(kModules); ++i) {
    if (kModules[i - 1].effectnumber >= kModules[i].effectnumber) return false;
  }
  return kModules[0].effectnumber > 0 &&
         kModules[std::size(kModules) - 1].effectnumber <= kMaxEffectNumber;
}
static_assert(catalog_is_sorted(), "the effect catalog must be sorted, unique and within range");

// A layer-run effect class names the number its catalog row gives it.
template <typename Module>
constexpr bool names_number(int effectnumber) {
  if constexpr (std::is_same_v<Module, NoModule>) {
    return true;
  } else {
    return Module::kEffect == effectnumber;
  }
}
#define BATTLEAI_EFFECT_CHECK_NUMBER(number, name, shape) \
  static_assert(names_number<shape>(number), "effect class and catalog row disagree");
// Only the layer-run list is checked, because a host facade such as RepelCheck serves several
// numbers and names none of its own.
BATTLEAI_LAYER_EFFECTS(BATTLEAI_EFFECT_CHECK_NUMBER)
#undef BATTLEAI_EFFECT_CHECK_NUMBER

// The effect that holds inner effects back, and the one that keeps a
// character from dying.
constexpr int kDelayEffect = eEFFECT_292;

}  // namespace

// Both tables get their full size up front, with empty slots null. The lookups depend on that to
// tell a missing module from a present one.
EffectHelper::EffectHelper(Layer& layer)
    : layer_(layer),
      modules_(kModuleSlots),
      generalchecks_(kModuleSlots, nullptr),
      innereffectlists_(std::make_unique<InnerEffectLists>()) {
  for (const ModuleRow& row : kModules) {
    if (row.create == nullptr) continue;
    const auto slot = static_cast<std::size_t>(row.effectnumber);
    modules_[slot] = row.create(layer_, row.effectnumber);
    // The cast is sound because the flag was derived from the module's class in row. This pointer
    // does not own the module; modules_ does, so the slot must not be replaced without updating
    // both tables.
    if (row.generalcheck) generalchecks_[slot] = static_cast<GeneralCheck*>(modules_[slot].get());
  }
}

// Defined here, where InnerEffectLists is a complete type, as the unique_ptr member needs in order
// to delete it.
EffectHelper::~EffectHelper() = default;

// A number out of range and a number whose slot is empty end the same way, in an AssertionError
// that names the module. Callers therefore get a usable reference or an exception, never null.
EffectModule& EffectHelper::get_eff(int effectnumber) {
  if (effectnumber >= 0 && effectnumber < kModuleSlots) {
    EffectModule* module = modules_[static_cast<std::size_t>(effectnumber)].get();
    if (module != nullptr) return *module;
  }
  throw AssertionError("module 'ai/effects/eff" + std::to_string(effectnumber) + "' not found");
}

// Stricter than get_eff: a number whose module exists but is not a GeneralCheck throws as well.
GeneralCheck& EffectHelper::get_generalcheck(int effectnumber) {
  if (effectnumber >= 0 && effectnumber < kModuleSlots) {
    GeneralCheck* check = generalchecks_[static_cast<std::size_t>(effectnumber)];
    if (check != nullptr) return *check;
  }
  throw AssertionError("effect module eff" + std::to_string(effectnumber) +
                       " has no general check");
}

bool EffectHelper::on_enter(int effectnumber, InnerEffect* innereffect) {
  return get_eff(effectnumber).on_enter(innereffect);
}

void EffectHelper::on_exit(int effectnumber, InnerEffect* innereffect) {
  get_eff(effectnumber).on_exit(innereffect);
}

// Whether a hurt the host hands to a shield (273, 312) is absorbed. A hurt
// below 0 would grow the shield that holds it and one of 0 would break the
// shields worth 0; by default neither reaches the shields, with legacy
// results both do. NaN would make the shield NaN: never.
bool EffectHelper::is_shieldable(double hpdelta) const {
  if (hpdelta > 0) return true;
  // Only NaN differs from itself, and it has already failed the comparison above. With legacy
  // results -5 and 0 pass here, while NaN is still refused.
  return layer_.legacy_results() && hpdelta == hpdelta;
}

// A refused hurt answers 0, meaning nothing was absorbed, and the shields are not touched.
double EffectHelper::eff273_trigger(Character* target, double hpdelta) {
  if (!is_shieldable(hpdelta)) return 0;
  return get_eff<Eff273>().trigger(target, hpdelta);
}

double EffectHelper::eff312_trigger(Character* target, double hurttype, double hpdelta,
                                    bool is_simu) {
  if (!is_shieldable(hpdelta)) return 0;
  return get_eff<Eff312>().trigger(target, hurttype, hpdelta, is_simu);
}

double EffectHelper::eff283_check_do(Character* holder, double hurttype, double hpdelta) {
  return get_eff<Eff283>().check_do(holder, hurttype, hpdelta);
}

void EffectHelper::eff287_on_onetimehurt(Character* holder) {
  get_eff<Eff287>().on_onetimehurt(holder);
}

void EffectHelper::eff288_on_hurt(Character* character, Character* attacker, double hpdelta,
                                  double inithpdelta) {
  get_eff<Eff288>().on_hurt(character, attacker, hpdelta, inithpdelta);
}

double EffectHelper::eff288_check_do(Character* character, Character* attacker, double hpdelta) {
  return get_eff<Eff288>().check_do(character, attacker, hpdelta);
}

double EffectHelper::eff288_check_do_simu(Character* character, Character* attacker,
                                          double hpdelta) {
  return get_eff<Eff288>().check_do_simu(character, attacker, hpdelta);
}

bool EffectHelper::eff295_can_change(Character* character, int action) {
  return get_eff<Eff295>().can_change(character, action);
}

void EffectHelper::eff302_check_do(Character* character) {
  get_eff<Eff302>().check_do(character);
}

void EffectHelper::eff303_check_do_triggered_eff(Character* character, double movetype) {
  get_eff<Eff303>().check_do_triggered_eff(character, movetype);
}

void EffectHelper::clean_eff(Character* character, int effectnumber) {
  aieffectcaster(layer_).zero_special_effect(character, effectnumber);
}

bool EffectHelper::is_anyinnerexec_incd(Character* character, double execid) {
  return aieffectcaster(layer_).is_anyinnerexec_incd(character, execid);
}

// The host's position counts from 0, effect 292's from 1.
bool EffectHelper::innereffect_check_delayed(EffectCaster* caster, Character* character,
                                             double index) {
  // Without the delaying effect on the character nothing can be held back, so its module is not
  // asked.
  if (!character->has_effect(kDelayEffect)) return false;
  return get_eff<Eff292>().check_eff_delayed(caster, character, index + 1);
}

bool EffectHelper::innereffect_is_delayed(EffectCaster* caster, Character* character,
                                          double index) {
  if (!character->has_effect(kDelayEffect)) return false;
  return get_eff<Eff292>().is_eff_delayed(caster, character, index + 1);
}

// The host applies the change first; the corrections below then read its answer and the target's
// remaining hit points. A positive hpdelta is a hurt, and an hpdelta of 0 passes through both
// corrections unchanged.
double EffectHelper::innereffect_apply_hpchange(Character* source, Projectile* projectile,
                                                Character* target, double skillid,
                                                double skill_level, int attr, double hpdelta,
                                                double markid, double execid,
                                                InnerEffect* innereffect) {
  const double realchange = aieffectcaster(layer_).innereffect_apply_hpchange(
      source, projectile, target, skillid, skill_level, attr, hpdelta, markid, execid, innereffect);
  // A hurt that left the target without hit points kills it: the plain death,
  // with neither a hurt record nor an inner effect record.
  if (hpdelta > 0 && realchange <= 0 && target->get_attr(AttrType::HP) <= 0) {
    // The death is reported after the hit points have been changed, and the caller still receives
    // the host's real change.
    layer_.g_hurthelper().characterdeadbyhurt(target, source, skillid, skill_level, 0, 0);
    return realchange;
  }
  // Under the no-death effect, a change below 0 whose real change is exactly
  // 1 counts as no change when an inner effect applied it.
  if (hpdelta < 0 && realchange == 1 && target->has_effect(eEFFECT_NO_DIE) &&
      innereffect != nullptr) {
    // Without an inner effect the 1 is returned as it is.
    return 0;
  }
  return realchange;
}

// The first character plays no part in the answer; the host is asked about the target alone.
bool EffectHelper::is_group_covered(Character*, Character* target, double execid) {
  return aieffectcaster(layer_).is_caster_group_covered(target, execid);
}

void EffectHelper::check_cover_group_casters(Character* target, double execid) {
  const double count = aieffectcaster(layer_).check_cover_group_casters(target, execid, true);
  // A count of 0 or below is not passed on.
  if (count > 0) layer_.g_aihelper().add_to_delete_covered_caster_cnt(count);
}

}  // namespace battleai
