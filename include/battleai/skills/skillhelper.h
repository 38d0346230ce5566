// SkillHelper: Skill executions, repeat endings and skill length forwards.
//
// The ending executions of a repeat skill run here, each with its own
// target search (with a fallback target lock), the stationary position that
// absolute-range searches measure from, the first-found record of search
// type 26, and the energy that a hurt execution gives its caster.
#pragma once

#include "battleai/host/value.h"

namespace battleai {

class Layer;
class Character;

class SkillHelper {
 public:
  explicit SkillHelper(Layer& layer) : layer_(layer) {}
  SkillHelper(const SkillHelper&) = delete;
  SkillHelper& operator=(const SkillHelper&) = delete;

  // Runs the repeat-ending executions (repeat type 2) of the skill whose
  // lazy tick, scaled by the character's attack speed, equals `deltatick`.
  void execute_repeatending_execidintick(double skillid, double skilllevel, double deltatick,
                                         Character* character, Character* target);

  // The skill id in slot `skillidindex` (0 normal, 1 ultra, 2 to 4 further
  // skills) when the character has it, else its normal skill; floored.
  double get_skillid_byindex(Character* character, double skillidindex);
  // The slot of `skillid` for the character: 0 normal, 1 ultra (also the
  // awakened ultra), 2 to 4 further skills, -1 for none.
  int get_skilltype(Character* character, double skillid);

  // Forwards to the host, arguments and answers unchanged.
  Value on_releasehpskill(Character* character);
  double calculate_exec_length(double execid);
  double calculate_skill_length(double skillid);
  double calculate_accu_skill_length(double skillid, double nextaltaccutick);
  double calculate_repeat_skill_first_round_tick_length(double skillid);
  double calculate_energy_skill_first_round_tick_length(double skillid);
  double get_repeatskillmaxrepeattick(Character* character, double skillid);
  void execute_execidintick(double skillid, double skilllevel, double deltatick,
                            Character* character, Character* target);
  double calculate_accumulate_skill_release_length(double skillid);
  bool is_targetignoresilencebyskillid(Character* character, double skillid);

 private:
  void execute_skillexec(double eid, double skill_id, double skill_level, double tick,
                         Character* source, Character* target);
  void gain_execenergy(double eid, double skill_id, Character* source);
  void record_stationaryposition(Character* source, bool stationary);

  Layer& layer_;
};

}  // namespace battleai
