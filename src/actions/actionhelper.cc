// The action helper: enter and exit hooks of actions and the action tests.
#include "battleai/actions/actionhelper.h"

#include "battleai/actions/actionselector.h"
#include "battleai/actions/attackaction.h"
#include "battleai/actions/deadaction.h"
#include "battleai/actions/thinactions.h"
#include "battleai/effects/effecthelper.h"
#include "battleai/layer.h"
#include "common/services.h"
#include "effects/effects.h"
#include "targets/owneffects.h"

namespace battleai {

// Runs the work due when a character leaves or enters an action, and passes other action requests
// to the objects it owns or to the layer's action controller. Leaving goes through a table indexed
// by action type, entering through a fixed series of effect checks. Both hooks read the type from
// the character's current action, so exit_action must run while that still names the action being
// left, and did_enter_action once it names the new one. The action selector comes back here for
// its skill pick, its turns and the actions it starts.
ActionHelper::ActionHelper(Layer& layer)
    : layer_(layer),
      deadaction_(std::make_unique<DeadAction>(layer)),
      turnaction_(std::make_unique<TurnAction>(layer)),
      idleaction_(std::make_unique<IdleAction>(layer)),
      attackaction_(std::make_unique<AttackAction>(layer)),
      moveaction_(std::make_unique<MoveAction>(layer)),
      outofcontrolaction_(std::make_unique<OutOfControlAction>(layer)),
      selector_(std::make_unique<ActionSelector>(layer)),
      picker_(std::make_unique<SkillPicker>(layer)) {
  // Idle, hurt, stand-up and fall-down share one exit. A type that gets no handler here must hold
  // a null entry, because exit_action tests the entry before calling it.
  exit_handlers_[IDLE_ACTION] = &ActionHelper::exit_outofcontrol;
  exit_handlers_[IN_HURT_ACTION] = &ActionHelper::exit_outofcontrol;
  exit_handlers_[STANDUP_ACTION] = &ActionHelper::exit_outofcontrol;
  exit_handlers_[FALL_DOWN_ACTION] = &ActionHelper::exit_outofcontrol;
  exit_handlers_[STRUCK_FLY_AWAY_ACTION] = &ActionHelper::exit_struckfly;
  exit_handlers_[STRUCK_BACKWORD_ACTION] = &ActionHelper::exit_struckback;
  exit_handlers_[STRUCK_HOVER_ACTION] = &ActionHelper::exit_struckhover;
  exit_handlers_[EFFECT_ACTION] = &ActionHelper::exit_effect;
  exit_handlers_[ATTACK_ACTION] = &ActionHelper::exit_attack;
}

ActionHelper::~ActionHelper() = default;

void ActionHelper::action_selector(Character* character) {
  selector_->action_selector(character);
}

void ActionHelper::captain_action_selector(Character* character) {
  selector_->captain_action_selector(character);
}

SkillPick ActionHelper::pickskill(Character* character) {
  return picker_->pickskill(character);
}

// A selector run hands in the presence set it already built, so the pick and the later checks work
// from the same one.
SkillPick ActionHelper::pickskill(Character* character, const OwnEffects& own) {
  return picker_->pickskill(character, own);
}

void ActionHelper::exit_action(Character* character) {
  const int action = character->get_currentaction();
  // Keeps the table index in bounds; a type outside the range skips the handler but still reaches
  // effect 279 below.
  if (action >= 0 && action < kActionTypeCount) {
    if (const ExitHandler handler = exit_handlers_[action]) (this->*handler)(character);
  }
  // Uses the type read before the handler ran, so effect 279 hears of the action being left even
  // if the handler changes the current one.
  aieffectcaster(layer_).eff279_check_do_exit_action(character, action);
}

void ActionHelper::did_enter_action(Character* character) {
  did_enter_action(character, OwnEffects::asking_all(character));
}

void ActionHelper::did_enter_action(Character* character, const OwnEffects& own) {
  const int action = character->get_currentaction();
  // An effect action keeps its effect id; entering any other type resets the id to 0, so none
  // lingers from an earlier effect action.
  if (action != EFFECT_ACTION) character->set_actionatt(ActionAttType::EFFECT_ID, 0);

  AiEffectCaster& effectcaster = aieffectcaster(layer_);
  // The causer's id comes from the character's stored value, which must therefore be written
  // before this hook runs.
  effectcaster.eff264_check_do(character, character->get_val(keys::actioncausermyid), action);
  effectcaster.eff279_check_do_enter_action(character, action);
  effectcaster.eff281_check_do(character);

  // Effect 303 reacts to moves by type: 1 struck away, 2 knocked down, 3 struck back.
  switch (action) {
    case STRUCK_FLY_AWAY_ACTION:
      ischaractermovedcantrigger(character, 1);
      break;
    case FALL_DOWN_ACTION:
      ischaractermovedcantrigger(character, 2);
      break;
    case STRUCK_BACKWORD_ACTION:
      ischaractermovedcantrigger(character, 3);
      break;
    default:
      break;
  }
  // Effect 309 reacts to an attack starting with a skill of its type.
  // Without effect 309 its list of inner effects is empty.
  if (action == ATTACK_ACTION && own.may(Eff309::kEffect)) {
    layer_.g_effecthelper().get_eff<Eff309>().check_do(character);
  }
}

void ActionHelper::cleanup(Character* character, bool is_hurteff) {
  aiactioncontroller(layer_).cleanup(character, is_hurteff);
}

void ActionHelper::enter_deadaction(Character* character, double deadtype, bool is_fatal) {
  deadaction_->enter(character, deadtype, is_fatal);
}

void ActionHelper::force_enter_deadaction(Character* character) {
  deadaction_->force_enter(character);
}

// The selector asks for this when direction times the x offset is negative: direction 1 at x 10
// with the target at x 4 gives -6. It then returns, so the attack has to wait for a later run.
void ActionHelper::on_action_selector_turntotarget(Character* character) {
  turn_or_wait(character);
}

void ActionHelper::on_moveaction_turntotarget(Character* character) {
  turn_or_wait(character);
}

void ActionHelper::turn_or_wait(Character* character) {
  // Effect 293 replaces the turn with an idle of length 1, which leaves the facing to be tested
  // again afterwards.
  if (character->has_effect(eEFFECT_293)) {
    idleaction_->enter(character, 1, character);
  } else {
    turnaction_->enter(character);
  }
}

bool ActionHelper::is_escape_effect_stateanim(Character* character) {
  return is_escape_actiontype(character->get_currentaction()) ||
         character->has_tag(keys::unactionable);
}

// Accepts everything is_escape_effect_stateanim accepts, plus the freeze effect, so a change to
// that test changes this one too.
bool ActionHelper::is_escape_hurt_result(Character* character) {
  return is_escape_effect_stateanim(character) ||
         character->has_effect(eEFFECT_FREEZE_IN_EFFECT_ACTION);
}

void ActionHelper::ischaractermovedcantrigger(Character* character, int movetype) {
  layer_.g_effecthelper().get_eff<Eff303>().check_do_triggered_eff(character, movetype);
}

// Also ends the fall-down that the selector's slip starts, since that enters through the same
// out-of-control object.
void ActionHelper::exit_outofcontrol(Character* character) {
  outofcontrolaction_->exit(character);
}

void ActionHelper::exit_struckfly(Character* character) {
  aiactioncontroller(layer_).struckflyaction_exit(character);
}

void ActionHelper::exit_struckback(Character* character) {
  aiactioncontroller(layer_).struckbackaction_exit(character);
}

void ActionHelper::exit_struckhover(Character* character) {
  aiactioncontroller(layer_).struckhoveraction_exit(character);
}

void ActionHelper::exit_effect(Character* character) {
  aiactioncontroller(layer_).effectaction_exit(character);
}

void ActionHelper::exit_attack(Character* character) {
  attackaction_->exit(character);
}

}  // namespace battleai
