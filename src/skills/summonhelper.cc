#include "battleai/skills/summonhelper.h"

#include "battleai/layer.h"

namespace battleai {

bool SummonHelper::can_hurtsummon(Character* source, double hurtid, Character* target,
                                  double skillid) {
  return layer_.aisummoncaster().can_hurtsummon(source, hurtid, target, skillid);
}

}  // namespace battleai
