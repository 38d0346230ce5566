// The events that the attack, ultra and dead actions fire, and the skill
// shapes that decide an attack's course. Internal to the action modules.
#pragma once

#include <cmath>
#include <string_view>

#include "battleai/config/records.h"

namespace battleai::attackkeys {

// Events.
inline constexpr std::string_view kEventCastUltra = "castultra";
inline constexpr std::string_view kEventHeroDead = "herodead250";

}  // namespace battleai::attackkeys

namespace battleai {

// Accumulate skills charge, then release.
inline bool is_accumulateskill(const SkillRecord& skill) {
  const int c = skill.castcode;
  return c == 7 || c == 15 || c == 18;
}
// Energy skills keep releasing while energy lasts.
inline bool is_energyskill(const SkillRecord& skill) {
  return skill.castcode == 19;
}
// Repeat skills repeat their release until a budget of ticks is spent.
inline bool is_repeatskill(const SkillRecord& skill) {
  return skill.castcode == 20;
}

// Repeat parameters (conf 11, each floored, 0 when the list is shorter).
struct RepeatParams {
  double basictick = 0;
  double readytick = 0;
  double repeattype = 0;
};
inline RepeatParams repeatparams_of(const SkillRecord& skill) {
  RepeatParams params;
  if (!skill.castparams.is_list()) return params;
  const NumList& list = skill.castparams.list();
  params.basictick = std::floor(list.num(2).value_or(0));
  params.readytick = std::floor(list.num(3).value_or(0));
  params.repeattype = std::floor(list.num(4).value_or(0));
  return params;
}

}  // namespace battleai
