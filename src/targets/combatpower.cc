#include "battleai/targets/combatpower.h"

#include <algorithm>
#include <cmath>

#include "battleai/config/configdatahelper.h"
#include "battleai/datadefs/attrtype.h"
#include "battleai/host/objects.h"
#include "battleai/layer.h"
#include "common/fpconv.h"

namespace battleai {

double calccharactercombatpower(Layer& layer, Character& character) {
  const NumLists* loaded = layer.g_datahelper().get_convertfplist();
  if (loaded == nullptr) return 0;
  const NumLists& list = *loaded;
  double total = 0;
  const size_t n = list.size();
  // Every entry but the last: an attribute and its factor. ID and numbers
  // outside the attribute range are passed over.
  for (size_t i = 0; i + 1 < n; ++i) {
    const OptNum attr = list[i].num(1);
    const OptNum factor = list[i].num(2);
    if (!attr || !factor || *attr <= 0 || *attr >= static_cast<double>(AttrType::ATTR_CNT))
      continue;
    total += character.get_attr(clamp_cast<int>(*attr)) * *factor / 100;
  }
  // The last entry's factor applies to the levels of skill list positions 2
  // to 5; position 1, the normal skill, is not counted.
  if (n > 0) {
    const OptNum factor = list[n - 1].num(2);
    const auto skills = character.get_skill_list();
    double levels = 0;
    for (size_t i = 1; i < std::min<size_t>(skills.size(), 5); ++i)
      levels += skills[i].level;
    if (factor) total += levels * *factor / 100;
  }
  return std::floor(total);
}

}  // namespace battleai
