// EffectHelper: the effect framework. It holds the module of every effect
// number of the catalog (battleai/effects/efftype.h), all created when the
// layer boots, and carries the effect hooks that the host calls.
//
// A host needs only this header: the lifecycle of a layer-run inner effect
// (on_enter, on_exit), the named operations that the host calls on a few
// layer-run effects (eff273_trigger and the like, for hurt that the host
// puts on a target itself) and the hooks below. The
// module classes themselves stay inside the layer.
//
// Reaching an effect from the layer's own code (include "effects/effects.h"):
//
//   EffectHelper& effects = layer.g_effecthelper();
//   // A host-run effect: its facade, by the effect's EffectType name.
//   if (effects.get_eff<eEFFECT_NO_DIE>().check_do(target, 0) > 0) ...
//   effects.get_eff<eEFFECT_FATAL_HURT_TRANS>().trigger(target, tick, source, valideff);
//   // A layer-run effect: its own class, by class or by number.
//   effects.get_eff<Eff303>().check_do_triggered_eff(character, movetype);
//   effects.get_eff<eEFFECT_297>().is_findable(character, searcher);
//   // The general check of a number known only at run time.
//   effects.get_generalcheck(effectnumber).check_do(character, param);
//
// Each get_eff<...>() answers the module's own class, so an operation that
// the effect lacks, or one with the wrong arguments, is a compile error. A
// number without a module (EffectModuleOf<N> is NoModule) does not compile.
//
// Adding a host-run effect is its row in the catalog; adding a layer-run
// effect is its class (effects/effNNN.h, with kEffect, included by
// effects/effects.h) and its class as the shape of its row.
#pragma once

#include <memory>
#include <type_traits>
#include <vector>

#include "battleai/effects/effectmodule.h"
#include "battleai/effects/efftype.h"
#include "battleai/host/objects.h"
#include "battleai/host/services.h"

namespace battleai {

class InnerEffectLists;
class Layer;

// The module class of effect number N; one specialization per catalog row
// (effects/effects.h).
template <int N>
struct EffectModuleOf;
// The module class of a catalog row whose number has no module.
struct NoModule {};

template <double (AiEffectCaster::*Op)(Character*, int, double)>
class NumberedCheck;

class EffectHelper {
 public:
  explicit EffectHelper(Layer& layer);
  ~EffectHelper();
  EffectHelper(const EffectHelper&) = delete;
  EffectHelper& operator=(const EffectHelper&) = delete;

  // The module of effect number N, as its own class.
  template <int N>
  requires(!std::is_same_v<typename EffectModuleOf<N>::type, NoModule>)
      typename EffectModuleOf<N>::type& get_eff() {
    return static_cast<typename EffectModuleOf<N>::type&>(*modules_[N]);
  }
  // The module of a layer-run effect class, which names its number.
  template <typename Module>
  requires std::is_same_v<typename EffectModuleOf<Module::kEffect>::type, Module> Module&
  get_eff() {
    return static_cast<Module&>(*modules_[Module::kEffect]);
  }

  // The module of `effectnumber`, for the lifecycle operations. A number
  // without a module raises AssertionError.
  EffectModule& get_eff(int effectnumber);
  // The general check of `effectnumber` (check_exert_special_effect with the
  // number), for a number chosen at run time. A number whose module has no
  // general check raises AssertionError.
  NumberedCheck<&AiEffectCaster::check_exert_special_effect>& get_generalcheck(int effectnumber);

  // Leased copies of host inner effect lists, for loops that call the host
  // (effects/innereffectlists.h).
  InnerEffectLists& innereffectlists() { return *innereffectlists_; }

  // Host entries of a layer-run inner effect: the on_enter and on_exit of the
  // module of `effectnumber`.
  bool on_enter(int effectnumber, InnerEffect* innereffect);
  void on_exit(int effectnumber, InnerEffect* innereffect);

  // Named operations of layer-run effects that the host calls itself, beyond
  // on_enter and on_exit; each asks the effect's own module. Every other
  // operation of a layer-run effect is the layer's own business. All are
  // safe to call on a character without the effect (they then do nothing or
  // answer 0 / false). Executions that they run call back into the host, so
  // every host list handed out before the call is stale after it.
  //
  // Effect 273 for a hurt `hpdelta` that the host applies itself: the
  // absorb shields of `target` take it in list order; a shield it uses up
  // breaks and runs its break executions, the one that holds keeps what is
  // left of it. Answers the floored sum of the values of the shields it
  // reached (the one that held counted whole), so an answer at or above
  // `hpdelta` means that no hurt got through: the host takes the smaller of
  // the two off the hurt. Never simulated. A hurt of 0 or less (or NaN)
  // changes nothing and answers 0; with BootOptions::legacy_results a hurt
  // of 0 or less is taken in as any other (0 breaks the shields worth 0, a
  // negative hurt raises the shield that holds it), NaN still answers 0.
  double eff273_trigger(Character* target, double hpdelta);
  // Effect 312 for a physical or magical hurt `hpdelta` that the host puts
  // on `target` itself: the target's shields of effect 312 take it as
  // effect 273's do, and the answer is read the same way (at or above
  // `hpdelta`: no hurt got through). `hurttype` is not used. A simulation
  // (`is_simu`) changes no shield, runs nothing and answers the same
  // amount. A hurt of 0 or less (or NaN) is treated as for 273.
  double eff312_trigger(Character* target, double hurttype, double hpdelta, bool is_simu);
  // Effect 283: the hurt that `holder` rebounds on its attacker, of a hurt
  // `hpdelta` of `hurttype` (a HurtType; taken before avoidance), summed
  // over its inner effects 283 that react to that type, each within its
  // limits when it has them, and floored. 0 while the holder's effect 283
  // cools down. The host adds it to the hurt it rebounds.
  double eff283_check_do(Character* holder, double hurttype, double hpdelta);
  // Effect 287: `holder` took a one-time hurt (one not repeated over time).
  // Each inner effect 287 counts it; one whose count reaches its number
  // starts counting again and runs its executions on the holder.
  void eff287_on_onetimehurt(Character* holder);
  // Effect 288 for a hurt that the host applied itself: counts `hpdelta`
  // dealt by `attacker` to `character` in the hurt tallies of the
  // character's inner effects 288, and the difference to `inithpdelta` (the
  // hurt before the host reduced it) as absorbed at each inner effect's
  // rate. A hurt from the character's own side or from no attacker is not
  // counted. Answers nothing and changes no hit points.
  void eff288_on_hurt(Character* character, Character* attacker, double hpdelta,
                      double inithpdelta);
  // Effect 288 for a hurt `hpdelta` by `attacker` that the host is about to
  // apply to `character`: counts it in the tallies like eff288_on_hurt and
  // answers the hurt absorbed (the sum of the inner effects' shares, floored
  // as it adds up), which the host takes off the hurt. A hurt from the
  // character's own side or from no attacker answers 0 and counts nothing.
  // Use this or eff288_on_hurt for one hurt, not both.
  double eff288_check_do(Character* character, Character* attacker, double hpdelta);
  // The answer eff288_check_do would give, counting nothing (for a hurt that
  // is only simulated).
  double eff288_check_do_simu(Character* character, Character* attacker, double hpdelta);
  // Effect 295: whether some inner effect 295 of `character` allows it to
  // change to action `action` (an ActionType); false without one.
  bool eff295_can_change(Character* character, int action);
  // Effect 302: runs, on `character`, every execution id above 0 of each of
  // its inner effects 302, cast by the inner effect's origin.
  void eff302_check_do(Character* character);
  // Effect 303: `character` entered a move of `movetype` (1 struck away,
  // 2 knocked down, 3 struck back); runs the execution of each inner effect
  // 303 that lists the move type and is out of its cooldown. The layer asks
  // this itself when it enters those actions; a host that enters them
  // without the layer asks it.
  void eff303_check_do_triggered_eff(Character* character, double movetype);

  // Removes effect `effectnumber` from `character` (host zero_special_effect).
  void clean_eff(Character* character, int effectnumber);
  // Whether an inner effect of exec `execid` is cooling down on `character`.
  bool is_anyinnerexec_incd(Character* character, double execid);

  // Host hooks. `index` is the inner effect's position in `caster`, from 0.
  // True when an effect 292 holds the inner effect back (and records it).
  bool innereffect_check_delayed(EffectCaster* caster, Character* character, double index);
  // True when an effect 292 would hold it back; records nothing.
  bool innereffect_is_delayed(EffectCaster* caster, Character* character, double index);
  // A hit-point change that an inner effect applies; answers the real change.
  double innereffect_apply_hpchange(Character* source, Projectile* projectile, Character* target,
                                    double skillid, double skill_level, int attr, double hpdelta,
                                    double markid, double execid, InnerEffect* innereffect);
  // Whether exec `execid` is covered by its group on `target`; `source` is not used.
  bool is_group_covered(Character* source, Character* target, double execid);
  // Marks the casters on `target` that exec `execid` covers, for deletion at
  // the end of the current update.
  void check_cover_group_casters(Character* target, double execid);

 private:
  // Effect numbers index the module slots.
  static constexpr int kModuleSlots = kMaxEffectNumber + 1;

  bool is_shieldable(double hpdelta) const;

  Layer& layer_;
  // Modules by effect number, null where the number has none.
  std::vector<std::unique_ptr<EffectModule>> modules_;
  // The general check of each number that has one, else null.
  std::vector<NumberedCheck<&AiEffectCaster::check_exert_special_effect>*> generalchecks_;
  std::unique_ptr<InnerEffectLists> innereffectlists_;
};

}  // namespace battleai
