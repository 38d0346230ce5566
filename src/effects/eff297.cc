/*
 * Stores a side code as the change value on entry and later answers search queries from it.
 * is_findable walks the inner effects 297 of the character and returns false at the first one
 * whose code covers the searcher; with no match the character stays findable.
 */
#include "effects/eff297.h"

#include "battleai/effects/effecthelper.h"
#include "battleai/layer.h"
#include "effects/innereffectlists.h"
#include "effects/opening.h"

namespace battleai {

namespace {

// Which searchers cannot find the character: the record's targetattribute.
// An absent field matches no side.
double side_changevalue(InnerEffect*, const InnerEffectRecord& record) {
  return record.targetattribute.value_or(kAbsentChangeValue);
}

bool same_side(Character* character, Character* searcher) {
  const int side = character->get_teamside();
  const int searcherside = searcher->get_teamside();
  return side == searcherside;
}

}  // namespace

bool Eff297::on_enter(InnerEffect* innereffect) {
  return open_innereffect(layer_, innereffect, {.changevalue = side_changevalue});
}

bool Eff297::is_findable(Character* character, Character* searcher) {
  const InnerEffectLists::Lease innereffects =
      layer_.g_effecthelper().innereffectlists().copy(character->get_innereffects(kEffect));
  for (InnerEffect* innereffect : innereffects) {
    const double side = innereffect->get_changevalue();
    // The effects add up: one with 0 and another with 1 hide the character from both sides, just
    // as a single 2 does, since 2 passes the first test for an own-side searcher and the second
    // for the rest.
    if ((side == 0 || side == 2) && same_side(character, searcher)) return false;
    if ((side == 1 || side == 2) && !same_side(character, searcher)) return false;
  }
  return true;
}

}  // namespace battleai
