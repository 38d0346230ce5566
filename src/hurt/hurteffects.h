// The effect questions of the hurt pipeline, one small function each, so
// that the way a module is reached is written in one place. Where a hurt
// type picks one effect of a pair, `physical` selects the first.
//
// Layer-run effects whose module is not built yet (their catalog row says
// NoModule) are reached through whatever module sits in their slot, which
// must implement the matching interface below; a test puts a stand-in there
// with EffectHelper::replace_eff. Once a row names the effect's own class,
// the typed get_eff<N>() takes over without a change here.
#pragma once

#include <string>
#include <type_traits>

#include "battleai/error.h"
#include "battleai/layer.h"
#include "effects/effects.h"

namespace battleai {

// check_do (first character, second character) of a layer-run effect.
class PairCheckOperation {
 public:
  virtual ~PairCheckOperation() = default;
  virtual double check_do(Character* first, Character* second) = 0;
};
// check_do (first character, second character, value) of a layer-run effect.
class PairValueCheckOperation {
 public:
  virtual ~PairValueCheckOperation() = default;
  virtual double check_do(Character* first, Character* second, double value) = 0;
};

namespace hurteff {

template <typename Operation>
Operation& layer_run_operation(Layer& layer, int effect) {
  auto* op = dynamic_cast<Operation*>(&layer.g_effecthelper().get_eff(effect));
  if (op == nullptr) {
    throw AssertionError("effect module eff" + std::to_string(effect) +
                         " lacks the operation the hurt pipeline asks");
  }
  return *op;
}

template <int N>
double pair_check(Layer& layer, Character* first, Character* second) {
  if constexpr (std::is_same_v<typename EffectModuleOf<N>::type, NoModule>) {
    return layer_run_operation<PairCheckOperation>(layer, N).check_do(first, second);
  } else {
    return layer.g_effecthelper().get_eff<N>().check_do(first, second);
  }
}

template <int N>
double pair_value_check(Layer& layer, Character* first, Character* second, double value) {
  if constexpr (std::is_same_v<typename EffectModuleOf<N>::type, NoModule>) {
    return layer_run_operation<PairValueCheckOperation>(layer, N).check_do(first, second, value);
  } else {
    return layer.g_effecthelper().get_eff<N>().check_do(first, second, value);
  }
}

inline EffectHelper& effects(Layer& layer) {
  return layer.g_effecthelper();
}

// Round table.
inline double hit_add(Layer& l, bool physical, Character* source, double missprob) {
  return physical ? effects(l).get_eff<eEFFECT_BAHIT_ADD>().check_do(source, missprob)
                  : effects(l).get_eff<eEFFECT_MAHIT_ADD>().check_do(source, missprob);
}
inline double avoid_add(Layer& l, bool physical, Character* target, double escprob) {
  return physical ? effects(l).get_eff<eEFFECT_BAAVOID_ADD>().check_do(target, escprob)
                  : effects(l).get_eff<eEFFECT_MAAVOID_ADD>().check_do(target, escprob);
}
inline double ignore_fight_param_limit(Layer& l, Character* source) {
  return effects(l).get_eff<eEFFECT_IGNORE_FIGHT_PARAM_LIMIT>().check_do(source);
}
inline double bypass_avoid(Layer& l, Character* source) {
  return effects(l).get_eff<eEFFECT_BYPASS_AVOID>().check_do(source);
}
inline double crit_reduce_add(Layer& l, bool physical, Character* target, double chp1) {
  return physical ? effects(l).get_eff<eEFFECT_PHYCRIT_REDUCE_ADD>().check_do(target, chp1)
                  : effects(l).get_eff<eEFFECT_MAGCRIT_REDUCE_ADD>().check_do(target, chp1);
}
inline double crit_add(Layer& l, bool physical, Character* source, double chprob) {
  return physical ? effects(l).get_eff<eEFFECT_BACRIT_ADD>().check_do(source, chprob)
                  : effects(l).get_eff<eEFFECT_MACRIT_ADD>().check_do(source, chprob);
}
inline double crit_prob_reduce_add(Layer& l, bool physical, Character* target, double chprob) {
  return physical ? effects(l).get_eff<eEFFECT_PHYCRIT_PROB_REDUCE_ADD>().check_do(target, chprob)
                  : effects(l).get_eff<eEFFECT_MAGCRIT_PROB_REDUCE_ADD>().check_do(target, chprob);
}

// Overrides of the draw.
inline double force_crit_on_holder(Layer& l, Character* target, Character* source) {
  return pair_check<eEFFECT_282>(l, target, source);
}
inline double bama_crit(Layer& l, Character* source, double hurttype) {
  return effects(l).get_eff<eEFFECT_BAMA_CRIT_NCAST>().check_do(source, hurttype);
}
inline double crit_nofail(Layer& l, Character* source) {
  return effects(l).get_eff<eEFFECT_CRITHIT_NOFAIL>().check_do(source);
}
inline bool crit_nofail_try(Layer& l, Character* source) {
  return effects(l).get_eff<eEFFECT_CRITHIT_NOFAIL>().try_trigger(source);
}
inline void crit_nofail_trigger(Layer& l, Character* source, bool critical) {
  effects(l).get_eff<eEFFECT_CRITHIT_NOFAIL>().trigger(source, critical);
}
inline bool crit_on_attr(Layer& l, Character* source, Character* target) {
  return effects(l).get_eff<eEFFECT_CRIT_ON_ATTR>().check_do(source, target);
}
inline double force_crit_on_target(Layer& l, Character* source, Character* target) {
  return pair_check<eEFFECT_290>(l, source, target);
}

// Miss and dodge.
inline void miss_trigger(Layer& l, Character* source) {
  effects(l).get_eff<eEFFECT_MISS_EXCUTE>().trigger(source);
}
inline void escape_trigger(Layer& l, bool physical, Character* target) {
  if (physical) {
    effects(l).get_eff<eEFFECT_ESCAPE_PHY_EXCUTE>().trigger(target);
  } else {
    effects(l).get_eff<eEFFECT_ESCAPE_MAG_EXCUTE>().trigger(target);
  }
}

// Crit multiplier and amount.
inline double crit_if_hit(Layer& l, Character* target, double skillid) {
  return effects(l).get_eff<eEFFECT_CRIT_IF_HIT>().check_do(target, skillid);
}
inline double crit_mul_reduce_add(Layer& l, bool physical, Character* target, double basechp) {
  return physical ? effects(l).get_eff<eEFFECT_PHYCRIT_MUL_REDUCE_ADD>().check_do(target, basechp)
                  : effects(l).get_eff<eEFFECT_MAGCRIT_MUL_REDUCE_ADD>().check_do(target, basechp);
}
inline double add_init_hurt(Layer& l, Character* source, Character* target, double hpdelta) {
  return pair_value_check<eEFFECT_291>(l, source, target, hpdelta);
}
inline double add_hurt_on_dist(Layer& l, Character* source, Character* target, double hpdelta) {
  return effects(l).get_eff<eEFFECT_ADD_HURT_ON_DIST>().check_do(source, target, hpdelta);
}
inline double add_hurt_on_same_target(Layer& l, Character* source, Character* target,
                                      double hpdelta, double hurttype) {
  return effects(l).get_eff<eEFFECT_ADD_HURT_ON_SAME_TARGET>().check_do(source, target, hpdelta,
                                                                        hurttype);
}

// Follow-up.
inline double create_hurt_add_value_new(Layer& l, Character* target, Character* source) {
  return effects(l).get_eff<eEFFECT_CREATE_HURT_ADD_VALUE_NEW>().check_do(target, source);
}
inline void dur_hit_crit(Layer& l, Character* source, Character* target, double hurttype) {
  effects(l).get_eff<eEFFECT_DUR_HIT_CRIT_EFFECT>().check_do(source, target, hurttype);
}

}  // namespace hurteff
}  // namespace battleai
