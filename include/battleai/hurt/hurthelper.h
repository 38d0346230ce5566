// HurtHelper: The hurt and heal pipeline.
#pragma once

namespace battleai {

class Character;
class Layer;
struct InnerEffectRecord;

class HurtHelper {
 public:
  explicit HurtHelper(Layer& layer) : layer_(layer) {}
  HurtHelper(const HurtHelper&) = delete;
  HurtHelper& operator=(const HurtHelper&) = delete;

  // Death by hurt: `target` has been left at 0 hit points or less, `source`
  // is the killer. Give a hurt exec id (`hurtid` above 0), an inner effect's
  // record, an inner effect number above 0, or none of them (0).
  // NOT BUILT YET: raises AssertionError until the hurt pipeline lands.
  void characterdeadbyhurt(Character* target, Character* source, double skillid, double skill_level,
                           double hurtid, double innereffid,
                           const InnerEffectRecord* innereffdata = nullptr);

 private:
  [[maybe_unused]] Layer& layer_;
};

}  // namespace battleai
