// Effect 309: executions that run when the character starts an attack with a
// skill of a given skill type (the change value).
#include <cmath>

#include "battleai/actions/actiontype.h"
#include "battleai/effects/getinnereffdata.h"
#include "battleai/layer.h"
#include "battleai/skills/exechelper.h"
#include "battleai/skills/skillhelper.h"
#include "effects/effectindex.h"
#include "effects/opening.h"

namespace battleai {

namespace {

class Eff309 : public EffectModule {
 public:
  using EffectModule::EffectModule;

  bool on_enter(InnerEffect* innereffect) override {
    return open_innereffect(layer_, innereffect, {.changevalue = record_changevalue});
  }

  // No answer; 0.
  double check_do(Character* character) override {
    const InnerEffectList innereffects = character->get_innereffects(effectnumber());
    if (innereffects.empty()) return 0;
    const double skillid = character->get_actionatt(ActionAttType::SKILL_ID);
    const double skilltype = layer_.g_skillhelper().get_skilltype(character, skillid);
    for (InnerEffect* innereffect : innereffects) {
      if (innereffect->get_changevalue() == skilltype) run(character, innereffect);
    }
    return 0;
  }

 private:
  // Every id of the params, cast by the origin when valuebase is 1, else by
  // the character itself.
  void run(Character* character, InnerEffect* innereffect) {
    const InnerEffectRecord& record = get_innereffdata(layer_, innereffect);
    Character* caster =
        std::floor(record.valuebase.value_or(0)) == 1 ? innereffect->get_origin() : character;
    for (double execid : record.params) {
      layer_.g_exechelper().execute(std::floor(execid), innereffect->get_skill_id(),
                                    innereffect->get_skill_level(), caster, nullptr, character, 0,
                                    false, 0);
    }
  }
};

}  // namespace

std::unique_ptr<EffectModule> make_eff309(Layer& layer, int effectnumber) {
  return std::make_unique<Eff309>(layer, effectnumber);
}

}  // namespace battleai
