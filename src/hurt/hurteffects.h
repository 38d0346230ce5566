// The effect questions of the hurt pipeline, one small function each, so
// that the way a module is reached is written in one place. Where a hurt
// type picks one effect of a pair, `physical` selects the first.
#pragma once

#include "battleai/layer.h"
#include "effects/effects.h"
#include "effects/presence.h"

namespace battleai {

namespace hurteff {

// Each helper below reaches its module through this reference to the layer's own EffectHelper. The
// helpers keep no state, return the module's answer unchanged and make no has_effect test of their
// own, so folding an answer into a chance or an amount is left to the caller.
inline EffectHelper& effects(Layer& layer) {
  return layer.g_effecthelper();
}

// Runs `run` (a call that may change effects or run other layer code)
// paused for the host's presence sets (effects/presence.h).
template <typename F>
inline auto paused(EffectPresence& presence, F&& run) {
  EffectPresence::Pause pause(presence);
  return run();
}
template <typename F>
inline auto paused(Layer& l, F&& run) {
  return paused(effects(l).presence(), static_cast<F&&>(run));
}

// An attribute a hurt reads more than once (a level, hit points, HPTop);
// inside a presence span read once while nothing that can change it has
// been called (effects/presence.h). An attribute read once in a hurt is
// read directly, which costs a host that answers from memory less.
inline double attr(Layer& l, Character* character, int attr) {
  return effects(l).presence().attr(character, attr);
}

// False only when, inside a presence span, the host's set for `character`
// leaves `effect` out: its questions can only get the neutral answer, and a
// value read only to be passed to them need not be read.
inline bool may(Layer& l, Character* character, int effect) {
  return effects(l).presence().may(character, effect);
}

// Whether `character` carries effect `effect`; inside a presence span
// (effects/presence.h), false without asking when the host's set leaves
// the number out.
inline bool has(Layer& l, Character* character, int effect) {
  if (!effects(l).presence().may(character, effect)) return false;
  return character->has_effect(effect);
}

// Round table.
inline double hit_add(Layer& l, bool physical, Character* source, double missprob) {
  // One module of the pair is asked per call. A false flag means "not physical" rather than
  // "magical", so a hurt of a third type, such as a healing one, would be sent to the second
  // module.
  return physical ? effects(l).get_eff<eEFFECT_BAHIT_ADD>().check_do(source, missprob)
                  : effects(l).get_eff<eEFFECT_MAHIT_ADD>().check_do(source, missprob);
}
// The character asked is the target here, while hit_add asks the source. Both are plain Character
// pointers, so a mix-up compiles without complaint.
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
// Takes chp1, not the probability that crit_prob_reduce_add takes. The two use different module
// pairs, so one cannot stand in for the other.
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
  // Effect 282 is asked with the target first and the source second. Effect 290 in
  // force_crit_on_target takes them the other way round, so keep each order as it stands.
  return effects(l).get_eff<eEFFECT_282>().check_do(target, source);
}
// Passes the numeric hurt type on to a single module instead of choosing between two by a physical
// flag.
inline double bama_crit(Layer& l, Character* source, double hurttype) {
  return effects(l).get_eff<eEFFECT_BAMA_CRIT_NCAST>().check_do(source, hurttype);
}
inline double crit_nofail(Layer& l, Character* source) {
  return effects(l).get_eff<eEFFECT_CRITHIT_NOFAIL>().check_do(source);
}
// Shares its module with crit_nofail and crit_nofail_trigger, but calls try_trigger and answers
// with a bool, where crit_nofail returns the number from check_do.
inline bool crit_nofail_try(Layer& l, Character* source) {
  return effects(l).get_eff<eEFFECT_CRITHIT_NOFAIL>().try_trigger(source);
}
// Needs the outcome of the draw as `critical`, so it can run only after that outcome is settled.
inline void crit_nofail_trigger(Layer& l, Character* source, bool critical) {
  effects(l).get_eff<eEFFECT_CRITHIT_NOFAIL>().trigger(source, critical);
}
inline bool crit_on_attr(Layer& l, Character* source, Character* target) {
  return effects(l).get_eff<eEFFECT_CRIT_ON_ATTR>().check_do(source, target);
}
inline double force_crit_on_target(Layer& l, Character* source, Character* target) {
  return effects(l).get_eff<eEFFECT_290>().check_do(source, target);
}

// Miss and dodge.
inline void miss_trigger(Layer& l, Character* source) {
  effects(l).get_eff<eEFFECT_MISS_EXCUTE>().trigger(source);
}
// Triggers one module of the pair on the dodging target. The source is not passed, so the module
// gets no attacker from this call.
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
// Works on basechp, the value behind the crit multiplier, and asks the target. The crit chance has
// its own pair in crit_prob_reduce_add.
inline double crit_mul_reduce_add(Layer& l, bool physical, Character* target, double basechp) {
  return physical ? effects(l).get_eff<eEFFECT_PHYCRIT_MUL_REDUCE_ADD>().check_do(target, basechp)
                  : effects(l).get_eff<eEFFECT_MAGCRIT_MUL_REDUCE_ADD>().check_do(target, basechp);
}
// hpdelta goes in by value here and in the next two helpers, so the amount changes only when the
// caller uses the answer. Asking them one after another with an updated amount gives a different
// result from asking them with the same one.
inline double add_init_hurt(Layer& l, Character* source, Character* target, double hpdelta) {
  return effects(l).get_eff<eEFFECT_291>().check_do(source, target, hpdelta);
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
  // Takes the target before the source, the reverse of dur_hit_crit just below.
  return effects(l).get_eff<eEFFECT_CREATE_HURT_ADD_VALUE_NEW>().check_do(target, source);
}
// Called for what the module does: anything check_do returns is dropped.
inline void dur_hit_crit(Layer& l, Character* source, Character* target, double hurttype) {
  effects(l).get_eff<eEFFECT_DUR_HIT_CRIT_EFFECT>().check_do(source, target, hurttype);
}

}  // namespace hurteff
}  // namespace battleai
