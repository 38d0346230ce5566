#include "battleai/effects/effecthelper.h"

#include <string>

#include "battleai/context/aicontexthelper.h"
#include "battleai/datadefs/attrtype.h"
#include "battleai/error.h"
#include "battleai/hurt/hurthelper.h"
#include "battleai/layer.h"
#include "effects/effectindex.h"

namespace battleai {

namespace {

// The effect that holds inner effects back, and the one that keeps a
// character from dying.
constexpr int kDelayEffect = 292;
constexpr int kNoDieEffect = 103;

}  // namespace

EffectHelper::EffectHelper(Layer& layer) : layer_(layer), modules_(kMaxEffectNumber + 1) {}

EffectHelper::~EffectHelper() = default;

EffectModule& EffectHelper::get_eff(int effectnumber) {
  if (effectnumber >= 0 && effectnumber <= kMaxEffectNumber) {
    std::unique_ptr<EffectModule>& module = modules_[static_cast<std::size_t>(effectnumber)];
    if (module) return *module;
    if (EffectFactory create = find_effect_factory(effectnumber)) {
      module = create(layer_, effectnumber);
      return *module;
    }
  }
  throw AssertionError("module 'ai/effects/eff" + std::to_string(effectnumber) + "' not found");
}

bool EffectHelper::on_enter(int effectnumber, InnerEffect* innereffect) {
  return get_eff(effectnumber).on_enter(innereffect);
}

void EffectHelper::on_exit(int effectnumber, InnerEffect* innereffect) {
  get_eff(effectnumber).on_exit(innereffect);
}

void EffectHelper::clean_eff(Character* character, int effectnumber) {
  layer_.aieffectcaster().zero_special_effect(character, effectnumber);
}

bool EffectHelper::is_anyinnerexec_incd(Character* character, double execid) {
  return layer_.aieffectcaster().is_anyinnerexec_incd(character, execid);
}

bool EffectHelper::innereffect_check_delayed(EffectCaster* caster, Character* character,
                                             double index) {
  if (!character->has_effect(kDelayEffect)) return false;
  return get_eff(kDelayEffect).check_eff_delayed(caster, character, index + 1);
}

bool EffectHelper::innereffect_is_delayed(EffectCaster* caster, Character* character,
                                          double index) {
  if (!character->has_effect(kDelayEffect)) return false;
  return get_eff(kDelayEffect).is_eff_delayed(caster, character, index + 1);
}

double EffectHelper::innereffect_apply_hpchange(Character* source, Projectile* projectile,
                                                Character* target, double skillid,
                                                double skill_level, int attr, double hpdelta,
                                                double markid, double execid,
                                                InnerEffect* innereffect) {
  const double realchange = layer_.aieffectcaster().innereffect_apply_hpchange(
      source, projectile, target, skillid, skill_level, attr, hpdelta, markid, execid, innereffect);
  // A hurt that left the target without hit points kills it: the plain death,
  // with neither a hurt record nor an inner effect record.
  if (hpdelta > 0 && realchange <= 0 && target->get_attr(AttrType::HP) <= 0) {
    layer_.g_hurthelper().characterdeadbyhurt(target, source, skillid, skill_level, 0, 0);
    return realchange;
  }
  // Under the no-death effect, a change below 0 whose real change is exactly
  // 1 counts as no change when an inner effect applied it.
  if (hpdelta < 0 && realchange == 1 && target->has_effect(kNoDieEffect) &&
      innereffect != nullptr) {
    return 0;
  }
  return realchange;
}

bool EffectHelper::is_group_covered(Character*, Character* target, double execid) {
  return layer_.aieffectcaster().is_caster_group_covered(target, execid);
}

void EffectHelper::check_cover_group_casters(Character* target, double execid) {
  const double count = layer_.aieffectcaster().check_cover_group_casters(target, execid, true);
  if (count > 0) layer_.g_aihelper().add_to_delete_covered_caster_cnt(count);
}

}  // namespace battleai
