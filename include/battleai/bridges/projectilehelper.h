// ProjectileHelper (g_projectilehelper): projectile throwing, forwarded to
// the projectile caster object. Governed by the switch
// is_projectilecaster_throwprojectile_bylayer.
#pragma once

#include "battleai/host/value.h"

namespace battleai {

class Layer;
class ProjectileCaster;

class ProjectileHelper {
 public:
  explicit ProjectileHelper(Layer& layer) : layer_(layer) {}
  ProjectileHelper(const ProjectileHelper&) = delete;
  ProjectileHelper& operator=(const ProjectileHelper&) = delete;

  // Calls impl_throw_projectile on `caster` and returns its answer.
  Value projectilecaster_throw_projectile(ProjectileCaster* caster, bool should_turn,
                                          bool should_throw);

 private:
  [[maybe_unused]] Layer& layer_;
};

}  // namespace battleai
