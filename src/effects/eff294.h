// Effect 294: the character cannot cast skills that move anybody. Its inner
// effects' params list the cast conditions under which such skills are
// blocked; a skill of cast condition 0 is blocked under any effect 294.
#pragma once

#include <vector>

#include "battleai/effects/effectmodule.h"
#include "battleai/effects/efftype.h"

namespace battleai {

struct SkillRecord;

class Eff294 : public EffectModule {
 public:
  static constexpr int kEffect = eEFFECT_294;
  using EffectModule::EffectModule;
  bool on_enter(InnerEffect* innereffect) override;

  // False without effect 294; otherwise whether skill `skillid` moves
  // anybody under the character's effects 294.
  bool is_skillidblocked(Character* character, double skillid);
  // The same for the skill at `skillindex` (from 0) of the character
  // record's `sk` list. An index with no skill id there (beyond the list,
  // or not a whole number from 0) raises AssertionError "skillid is nil!";
  // a character without a record has nothing blocked.
  bool is_skillblocked(Character* character, double skillindex);

 private:
  bool does_move(Character* character, double skillid);
  bool execs_move(const SkillRecord& skill);
  bool is_known_moving(double skillid) const;

  // Skills whose executions were once found to move anybody, sorted; kept
  // for the life of the layer and shared by all characters. By default
  // whether a skill is blocked still depends on the asking character's
  // effects 294 (its cast condition), judged each time; with legacy results
  // a skill found here is blocked before that test. A skill found not to
  // move is not kept.
  std::vector<double> moving_;
};

}  // namespace battleai
