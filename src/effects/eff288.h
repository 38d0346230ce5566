// Effect 288: hurt absorption with hurt tallies. Every hurt that a rival
// deals to a holder is counted in the holder's tally of each of its inner
// effects' groups (inner data "mid"), and a share of it, the change value /
// 10000, is taken off the hurt. A tally keeps the sum of hurts, the sum
// absorbed, the largest single hurt with its attacker, and the attackers by
// their largest single hurt, largest first.
//
// The tallies live in the per-battle cache (BattleCache::eff288, by the
// holder's myid, then group id), so they outlast the effect itself: they go
// when an effect 301 clears a group or the battle's cache is cleared. Effect
// 289 pays a tally back as a new hurt; search type 67 asks for the strongest
// living attacker.
#pragma once

#include "battleai/effects/effectmodule.h"
#include "battleai/effects/efftype.h"

namespace battleai {

struct HurtTally;

class Eff288 : public EffectModule {
 public:
  static constexpr int kEffect = eEFFECT_288;
  using EffectModule::EffectModule;
  // Standard opening; then "mid" (targetattribute) and "label", and the
  // change value changevalue + levelup x skill level. No exit.
  bool on_enter(InnerEffect* innereffect) override;

  // Counts `hpdelta` dealt by `attacker` to `character` in the tally of
  // every inner effect 288 of `character`, and answers the hurt they absorb
  // (floored as it adds up). 0 for an attacker of the character's own side
  // or none. Hurt application (outside simulations) and negative heals ask.
  double check_do(Character* character, Character* attacker, double hpdelta);
  // The same answer, counting nothing.
  double check_do_simu(Character* character, Character* attacker, double hpdelta);
  // Counts a hurt `hpdelta` that the host applied, out of `inithpdelta`; the
  // difference counts as absorbed at each inner effect's rate.
  void on_hurt(Character* character, Character* attacker, double hpdelta, double inithpdelta);
  // Pays the tally of group `mid` of `character` back to `target` as a hurt
  // of `hurttype` dealt by `character`: all counted hurt (usetype 1) or the
  // counted absorption, x ratio, floored, raised to `low`, then cut to
  // `high`. Nothing for a target in a dead action. The tally stays.
  void on_trigger(Character* character, double mid, double hurttype, double ratio, double usetype,
                  double low, double high, double skillid, double skill_level,
                  double triggercasterid, InnerEffect* triggereff, double label, Character* target);
  // The strongest living attacker of the first of `character`'s groups (by
  // ascending group id) that has one; nullptr when none has.
  Character* get_first_mosthpdelta_attacker(Character* character);
  // Removes the tally of group `mid` of `character`.
  void on_clear_data(Character* character, double mid);

 private:
  HurtTally& tally(double myid, double mid);
  const HurtTally* find_tally(double myid, double mid);
  Character* strongest_living_attacker(const HurtTally& tally);
  bool in_dead_action(Character* character);
  // The counting character's rival and its list of inner effects 288, read
  // in that order; false when the hurt is not counted.
  bool counts(Character* character, Character* attacker);
};

}  // namespace battleai
