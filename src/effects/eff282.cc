/*
 * Decides whether an attacker bears a label that one of the holder's inner effects asks for.
 * on_enter stores that label as the change value through the shared opening, and check_do later
 * looks it up in the label list of the attacker's character record.
 */
#include "effects/eff282.h"

#include <algorithm>

#include "battleai/config/configdatahelper.h"
#include "battleai/datadefs/attrtype.h"
#include "battleai/effects/effecthelper.h"
#include "battleai/error.h"
#include "battleai/layer.h"
#include "effects/innereffectlists.h"
#include "effects/opening.h"

namespace battleai {

namespace {

double label_changevalue(InnerEffect*, const InnerEffectRecord& record) {
  // Without a changevalue there would be no label for check_do to compare, so the opening is
  // broken off here.
  if (!record.changevalue) throw AssertionError("get_innereffdata not implemented!");
  return *record.changevalue;
}

}  // namespace

bool Eff282::on_enter(InnerEffect* innereffect) {
  return open_innereffect(
      layer_, innereffect,
      {.changevalue = label_changevalue, .changevalue_at = ChangeValueAt::kBeforeHitLabel});
}

double Eff282::check_do(Character* holder, Character* attacker) {
  const InnerEffectLists::Lease innereffects =
      layer_.g_effecthelper().innereffectlists().copy(holder->get_innereffects(kEffect));
  if (innereffects.empty()) return 0;
  if (holder->get_remaineffectcd(kEffect) > 0) return 0;
  const double id = attacker->get_attr(AttrType::ID);
  const CharacterRecord* record = layer_.g_datahelper().get_characterdata(id);
  if (record == nullptr) return 0;
  for (InnerEffect* innereffect : innereffects) {
    const double label = innereffect->get_changevalue();
    // Labels match by exact equality and one match is enough: change values 3 and 7 against the
    // labels 5 and 7 answer 1 at the second inner effect.
    if (std::find(record->label.begin(), record->label.end(), label) != record->label.end()) {
      return 1;
    }
  }
  return 0;
}

}  // namespace battleai
