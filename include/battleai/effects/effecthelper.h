// EffectHelper: the effect framework. It answers the module of an effect
// number (creating each module once, on first use) and carries the effect
// hooks that the host calls.
#pragma once

#include <memory>
#include <vector>

#include "battleai/effects/effectmodule.h"
#include "battleai/host/objects.h"

namespace battleai {

class Layer;

class EffectHelper {
 public:
  explicit EffectHelper(Layer& layer);
  ~EffectHelper();
  EffectHelper(const EffectHelper&) = delete;
  EffectHelper& operator=(const EffectHelper&) = delete;

  // The module of `effectnumber`, created on first use and kept for the life
  // of the layer. A number without a module raises AssertionError.
  EffectModule& get_eff(int effectnumber);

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
  Layer& layer_;
  // Modules by effect number; empty until first asked for.
  std::vector<std::unique_ptr<EffectModule>> modules_;
};

}  // namespace battleai
