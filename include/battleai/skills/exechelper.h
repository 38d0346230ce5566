// ExecHelper: Exec id classes and hand-over of executions to the host.
#pragma once

#include <optional>

#include "battleai/skills/execid.h"

namespace battleai {

class Layer;
class Character;
class Projectile;

class ExecHelper {
 public:
  explicit ExecHelper(Layer& layer) : layer_(layer) {}
  ExecHelper(const ExecHelper&) = delete;
  ExecHelper& operator=(const ExecHelper&) = delete;

  // Exec classes by id range, bounds included, ids not floored.
  bool is_hurtexec(double eid) const { return battleai::is_hurtexec(eid); }
  bool is_moveexec(double eid) const { return battleai::is_moveexec(eid); }
  bool is_projectileexec(double eid) const { return battleai::is_projectileexec(eid); }
  bool is_effectexec(double eid) const { return battleai::is_effectexec(eid); }

  // Hands one execution to the host (execute_exec of aicontext), the nine
  // arguments in order. Talent executions leave out the last two.
  void execute(double execid, double skillid, double skill_level, Character* source,
               Projectile* projectile, Character* target, double parenttick,
               std::optional<bool> is_uselogicpos = std::nullopt,
               std::optional<double> markid = std::nullopt);

  // The host switch of the same name: false for an effect exec, true for
  // every other id.
  bool is_castersyncattackspeed(double casterid) const {
    return battleai::is_castersyncattackspeed(casterid);
  }

  // Host hook before it runs an execution: the layer lets every one run.
  bool on_aiactionconroller_execute_exec(double execid, double skillid, double skill_level,
                                         Character* source, Projectile* projectile,
                                         Character* target, double parentticklen,
                                         bool is_uselogicpos, double markid);

 private:
  Layer& layer_;
};

}  // namespace battleai
