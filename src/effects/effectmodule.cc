// Defaults of the effect module operations: a module that lacks an operation
// was asked for something it does not have, which is a programming fault.
#include "battleai/effects/effectmodule.h"

#include <string>

#include "battleai/error.h"

namespace battleai {

void EffectModule::no_operation(const char* operation) const {
  throw AssertionError("effect module eff" + std::to_string(effectnumber_) + " has no operation " +
                       operation);
}

bool EffectModule::on_enter(InnerEffect*) {
  no_operation("on_enter");
}
void EffectModule::on_exit(InnerEffect*) {}

double EffectModule::check_do(Character*, double) {
  no_operation("check_do");
}
double EffectModule::check_do(Character*) {
  no_operation("check_do");
}
double EffectModule::check_do(Character*, double, bool) {
  no_operation("check_do");
}
double EffectModule::check_do(Character*, double, double) {
  no_operation("check_do");
}
double EffectModule::check_do(Character*, double, double, bool) {
  no_operation("check_do");
}
double EffectModule::check_do(Character*, Character*) {
  no_operation("check_do");
}
double EffectModule::check_do(Character*, Character*, double) {
  no_operation("check_do");
}
double EffectModule::check_do(Character*, Character*, double, double) {
  no_operation("check_do");
}
double EffectModule::check_do(Character*, Character*, const HurtParam&) {
  no_operation("check_do");
}
double EffectModule::check_do(Character*, std::span<const double>, double) {
  no_operation("check_do");
}
InnerEffect* EffectModule::check_do_slipeff(Character*) {
  no_operation("check_do");
}
double EffectModule::check_do_simu(Character*, Character*, double) {
  no_operation("check_do_simu");
}
void EffectModule::check_do_triggered_eff(Character*, double) {
  no_operation("check_do_triggered_eff");
}

void EffectModule::change(Character*, double) {
  no_operation("change");
}

void EffectModule::trigger(Character*) {
  no_operation("trigger");
}
void EffectModule::trigger(Character*, bool) {
  no_operation("trigger");
}
double EffectModule::trigger(Character*, double) {
  no_operation("trigger");
}
void EffectModule::trigger(Character*, Character*) {
  no_operation("trigger");
}
bool EffectModule::trigger(Character*, Character*, bool) {
  no_operation("trigger");
}
double EffectModule::trigger(Character*, double, bool) {
  no_operation("trigger");
}
void EffectModule::trigger(Character*, double, Character*, InnerEffect*) {
  no_operation("trigger");
}
void EffectModule::trigger(Character*, Character*, double, double) {
  no_operation("trigger");
}
double EffectModule::trigger(Character*, double, double, bool) {
  no_operation("trigger");
}
double EffectModule::trigger_withparam(Character*, double, bool) {
  no_operation("trigger_withparam");
}
bool EffectModule::try_trigger(Character*) {
  no_operation("try_trigger");
}
bool EffectModule::can_trigger(Character*, double) {
  no_operation("can_trigger");
}
bool EffectModule::can_clean(Character*) {
  no_operation("can_clean");
}
void EffectModule::clean(Character*) {
  no_operation("clean");
}

bool EffectModule::has_activated_eff(Character*, double, Character*) {
  no_operation("has_activated_eff");
}
InnerEffect* EffectModule::get_valideff(Character*, double, Character*) {
  no_operation("get_valideff");
}
InnerEffect* EffectModule::get_activatedeff(Character*, double, Character*) {
  no_operation("get_activatedeff");
}
InnerEffect* EffectModule::get_firstvalideff(Character*) {
  no_operation("get_firstvalideff");
}
double EffectModule::get_rangeskillindex(Character*) {
  no_operation("get_rangeskillindex");
}
std::optional<std::span<const double>> EffectModule::get_altattackseq(Character*, bool) {
  no_operation("get_altattackseq");
}
double EffectModule::get_slipticklen(InnerEffect*) {
  no_operation("get_slipticklen");
}
double EffectModule::get_extrahurt(Character*, double) {
  no_operation("get_extrahurt");
}
double EffectModule::get_hitlabel(Character*) {
  no_operation("get_hitlabel");
}
double EffectModule::get_extrahpadd1(Character*, Character*) {
  no_operation("get_extrahpadd1");
}

void EffectModule::on_hurt(Character*, Character*, double, double) {
  no_operation("on_hurt");
}
void EffectModule::on_trigger(Character*, double, double, double, double, double, double, double,
                              double, double, InnerEffect*, double, Character*) {
  no_operation("on_trigger");
}
Character* EffectModule::get_first_mosthpdelta_attacker(Character*) {
  no_operation("get_first_mosthpdelta_attacker");
}
void EffectModule::on_clear_data(Character*, double) {
  no_operation("on_clear_data");
}
void EffectModule::on_onetimehurt(Character*) {
  no_operation("on_onetimehurt");
}

bool EffectModule::check_eff_delayed(EffectCaster*, Character*, double) {
  no_operation("check_eff_delayed");
}
bool EffectModule::is_eff_delayed(EffectCaster*, Character*, double) {
  no_operation("is_eff_delayed");
}

bool EffectModule::is_skillblocked(Character*, double) {
  no_operation("is_skillblocked");
}
bool EffectModule::is_skillidblocked(Character*, double) {
  no_operation("is_skillidblocked");
}
bool EffectModule::can_change(Character*, int) {
  no_operation("can_change");
}
bool EffectModule::is_findable(Character*, Character*) {
  no_operation("is_findable");
}

}  // namespace battleai
