#include "battleai/effects/getinnereffdata.h"

#include "battleai/config/configdatahelper.h"
#include "battleai/error.h"
#include "battleai/layer.h"

namespace battleai {

const InnerEffectRecord* get_innereffdata(Layer& layer, InnerEffect* innereffect) {
  const InnerExec exec = innereffect->get_innerexec();
  const InnerEffectRecord* record =
      layer.g_datahelper().get_innereffectdata(exec.execid, exec.effect, exec.index + 1);
  // A position the effect exec record leaves empty names no effect: no record.
  if (record == nullptr || !record->ID.has_value()) return nullptr;
  ai_assert(*record->ID == static_cast<double>(exec.effect), "innereff id different!");
  return record;
}

}  // namespace battleai
