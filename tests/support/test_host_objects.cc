// The test host: special skills, inner effects, casters, projectiles and the callback.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "support/test_host.h"
#include "support/test_host_detail.h"

namespace battleai::testing {

using namespace host_detail;

// ---------------------------------------------------------------------------
// Other objects

std::string TestSpecialSkill::log_name() const {
  // Reads the field directly because get_skillid would record a call of its own, and naming an
  // object must not add to the log.
  return "specialskill " + RenderArg(state.skillid);
}
bool TestSpecialSkill::can_cast(Character* character) {
  Log(__func__, character);
  // One flag for the skill: the character is recorded but does not influence the answer.
  return state.castable;
}
double TestSpecialSkill::get_skillid() {
  Log(__func__);
  return state.skillid;
}
double TestSpecialSkill::get_skillidindex() {
  Log(__func__);
  return state.skillidindex;
}
double TestSpecialSkill::get_skilllevel() {
  Log(__func__);
  return state.skilllevel;
}

std::string TestInnerEffect::log_name() const {
  // Checked before the uid is read, so that a stale object is noticed when it is named.
  CheckNotStale();
  return "ie " + RenderArg(state.uid);
}
InnerExec TestInnerEffect::get_innerexec() {
  Log(__func__);
  return state.innerexec;
}
double TestInnerEffect::get_uid() {
  Log(__func__);
  return state.uid;
}
EffectCaster* TestInnerEffect::get_parentcaster() {
  Log(__func__);
  return state.parentcaster;
}
double TestInnerEffect::get_skill_id() {
  Log(__func__);
  return state.skill_id;
}
double TestInnerEffect::get_skill_level() {
  Log(__func__);
  return state.skill_level;
}
Projectile* TestInnerEffect::get_projectile() {
  Log(__func__);
  return state.projectile;
}
Character* TestInnerEffect::get_origin() {
  Log(__func__);
  return state.origin;
}
Character* TestInnerEffect::get_originsafe() {
  Log(__func__);
  // The flag makes the origin count as gone without clearing the pointer. get_origin still returns
  // it, which lets a test tell code that uses the safe getter from code that does not.
  return state.origin_gone ? nullptr : state.origin;
}
Character* TestInnerEffect::get_target() {
  Log(__func__);
  return state.target;
}
Character* TestInnerEffect::get_targetsafe() {
  Log(__func__);
  // Works as for the origin, with a flag of its own, so either side can disappear alone.
  return state.target_gone ? nullptr : state.target;
}
bool TestInnerEffect::get_is_debuffed() {
  Log(__func__);
  return state.debuffed;
}
void TestInnerEffect::check_clean_same_type_exec() {
  Changed(__func__);
}
void TestInnerEffect::set_is_ignorehitlabel(bool ignore) {
  Changed(__func__, ignore);
  state.ignorehitlabel = ignore;
}
double TestInnerEffect::get_changevalue() {
  Log(__func__);
  return state.changevalue;
}
void TestInnerEffect::set_changevalue(double value) {
  Changed(__func__, value);
  state.changevalue = value;
}
Value TestInnerEffect::get_innerdata(Key key) {
  Log(__func__, key);
  auto it = state.innerdata.find(key.text());
  // A missing key gives a default Value instead of an error, and the lookup does not create an
  // entry.
  return it == state.innerdata.end() ? Value() : it->second;
}
void TestInnerEffect::set_innerdata(Key key, const Value& value) {
  Changed(__func__, key, value);
  auto it = state.innerdata.find(key.text());
  // Storing nil means removing the key, so has_innerdata turns false afterwards. Nil for a key
  // that was never set leaves the map unchanged.
  if (value.is_nil()) {
    if (it != state.innerdata.end()) state.innerdata.erase(it);
  } else if (it != state.innerdata.end()) {
    it->second = value;
  } else {
    // The owning string is built only when a new entry is inserted; the lookups work on the key's
    // text directly.
    state.innerdata.emplace(std::string(key.text()), value);
  }
}
bool TestInnerEffect::has_innerdata(Key key) {
  Log(__func__, key);
  return state.innerdata.find(key.text()) != state.innerdata.end();
}
bool TestInnerEffect::is_temp_invalid() {
  Log(__func__);
  return state.temp_invalid;
}
void TestInnerEffect::set_temp_invalid(bool invalid) {
  Changed(__func__, invalid);
  state.temp_invalid = invalid;
}
// valid, temp_invalid and erased are separate flags. Setting this one to false does not make
// is_erased answer true.
void TestInnerEffect::set_valid(bool valid) {
  Changed(__func__, valid);
  state.valid = valid;
}
bool TestInnerEffect::is_erased() {
  Log(__func__);
  return state.erased;
}
void TestInnerEffect::remove_ui_effect() {
  Changed(__func__);
  state.ui_effect_shown = false;
}
void TestInnerEffect::remove_body_effect() {
  Changed(__func__);
  state.body_effect_shown = false;
}
void TestInnerEffect::cast_ui_effect(double ticks) {
  Changed(__func__, ticks);
  // The flag stays set until remove_ui_effect is called; ticks is recorded, but nothing here
  // counts it down.
  state.ui_effect_shown = true;
}
void TestInnerEffect::cast_body_effect(double ticks) {
  Changed(__func__, ticks);
  state.body_effect_shown = true;
}
bool TestInnerEffect::is_attr_effect() {
  Log(__func__);
  return state.attr_effect;
}
double TestInnerEffect::apply_attr_on_target(Character* character, int attr, double value) {
  Changed(__func__, character, attr, value);
  // Guards the array against an attr outside 0 to kAttrCount - 1 and skips characters that are not
  // test characters.
  if (TestCharacter* t = AsTest(character); t != nullptr && attr >= 0 && attr < kAttrCount) {
    t->state.attrs[static_cast<std::size_t>(attr)] += value;
  }
  // Returns the requested value even if nothing was written, and does not store it in
  // attr_realchangevalue; that is left to the caller through set_attr_realchangevalue.
  return value;
}
void TestInnerEffect::deapply_attr_on_target(Character* character, int attr, double value,
                                             double realchange) {
  Changed(__func__, character, attr, value, realchange);
  if (TestCharacter* t = AsTest(character); t != nullptr && attr >= 0 && attr < kAttrCount) {
    // Takes back realchange and not value, as the two may differ. An attribute at 130 with a value
    // of 30 and a realchange of 20 ends at 110.
    t->state.attrs[static_cast<std::size_t>(attr)] -= realchange;
  }
}
double TestInnerEffect::get_attr_realchangevalue() {
  Log(__func__);
  return state.attr_realchangevalue;
}
void TestInnerEffect::set_attr_realchangevalue(double value) {
  Changed(__func__, value);
  state.attr_realchangevalue = value;
}
// Kept in a field separate from attr_realchangevalue, so setting one never alters the other.
double TestInnerEffect::get_attr_realchangevalue_origin() {
  Log(__func__);
  return state.attr_realchangevalue_origin;
}
void TestInnerEffect::set_attr_realchangevalue_origin(double value) {
  Changed(__func__, value);
  state.attr_realchangevalue_origin = value;
}

std::string TestEffectCaster::log_name() const {
  // Uses the field because get_myid would record a call.
  return "effectcaster " + RenderArg(state.myid);
}
double TestEffectCaster::get_effectid() {
  Log(__func__);
  return state.effectid;
}
double TestEffectCaster::get_myid() {
  Log(__func__);
  return state.myid;
}
void TestEffectCaster::cast_innereffect_by_idx(double index, Character* target) {
  Changed(__func__, index, target);
  // The call is recorded before the optional hook runs. The hook is where a test supplies the
  // consequences of the cast; without one nothing is applied to the target.
  if (state.on_cast) state.on_cast(index, target);
}
double TestEffectCaster::get_stateanimation_result(Character* target) {
  Log(__func__, target);
  // The same result is given for different targets.
  return state.stateanimation_result;
}

std::string TestProjectile::log_name() const {
  return "projectile " + RenderArg(state.projectileid);
}
double TestProjectile::get_projectileid() {
  Log(__func__);
  return state.projectileid;
}
double TestProjectile::get_distancefromlasthit() {
  Log(__func__);
  return state.distancefromlasthit;
}
double TestProjectile::get_skillid() {
  Log(__func__);
  return state.skillid;
}
double TestProjectile::get_skilllevel() {
  Log(__func__);
  return state.skilllevel;
}
// Returns the stored pointer as it is; there is no counterpart here to the inner effect's safe
// getter.
Character* TestProjectile::get_origin() {
  Log(__func__);
  return state.origin;
}
double TestProjectile::get_currentx() {
  Log(__func__);
  return state.x;
}
double TestProjectile::get_currenty() {
  Log(__func__);
  return state.y;
}

Value TestProjectileCaster::impl_throw_projectile(bool should_turn, bool should_throw) {
  Changed(__func__, should_turn, should_throw);
  // The scripted result does not depend on the two flags, so should_throw being false still
  // returns state.thrown.
  return state.thrown;
}

// Only records the report; nothing in the host reacts to it.
void TestBattleCallback::character_did_cast_ultra_skill(double myid, double id, int teamside,
                                                        double resulttype) {
  Changed(__func__, myid, id, teamside, resulttype);
}

}  // namespace battleai::testing
