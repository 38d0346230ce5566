// The thin host bridges: each entry forwards its arguments unchanged and in
// the same order, and returns what the host returns.
#include "battleai/bridges/casters.h"
#include "battleai/bridges/hitlabelhelper.h"
#include "battleai/bridges/markhelper.h"
#include "battleai/bridges/projectilehelper.h"
#include "battleai/bridges/stathelper.h"
#include "battleai/layer.h"
#include "common/services.h"

namespace battleai {

// Asks the AI context, not the mark caster that execute_effect uses. Six doubles stand in a row
// here, so two swapped by mistake would still compile.
Value MarkHelper::triggerby_hurt(Character* target, double skillid, double skill_level,
                                 double hurttype, double hurtprop, double hpdelta, double hittype,
                                 Character* source, double hurtid) {
  return aicontext(layer_).hurtcalculate_triggermark(target, skillid, skill_level, hurttype,
                                                     hurtprop, hpdelta, hittype, source, hurtid);
}

// Goes to the host's mark caster and returns nothing. calltype sits between hurtprop and hpdelta,
// a place triggerby_hurt does not have, so the two argument lists cannot be copied from one
// another.
void MarkHelper::execute_effect(Character* character, double skillid, double skill_level,
                                double hurttype, double hurtprop, double calltype, double hpdelta,
                                double hittype, const Value& trigger) {
  aimarkcaster(layer_).check_excute_effect(character, skillid, skill_level, hurttype, hurtprop,
                                           calltype, hpdelta, hittype, trigger);
}

// Calls the caster it is given rather than a service of the layer, so the caster must not be null.
Value ProjectileHelper::projectilecaster_throw_projectile(ProjectileCaster* caster,
                                                          bool should_turn, bool should_throw) {
  return caster->impl_throw_projectile(should_turn, should_throw);
}

void HitLabelHelper::execute(double labelid, double number, Character* character) {
  aihitlabel(layer_).execute(labelid, number, character);
}

void StatHelper::append_hurt(Character* source, double hurttype, double realhpdelta,
                             Character* target) {
  // Ids can be compared only when both characters are present; with either one null the hurt still
  // goes to the host, null pointer included.
  if (source != nullptr && target != nullptr) {
    const double sourcemyid = source->get_myid();
    const double targetmyid = target->get_myid();
    // A hurt dealt to oneself is not recorded: source 7 and target 7 stop here, 7 and 8 go on. Ids
    // are compared, not pointers.
    if (sourcemyid == targetmyid) return;
  }
  aibattlestat(layer_).append_hurt(source, hurttype, realhpdelta, target);
}

Value SummonCasterBridge::check_execute_deadrun(Character* character, int condition) {
  return aisummoncaster(layer_).check_execute_deadrun(character, condition);
}

}  // namespace battleai
