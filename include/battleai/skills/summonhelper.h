// SummonHelper: Summon pools, awakening and inherited attributes.
#pragma once

namespace battleai {

class Character;
class Layer;

class SummonHelper {
 public:
  explicit SummonHelper(Layer& layer) : layer_(layer) {}
  SummonHelper(const SummonHelper&) = delete;
  SummonHelper& operator=(const SummonHelper&) = delete;

  // Whether hurt `hurtid` of skill `skillid` by `source` may strike
  // `target`: the host's can_hurtsummon, unchanged.
  bool can_hurtsummon(Character* source, double hurtid, Character* target, double skillid);

 private:
  Layer& layer_;
};

}  // namespace battleai
