// The action selector: what a character that is free to act does next. In a
// fixed order it decides whether the character does nothing, moves, turns,
// waits, or starts an attack with which skill against which target; every
// run ends by entering exactly one action through the host, or by returning
// without a change. Captains are handed to the host's own selector.
#pragma once

namespace battleai {

class Character;
class Layer;
class OwnEffects;
struct SkillRecord;
struct SkillPick;

class ActionSelector {
 public:
  explicit ActionSelector(Layer& layer) : layer_(layer) {}
  ActionSelector(const ActionSelector&) = delete;
  ActionSelector& operator=(const ActionSelector&) = delete;

  // Decides for `character` (never nullptr). Writes the character's current
  // target and its confirmation, the special skill target, the stored
  // sequence position and the action slots OLD_ACTION, SKILL_ID,
  // SKILL_ACTION_CD, NEXT_SKILL_ID and EFFECT_ID. Draws at most once (the
  // swap to the normal attack).
  void action_selector(Character* character);
  // The host's selector for captains.
  void captain_action_selector(Character* character);

 private:
  // The rest of a run once a skill is picked; see actionselector.cc. `own`
  // asks about the character's own effects.
  void select_skill(Character* character, const SkillPick& pick, const OwnEffects& own);
  void select_target_and_act(Character* character, const SkillPick& pick, double skillid,
                             const SkillRecord& skill, bool is_forceself, const OwnEffects& own);
  void attack_in_range(Character* character, const SkillPick& pick, double skillid, double level,
                       const SkillRecord& skill, Character* target, const OwnEffects& own);
  // Whether the skill swaps for the normal attack by chance (cast condition
  // 6); draws once when the skill gets as far as the chance.
  bool swaps_to_normalattack(double skillid);

  void idle(Character* character, double ticks);
  void idle_interval(Character* character);

  Layer& layer_;
};

}  // namespace battleai
