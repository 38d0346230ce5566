/*
 * Raises the protect counts named by the record on entry and lowers them on exit. Nothing is kept
 * in the inner effect: exit looks the record up again, so both calls must use the same key.
 */
#include "effects/eff307.h"

#include "battleai/effects/getinnereffdata.h"
#include "battleai/layer.h"
#include "effects/counts.h"
#include "effects/opening.h"

namespace battleai {

bool Eff307::on_enter(InnerEffect* innereffect) {
  if (!open_innereffect(layer_, innereffect)) return false;
  const InnerEffectRecord* record = get_innereffdata(layer_, innereffect);
  // The effect takes hold without counts; exit has the same test and then lowers nothing.
  if (record == nullptr) return true;
  Character* target = innereffect->get_target();
  raise_innereffect_counts(layer_, target, *record, keys::innereffectprotectcount, false);
  return true;
}

void Eff307::on_exit(InnerEffect* innereffect) {
  Character* target = innereffect->get_targetsafe();
  if (target == nullptr) return;
  const InnerEffectRecord* record = get_innereffdata(layer_, innereffect);
  if (record == nullptr) return;
  lower_innereffect_counts(target, *record, keys::innereffectprotectcount);
}

}  // namespace battleai
