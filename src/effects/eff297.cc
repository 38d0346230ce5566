// Effect 297: the character cannot be found by searchers of its own side
// (change value 0), of the other side (1), or of both (2).
#include "battleai/layer.h"
#include "effects/effectindex.h"
#include "effects/opening.h"

namespace battleai {

namespace {

double side_changevalue(InnerEffect*, const InnerEffectRecord& record) {
  return record.targetattribute.value_or(0);
}

class Eff297 : public EffectModule {
 public:
  using EffectModule::EffectModule;

  bool on_enter(InnerEffect* innereffect) override {
    return open_innereffect(layer_, innereffect, {.changevalue = side_changevalue});
  }
  void on_exit(InnerEffect*) override {}

  bool is_findable(Character* character, Character* searcher) override {
    for (InnerEffect* innereffect : character->get_innereffects(effectnumber())) {
      const double side = innereffect->get_changevalue();
      if ((side == 0 || side == 2) && same_side(character, searcher)) return false;
      if ((side == 1 || side == 2) && !same_side(character, searcher)) return false;
    }
    return true;
  }

 private:
  static bool same_side(Character* a, Character* b) {
    return a->get_teamside() == b->get_teamside();
  }
};

}  // namespace

std::unique_ptr<EffectModule> make_eff297(Layer& layer, int effectnumber) {
  return std::make_unique<Eff297>(layer, effectnumber);
}

}  // namespace battleai
