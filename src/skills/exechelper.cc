// ExecHelper: hands executions to the host.
#include "battleai/skills/exechelper.h"

#include "battleai/layer.h"
#include "common/services.h"

namespace battleai {

// Hands every argument on unchanged and in the same order: an empty optional reaches the host
// still empty, and an exec id is not checked here, so callers test it first where that matters.
void ExecHelper::execute(double execid, double skillid, double skill_level, Character* source,
                         Projectile* projectile, Character* target, double parenttick,
                         std::optional<bool> is_uselogicpos, std::optional<double> markid) {
  aicontext(layer_).execute_exec(execid, skillid, skill_level, source, projectile, target,
                                 parenttick, is_uselogicpos, markid);
}

// Answers true whatever it is given.
bool ExecHelper::on_aiactionconroller_execute_exec(double, double, double, Character*, Projectile*,
                                                   Character*, double, bool, double) {
  return true;
}

}  // namespace battleai
