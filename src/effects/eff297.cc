#include "effects/eff297.h"

#include "effects/opening.h"

namespace battleai {

namespace {

double side_changevalue(InnerEffect*, const InnerEffectRecord& record) {
  return record.targetattribute.value_or(0);
}

bool same_side(Character* a, Character* b) {
  return a->get_teamside() == b->get_teamside();
}

}  // namespace

bool Eff297::on_enter(InnerEffect* innereffect) {
  return open_innereffect(layer_, innereffect, {.changevalue = side_changevalue});
}

bool Eff297::is_findable(Character* character, Character* searcher) {
  for (InnerEffect* innereffect : character->get_innereffects(kEffect)) {
    const double side = innereffect->get_changevalue();
    if ((side == 0 || side == 2) && same_side(character, searcher)) return false;
    if ((side == 1 || side == 2) && !same_side(character, searcher)) return false;
  }
  return true;
}

}  // namespace battleai
