// The layer-run effects that hurt on target and its application stage ask:
// the absorb shields (273, 312), the rebound of hurt (283), the one-time
// hurt count (287) and the hurt absorption with hurt tallies (288).
//
// Each question is one function. Every caller asks only when the character
// has the effect.
#pragma once

#include "battleai/layer.h"
#include "effects/effects.h"
#include "hurt/hurteffects.h"

namespace battleai {
namespace hurteff {

// These run layer code that may change effects: each runs paused for the
// host's presence sets (effects/presence.h).

// Effect 273's shield absorbs part of any hurt.
inline double absorb_shield(Layer& l, Character* target, double hpdelta, bool is_simu) {
  return paused(
      l, [&] { return effects(l).get_eff<Eff273>().trigger_withparam(target, hpdelta, is_simu); });
}
// Effect 312's shield absorbs part of a physical or magical hurt.
inline double repel_shield(Layer& l, Character* target, double hurttype, double hpdelta,
                           bool is_simu) {
  return paused(
      l, [&] { return effects(l).get_eff<Eff312>().trigger(target, hurttype, hpdelta, is_simu); });
}
// Effect 283: the hurt its holder sends back.
inline double hurt_rebound(Layer& l, Character* holder, double hurttype, double hpdelta) {
  return paused(l,
                [&] { return effects(l).get_eff<Eff283>().check_do(holder, hurttype, hpdelta); });
}
// Effect 287 counts a one-time hurt on its holder.
inline void on_onetimehurt(Layer& l, Character* holder) {
  paused(l, [&] { effects(l).get_eff<Eff287>().on_onetimehurt(holder); });
}
// Effect 288: the hurt it absorbs (and counts, unless simulating).
inline double tally_absorb(Layer& l, Character* character, Character* attacker, double hpdelta) {
  return paused(
      l, [&] { return effects(l).get_eff<Eff288>().check_do(character, attacker, hpdelta); });
}
inline double tally_absorb_simu(Layer& l, Character* character, Character* attacker,
                                double hpdelta) {
  return paused(
      l, [&] { return effects(l).get_eff<Eff288>().check_do_simu(character, attacker, hpdelta); });
}

}  // namespace hurteff
}  // namespace battleai
