// ActionHelper (g_actionhelper): the layer's side of the per-character action
// state machine. The host owns the actions and their timing; this entry runs
// what happens when an action is entered or left, holds the action modules,
// and answers the action tests that the host and the other entries ask.
#pragma once

#include <array>
#include <memory>

#include "battleai/actions/actiontype.h"
#include "battleai/actions/pickskill.h"

namespace battleai {

class ActionSelector;
class AttackAction;
class Character;
class DeadAction;
class IdleAction;
class Layer;
class MoveAction;
class OutOfControlAction;
class OwnEffects;
class TurnAction;

class ActionHelper {
 public:
  explicit ActionHelper(Layer& layer);
  ~ActionHelper();
  ActionHelper(const ActionHelper&) = delete;
  ActionHelper& operator=(const ActionHelper&) = delete;

  // Action modules. The action types themselves are ActionType.
  DeadAction& deadaction() const { return *deadaction_; }
  TurnAction& turnaction() const { return *turnaction_; }
  IdleAction& idleaction() const { return *idleaction_; }
  AttackAction& attackaction() const { return *attackaction_; }
  MoveAction& moveaction() const { return *moveaction_; }
  OutOfControlAction& outofcontrolaction() const { return *outofcontrolaction_; }

  // What a character free to act does next, and the host's selector for
  // captains (actionselector.h).
  void action_selector(Character* character);
  void captain_action_selector(Character* character);
  // What a free character casts next (pickskill.h).
  SkillPick pickskill(Character* character);
  SkillPick pickskill(Character* character, const OwnEffects& own);

  // Runs the exit handler of the action being left, then always the host's
  // effect 279 exit check for that action.
  void exit_action(Character* character);
  // Called once a new action has been set: clears a stale effect exec id and
  // lets the effects that watch action changes react.
  void did_enter_action(Character* character);
  // The same within a layer call that asks about the character's own
  // effects through `own` (made for `character`).
  void did_enter_action(Character* character, const OwnEffects& own);
  // Forwards to the host's cleanup.
  void cleanup(Character* character, bool is_hurteff);
  // True for the three dead actions.
  static bool is_deadaction(int actiontype) { return is_dead_actiontype(actiontype); }
  // Forward to the dead action's enter and force_enter.
  void enter_deadaction(Character* character, double deadtype, bool is_fatal = false);
  void force_enter_deadaction(Character* character);

  // Turning to the target, from the selector and from the move action: a
  // character under effect 293 never turns and waits one idle tick instead.
  void on_action_selector_turntotarget(Character* character);
  void on_moveaction_turntotarget(Character* character);

  // True when the character is thrown about or on the ground, or may not act.
  bool is_escape_effect_stateanim(Character* character);
  // The same, or the character is frozen in an effect action (effect 281).
  bool is_escape_hurt_result(Character* character);
  // Lets effect 303 run its executions for a move of `movetype`: 1 struck
  // away, 2 knocked down, 3 struck back.
  void ischaractermovedcantrigger(Character* character, int movetype);

 private:
  using ExitHandler = void (ActionHelper::*)(Character*);

  void turn_or_wait(Character* character);

  // Exit handlers, by the action being left.
  void exit_outofcontrol(Character* character);
  void exit_struckfly(Character* character);
  void exit_struckback(Character* character);
  void exit_struckhover(Character* character);
  void exit_effect(Character* character);
  void exit_attack(Character* character);

  Layer& layer_;
  std::unique_ptr<DeadAction> deadaction_;
  std::unique_ptr<TurnAction> turnaction_;
  std::unique_ptr<IdleAction> idleaction_;
  std::unique_ptr<AttackAction> attackaction_;
  std::unique_ptr<MoveAction> moveaction_;
  std::unique_ptr<OutOfControlAction> outofcontrolaction_;
  std::unique_ptr<ActionSelector> selector_;
  std::unique_ptr<SkillPicker> picker_;
  // Bound at construction; nullptr where leaving the action needs nothing.
  std::array<ExitHandler, kActionTypeCount> exit_handlers_{};
};

}  // namespace battleai
