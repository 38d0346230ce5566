// Base values of a hurt: power, crit multiplier, base amount, element, and
// the side-effect-free simulation that target search ranks candidates by.
#include <string>

#include "battleai/actions/actiontype.h"
#include "battleai/bridges/hitlabelhelper.h"
#include "battleai/config/configdatahelper.h"
#include "battleai/datadefs/attrtype.h"
#include "battleai/datadefs/characterdataopcode.h"
#include "battleai/error.h"
#include "battleai/hurt/hurthelper.h"
#include "battleai/targets/searchparams.h"
#include "common/fpconv.h"
#include "hurt/hurteffects.h"

namespace battleai {

// A heal uses the larger of the two powers, so 120 BAPower against 100 MAPower heals with 120; on
// a tie both are the same number. Types other than physical and healing use MAPower.
double HurtHelper::getbaseap(double hurt_type, Character* source) {
  const double bapower = source->get_attr(AttrType::BAPower);
  const double mapower = source->get_attr(AttrType::MAPower);
  bool physical = hurt_type == PHYSICAL_HURT_TYPE;
  if (hurt_type == HEALING_HURT_TYPE && mapower < bapower) physical = true;
  return physical ? bapower : mapower;
}

// Follows the power that getbaseap picks for a heal, and turns the percentage into a factor: 150
// becomes 1.5. No lower limit is applied here; executehurt applies it.
double HurtHelper::getbasechp(double hurttype, Character* source) {
  bool physical = hurttype == PHYSICAL_HURT_TYPE;
  if (hurttype == HEALING_HURT_TYPE) {
    const double bapower = source->get_attr(AttrType::BAPower);
    const double mapower = source->get_attr(AttrType::MAPower);
    physical = bapower > mapower;
  }
  return source->get_attr(physical ? AttrType::BACritM : AttrType::MACritM) / 100;
}

// For callers that have only the id. An unknown id throws instead of counting as a hurt of 0.
double HurtHelper::calcinithurt(Character* source, double skill_level, double hurtid) {
  const HurtRecord* record = layer_.g_datahelper().get_hurtdata(hurtid);
  if (record == nullptr) {
    throw AssertionError("hurt record " + std::to_string(clamp_cast<long long>(hurtid)) +
                         " not found");
  }
  return calcinithurt(source, skill_level, *record);
}

double HurtHelper::calcinithurt(Character* source, double skill_level, const HurtRecord& hurt) {
  const HurtRecord* record = &hurt;
  const double base_ap = getbaseap(record->type.value_or(0), source);
  // Percentages: a base of 100 and a bonus of 10 at skill level 5 give 1.5 times the power.
  double skill_ap_factor =
      (record->baseapfactor.value_or(0) + record->apbonus.value_or(0) * skill_level) / 100;
  const double accuinterval = record->accuinterval.value_or(0);
  // The test also guards the division below. 30 ticks at an interval of 10 with 20 per interval
  // add 30 x 20 / 10 / 100 = 0.6 to the factor. An alternate tick count above 0 replaces the
  // action's own.
  if (accuinterval > 0) {
    double ticks = source->get_actionatt(ActionAttType::ACCUMULATE_TICK);
    const double altticks = source->get_data(CD_ALTACCUTICK).as_number();
    if (altticks > 0) ticks = altticks;
    skill_ap_factor =
        skill_ap_factor + ticks * record->accuattaddperinterval.value_or(0) / accuinterval / 100;
  }
  // Given in hundredths and added after the power is multiplied, so it does not grow with the
  // source's power: a base of 500 and a bonus of 100 at level 5 add 10.
  const double skill_extra_damage =
      (record->baseextrahurt.value_or(0) + record->extrahurtbonus.value_or(0) * skill_level) / 100;
  return base_ap * skill_ap_factor + skill_extra_damage;
}

double HurtHelper::getrealtimehurtprop(Character* source, double originprop) {
  if (hurteff::has(layer_, source, eEFFECT_INVALIDATE_HURT_PROPERTY)) return kNoProperty;
  return originprop;
}

// Makes no round table draw and assumes a normal hit. Hurts come back positive and heals negated,
// so the two can be told apart by sign; a null source or target or an unknown record gives 0.
double HurtHelper::simucalchurt(const SearchParams& params, Character* a_character) {
  Character* source = params.source;
  Projectile* projectile = params.projectile;
  const double hurt_id = params.hurt_id;
  const double skill_level = params.skill_level;
  Character* target = a_character;

  const HurtRecord* record = layer_.g_datahelper().get_hurtdata(hurt_id);
  if (record == nullptr || source == nullptr || target == nullptr) return 0;

  const double hpdelta = calcinithurt(source, skill_level, *record);
  const double hurttype = record->type.value_or(0);
  if (hurttype == HEALING_HURT_TYPE) {
    return -healtarget(source, target, hpdelta, kHitLabelGain, 0, true, 0);
  }
  const double element = getrealtimehurtprop(source, record->prop.value_or(kNoProperty));
  HurtParam param = make_hurtparam(projectile, 0, skill_level, hpdelta, hurttype, element,
                                   NORMAL_HIT, hurt_id, false, hurt_id);
  // Must be set before hurttarget runs, as apply_hurt decides by it whether to write hit points,
  // labels and statistics.
  param.is_simu = true;
  const HurtResult result = hurttarget(source, target, param);
  // A bypassed hurt counts as 0 whatever amount is left in `param`.
  if (result.hitresult == HitResult::HIT_BYPASS) return 0;
  return param.hpdelta;
}

}  // namespace battleai
