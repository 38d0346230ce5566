// The test host: characters.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "support/test_host.h"
#include "support/test_host_detail.h"

namespace battleai::testing {

using namespace host_detail;

// ---------------------------------------------------------------------------
// TestCharacter

TestCharacter::TestCharacter(CallLog& log, double myid, int teamside) : Recorder(log) {
  state.myid = myid;
  state.teamside = teamside;
}

// Rendered from state.myid on each call, so a myid written through set_data(kCdMyid) shows in
// later names. The stale check runs before state is read.
std::string TestCharacter::log_name() const {
  CheckNotStale();
  return "char " + RenderArg(state.myid);
}

// Returns a reference so that get_attr can read and set_attr can write through one bounds check.
// The check comes before the cast, since a negative index cast to std::size_t would become a huge
// one.
double& TestCharacter::attr_slot(int attr) {
  if (attr < 0 || attr >= kAttrCount) {
    FailLoudly("char " + RenderArg(state.myid) + ": attribute index " + std::to_string(attr) +
               " out of range");
  }
  return state.attrs[static_cast<std::size_t>(attr)];
}

// Same contract as attr_slot, for state.actionatt. Neither get_actionatt nor set_actionatt filters
// the slot first, so a bad slot is reported on reads as well as writes.
double& TestCharacter::actionatt_slot(int slot) {
  if (slot < 0 || slot >= kActionAttCount) {
    FailLoudly("char " + RenderArg(state.myid) + ": action attribute slot " + std::to_string(slot) +
               " out of range");
  }
  return state.actionatt[static_cast<std::size_t>(slot)];
}

double TestCharacter::get_myid() {
  Log(__func__);
  return state.myid;
}
int TestCharacter::get_roletype() {
  Log(__func__);
  return state.roletype;
}
bool TestCharacter::is_summon() {
  Log(__func__);
  return state.is_summon;
}
int TestCharacter::get_teamside() {
  Log(__func__);
  return state.teamside;
}
Character* TestCharacter::get_summonsource() {
  Log(__func__);
  return state.summonsource;
}
double TestCharacter::get_killer_myid() {
  Log(__func__);
  // The killer has no field of its own and sits in state.data under kCdKiller. MyidOf reads a test
  // character's state directly, so asking for the killer logs no get_myid call on it, and a null
  // character gives 0.
  return MyidOf(FindOr(state.data, kCdKiller, Value()).as_character());
}
int TestCharacter::get_fakesummontype() {
  Log(__func__);
  return state.fakesummontype;
}
double TestCharacter::get_summon_beattackrate() {
  Log(__func__);
  return state.summon_beattackrate;
}
double TestCharacter::get_summonproperty_treatrate() {
  Log(__func__);
  return state.summonproperty_treatrate;
}

// The attribute searches ask for whatever numbers their lists hold; a
// number that names no attribute reads as 0, as in the engine.
double TestCharacter::get_attr(int attr) {
  Log(__func__, attr);
  // Tested here because attr_slot reports such an index through FailLoudly. set_attr has no such
  // test, so a write to a bad index is reported while a read of it gives 0.
  if (attr < 0 || attr >= kAttrCount) return 0;
  return attr_slot(attr);
}
void TestCharacter::set_attr(int attr, double value) {
  Changed(__func__, attr, value);
  attr_slot(attr) = value;
}
// Keeps hp between 0 and the top, while Changed is given the value as passed in. With a top of
// 100, 130 is stored as 100 and -5 as 0.
void TestCharacter::update_hp(double hp) {
  Changed(__func__, hp);
  const double top = state.attrs[kAttrHpTop];
  hp = std::max(hp, 0.0);
  // A top of 0 or less means no upper limit, so a character without a top still keeps its hp: top
  // 0 and hp 130 store 130.
  if (top > 0) hp = std::min(hp, top);
  state.attrs[kAttrHp] = hp;
}
void TestCharacter::update_energy(double energy) {
  Changed(__func__, energy);
  state.attrs[kAttrEnergy] = energy;
}
double TestCharacter::get_attackspeed() {
  Log(__func__);
  return state.attackspeed;
}
void TestCharacter::set_attackspeed(double speed) {
  Changed(__func__, speed);
  state.attackspeed = speed;
}

// Opcodes with a field in state are answered from that field, so get_data agrees with get_myid,
// get_localtick and the like. An entry put straight into state.data under one of these opcodes is
// not seen.
Value TestCharacter::get_data(int opcode) {
  Log(__func__, opcode);
  switch (opcode) {
    case kCdMyid:
      return state.myid;
    case kCdTotalTick:
      return state.totaltick;
    case kCdLocalTick:
      return state.localtick;
    case kCdStartTick:
      return state.starttick;
    case kCdTeamSide:
      return state.teamside;
    case kCdDirection:
      return state.direction;
    case kCdCurrentAction:
      return state.currentaction;
    case kCdNormalSkillId:
      // Takes the first listed skill, or nil for an empty list. state.normalskill, which
      // get_normalskill prefers, is not consulted.
      return state.skills.empty() ? Value() : Value(state.skills[0].id);
    default:
      return FindOr(state.data, opcode, Value());
  }
}
// Must mirror get_data: an opcode read from a field has to be written to that same field, or a
// later read would miss the write.
void TestCharacter::set_data(int opcode, const Value& value) {
  Changed(__func__, opcode, value);
  const double n = value.as_number();
  switch (opcode) {
    case kCdMyid:
      state.myid = n;
      return;
    case kCdTotalTick:
      state.totaltick = n;
      return;
    case kCdLocalTick:
      state.localtick = n;
      return;
    case kCdStartTick:
      state.starttick = n;
      return;
    case kCdTeamSide:
      state.teamside = static_cast<int>(n);
      return;
    case kCdDirection:
      state.direction = n;
      return;
    case kCdCurrentAction:
      state.currentaction = static_cast<int>(n);
      return;
    case kCdNormalSkillId:
      // An empty list gets one entry first so that skills[0] exists. On a filled list only the
      // first entry's id changes; its level stays.
      if (state.skills.empty()) state.skills.push_back({});
      state.skills[0].id = n;
      return;
    default:
      // Stores the whole Value and not the number n, so that a character such as the killer can be
      // kept. A stored nil reads back the same as a missing opcode.
      state.data[opcode] = value;
  }
}

// Plain values live in state.vals and the indexed overload uses state.counters, so one key text
// can serve both without either touching the other.
Value TestCharacter::get_val(Key key) {
  Log(__func__, key);
  auto it = state.vals.find(key.text());
  return it == state.vals.end() ? Value() : it->second;
}
void TestCharacter::set_val(Key key, const Value& value) {
  Changed(__func__, key, value);
  auto it = state.vals.find(key.text());
  // Writing nil removes the key, so a later get_val takes the missing-key path. Nil for an absent
  // key does nothing.
  if (value.is_nil()) {
    if (it != state.vals.end()) state.vals.erase(it);
  } else if (it != state.vals.end()) {
    it->second = value;
  } else {
    state.vals.emplace(std::string(key.text()), value);
  }
}
// Looks up the key text first and the index numbers second. Either one missing reads as 0, so a
// counter needs no setup, and reading creates no entry.
double TestCharacter::get_val(Key key, std::span<const double> index) {
  Log(__func__, key, index);
  auto it = state.counters.find(key.text());
  if (it == state.counters.end()) return 0;
  return FindOr(it->second, std::vector<double>(index.begin(), index.end()), 0.0);
}
void TestCharacter::set_val(Key key, std::span<const double> index, double value) {
  Changed(__func__, key, index, value);
  auto it = state.counters.find(key.text());
  // try_emplace gives the iterator to the new, empty inner map, so the write below also works for
  // a key used for the first time.
  if (it == state.counters.end()) it = state.counters.try_emplace(std::string(key.text())).first;
  it->second[std::vector<double>(index.begin(), index.end())] = value;
}

// Tests presence and not the count: a tag set to 0 with set_tag is still reported here, although
// get_tag gives 0 for it.
bool TestCharacter::has_tag(Key name) {
  Log(__func__, name);
  return state.tags.find(name.text()) != state.tags.end();
}
void TestCharacter::add_tag(Key name) {
  Changed(__func__, name);
  // A tag already present keeps its count, so adding one that stands at 3 leaves 3. A new tag
  // starts at 1.
  if (state.tags.find(name.text()) == state.tags.end())
    state.tags.emplace(std::string(name.text()), 1);
}
// Drops the tag whatever its count, rather than lowering the count by one. An absent tag is
// ignored.
void TestCharacter::erase_tag(Key name) {
  Changed(__func__, name);
  auto it = state.tags.find(name.text());
  if (it != state.tags.end()) state.tags.erase(it);
}
double TestCharacter::get_tag(Key name) {
  Log(__func__, name);
  auto it = state.tags.find(name.text());
  return it == state.tags.end() ? 0 : it->second;
}
void TestCharacter::set_tag(Key name, double count) {
  Changed(__func__, name, count);
  auto it = state.tags.find(name.text());
  if (it == state.tags.end()) {
    state.tags.emplace(std::string(name.text()), count);
  } else {
    it->second = count;
  }
}

// An effect can be present through state.effects or through its list in state.innereffects. An
// empty list does not count, so finding the key alone is not enough.
bool TestCharacter::has_effect(int effect) {
  Log(__func__, effect);
  if (state.effects.count(effect) > 0) return true;
  auto it = state.innereffects.find(effect);
  return it != state.innereffects.end() && !it->second.empty();
}
InnerEffectList TestCharacter::get_innereffects(int effect) {
  Log(__func__, effect);
  auto it = state.innereffects.find(effect);
  return it == state.innereffects.end() ? InnerEffectList() : HandOut(it->second);
}
double TestCharacter::get_remaineffectcd(int effect) {
  Log(__func__, effect);
  return FindOr(state.remaineffectcd, effect, 0.0);
}
EffectCaster* TestCharacter::get_effectcaster(double myid) {
  Log(__func__, myid);
  return FindOr(state.effectcasters, myid, nullptr);
}
bool TestCharacter::has_caster(int castertype, double id) {
  Log(__func__, castertype, id);
  return state.casters.count({castertype, id}) > 0;
}
bool TestCharacter::has_mark(double markid) {
  Log(__func__, markid);
  return state.marks.count(markid) > 0;
}

int TestCharacter::get_currentaction() {
  Log(__func__);
  return state.currentaction;
}
void TestCharacter::set_currentaction(int action) {
  Changed(__func__, action);
  state.currentaction = action;
}
double TestCharacter::get_localtick() {
  Log(__func__);
  return state.localtick;
}
double TestCharacter::get_starttick() {
  Log(__func__);
  return state.starttick;
}
void TestCharacter::set_starttick(double tick) {
  Changed(__func__, tick);
  state.starttick = tick;
}
double TestCharacter::get_totaltick() {
  Log(__func__);
  return state.totaltick;
}
void TestCharacter::set_totaltick(double ticks) {
  Changed(__func__, ticks);
  state.totaltick = ticks;
}
double TestCharacter::get_actionatt(int slot) {
  Log(__func__, slot);
  return actionatt_slot(slot);
}
void TestCharacter::set_actionatt(int slot, double value) {
  Changed(__func__, slot, value);
  actionatt_slot(slot) = value;
}
bool TestCharacter::is_in_accu_state() {
  Log(__func__);
  return state.in_accu_state;
}
bool TestCharacter::is_entereffectaction() {
  Log(__func__);
  return state.entereffectaction;
}
// The default is -1 and not 0, so a stored tick of 0 can be told from none.
// get_currentalternateaccumaxtick follows the same rule.
double TestCharacter::get_nextalternateaccumaxtick(double skillid) {
  Log(__func__, skillid);
  return FindOr(state.nextalternateaccumaxtick, skillid, -1.0);
}
double TestCharacter::get_currentalternateaccumaxtick(double skillid) {
  Log(__func__, skillid);
  return FindOr(state.currentalternateaccumaxtick, skillid, -1.0);
}
void TestCharacter::set_currentalternateaccumaxtick(double skillid, double tick) {
  Changed(__func__, skillid, tick);
  state.currentalternateaccumaxtick[skillid] = tick;
}

std::span<const IdLevel> TestCharacter::get_skill_list() {
  Log(__func__);
  return HandOut(state.skills);
}
// Stops at the first entry with this id if there are duplicates. A result of 0 can mean an absent
// skill or one stored at level 0; has_skill tells them apart.
double TestCharacter::get_skilllevel(double skillid) {
  Log(__func__, skillid);
  for (const IdLevel& s : state.skills) {
    if (s.id == skillid) return s.level;
  }
  return 0;
}
bool TestCharacter::has_skill(double skillid) {
  Log(__func__, skillid);
  return std::any_of(state.skills.begin(), state.skills.end(),
                     [skillid](const IdLevel& s) { return s.id == skillid; });
}
IdLevel TestCharacter::get_normalskill() {
  Log(__func__);
  // An explicitly set normal skill wins. Otherwise the first listed skill stands in, and an empty
  // list gives a default IdLevel instead of reading past the end.
  if (state.normalskill) return *state.normalskill;
  return state.skills.empty() ? IdLevel{} : state.skills[0];
}
SpecialSkill* TestCharacter::get_special_skill(int condition) {
  Log(__func__, condition);
  return FindOr(state.special_skills, condition, nullptr);
}
double TestCharacter::get_skillseqindex() {
  Log(__func__);
  return state.skillseqindex;
}
void TestCharacter::set_skillseqindex(double index) {
  Changed(__func__, index);
  state.skillseqindex = index;
}
double TestCharacter::get_skillseqindex2() {
  Log(__func__);
  return state.skillseqindex2;
}
void TestCharacter::set_skillseqindex2(double index) {
  Changed(__func__, index);
  state.skillseqindex2 = index;
}
bool TestCharacter::has_skillinfobackup(double skillid) {
  Log(__func__, skillid);
  return state.skillinfobackup.count(skillid) > 0;
}
// Saves the level the caller passes and does not look at state.skills. A second backup of the same
// skill replaces the first.
void TestCharacter::backup_skillinfo(double skillid, double level) {
  Changed(__func__, skillid, level);
  state.skillinfobackup[skillid] = level;
}
double TestCharacter::get_skillinfobackup(double skillid) {
  Log(__func__, skillid);
  return FindOr(state.skillinfobackup, skillid, 0.0);
}
// Changes every entry with this id, where get_skilllevel reads only the first. An id that is not
// listed changes nothing and adds no entry.
void TestCharacter::update_skilllevel(double skillid, double level) {
  Changed(__func__, skillid, level);
  for (IdLevel& s : state.skills) {
    if (s.id == skillid) s.level = level;
  }
}
std::span<const IdLevel> TestCharacter::get_talentlist() {
  Log(__func__);
  return HandOut(state.talents);
}

Character* TestCharacter::get_currenttarget() {
  Log(__func__);
  return state.currenttarget;
}
void TestCharacter::set_currenttarget(Character* target) {
  Changed(__func__, target);
  state.currenttarget = target;
}
bool TestCharacter::is_currenttargetconfirmed() {
  Log(__func__);
  return state.currenttargetconfirmed;
}
void TestCharacter::set_is_currenttargetconfirmed(bool confirmed) {
  Changed(__func__, confirmed);
  state.currenttargetconfirmed = confirmed;
}
Character* TestCharacter::get_specialskilltarget() {
  Log(__func__);
  return state.specialskilltarget;
}
void TestCharacter::set_specialskilltarget(Character* target) {
  Changed(__func__, target);
  state.specialskilltarget = target;
}
Character* TestCharacter::get_duel_target() {
  Log(__func__);
  return state.duel_target;
}
bool TestCharacter::is_induel() {
  Log(__func__);
  // A set state.induel overrides the target, so a test can have a duel without a target or a
  // target without a duel. Left unset, the answer follows duel_target.
  return state.induel.value_or(state.duel_target != nullptr);
}
Character* TestCharacter::get_target_for_focus() {
  Log(__func__);
  return state.focus_target;
}
bool TestCharacter::is_in_taunt() {
  Log(__func__);
  return state.in_taunt;
}
bool TestCharacter::is_in_charm() {
  Log(__func__);
  return state.in_charm;
}
bool TestCharacter::is_in_half_charm() {
  Log(__func__);
  return state.in_half_charm;
}
CharacterList TestCharacter::get_currentfriendlist() {
  Log(__func__);
  return HandOut(state.friends);
}
CharacterList TestCharacter::get_currentrivallist() {
  Log(__func__);
  return HandOut(state.rivals);
}
CharacterList TestCharacter::get_tmp_friends() {
  Log(__func__);
  return HandOut(state.tmp_friends);
}
CharacterList TestCharacter::get_tmp_rivals() {
  Log(__func__);
  return HandOut(state.tmp_rivals);
}
CharacterList TestCharacter::get_summons() {
  Log(__func__);
  return HandOut(state.summons);
}
double TestCharacter::get_direction() {
  Log(__func__);
  return state.direction;
}
double TestCharacter::get_stationary_direction() {
  Log(__func__);
  return state.stationary_direction;
}
double TestCharacter::get_stationary_x() {
  Log(__func__);
  return state.stationary_x;
}
double TestCharacter::get_stationary_y() {
  Log(__func__);
  return state.stationary_y;
}
void TestCharacter::set_team_list_info(int charlisttype, int aiteamlisttype, int side,
                                       double cluster, bool flag) {
  Changed(__func__, charlisttype, aiteamlisttype, side, cluster, flag);
  // Calls are kept in order, duplicates included. The friend and rival lists in state are not
  // touched.
  state.team_list_info.push_back({charlisttype, aiteamlisttype, side, cluster, flag});
}

// Needs both the general flag and no entry for this attacker's myid; a null attacker is looked up
// as myid 0. is_ignore is recorded but does not affect the answer. is_findabletoattacker works the
// same way on its own two fields.
bool TestCharacter::canbeattack(Character* attacker, bool is_ignore) {
  Log(__func__, attacker, is_ignore);
  return state.attackable && state.unattackable_by.count(MyidOf(attacker)) == 0;
}
bool TestCharacter::is_findabletoattacker(Character* attacker, bool is_ignore) {
  Log(__func__, attacker, is_ignore);
  return state.findable && state.unfindable_by.count(MyidOf(attacker)) == 0;
}
bool TestCharacter::is_findabletoskillcaster(Character* skillcaster) {
  Log(__func__, skillcaster);
  return state.findable_to_skillcaster &&
         state.unfindable_to_skillcaster.count(MyidOf(skillcaster)) == 0;
}

void TestCharacter::reset_traversal_targetrecord() {
  Changed(__func__);
  state.traversal_picks.clear();
}
bool TestCharacter::is_targetlockedbytraversal(Character* target) {
  Log(__func__, target);
  return std::any_of(state.traversal_picks.begin(), state.traversal_picks.end(),
                     [target](const auto& pick) { return pick.first == target; });
}
void TestCharacter::pick_traversal_target(Character* target, double tick) {
  Changed(__func__, target, tick);
  // Picking a target twice leaves two entries. They stay until reset_traversal_targetrecord, and
  // is_targetlockedbytraversal matches on the target whatever the tick.
  state.traversal_picks.emplace_back(target, tick);
}
bool TestCharacter::is_target26foundfirst() {
  Log(__func__);
  return state.target26foundfirst;
}
Character* TestCharacter::get_target26firstfoundtarget() {
  Log(__func__);
  return state.target26firstfoundtarget;
}

// This and the event methods after it only pass their arguments to Changed. None of them writes to
// state here, so a test that needs an event's consequences has to set them up itself.
void TestCharacter::on_startcastskill(double skillid) {
  Changed(__func__, skillid);
}
void TestCharacter::on_frienddead(Character* dead) {
  Changed(__func__, dead);
}
void TestCharacter::on_hpdelta(double delta) {
  Changed(__func__, delta);
}
// duel_target and induel are left as they were, so is_induel gives the same answer after this
// call's body as before it.
void TestCharacter::exit_duel() {
  Changed(__func__);
}
void TestCharacter::marks_on_selfenterdead() {
  Changed(__func__);
}
void TestCharacter::on_escape() {
  Changed(__func__);
}
// hpdelta is not applied to the hp attribute here; hp changes through update_hp or set_attr.
void TestCharacter::on_hurt(bool is_fromeffect, double id, double hpdelta, double hurttype,
                            Character* source, double casterid) {
  Changed(__func__, is_fromeffect, id, hpdelta, hurttype, source, casterid);
}
void TestCharacter::on_criticalhitskillrelease() {
  Changed(__func__);
}
void TestCharacter::on_castcriticalhurt() {
  Changed(__func__);
}
void TestCharacter::on_hurthit(double hurtid) {
  Changed(__func__, hurtid);
}

}  // namespace battleai::testing
