// Effect 303: executions that run when the character is struck away, knocked
// down or struck back. Each inner effect runs at most once per cooldown,
// counted in the character's local ticks; it keeps "trigger" (1 once it has
// run) and "tick" (the local tick of its last run).
#include <algorithm>
#include <cmath>

#include "battleai/datadefs/characterdataopcode.h"
#include "battleai/effects/getinnereffdata.h"
#include "battleai/layer.h"
#include "battleai/skills/exechelper.h"
#include "effects/effectindex.h"
#include "effects/opening.h"

namespace battleai {

namespace {

class Eff303 : public EffectModule {
 public:
  using EffectModule::EffectModule;

  bool on_enter(InnerEffect* innereffect) override { return open_innereffect(layer_, innereffect); }
  void on_exit(InnerEffect*) override {}

  void check_do_triggered_eff(Character* character, double movetype) override {
    if (character->get_remaineffectcd(effectnumber()) > 0) return;
    for (InnerEffect* innereffect : character->get_innereffects(effectnumber())) {
      if (innereffect->is_temp_invalid()) continue;
      const InnerEffectRecord& record = get_innereffdata(layer_, innereffect);
      const auto params = record.params.items();
      if (std::find(params.begin(), params.end(), movetype) == params.end()) continue;
      const double execid = std::floor(record.targetattribute.value_or(0));
      if (execid <= 0) continue;
      const double cooldown = std::floor(record.valuebase.value_or(0));
      if (!may_run(character, innereffect, cooldown)) continue;
      layer_.g_exechelper().execute(execid, innereffect->get_skill_id(),
                                    innereffect->get_skill_level(), innereffect->get_originsafe(),
                                    innereffect->get_projectile(), character, 0, false, 0);
      innereffect->set_innerdata(keys::trigger, 1);
      innereffect->set_innerdata(keys::tick, localtick(character));
    }
  }

 private:
  static double localtick(Character* character) {
    return character->get_data(CharacterDataOpcode::CD_LOCALTICK).as_number();
  }

  // Never run yet, or last run longer than the cooldown ago.
  static bool may_run(Character* character, InnerEffect* innereffect, double cooldown) {
    const Value trigger = innereffect->get_innerdata(keys::trigger);
    if (trigger.is_nil() || trigger == Value(0)) return true;
    if (trigger != Value(1)) return false;
    const double tick = innereffect->get_innerdata(keys::tick).as_number();
    return tick + cooldown < localtick(character);
  }
};

}  // namespace

std::unique_ptr<EffectModule> make_eff303(Layer& layer, int effectnumber) {
  return std::make_unique<Eff303>(layer, effectnumber);
}

}  // namespace battleai
