#include "support/test_host.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <type_traits>

namespace battleai::testing {

// A test host class that misses an operation added to its interface fails here.
static_assert(!std::is_abstract_v<TestAiContext>);
static_assert(!std::is_abstract_v<TestAiActionController>);
static_assert(!std::is_abstract_v<TestAiSkillController>);
static_assert(!std::is_abstract_v<TestAiEffectCaster>);
static_assert(!std::is_abstract_v<TestAiSummonCaster>);
static_assert(!std::is_abstract_v<TestAiMarkCaster>);
static_assert(!std::is_abstract_v<TestAiHitLabel>);
static_assert(!std::is_abstract_v<TestAiBattleStat>);
static_assert(!std::is_abstract_v<TestAiExternalDelegate>);
static_assert(!std::is_abstract_v<TestCharacter>);
static_assert(!std::is_abstract_v<TestSpecialSkill>);
static_assert(!std::is_abstract_v<TestInnerEffect>);
static_assert(!std::is_abstract_v<TestEffectCaster>);
static_assert(!std::is_abstract_v<TestSummonCaster>);
static_assert(!std::is_abstract_v<TestProjectile>);
static_assert(!std::is_abstract_v<TestProjectileCaster>);
static_assert(!std::is_abstract_v<TestBattleCallback>);

namespace {

// The few enumerators the test host itself needs.
constexpr int kAttrHpTop = 1;
constexpr int kAttrX = 3;
constexpr int kAttrY = 4;
constexpr int kAttrHp = 11;
constexpr int kAttrEnergy = 12;

constexpr int kCdMyid = 1;
constexpr int kCdTotalTick = 2;
constexpr int kCdLocalTick = 3;
constexpr int kCdStartTick = 4;
constexpr int kCdTeamSide = 6;
constexpr int kCdDirection = 7;
constexpr int kCdCurrentAction = 9;
constexpr int kCdNormalSkillId = 14;
constexpr int kCdKiller = 16;

constexpr int kIdleAction = 0;
constexpr int kAttackAction = 1;
constexpr int kMoveAction = 2;
constexpr int kTurnAction = 4;

constexpr int kAiTeamOrigin = 0;

bool IsDeadAction(int action) {
  return action >= 15 && action <= 17;
}

TestCharacter* AsTest(Character* c) {
  return dynamic_cast<TestCharacter*>(c);
}

// Myid of a character without recording a call on a test character.
double MyidOf(Character* c) {
  if (c == nullptr) return 0;
  if (TestCharacter* t = AsTest(c)) return t->state.myid;
  return c->get_myid();
}

template <typename Map, typename Key>
auto FindOr(const Map& map, const Key& key, typename Map::mapped_type fallback) {
  auto it = map.find(key);
  return it == map.end() ? fallback : it->second;
}

CharacterList ListOf(const std::vector<Character*>& v) {
  return CharacterList(v);
}

}  // namespace

void FailLoudly(const std::string& message) {
  ADD_FAILURE() << "test host: " << message;
  throw TestHostError(message);
}

// ---------------------------------------------------------------------------
// TestCharacter

TestCharacter::TestCharacter(CallLog& log, double myid, int teamside) : Recorder(log) {
  state.myid = myid;
  state.teamside = teamside;
}

std::string TestCharacter::log_name() const {
  return "char " + RenderArg(state.myid);
}

double& TestCharacter::attr_slot(int attr) {
  if (attr < 0 || attr >= kAttrCount) {
    FailLoudly("char " + RenderArg(state.myid) + ": attribute index " + std::to_string(attr) +
               " out of range");
  }
  return state.attrs[static_cast<std::size_t>(attr)];
}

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

double TestCharacter::get_attr(int attr) {
  Log(__func__, attr);
  return attr_slot(attr);
}
void TestCharacter::set_attr(int attr, double value) {
  Log(__func__, attr, value);
  attr_slot(attr) = value;
}
void TestCharacter::update_hp(double hp) {
  Log(__func__, hp);
  const double top = state.attrs[kAttrHpTop];
  hp = std::max(hp, 0.0);
  if (top > 0) hp = std::min(hp, top);
  state.attrs[kAttrHp] = hp;
}
void TestCharacter::update_energy(double energy) {
  Log(__func__, energy);
  state.attrs[kAttrEnergy] = energy;
}
double TestCharacter::get_attackspeed() {
  Log(__func__);
  return state.attackspeed;
}
void TestCharacter::set_attackspeed(double speed) {
  Log(__func__, speed);
  state.attackspeed = speed;
}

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
      return state.skills.empty() ? Value() : Value(state.skills[0].id);
    default:
      return FindOr(state.data, opcode, Value());
  }
}
void TestCharacter::set_data(int opcode, const Value& value) {
  Log(__func__, opcode, value);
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
      if (state.skills.empty()) state.skills.push_back({});
      state.skills[0].id = n;
      return;
    default:
      state.data[opcode] = value;
  }
}

Value TestCharacter::get_val(std::string_view key) {
  Log(__func__, key);
  auto it = state.vals.find(key);
  return it == state.vals.end() ? Value() : it->second;
}
void TestCharacter::set_val(std::string_view key, const Value& value) {
  Log(__func__, key, value);
  auto it = state.vals.find(key);
  if (value.is_nil()) {
    if (it != state.vals.end()) state.vals.erase(it);
  } else if (it != state.vals.end()) {
    it->second = value;
  } else {
    state.vals.emplace(std::string(key), value);
  }
}
double TestCharacter::get_val(std::string_view key, std::span<const double> index) {
  Log(__func__, key, index);
  auto it = state.counters.find(key);
  if (it == state.counters.end()) return 0;
  return FindOr(it->second, std::vector<double>(index.begin(), index.end()), 0.0);
}
void TestCharacter::set_val(std::string_view key, std::span<const double> index, double value) {
  Log(__func__, key, index, value);
  auto it = state.counters.find(key);
  if (it == state.counters.end()) it = state.counters.try_emplace(std::string(key)).first;
  it->second[std::vector<double>(index.begin(), index.end())] = value;
}

bool TestCharacter::has_tag(std::string_view name) {
  Log(__func__, name);
  return state.tags.find(name) != state.tags.end();
}
void TestCharacter::add_tag(std::string_view name) {
  Log(__func__, name);
  if (state.tags.find(name) == state.tags.end()) state.tags.emplace(std::string(name), 1);
}
void TestCharacter::erase_tag(std::string_view name) {
  Log(__func__, name);
  auto it = state.tags.find(name);
  if (it != state.tags.end()) state.tags.erase(it);
}
double TestCharacter::get_tag(std::string_view name) {
  Log(__func__, name);
  auto it = state.tags.find(name);
  return it == state.tags.end() ? 0 : it->second;
}
void TestCharacter::set_tag(std::string_view name, double count) {
  Log(__func__, name, count);
  auto it = state.tags.find(name);
  if (it == state.tags.end()) {
    state.tags.emplace(std::string(name), count);
  } else {
    it->second = count;
  }
}

bool TestCharacter::has_effect(int effect) {
  Log(__func__, effect);
  if (state.effects.count(effect) > 0) return true;
  auto it = state.innereffects.find(effect);
  return it != state.innereffects.end() && !it->second.empty();
}
InnerEffectList TestCharacter::get_innereffects(int effect) {
  Log(__func__, effect);
  auto it = state.innereffects.find(effect);
  return it == state.innereffects.end() ? InnerEffectList() : InnerEffectList(it->second);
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
  Log(__func__, action);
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
  Log(__func__, tick);
  state.starttick = tick;
}
double TestCharacter::get_totaltick() {
  Log(__func__);
  return state.totaltick;
}
void TestCharacter::set_totaltick(double ticks) {
  Log(__func__, ticks);
  state.totaltick = ticks;
}
double TestCharacter::get_actionatt(int slot) {
  Log(__func__, slot);
  return actionatt_slot(slot);
}
void TestCharacter::set_actionatt(int slot, double value) {
  Log(__func__, slot, value);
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
double TestCharacter::get_nextalternateaccumaxtick(double skillid) {
  Log(__func__, skillid);
  return FindOr(state.nextalternateaccumaxtick, skillid, -1.0);
}
double TestCharacter::get_currentalternateaccumaxtick(double skillid) {
  Log(__func__, skillid);
  return FindOr(state.currentalternateaccumaxtick, skillid, -1.0);
}
void TestCharacter::set_currentalternateaccumaxtick(double skillid, double tick) {
  Log(__func__, skillid, tick);
  state.currentalternateaccumaxtick[skillid] = tick;
}

std::span<const IdLevel> TestCharacter::get_skill_list() {
  Log(__func__);
  return state.skills;
}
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
  Log(__func__, index);
  state.skillseqindex = index;
}
double TestCharacter::get_skillseqindex2() {
  Log(__func__);
  return state.skillseqindex2;
}
void TestCharacter::set_skillseqindex2(double index) {
  Log(__func__, index);
  state.skillseqindex2 = index;
}
bool TestCharacter::has_skillinfobackup(double skillid) {
  Log(__func__, skillid);
  return state.skillinfobackup.count(skillid) > 0;
}
void TestCharacter::backup_skillinfo(double skillid, double level) {
  Log(__func__, skillid, level);
  state.skillinfobackup[skillid] = level;
}
double TestCharacter::get_skillinfobackup(double skillid) {
  Log(__func__, skillid);
  return FindOr(state.skillinfobackup, skillid, 0.0);
}
void TestCharacter::update_skilllevel(double skillid, double level) {
  Log(__func__, skillid, level);
  for (IdLevel& s : state.skills) {
    if (s.id == skillid) s.level = level;
  }
}
std::span<const IdLevel> TestCharacter::get_talentlist() {
  Log(__func__);
  return state.talents;
}

Character* TestCharacter::get_currenttarget() {
  Log(__func__);
  return state.currenttarget;
}
void TestCharacter::set_currenttarget(Character* target) {
  Log(__func__, target);
  state.currenttarget = target;
}
bool TestCharacter::is_currenttargetconfirmed() {
  Log(__func__);
  return state.currenttargetconfirmed;
}
void TestCharacter::set_is_currenttargetconfirmed(bool confirmed) {
  Log(__func__, confirmed);
  state.currenttargetconfirmed = confirmed;
}
Character* TestCharacter::get_specialskilltarget() {
  Log(__func__);
  return state.specialskilltarget;
}
void TestCharacter::set_specialskilltarget(Character* target) {
  Log(__func__, target);
  state.specialskilltarget = target;
}
Character* TestCharacter::get_duel_target() {
  Log(__func__);
  return state.duel_target;
}
bool TestCharacter::is_induel() {
  Log(__func__);
  return state.duel_target != nullptr;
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
  return ListOf(state.friends);
}
CharacterList TestCharacter::get_currentrivallist() {
  Log(__func__);
  return ListOf(state.rivals);
}
CharacterList TestCharacter::get_tmp_friends() {
  Log(__func__);
  return ListOf(state.tmp_friends);
}
CharacterList TestCharacter::get_tmp_rivals() {
  Log(__func__);
  return ListOf(state.tmp_rivals);
}
CharacterList TestCharacter::get_summons() {
  Log(__func__);
  return ListOf(state.summons);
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
  Log(__func__, charlisttype, aiteamlisttype, side, cluster, flag);
  state.team_list_info.push_back({charlisttype, aiteamlisttype, side, cluster, flag});
}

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
  Log(__func__);
  state.traversal_picks.clear();
}
bool TestCharacter::is_targetlockedbytraversal(Character* target) {
  Log(__func__, target);
  return std::any_of(state.traversal_picks.begin(), state.traversal_picks.end(),
                     [target](const auto& pick) { return pick.first == target; });
}
void TestCharacter::pick_traversal_target(Character* target, double tick) {
  Log(__func__, target, tick);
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

void TestCharacter::on_startcastskill(double skillid) {
  Log(__func__, skillid);
}
void TestCharacter::on_frienddead(Character* dead) {
  Log(__func__, dead);
}
void TestCharacter::on_hpdelta(double delta) {
  Log(__func__, delta);
}
void TestCharacter::exit_duel() {
  Log(__func__);
}
void TestCharacter::marks_on_selfenterdead() {
  Log(__func__);
}
void TestCharacter::on_escape() {
  Log(__func__);
}
void TestCharacter::on_hurt(bool is_fromeffect, double id, double hpdelta, double hurttype,
                            Character* source, double casterid) {
  Log(__func__, is_fromeffect, id, hpdelta, hurttype, source, casterid);
}
void TestCharacter::on_criticalhitskillrelease() {
  Log(__func__);
}
void TestCharacter::on_castcriticalhurt() {
  Log(__func__);
}
void TestCharacter::on_hurthit(double hurtid) {
  Log(__func__, hurtid);
}

// ---------------------------------------------------------------------------
// Other objects

std::string TestSpecialSkill::log_name() const {
  return "specialskill " + RenderArg(state.skillid);
}
bool TestSpecialSkill::can_cast(Character* character) {
  Log(__func__, character);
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
  return state.origin_gone ? nullptr : state.origin;
}
Character* TestInnerEffect::get_target() {
  Log(__func__);
  return state.target;
}
Character* TestInnerEffect::get_targetsafe() {
  Log(__func__);
  return state.target_gone ? nullptr : state.target;
}
bool TestInnerEffect::get_is_debuffed() {
  Log(__func__);
  return state.debuffed;
}
void TestInnerEffect::check_clean_same_type_exec() {
  Log(__func__);
}
void TestInnerEffect::set_is_ignorehitlabel(bool ignore) {
  Log(__func__, ignore);
  state.ignorehitlabel = ignore;
}
double TestInnerEffect::get_changevalue() {
  Log(__func__);
  return state.changevalue;
}
void TestInnerEffect::set_changevalue(double value) {
  Log(__func__, value);
  state.changevalue = value;
}
Value TestInnerEffect::get_innerdata(std::string_view key) {
  Log(__func__, key);
  auto it = state.innerdata.find(key);
  return it == state.innerdata.end() ? Value() : it->second;
}
void TestInnerEffect::set_innerdata(std::string_view key, const Value& value) {
  Log(__func__, key, value);
  auto it = state.innerdata.find(key);
  if (value.is_nil()) {
    if (it != state.innerdata.end()) state.innerdata.erase(it);
  } else if (it != state.innerdata.end()) {
    it->second = value;
  } else {
    state.innerdata.emplace(std::string(key), value);
  }
}
bool TestInnerEffect::has_innerdata(std::string_view key) {
  Log(__func__, key);
  return state.innerdata.find(key) != state.innerdata.end();
}
bool TestInnerEffect::is_temp_invalid() {
  Log(__func__);
  return state.temp_invalid;
}
void TestInnerEffect::set_temp_invalid(bool invalid) {
  Log(__func__, invalid);
  state.temp_invalid = invalid;
}
void TestInnerEffect::set_valid(bool valid) {
  Log(__func__, valid);
  state.valid = valid;
}
bool TestInnerEffect::is_erased() {
  Log(__func__);
  return state.erased;
}
void TestInnerEffect::remove_ui_effect() {
  Log(__func__);
  state.ui_effect_shown = false;
}
void TestInnerEffect::remove_body_effect() {
  Log(__func__);
  state.body_effect_shown = false;
}
void TestInnerEffect::cast_ui_effect(double ticks) {
  Log(__func__, ticks);
  state.ui_effect_shown = true;
}
void TestInnerEffect::cast_body_effect(double ticks) {
  Log(__func__, ticks);
  state.body_effect_shown = true;
}
bool TestInnerEffect::is_attr_effect() {
  Log(__func__);
  return state.attr_effect;
}
double TestInnerEffect::apply_attr_on_target(Character* character, int attr, double value) {
  Log(__func__, character, attr, value);
  if (TestCharacter* t = AsTest(character); t != nullptr && attr >= 0 && attr < kAttrCount) {
    t->state.attrs[static_cast<std::size_t>(attr)] += value;
  }
  return value;
}
void TestInnerEffect::deapply_attr_on_target(Character* character, int attr, double value,
                                             double realchange) {
  Log(__func__, character, attr, value, realchange);
  if (TestCharacter* t = AsTest(character); t != nullptr && attr >= 0 && attr < kAttrCount) {
    t->state.attrs[static_cast<std::size_t>(attr)] -= realchange;
  }
}
double TestInnerEffect::get_attr_realchangevalue() {
  Log(__func__);
  return state.attr_realchangevalue;
}
void TestInnerEffect::set_attr_realchangevalue(double value) {
  Log(__func__, value);
  state.attr_realchangevalue = value;
}
double TestInnerEffect::get_attr_realchangevalue_origin() {
  Log(__func__);
  return state.attr_realchangevalue_origin;
}
void TestInnerEffect::set_attr_realchangevalue_origin(double value) {
  Log(__func__, value);
  state.attr_realchangevalue_origin = value;
}

std::string TestEffectCaster::log_name() const {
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
  Log(__func__, index, target);
}
double TestEffectCaster::get_stateanimation_result(Character* target) {
  Log(__func__, target);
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
  Log(__func__, should_turn, should_throw);
  return state.thrown;
}

void TestBattleCallback::character_did_cast_ultra_skill(double myid, double id, int teamside,
                                                        double resulttype) {
  Log(__func__, myid, id, teamside, resulttype);
}

// ---------------------------------------------------------------------------
// TestAiContext

void TestAiContext::script_randomnumber(std::initializer_list<double> values) {
  for (double v : values)
    state.draws.push_back({Draw::kRandomNumber, v});
}

void TestAiContext::script_within_range(std::initializer_list<double> values) {
  for (double v : values)
    state.draws.push_back({Draw::kWithinRange, v});
}

Draw TestAiContext::take_draw(Draw::Kind kind, const char* method) {
  if (state.draws.empty()) {
    FailLoudly(std::string(method) + " called with no scripted draw left");
  }
  const Draw draw = state.draws.front();
  if (draw.kind != kind) {
    FailLoudly(
        std::string(method) + " called while the next scripted draw is for " +
        (draw.kind == Draw::kRandomNumber ? "get_randomnumber" : "get_randomnumber_within_range"));
  }
  state.draws.pop_front();
  return draw;
}

bool TestAiContext::offers_configdata_json() const {
  Log(__func__);
  return state.offers_configdata_json;
}
std::optional<std::string_view> TestAiContext::get_configdata_json(int kind, double id) {
  Log(__func__, kind, id);
  auto it = state.configdata_json.find({kind, id});
  if (it == state.configdata_json.end()) return std::nullopt;
  return std::string_view(it->second);
}
std::optional<std::string> TestAiContext::get_string_from_file(const std::string& path) {
  Log(__func__, path);
  auto it = state.files.find(path);
  if (it == state.files.end()) return std::nullopt;
  return it->second;
}
double TestAiContext::get_randomnumber() {
  Log(__func__);
  return take_draw(Draw::kRandomNumber, __func__).value;
}
double TestAiContext::get_randomnumber_within_range(double n) {
  Log(__func__, n);
  const double v = take_draw(Draw::kWithinRange, __func__).value;
  if (v < 0 || v >= n || std::floor(v) != v) {
    FailLoudly("scripted draw " + RenderArg(v) + " is not a whole number from 0 to " +
               RenderArg(n) + " - 1");
  }
  return v;
}
double TestAiContext::get_currenttick() {
  Log(__func__);
  return state.currenttick;
}
bool TestAiContext::get_is_fighting() {
  Log(__func__);
  return state.is_fighting;
}
void TestAiContext::set_is_fighting(bool fighting) {
  Log(__func__, fighting);
  state.is_fighting = fighting;
}
int TestAiContext::get_businesstype() {
  Log(__func__);
  return state.businesstype;
}
bool TestAiContext::has_winlose() {
  Log(__func__);
  return state.winlose;
}
bool TestAiContext::is_characterinbattlefield(Character* character) {
  Log(__func__, character);
  return state.outside_battlefield.count(MyidOf(character)) == 0;
}
bool TestAiContext::is_monster_can_move(Character* character) {
  Log(__func__, character);
  return state.monster_can_move;
}
double TestAiContext::get_adjustingdistance() {
  Log(__func__);
  return state.adjustingdistance;
}
bool TestAiContext::is_needadjusting(Character* character) {
  Log(__func__, character);
  return state.needadjusting.count(MyidOf(character)) > 0;
}
double TestAiContext::get_battlefield_center_x() {
  Log(__func__);
  return state.battlefield_center_x;
}
double TestAiContext::get_delta_max_y() {
  Log(__func__);
  return state.delta_max_y;
}
double TestAiContext::get_delta_min_y() {
  Log(__func__);
  return state.delta_min_y;
}
Character* TestAiContext::get_character_by_myid(double myid) {
  Log(__func__, myid);
  return FindOr(state.characters, myid, nullptr);
}
double TestAiContext::get_current_team_clusternum(int side) {
  Log(__func__, side);
  return FindOr(state.team_clusternum, side, 0.0);
}
TeamAliveInfo TestAiContext::get_team_alive_info(int side, double cluster) {
  Log(__func__, side, cluster);
  TeamAliveInfo info;
  auto it = state.clusters.find({kAiTeamOrigin, side, cluster});
  if (it == state.clusters.end()) return info;
  for (Character* c : it->second) {
    TestCharacter* t = AsTest(c);
    if (t != nullptr && t->state.attrs[kAttrHp] > 0 && !IsDeadAction(t->state.currentaction)) {
      info.alive_count += 1;
    }
  }
  return info;
}
CharacterList TestAiContext::get_teamlist(int listtype, int side, double cluster, bool flag) {
  Log(__func__, listtype, side, cluster, flag);
  auto it = state.clusters.find({listtype, side, cluster});
  return it == state.clusters.end() ? CharacterList() : ListOf(it->second);
}
void TestAiContext::add_character_to_cluster(int listtype, int side, double cluster,
                                             Character* character, bool flag) {
  Log(__func__, listtype, side, cluster, character, flag);
  std::vector<Character*>& list = state.clusters[{listtype, side, cluster}];
  if (std::find(list.begin(), list.end(), character) == list.end()) list.push_back(character);
}
void TestAiContext::remove_character_from_cluster(int listtype, int side, double cluster,
                                                  Character* character, bool flag) {
  Log(__func__, listtype, side, cluster, character, flag);
  auto it = state.clusters.find({listtype, side, cluster});
  if (it == state.clusters.end()) return;
  std::erase(it->second, character);
}
void TestAiContext::check_delete_todeletecasters() {
  Log(__func__);
}
void TestAiContext::execute_exec(double execid, double skillid, double skill_level,
                                 Character* source, Projectile* projectile, Character* target,
                                 double parenttick, std::optional<bool> is_uselogicpos,
                                 std::optional<double> markid) {
  Log(__func__, execid, skillid, skill_level, source, projectile, target, parenttick,
      is_uselogicpos, markid);
}
void TestAiContext::schedule_execute(double execid, double skillid, double skill_level,
                                     Character* source, Projectile* projectile, Character* target,
                                     double parenttick, bool is_uselogicpos, double waitticks) {
  Log(__func__, execid, skillid, skill_level, source, projectile, target, parenttick,
      is_uselogicpos, waitticks);
}
void TestAiContext::handle_hurtresult(Character* source, Character* target, double hurtid) {
  Log(__func__, source, target, hurtid);
}
Value TestAiContext::on_releasehpskill(Character* character) {
  Log(__func__, character);
  return state.releasehpskill;
}
Value TestAiContext::hurtcalculate_triggermark(Character* target, double skillid,
                                               double skill_level, double hurttype, double hurtprop,
                                               double hpdelta, double hittype, Character* source,
                                               double hurtid) {
  Log(__func__, target, skillid, skill_level, hurttype, hurtprop, hpdelta, hittype, source, hurtid);
  return state.triggermark;
}
void TestAiContext::add_event_listener(std::string_view event, Character* listener) {
  Log(__func__, event, listener);
  auto it = state.event_listeners.find(event);
  if (it == state.event_listeners.end()) {
    it = state.event_listeners.emplace(std::string(event), std::vector<Character*>{}).first;
  }
  it->second.push_back(listener);
}
void TestAiContext::on_event(std::string_view event, Character* character) {
  Log(__func__, event, character);
}
void TestAiContext::add_trackultra(double tick, double myid) {
  Log(__func__, tick, myid);
  state.trackultra.emplace_back(tick, myid);
}
void TestAiContext::pushfront_ultrafreeze(const UltraFreezeRecord& record) {
  Log(__func__, record);
  state.ultrafreeze.push_front(record);
}
BattleCallback* TestAiContext::get_aicallback() {
  Log(__func__);
  return state.aicallback;
}
void TestAiContext::trigger_marks_on_character_dead() {
  Log(__func__);
}
void TestAiContext::remove_marks_on_character_dead(Character* character) {
  Log(__func__, character);
}

// ---------------------------------------------------------------------------
// TestAiActionController

namespace {

void EnterAction(Character* character, int action, std::optional<double> ticks) {
  TestCharacter* t = AsTest(character);
  if (t == nullptr) return;
  t->state.currentaction = action;
  if (ticks) t->state.totaltick = *ticks;
}

}  // namespace

void TestAiActionController::enter_idleaction(Character* character, double ticks,
                                              Character* attacker) {
  Log(__func__, character, ticks, attacker);
  EnterAction(character, kIdleAction, ticks);
}
void TestAiActionController::enter_moveaction(Character* character) {
  Log(__func__, character);
  EnterAction(character, kMoveAction, std::nullopt);
}
void TestAiActionController::enter_turnaction(Character* character) {
  Log(__func__, character);
  EnterAction(character, kTurnAction, std::nullopt);
}
void TestAiActionController::outofcontrolaction_enter(Character* character, double ticks,
                                                      int action, Character* causer) {
  Log(__func__, character, ticks, action, causer);
  EnterAction(character, action, ticks);
}
void TestAiActionController::forceturntotarget(Character* character, Character* target) {
  Log(__func__, character, target);
}
void TestAiActionController::struckflyaction_exit(Character* character) {
  Log(__func__, character);
}
void TestAiActionController::struckbackaction_exit(Character* character) {
  Log(__func__, character);
}
void TestAiActionController::struckhoveraction_exit(Character* character) {
  Log(__func__, character);
}
void TestAiActionController::effectaction_exit(Character* character) {
  Log(__func__, character);
}
void TestAiActionController::cleanup(Character* character, bool is_hurteff) {
  Log(__func__, character, is_hurteff);
}
void TestAiActionController::captain_action_selector(Character* character) {
  Log(__func__, character);
}
void TestAiActionController::attackaction_enter(Character* character, double seqindex,
                                                double skillid, double level, bool is_resetcd,
                                                double tickoffset, bool is_ultra) {
  Log(__func__, character, seqindex, skillid, level, is_resetcd, tickoffset, is_ultra);
  EnterAction(character, kAttackAction, std::nullopt);
}
void TestAiActionController::attackaction_force_enter(Character* character, double seqindex,
                                                      double skillid, double level, bool is_resetcd,
                                                      double tickoffset, bool is_ultra) {
  Log(__func__, character, seqindex, skillid, level, is_resetcd, tickoffset, is_ultra);
  EnterAction(character, kAttackAction, std::nullopt);
}
void TestAiActionController::attackaction_exit(Character* character) {
  Log(__func__, character);
}
bool TestAiActionController::attackaction_forceendaccu(Character* character) {
  Log(__func__, character);
  return state.forceendaccu;
}
void TestAiActionController::deadaction_adjust_teampos(Character* character, bool is_revive) {
  Log(__func__, character, is_revive);
}
void TestAiActionController::deadaction_claim_monster_dead_reward(Character* character) {
  Log(__func__, character);
}
double TestAiActionController::distance_to_character(Character* a, Character* b) {
  Log(__func__, a, b);
  TestCharacter* ta = AsTest(a);
  TestCharacter* tb = AsTest(b);
  if (ta == nullptr || tb == nullptr) return 0;
  const double dx = ta->state.attrs[kAttrX] - tb->state.attrs[kAttrX];
  const double dy = ta->state.attrs[kAttrY] - tb->state.attrs[kAttrY];
  return std::sqrt(dx * dx + dy * dy);
}
CharacterList TestAiActionController::search_target_by_skill(double skillid, Character* skillcaster,
                                                             Character* source, Character* target,
                                                             bool is_usingskill) {
  Log(__func__, skillid, skillcaster, source, target, is_usingskill);
  auto it = state.search_results.find(skillid);
  return it == state.search_results.end() ? CharacterList() : ListOf(it->second);
}

// ---------------------------------------------------------------------------
// TestAiSkillController

double TestAiSkillController::calculate_exec_length(double execid) {
  Log(__func__, execid);
  return FindOr(state.exec_length, execid, 0.0);
}
double TestAiSkillController::calculate_skilllength(double skillid) {
  Log(__func__, skillid);
  return FindOr(state.skill_length, skillid, 0.0);
}
double TestAiSkillController::calculate_accu_skill_length(double skillid, double nextaltaccutick) {
  Log(__func__, skillid, nextaltaccutick);
  return FindOr(state.accu_skill_length, skillid, 0.0);
}
double TestAiSkillController::calculate_repeat_skill_first_round_tick_length(double skillid) {
  Log(__func__, skillid);
  return FindOr(state.repeat_first_round_length, skillid, 0.0);
}
double TestAiSkillController::calculate_energy_skill_first_round_tick_length(double skillid) {
  Log(__func__, skillid);
  return FindOr(state.energy_first_round_length, skillid, 0.0);
}
double TestAiSkillController::calculate_accumulate_skill_release_length(double skillid) {
  Log(__func__, skillid);
  return FindOr(state.accumulate_release_length, skillid, 0.0);
}
double TestAiSkillController::get_repeatskillmaxrepeattick(Character* character, double skillid) {
  Log(__func__, character, skillid);
  return FindOr(state.repeat_max_tick, skillid, 0.0);
}
void TestAiSkillController::execute_execidintick(double skillid, double skill_level,
                                                 double deltatick, Character* character,
                                                 Character* target) {
  Log(__func__, skillid, skill_level, deltatick, character, target);
}
bool TestAiSkillController::is_targetignoresilencebyskillindex(Character* character,
                                                               double skillindex) {
  Log(__func__, character, skillindex);
  return state.ignoresilence_by_index.count({MyidOf(character), skillindex}) > 0;
}
bool TestAiSkillController::is_targetignoresilencebyskillid(Character* character, double skillid) {
  Log(__func__, character, skillid);
  return state.ignoresilence_by_id.count({MyidOf(character), skillid}) > 0;
}

// ---------------------------------------------------------------------------
// TestAiEffectCaster

void TestAiEffectCaster::set_special(Character* character, int effect, double answer) {
  state.special[{MyidOf(character), effect}] = answer;
}
namespace {

// The operations that read `answers` and `innereffect_answers`: a scripted
// answer under any other name would never be read, so setting one fails.
constexpr std::string_view kValueAnswered[] = {"check_do_174",
                                               "check_do_207",
                                               "check_do_213",
                                               "check_do_217",
                                               "check_do_218",
                                               "check_do_221",
                                               "check_do_230",
                                               "check_do_231",
                                               "check_do_240",
                                               "check_do_254",
                                               "check_do_259",
                                               "check_do_262",
                                               "check_do_265",
                                               "check_do_266",
                                               "check_do_267",
                                               "trigger_178",
                                               "trigger_179",
                                               "try_trigger_181",
                                               "can_trigger_247",
                                               "can_trigger_272",
                                               "can_clean_272",
                                               "eff172_has_activated_eff",
                                               "get_eff_183_rangeskillindex",
                                               "get_eff_269_extrahurt",
                                               "get_eff_269_hitlabel",
                                               "get_extra_hpsuck_278"};
constexpr std::string_view kInnerEffectAnswered[] = {"eff172_get_valid_eff",
                                                     "eff172_get_activated_eff",
                                                     "eff180_get_firstvalid_eff", "check_do_239"};

template <std::size_t N>
void CheckAnswered(const std::string_view (&names)[N], std::string_view operation) {
  if (std::find(std::begin(names), std::end(names), operation) == std::end(names)) {
    FailLoudly("no scripted answer is read for aieffectcaster." + std::string(operation));
  }
}

}  // namespace

void TestAiEffectCaster::set_answer(std::string_view operation, Character* character,
                                    const Value& answer) {
  CheckAnswered(kValueAnswered, operation);
  state.answers[{std::string(operation), MyidOf(character)}] = answer;
}
void TestAiEffectCaster::set_innereffect_answer(std::string_view operation, Character* character,
                                                InnerEffect* answer) {
  CheckAnswered(kInnerEffectAnswered, operation);
  state.innereffect_answers[{std::string(operation), MyidOf(character)}] = answer;
}
Value TestAiEffectCaster::answer_of(const char* operation, Character* character) const {
  return FindOr(state.answers, AnswerKey{operation, MyidOf(character)}, Value());
}
double TestAiEffectCaster::number_or(const char* operation, Character* character,
                                     double neutral) const {
  return answer_of(operation, character).as_number(neutral);
}
InnerEffect* TestAiEffectCaster::innereffect_of(const char* operation, Character* character) const {
  return FindOr(state.innereffect_answers, AnswerKey{operation, MyidOf(character)}, nullptr);
}

double TestAiEffectCaster::check_exert_special_effect(Character* character, int effect,
                                                      double param) {
  Log(__func__, character, effect, param);
  return FindOr(state.special, EffectKey{MyidOf(character), effect}, 0.0);
}
double TestAiEffectCaster::check_exert_mixchangetype_effect(Character* character, int effect,
                                                            double param) {
  Log(__func__, character, effect, param);
  return FindOr(state.special, EffectKey{MyidOf(character), effect}, 0.0);
}
double TestAiEffectCaster::check_do_float(Character* character, int effect, double param) {
  Log(__func__, character, effect, param);
  return FindOr(state.special, EffectKey{MyidOf(character), effect}, 0.0);
}
double TestAiEffectCaster::check_do_repeleff(int effect, Character* target, double hpdelta,
                                             bool is_simu) {
  Log(__func__, effect, target, hpdelta, is_simu);
  return FindOr(state.repel, EffectKey{MyidOf(target), effect}, 0.0);
}
void TestAiEffectCaster::change_special_effect(Character* character, int effect, double param) {
  Log(__func__, character, effect, param);
}
void TestAiEffectCaster::zero_special_effect(Character* character, int effect) {
  Log(__func__, character, effect);
}
void TestAiEffectCaster::dispel_innereffect(Character* target, double execid, int effect) {
  Log(__func__, target, execid, effect);
}
void TestAiEffectCaster::kill_follow_skill_tick_effect(Character* character) {
  Log(__func__, character);
}
void TestAiEffectCaster::start_innereffect_cd(Character* target, InnerEffect* innereffect) {
  Log(__func__, target, innereffect);
}
bool TestAiEffectCaster::is_anyinnerexec_incd(Character* character, double execid) {
  Log(__func__, character, execid);
  return state.innerexec_incd.count({MyidOf(character), execid}) > 0;
}
bool TestAiEffectCaster::is_caster_group_covered(Character* target, double execid) {
  Log(__func__, target, execid);
  return state.group_covered.count({MyidOf(target), execid}) > 0;
}
double TestAiEffectCaster::check_cover_group_casters(Character* target, double execid, bool flag) {
  Log(__func__, target, execid, flag);
  return FindOr(state.covered_casters, ExecKey{MyidOf(target), execid}, 0.0);
}
double TestAiEffectCaster::innereffect_apply_hpchange(Character* source, Projectile* projectile,
                                                      Character* target, double skillid,
                                                      double skill_level, int attr, double change,
                                                      double markid, double execid,
                                                      InnerEffect* innereffect) {
  Log(__func__, source, projectile, target, skillid, skill_level, attr, change, markid, execid,
      innereffect);
  return change;
}
double TestAiEffectCaster::innereffect_apply_nonehpchange(Character* target, int attr,
                                                          double value) {
  Log(__func__, target, attr, value);
  if (TestCharacter* t = AsTest(target); t != nullptr && attr >= 0 && attr < kAttrCount) {
    t->state.attrs[static_cast<std::size_t>(attr)] += value;
  }
  return value;
}
void TestAiEffectCaster::eff264_check_do(Character* character, const Value& causermyid,
                                         int action) {
  Log(__func__, character, causermyid, action);
}
void TestAiEffectCaster::eff279_check_do_enter_action(Character* character, int action) {
  Log(__func__, character, action);
}
void TestAiEffectCaster::eff279_check_do_exit_action(Character* character, int action) {
  Log(__func__, character, action);
}
void TestAiEffectCaster::eff281_check_do(Character* character) {
  Log(__func__, character);
}
void TestAiEffectCaster::trigger_161(Character* source, Character* target) {
  Log(__func__, source, target);
}
bool TestAiEffectCaster::eff172_has_activated_eff(Character* character, double tick,
                                                  Character* source) {
  Log(__func__, character, tick, source);
  return answer_of(__func__, character).truthy();
}
InnerEffect* TestAiEffectCaster::eff172_get_valid_eff(Character* character, double tick,
                                                      Character* source) {
  Log(__func__, character, tick, source);
  return innereffect_of(__func__, character);
}
InnerEffect* TestAiEffectCaster::eff172_get_activated_eff(Character* character, double tick,
                                                          Character* source) {
  Log(__func__, character, tick, source);
  return innereffect_of(__func__, character);
}
void TestAiEffectCaster::eff172_trigger(Character* character, double tick, Character* source,
                                        InnerEffect* valideff) {
  Log(__func__, character, tick, source, valideff);
}
double TestAiEffectCaster::check_do_174(Character* source, double hurtprop, double hpdelta,
                                        bool is_simu) {
  Log(__func__, source, hurtprop, hpdelta, is_simu);
  return number_or(__func__, source, 0);
}
bool TestAiEffectCaster::trigger_178(Character* source, Character* target, bool is_simu) {
  Log(__func__, source, target, is_simu);
  return answer_of(__func__, source).truthy();
}
double TestAiEffectCaster::trigger_179(Character* target, double hpdelta, bool is_simu) {
  Log(__func__, target, hpdelta, is_simu);
  return number_or(__func__, target, hpdelta);
}
InnerEffect* TestAiEffectCaster::eff180_get_firstvalid_eff(Character* character) {
  Log(__func__, character);
  return innereffect_of(__func__, character);
}
void TestAiEffectCaster::eff180_trigger(Character* character) {
  Log(__func__, character);
}
bool TestAiEffectCaster::try_trigger_181(Character* character) {
  Log(__func__, character);
  return answer_of(__func__, character).truthy();
}
void TestAiEffectCaster::trigger_181(Character* character, bool param) {
  Log(__func__, character, param);
}
double TestAiEffectCaster::get_eff_183_rangeskillindex(Character* character) {
  Log(__func__, character);
  return number_or(__func__, character, state.rangeskillindex);
}
void TestAiEffectCaster::trigger_202(Character* character) {
  Log(__func__, character);
}
void TestAiEffectCaster::trigger_203(Character* character) {
  Log(__func__, character);
}
void TestAiEffectCaster::trigger_204(Character* character) {
  Log(__func__, character);
}
double TestAiEffectCaster::check_do_207(Character* character, double hurtprop, double hpdelta) {
  Log(__func__, character, hurtprop, hpdelta);
  return number_or(__func__, character, 0);
}
void TestAiEffectCaster::trigger_211(Character* target, Character* reboundtarget, double skillid,
                                     double skill_level) {
  Log(__func__, target, reboundtarget, skillid, skill_level);
}
bool TestAiEffectCaster::check_do_213(Character* character) {
  Log(__func__, character);
  return answer_of(__func__, character).truthy();
}
std::optional<std::span<const double>> TestAiEffectCaster::get_eff_214_altattackseq(
    Character* character, bool is_useseq2) {
  Log(__func__, character, is_useseq2);
  auto it = state.altattackseq.find(MyidOf(character));
  if (it == state.altattackseq.end()) return std::nullopt;
  return std::span<const double>(it->second);
}
double TestAiEffectCaster::check_do_217(Character* source, Character* target, double hpdelta) {
  Log(__func__, source, target, hpdelta);
  return number_or(__func__, source, 0);
}
double TestAiEffectCaster::check_do_218(Character* source, Character* target, double hpdelta,
                                        double hurttype) {
  Log(__func__, source, target, hpdelta, hurttype);
  return number_or(__func__, source, 0);
}
bool TestAiEffectCaster::check_do_221(Character* source, Character* target) {
  Log(__func__, source, target);
  return answer_of(__func__, source).truthy();
}
Value TestAiEffectCaster::check_do_230(Character* character) {
  Log(__func__, character);
  return answer_of(__func__, character);
}
double TestAiEffectCaster::check_do_231(Character* character, std::span<const double> attackseq,
                                        double nextseqindex) {
  Log(__func__, character, attackseq, nextseqindex);
  return number_or(__func__, character, nextseqindex);
}
InnerEffect* TestAiEffectCaster::check_do_239(Character* character) {
  Log(__func__, character);
  return innereffect_of(__func__, character);
}
double TestAiEffectCaster::check_do_240(Character* character) {
  Log(__func__, character);
  return number_or(__func__, character, 0);
}
double TestAiEffectCaster::check_do_242(Character* source, Character* target,
                                        const HurtParam& param) {
  Log(__func__, source, target, param);
  if (!state.sacrifice) FailLoudly("check_do_242 asked, but no sacrifice answer is set");
  return state.sacrifice(source, target, param);
}
bool TestAiEffectCaster::can_trigger_247(Character* character, double param) {
  Log(__func__, character, param);
  return answer_of(__func__, character).truthy();
}
void TestAiEffectCaster::trigger_247(Character* character) {
  Log(__func__, character);
}
Value TestAiEffectCaster::check_do_254(Character* source, Character* target, double hurttype) {
  Log(__func__, source, target, hurttype);
  return answer_of(__func__, source);
}
double TestAiEffectCaster::check_do_259(Character* character, double markid, double hpdelta) {
  Log(__func__, character, markid, hpdelta);
  return number_or(__func__, character, 0);
}
double TestAiEffectCaster::check_do_262(Character* character, double skillid) {
  Log(__func__, character, skillid);
  return number_or(__func__, character, 0);
}
double TestAiEffectCaster::check_do_265(Character* character, double hpdelta, bool is_simu) {
  Log(__func__, character, hpdelta, is_simu);
  return number_or(__func__, character, 0);
}
Value TestAiEffectCaster::check_do_266(Character* character) {
  Log(__func__, character);
  return answer_of(__func__, character);
}
double TestAiEffectCaster::check_do_267(Character* character, Character* source) {
  Log(__func__, character, source);
  return number_or(__func__, character, 0);
}
double TestAiEffectCaster::get_eff_269_extrahurt(Character* character, double hpdelta) {
  Log(__func__, character, hpdelta);
  return number_or(__func__, character, 0);
}
double TestAiEffectCaster::get_eff_269_hitlabel(Character* character) {
  Log(__func__, character);
  return number_or(__func__, character, 0);
}
void TestAiEffectCaster::trigger_271(Character* target) {
  Log(__func__, target);
}
bool TestAiEffectCaster::can_trigger_272(Character* character, double param) {
  Log(__func__, character, param);
  return answer_of(__func__, character).truthy();
}
void TestAiEffectCaster::trigger_272(Character* character) {
  Log(__func__, character);
}
bool TestAiEffectCaster::can_clean_272(Character* character) {
  Log(__func__, character);
  return answer_of(__func__, character).truthy();
}
double TestAiEffectCaster::get_extra_hpsuck_278(Character* source, Character* target) {
  Log(__func__, source, target);
  return number_or(__func__, source, 0);
}

// ---------------------------------------------------------------------------
// Summons, marks, labels, statistics, audio

void TestAiSummonCaster::init_summonpool(SummonCaster* caster, Character* summoner, double summonid,
                                         int pooltype) {
  Log(__func__, caster, summoner, summonid, pooltype);
}
double TestAiSummonCaster::get_group_summon_available_count(double caster_myid,
                                                            Character* character, double execid) {
  Log(__func__, caster_myid, character, execid);
  return state.group_summon_available_count;
}
void TestAiSummonCaster::sleep_group_summon(double group_id, double group_weight,
                                            Character* character, double caster_myid,
                                            double count) {
  Log(__func__, group_id, group_weight, character, caster_myid, count);
}
bool TestAiSummonCaster::can_hurtsummon(Character* source, double hurtid, Character* target,
                                        double skillid) {
  Log(__func__, source, hurtid, target, skillid);
  return state.can_hurtsummon;
}
Value TestAiSummonCaster::check_execute_deadrun(Character* character, int condition) {
  Log(__func__, character, condition);
  return state.deadrun;
}

void TestAiMarkCaster::check_excute_effect(Character* character, double skillid, double skill_level,
                                           double hurttype, double hurtprop, double calltype,
                                           double hpdelta, double hittype, const Value& trigger) {
  Log(__func__, character, skillid, skill_level, hurttype, hurtprop, calltype, hpdelta, hittype,
      trigger);
}

void TestAiHitLabel::execute(double labelid, double number, Character* character) {
  Log(__func__, labelid, number, character);
}

void TestAiBattleStat::append_hurt(Character* source, double hurttype, double hpdelta,
                                   Character* target) {
  Log(__func__, source, hurttype, hpdelta, target);
}

double TestAiExternalDelegate::audioengine_get_effects_volume() {
  Log(__func__);
  return state.effects_volume;
}
double TestAiExternalDelegate::audioengine_get_background_volume() {
  Log(__func__);
  return state.background_volume;
}
void TestAiExternalDelegate::audioengine_fade_to_volume(double time, double volume, int channel,
                                                        int tag) {
  Log(__func__, time, volume, channel, tag);
  if (channel == 0) state.effects_volume = volume;
  if (channel == 1) state.background_volume = volume;
}

// ---------------------------------------------------------------------------
// TestHost

TestHost::TestHost()
    : aicontext(log_),
      aiactioncontroller(log_),
      aiskillcontroller(log_),
      aieffectcaster(log_),
      aisummoncaster(log_),
      aimarkcaster(log_),
      aihitlabel(log_),
      aibattlestat(log_),
      aiexternaldelegate(log_),
      callback(log_) {}

HostServices TestHost::services() {
  return {&aicontext,      &aiactioncontroller, &aiskillcontroller,
          &aieffectcaster, &aisummoncaster,     &aimarkcaster,
          &aihitlabel,     &aibattlestat,       &aiexternaldelegate};
}

TestCharacter& TestHost::add_character(double myid, int teamside) {
  if (aicontext.state.characters.count(myid) > 0) {
    FailLoudly("add_character: myid " + RenderArg(myid) + " is taken");
  }
  characters_.push_back(std::make_unique<TestCharacter>(log_, myid, teamside));
  TestCharacter& c = *characters_.back();
  aicontext.state.characters[myid] = &c;
  return c;
}

void TestHost::link_teams() {
  for (const auto& c : characters_) {
    CharacterState& s = c->state;
    s.friends.clear();
    s.rivals.clear();
    for (const auto& other : characters_) {
      (other->state.teamside == s.teamside ? s.friends : s.rivals).push_back(other.get());
    }
    s.tmp_friends = s.friends;
    s.tmp_rivals = s.rivals;
  }
}

TestSpecialSkill& TestHost::add_special_skill(TestCharacter& owner, int condition, double skillid,
                                              double skillidindex, double level) {
  special_skills_.push_back(std::make_unique<TestSpecialSkill>(log_));
  TestSpecialSkill& s = *special_skills_.back();
  s.state.skillid = skillid;
  s.state.skillidindex = skillidindex;
  s.state.skilllevel = level;
  owner.state.special_skills[condition] = &s;
  return s;
}

TestInnerEffect& TestHost::add_innereffect(TestCharacter& target, int effect) {
  innereffects_.push_back(std::make_unique<TestInnerEffect>(log_));
  TestInnerEffect& e = *innereffects_.back();
  e.state.uid = next_uid_++;
  e.state.innerexec.effect = effect;
  e.state.target = &target;
  target.state.innereffects[effect].push_back(&e);
  return e;
}

TestEffectCaster& TestHost::add_effectcaster(TestCharacter& character, double myid,
                                             double effectid) {
  effectcasters_.push_back(std::make_unique<TestEffectCaster>(log_));
  TestEffectCaster& e = *effectcasters_.back();
  e.state.myid = myid;
  e.state.effectid = effectid;
  character.state.effectcasters[myid] = &e;
  return e;
}

TestProjectile& TestHost::add_projectile(double projectileid) {
  projectiles_.push_back(std::make_unique<TestProjectile>(log_));
  projectiles_.back()->state.projectileid = projectileid;
  return *projectiles_.back();
}

TestProjectileCaster& TestHost::add_projectilecaster() {
  projectilecasters_.push_back(std::make_unique<TestProjectileCaster>(log_));
  return *projectilecasters_.back();
}

TestSummonCaster& TestHost::add_summoncaster() {
  summoncasters_.push_back(std::make_unique<TestSummonCaster>());
  return *summoncasters_.back();
}

}  // namespace battleai::testing
