// EffectHelper: the effect framework. It holds the module of every effect
// number of the catalog (battleai/effects/efftype.h), all created when the
// layer boots, and carries the effect hooks that the host calls.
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

  Layer& layer_;
  // Modules by effect number, null where the number has none.
  std::vector<std::unique_ptr<EffectModule>> modules_;
  // The general check of each number that has one, else null.
  std::vector<NumberedCheck<&AiEffectCaster::check_exert_special_effect>*> generalchecks_;
  std::unique_ptr<InnerEffectLists> innereffectlists_;
};

}  // namespace battleai
