// The layer-run effects that hurt on target and its application stage ask:
// the absorb shields (273, 312), the rebound of hurt (283), the one-time
// hurt count (287) and the hurt absorption with hurt tallies (288).
//
// Each question is one function. While an effect's catalog row says
// NoModule, the question goes to whatever module sits in its slot, which
// must implement the matching interface below (a test puts a stand-in there
// with EffectHelper::replace_eff); once the row names the effect's own
// class, the typed get_eff<N>() takes over, and that class must offer the
// operation with the same name and arguments. Every caller asks only when
// the character has the effect.
#pragma once

#include <type_traits>

#include "battleai/layer.h"
#include "effects/effects.h"
#include "hurt/hurteffects.h"

namespace battleai {

// Effect 273: trigger_withparam (target, hpdelta, is_simu) -> the hurt absorbed.
class AbsorbShieldOperation {
 public:
  virtual ~AbsorbShieldOperation() = default;
  virtual double trigger_withparam(Character* target, double hpdelta, bool is_simu) = 0;
};
// Effect 312: trigger (target, hurttype, hpdelta, is_simu) -> the hurt absorbed.
class RepelShieldOperation {
 public:
  virtual ~RepelShieldOperation() = default;
  virtual double trigger(Character* target, double hurttype, double hpdelta, bool is_simu) = 0;
};
// Effect 283: check_do (holder, hurttype, hurt before avoidance) -> the rebound.
class HurtReboundOperation {
 public:
  virtual ~HurtReboundOperation() = default;
  virtual double check_do(Character* holder, double hurttype, double hpdelta) = 0;
};
// Effect 287: on_onetimehurt (holder), after a one-time hurt on the holder.
class OneTimeHurtOperation {
 public:
  virtual ~OneTimeHurtOperation() = default;
  virtual void on_onetimehurt(Character* holder) = 0;
};
// Effect 288: check_do (character, attacker, hpdelta) -> the hurt absorbed,
// counted in the tallies; check_do_simu the same, counting nothing.
class HurtTallyOperation {
 public:
  virtual ~HurtTallyOperation() = default;
  virtual double check_do(Character* character, Character* attacker, double hpdelta) = 0;
  virtual double check_do_simu(Character* character, Character* attacker, double hpdelta) = 0;
};

namespace hurteff {

// A discarded branch is checked only inside a template, so each question is
// a template over the effect number.
template <int N>
inline constexpr bool kNotBuilt = std::is_same_v<typename EffectModuleOf<N>::type, NoModule>;

template <int N>
double absorb_shield_of(Layer& l, Character* target, double hpdelta, bool is_simu) {
  if constexpr (kNotBuilt<N>) {
    return layer_run_operation<AbsorbShieldOperation>(l, N).trigger_withparam(target, hpdelta,
                                                                              is_simu);
  } else {
    return effects(l).get_eff<N>().trigger_withparam(target, hpdelta, is_simu);
  }
}
template <int N>
double repel_shield_of(Layer& l, Character* target, double hurttype, double hpdelta, bool is_simu) {
  if constexpr (kNotBuilt<N>) {
    return layer_run_operation<RepelShieldOperation>(l, N).trigger(target, hurttype, hpdelta,
                                                                   is_simu);
  } else {
    return effects(l).get_eff<N>().trigger(target, hurttype, hpdelta, is_simu);
  }
}
template <int N>
double hurt_rebound_of(Layer& l, Character* holder, double hurttype, double hpdelta) {
  if constexpr (kNotBuilt<N>) {
    return layer_run_operation<HurtReboundOperation>(l, N).check_do(holder, hurttype, hpdelta);
  } else {
    return effects(l).get_eff<N>().check_do(holder, hurttype, hpdelta);
  }
}
template <int N>
void on_onetimehurt_of(Layer& l, Character* holder) {
  if constexpr (kNotBuilt<N>) {
    layer_run_operation<OneTimeHurtOperation>(l, N).on_onetimehurt(holder);
  } else {
    effects(l).get_eff<N>().on_onetimehurt(holder);
  }
}
template <int N>
double tally_absorb_of(Layer& l, Character* character, Character* attacker, double hpdelta,
                       bool is_simu) {
  if constexpr (kNotBuilt<N>) {
    HurtTallyOperation& op = layer_run_operation<HurtTallyOperation>(l, N);
    return is_simu ? op.check_do_simu(character, attacker, hpdelta)
                   : op.check_do(character, attacker, hpdelta);
  } else {
    return is_simu ? effects(l).get_eff<N>().check_do_simu(character, attacker, hpdelta)
                   : effects(l).get_eff<N>().check_do(character, attacker, hpdelta);
  }
}

// Effect 273's shield absorbs part of any hurt.
inline double absorb_shield(Layer& l, Character* target, double hpdelta, bool is_simu) {
  return absorb_shield_of<eEFFECT_ABSORB_ALLTYPE_HURT_SHIELD>(l, target, hpdelta, is_simu);
}
// Effect 312's shield absorbs part of a physical or magical hurt.
inline double repel_shield(Layer& l, Character* target, double hurttype, double hpdelta,
                           bool is_simu) {
  return repel_shield_of<eEFFECT_312>(l, target, hurttype, hpdelta, is_simu);
}
// Effect 283: the hurt its holder sends back.
inline double hurt_rebound(Layer& l, Character* holder, double hurttype, double hpdelta) {
  return hurt_rebound_of<eEFFECT_283>(l, holder, hurttype, hpdelta);
}
// Effect 287 counts a one-time hurt on its holder.
inline void on_onetimehurt(Layer& l, Character* holder) {
  on_onetimehurt_of<eEFFECT_287>(l, holder);
}
// Effect 288: the hurt it absorbs (and counts, unless simulating).
inline double tally_absorb(Layer& l, Character* character, Character* attacker, double hpdelta) {
  return tally_absorb_of<eEFFECT_288>(l, character, attacker, hpdelta, false);
}
inline double tally_absorb_simu(Layer& l, Character* character, Character* attacker,
                                double hpdelta) {
  return tally_absorb_of<eEFFECT_288>(l, character, attacker, hpdelta, true);
}

}  // namespace hurteff
}  // namespace battleai
