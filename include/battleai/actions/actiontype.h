// Action types, the slots of a character's action attribute array, and the
// groups of action types that the layer tests (dead actions, escape states).
#pragma once

namespace battleai {

// The action a character is in, as the host stores it (get_currentaction).
enum ActionType : int {
  IDLE_ACTION = 0,
  ATTACK_ACTION = 1,
  MOVE_ACTION = 2,
  RUN_ACTION = 3,
  TURN_ACTION = 4,
  DEFENSE_ACTION = 5,
  IN_HURT_ACTION = 6,
  STRUCK_FLY_AWAY_ACTION = 7,
  STRUCK_BACKWORD_ACTION = 8,
  STANDUP_ACTION = 9,
  EFFECT_ACTION = 10,
  SQUAT_ACTION = 11,
  FALL_DOWN_ACTION = 12,
  CELEBRATE_ACTION = 13,
  DEATH_TRIGGERED_ATTACK_ACTION = 14,
  DEAD_ACTION1 = 15,
  DEAD_ACTION2 = 16,
  DEAD_ACTION3 = 17,
  STRUCK_HOVER_ACTION = 18,
};

// Number of action types; every action type is below it.
constexpr int kActionTypeCount = 19;

// Slots of the action attribute array (get_actionatt / set_actionatt).
// There is no slot 8.
struct ActionAttType {
  enum : int {
    SKILL_SEQ = 0,            // not used by the layer
    SKILL_ID = 1,             // skill being cast by the current attack
    SKILL_LV = 2,             // its level
    OLD_TOTAL_TICK = 3,       // total ticks of the action a forced attack interrupted
    OLD_TICK = 4,             // local tick at which a forced attack interrupted it
    OLD_ACTION = 5,           // action a forced attack interrupted
    OLD_SKILL_ID = 6,         // not used by the layer
    NEXT_SKILL_ID = 7,        // skill to cast once a move brings the target into range
    YINGZHI = 9,              // hit stun ticks left
    SKILL_ACTION_CD = 10,     // skill action cool-down; above 0 makes the selector wait
    FLY_SPEED_X = 11,         // not used by the layer
    FLY_SPEED_Y = 12,         // not used by the layer
    EFFECT_ID = 13,           // effect exec id of the current effect action; 0 outside them
    ACCUMULATE_TICK = 14,     // ticks accumulated by an accumulate skill
    ACCU_ATTACK_REPEAT = 15,  // remaining releases of a repeated accumulate attack
  };
};

// The three dead actions are the only actions in which a character counts as
// dead.
constexpr bool is_dead_actiontype(int action) {
  return action == DEAD_ACTION1 || action == DEAD_ACTION2 || action == DEAD_ACTION3;
}

// Escape states: the character is being thrown about or lies on the ground.
constexpr bool is_escape_actiontype(int action) {
  return action == STRUCK_FLY_AWAY_ACTION || action == STRUCK_BACKWORD_ACTION ||
         action == STRUCK_HOVER_ACTION || action == FALL_DOWN_ACTION;
}

}  // namespace battleai
