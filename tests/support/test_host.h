// The stateful test host: a small battle engine behind the host interfaces.
// Its characters hold real attributes, values, tags, action state, skills and
// lists; its services hold scripted draws, a registry of characters, cluster
// lists and per-record configuration. Every host call that the layer makes on
// them is appended to one CallLog (see call_log.h for the format).
//
// State is plain data in a public `state` member of each object: tests set it
// up and read it directly, which records nothing. Only calls through the host
// interfaces are recorded. The host's own bookkeeping (an inner effect
// applying an attribute change, counting the living) reads and writes state
// directly and records nothing either.
//
// Lists handed to the layer are fresh copies of the vectors in `state`,
// retired at the next host call (ListChurn below); with the churn off they
// are spans over `state` itself, valid until that vector changes.
//
// A question the test host cannot answer (a draw that was not scripted, an
// attribute index out of range) fails the running test with ADD_FAILURE and
// throws TestHostError, so that the layer stops where it went wrong.
#pragma once

#include <array>
#include <cstddef>
#include <deque>
#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

#include "battleai/config/configdata.h"
#include "battleai/host/host.h"
#include "support/call_log.h"

namespace battleai::testing {

// Thrown after ADD_FAILURE when the layer asks something the test host cannot answer.
class TestHostError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Reports `message` as a failure of the running test and throws TestHostError.
[[noreturn]] void FailLoudly(const std::string& message);

inline constexpr int kAttrCount = 38;       // AttrType values 0 to 37
inline constexpr int kActionAttCount = 16;  // action attribute slots 0 to 15

// Base of every recording object: appends "<log_name>.<method>(<args>)".
class Recorder : public LogNamed {
 public:
  CallLog& call_log() const { return *log_; }

 protected:
  explicit Recorder(CallLog& log) : log_(&log) {}

  // Records a call that only asks.
  template <typename... Args>
  void Log(std::string_view method, const Args&... args) const {
    if (stale_) FailStale("asked " + std::string(method));
    if (log_->enabled()) log_->record(FormatCall(log_name(), method, args...));
    RetireLists(false);
  }
  // Records a call that changes the battle: an execution, a trigger, adding
  // or cleaning effects, changing values, hit points or actions. Every list
  // handed out before it is retired, whatever the churn mode (ListChurn
  // below); a call that only asks retires them in the default mode.
  template <typename... Args>
  void Changed(std::string_view method, const Args&... args) const {
    Log(method, args...);
    RetireLists(true);
  }

  // A list over `items` for the layer: a fresh copy when lists churn, else
  // a span over `items` itself.
  CharacterList HandOut(const std::vector<Character*>& items) const;
  InnerEffectList HandOut(const std::vector<InnerEffect*>& items) const;
  std::span<const IdLevel> HandOut(const std::vector<IdLevel>& items) const;
  std::span<const double> HandOut(const std::vector<double>& items) const;
  std::string_view HandOut(const std::string& text) const;

  // Fails the running test when this object stands in for the entries of
  // retired lists; log_name() calls it, so passing such an entry back to the
  // host fails too.
  void CheckNotStale() const {
    if (stale_) FailStale("passed back to the host");
  }

 private:
  friend class ListChurn;
  // Retires the lists handed out, as the churn mode asks for a call that
  // changes the battle (`changing`) or only asks.
  void RetireLists(bool changing) const;
  [[noreturn]] void FailStale(const std::string& call) const;

  CallLog* log_;
  bool stale_ = false;  // the stand-in that a retired list points at
};

// ---------------------------------------------------------------------------
// Objects

class TestSummonCaster;

// A record made by set_team_list_info.
struct TeamListInfo {
  int charlisttype = 0;
  int aiteamlisttype = 0;
  int side = 0;
  double cluster = 0;
  bool flag = false;
  bool operator==(const TeamListInfo&) const = default;
};

struct CharacterState {
  // Identity.
  double myid = 0;
  int roletype = 0;
  bool is_summon = false;
  int teamside = 1;  // kOur
  Character* summonsource = nullptr;
  int fakesummontype = 0;
  double summon_beattackrate = 100;
  double summonproperty_treatrate = 100;

  // Attributes by AttrType. update_hp keeps HP within [0, HPTop] (no upper
  // bound while HPTop is 0 or less); energy is taken as given.
  std::array<double, kAttrCount> attrs{};
  double attackspeed = 100;

  // Data slots. The opcodes CD_MYID, CD_TOTALTICK, CD_LOCALTICK,
  // CD_STARTTICK, CD_TEAMSIDE, CD_DIRECTION and CD_CURRENTACTION read and
  // write the fields below, CD_NORMAL_SKILL_ID the id of the first skill;
  // every other opcode lives here.
  std::map<int, Value> data;

  // Named values (a nil value is erased) and the counters kept under index keys.
  std::map<std::string, Value, std::less<>> vals;
  std::map<std::string, std::map<std::vector<double>, double>, std::less<>> counters;

  // Tags with counts. add_tag adds a tag with count 1 and leaves a present one alone.
  std::map<std::string, double, std::less<>> tags;

  // Effects: has_effect answers true for a number in `effects` or one with
  // inner effects listed under it.
  std::set<int> effects;
  std::map<int, std::vector<InnerEffect*>> innereffects;
  std::map<int, double> remaineffectcd;
  std::map<double, EffectCaster*> effectcasters;  // by caster myid
  std::set<std::pair<int, double>> casters;       // (CasterType, id)
  std::set<double> marks;

  // Action state.
  int currentaction = 0;  // IDLE_ACTION
  double localtick = 0;
  double starttick = 0;
  double totaltick = 0;
  std::array<double, kActionAttCount> actionatt{};
  bool in_accu_state = false;
  bool entereffectaction = false;
  std::map<double, double> nextalternateaccumaxtick;     // by skill id; absent reads -1
  std::map<double, double> currentalternateaccumaxtick;  // by skill id; absent reads -1

  // Skills (the normal skill first, the ultra second) and talents.
  std::vector<IdLevel> skills;
  std::vector<IdLevel> talents;
  std::map<int, SpecialSkill*> special_skills;  // by cast condition
  double skillseqindex = -1;
  double skillseqindex2 = -1;
  std::map<double, double> skillinfobackup;  // skill id to backed-up level
  // The answer of get_normalskill when set; otherwise the first skill.
  std::optional<IdLevel> normalskill;

  // Targets and lists. The friend lists hold the character itself.
  Character* currenttarget = nullptr;
  bool currenttargetconfirmed = false;
  Character* specialskilltarget = nullptr;
  Character* duel_target = nullptr;  // is_induel while set
  // is_induel's answer when set (true: a duel whose opponent the host does
  // not name); otherwise whether duel_target is set.
  std::optional<bool> induel;
  Character* focus_target = nullptr;
  bool in_taunt = false;
  bool in_charm = false;
  bool in_half_charm = false;
  std::vector<Character*> friends;
  std::vector<Character*> rivals;
  std::vector<Character*> tmp_friends;
  std::vector<Character*> tmp_rivals;
  std::vector<Character*> summons;
  // The character's summon casters in the order it cast them (group sleep).
  std::vector<TestSummonCaster*> summoncasters;
  double direction = 1;
  double stationary_direction = 0;
  double stationary_x = 0;
  double stationary_y = 0;
  std::vector<TeamListInfo> team_list_info;

  // Findability: the answers of canbeattack, is_findabletoattacker and
  // is_findabletoskillcaster, whoever asks, except that an asker whose myid
  // is listed in the matching set below is answered false.
  bool attackable = true;
  bool findable = true;
  bool findable_to_skillcaster = true;
  std::set<double> unattackable_by;
  std::set<double> unfindable_by;
  std::set<double> unfindable_to_skillcaster;

  // Target records.
  std::vector<std::pair<Character*, double>> traversal_picks;  // (target, tick)
  bool target26foundfirst = false;
  Character* target26firstfoundtarget = nullptr;
};

class TestCharacter : public Character, public Recorder {
 public:
  TestCharacter(CallLog& log, double myid, int teamside);

  CharacterState state;

  std::string log_name() const override;

  double get_myid() override;
  int get_roletype() override;
  bool is_summon() override;
  int get_teamside() override;
  Character* get_summonsource() override;
  double get_killer_myid() override;
  int get_fakesummontype() override;
  double get_summon_beattackrate() override;
  double get_summonproperty_treatrate() override;

  double get_attr(int attr) override;
  void set_attr(int attr, double value) override;
  void update_hp(double hp) override;
  void update_energy(double energy) override;
  double get_attackspeed() override;
  void set_attackspeed(double speed) override;

  Value get_data(int opcode) override;
  void set_data(int opcode, const Value& value) override;

  Value get_val(Key key) override;
  void set_val(Key key, const Value& value) override;
  double get_val(Key key, std::span<const double> index) override;
  void set_val(Key key, std::span<const double> index, double value) override;

  bool has_tag(Key name) override;
  void add_tag(Key name) override;
  void erase_tag(Key name) override;
  double get_tag(Key name) override;
  void set_tag(Key name, double count) override;

  bool has_effect(int effect) override;
  InnerEffectList get_innereffects(int effect) override;
  double get_remaineffectcd(int effect) override;
  EffectCaster* get_effectcaster(double myid) override;
  bool has_caster(int castertype, double id) override;
  bool has_mark(double markid) override;

  int get_currentaction() override;
  void set_currentaction(int action) override;
  double get_localtick() override;
  double get_starttick() override;
  void set_starttick(double tick) override;
  double get_totaltick() override;
  void set_totaltick(double ticks) override;
  double get_actionatt(int slot) override;
  void set_actionatt(int slot, double value) override;
  bool is_in_accu_state() override;
  bool is_entereffectaction() override;
  double get_nextalternateaccumaxtick(double skillid) override;
  double get_currentalternateaccumaxtick(double skillid) override;
  void set_currentalternateaccumaxtick(double skillid, double tick) override;

  std::span<const IdLevel> get_skill_list() override;
  double get_skilllevel(double skillid) override;
  bool has_skill(double skillid) override;
  IdLevel get_normalskill() override;
  SpecialSkill* get_special_skill(int condition) override;
  double get_skillseqindex() override;
  void set_skillseqindex(double index) override;
  double get_skillseqindex2() override;
  void set_skillseqindex2(double index) override;
  bool has_skillinfobackup(double skillid) override;
  void backup_skillinfo(double skillid, double level) override;
  double get_skillinfobackup(double skillid) override;
  void update_skilllevel(double skillid, double level) override;
  std::span<const IdLevel> get_talentlist() override;

  Character* get_currenttarget() override;
  void set_currenttarget(Character* target) override;
  bool is_currenttargetconfirmed() override;
  void set_is_currenttargetconfirmed(bool confirmed) override;
  Character* get_specialskilltarget() override;
  void set_specialskilltarget(Character* target) override;
  Character* get_duel_target() override;
  bool is_induel() override;
  Character* get_target_for_focus() override;
  bool is_in_taunt() override;
  bool is_in_charm() override;
  bool is_in_half_charm() override;
  CharacterList get_currentfriendlist() override;
  CharacterList get_currentrivallist() override;
  CharacterList get_tmp_friends() override;
  CharacterList get_tmp_rivals() override;
  CharacterList get_summons() override;
  double get_direction() override;
  double get_stationary_direction() override;
  double get_stationary_x() override;
  double get_stationary_y() override;
  void set_team_list_info(int charlisttype, int aiteamlisttype, int side, double cluster,
                          bool flag) override;

  bool canbeattack(Character* attacker, bool is_ignore) override;
  bool is_findabletoattacker(Character* attacker, bool is_ignore) override;
  bool is_findabletoskillcaster(Character* skillcaster) override;

  void reset_traversal_targetrecord() override;
  bool is_targetlockedbytraversal(Character* target) override;
  void pick_traversal_target(Character* target, double tick) override;
  bool is_target26foundfirst() override;
  Character* get_target26firstfoundtarget() override;

  void on_startcastskill(double skillid) override;
  void on_frienddead(Character* dead) override;
  void on_hpdelta(double delta) override;
  void exit_duel() override;
  void marks_on_selfenterdead() override;
  void on_escape() override;
  void on_hurt(bool is_fromeffect, double id, double hpdelta, double hurttype, Character* source,
               double casterid) override;
  void on_criticalhitskillrelease() override;
  void on_castcriticalhurt() override;
  void on_hurthit(double hurtid) override;

 private:
  double& attr_slot(int attr);
  double& actionatt_slot(int slot);
};

struct SpecialSkillState {
  double skillid = 0;
  double skillidindex = 0;
  double skilllevel = 0;
  bool castable = true;  // the answer of can_cast
};

class TestSpecialSkill : public SpecialSkill, public Recorder {
 public:
  explicit TestSpecialSkill(CallLog& log) : Recorder(log) {}

  SpecialSkillState state;

  std::string log_name() const override;
  bool can_cast(Character* character) override;
  double get_skillid() override;
  double get_skillidindex() override;
  double get_skilllevel() override;
};

struct InnerEffectState {
  double uid = 0;
  InnerExec innerexec;
  EffectCaster* parentcaster = nullptr;
  double skill_id = 0;
  double skill_level = 0;
  Projectile* projectile = nullptr;
  Character* origin = nullptr;
  Character* target = nullptr;
  bool origin_gone = false;  // get_originsafe answers nullptr
  bool target_gone = false;  // get_targetsafe answers nullptr
  bool debuffed = false;
  bool ignorehitlabel = false;
  double changevalue = 0;
  std::map<std::string, Value, std::less<>> innerdata;  // a nil value is erased
  bool temp_invalid = false;
  bool valid = true;
  bool erased = false;
  bool ui_effect_shown = true;
  bool body_effect_shown = true;
  bool attr_effect = false;
  double attr_realchangevalue = 0;
  double attr_realchangevalue_origin = 0;
};

// An inner effect. Applying and taking back attribute changes acts on the
// attributes of test characters directly; the real change is the value given.
class TestInnerEffect : public InnerEffect, public Recorder {
 public:
  explicit TestInnerEffect(CallLog& log) : Recorder(log) {}

  InnerEffectState state;

  std::string log_name() const override;
  InnerExec get_innerexec() override;
  double get_uid() override;
  EffectCaster* get_parentcaster() override;
  double get_skill_id() override;
  double get_skill_level() override;
  Projectile* get_projectile() override;
  Character* get_origin() override;
  Character* get_originsafe() override;
  Character* get_target() override;
  Character* get_targetsafe() override;
  bool get_is_debuffed() override;
  void check_clean_same_type_exec() override;
  void set_is_ignorehitlabel(bool ignore) override;
  double get_changevalue() override;
  void set_changevalue(double value) override;
  Value get_innerdata(Key key) override;
  void set_innerdata(Key key, const Value& value) override;
  bool has_innerdata(Key key) override;
  bool is_temp_invalid() override;
  void set_temp_invalid(bool invalid) override;
  void set_valid(bool valid) override;
  bool is_erased() override;
  void remove_ui_effect() override;
  void remove_body_effect() override;
  void cast_ui_effect(double ticks) override;
  void cast_body_effect(double ticks) override;
  bool is_attr_effect() override;
  double apply_attr_on_target(Character* character, int attr, double value) override;
  void deapply_attr_on_target(Character* character, int attr, double value,
                              double realchange) override;
  double get_attr_realchangevalue() override;
  void set_attr_realchangevalue(double value) override;
  double get_attr_realchangevalue_origin() override;
  void set_attr_realchangevalue_origin(double value) override;
};

struct EffectCasterState {
  double effectid = 0;
  double myid = 0;
  double stateanimation_result = 0;
  // Runs after cast_innereffect_by_idx has been recorded: a test's stand-in
  // for the host starting the inner effect (it may call back into the layer).
  std::function<void(double index, Character* target)> on_cast;
};

class TestEffectCaster : public EffectCaster, public Recorder {
 public:
  explicit TestEffectCaster(CallLog& log) : Recorder(log) {}

  EffectCasterState state;

  std::string log_name() const override;
  double get_effectid() override;
  double get_myid() override;
  void cast_innereffect_by_idx(double index, Character* target) override;
  double get_stateanimation_result(Character* target) override;
};

// One summon execution of a character with its pool, as the host keeps it:
// the group of its summon exec record and its summons, awake or asleep.
struct SummonCasterState {
  double myid = 0;
  double group_id = 0;
  double group_weight = 0;
  std::vector<Character*> awake;   // oldest first
  std::vector<Character*> asleep;  // in the order they were put to sleep
};

class TestSummonCaster : public SummonCaster, public LogNamed {
 public:
  SummonCasterState state;

  std::string log_name() const override { return "summoncaster"; }
};

struct ProjectileState {
  double projectileid = 0;
  double distancefromlasthit = 0;
  double skillid = 0;
  double skilllevel = 0;
  Character* origin = nullptr;
  double x = 0;
  double y = 0;
};

class TestProjectile : public Projectile, public Recorder {
 public:
  explicit TestProjectile(CallLog& log) : Recorder(log) {}

  ProjectileState state;

  std::string log_name() const override;
  double get_projectileid() override;
  double get_distancefromlasthit() override;
  double get_skillid() override;
  double get_skilllevel() override;
  Character* get_origin() override;
  double get_currentx() override;
  double get_currenty() override;
};

struct ProjectileCasterState {
  Value thrown;  // the answer of impl_throw_projectile
};

class TestProjectileCaster : public ProjectileCaster, public Recorder {
 public:
  explicit TestProjectileCaster(CallLog& log) : Recorder(log) {}

  ProjectileCasterState state;

  std::string log_name() const override { return "projectilecaster"; }
  Value impl_throw_projectile(bool should_turn, bool should_throw) override;
};

class TestBattleCallback : public BattleCallback, public Recorder {
 public:
  explicit TestBattleCallback(CallLog& log) : Recorder(log) {}
  std::string log_name() const override { return "callback"; }
  void character_did_cast_ultra_skill(double myid, double id, int teamside,
                                      double resulttype) override;
};

// ---------------------------------------------------------------------------
// Services

// One scripted random draw.
struct Draw {
  enum Kind { kRandomNumber, kWithinRange };
  Kind kind = kRandomNumber;
  double value = 0;
  bool operator==(const Draw&) const = default;
};

// (list kind, team side, cluster number)
using ClusterKey = std::tuple<int, int, double>;

struct AiContextState {
  // Draws in the order the layer must make them; get_randomnumber and
  // get_randomnumber_within_range each take the front draw, which must be of
  // their kind (and, within range n, a whole number from 0 to n - 1).
  std::deque<Draw> draws;

  double currenttick = 0;
  bool is_fighting = false;
  int businesstype = 0;
  bool winlose = false;
  std::set<double> outside_battlefield;  // myids; everybody else is inside
  bool monster_can_move = true;
  double adjustingdistance = 0;
  std::set<double> needadjusting;  // myids
  double battlefield_center_x = 0;
  double delta_max_y = 0;
  double delta_min_y = 0;

  std::map<double, Character*> characters;  // registry by myid
  std::map<int, double> team_clusternum;    // by team side; absent reads 0
  // Team lists. get_team_alive_info counts the members of AITEAM_ORIGIN with
  // HP above 0 outside the dead actions.
  std::map<ClusterKey, std::vector<Character*>> clusters;

  bool offers_configdata_json = false;
  std::map<std::pair<int, double>, std::string> configdata_json;  // (kind, id) to text
  std::map<std::string, std::string, std::less<>> files;          // path to text

  std::map<std::string, std::vector<Character*>, std::less<>> event_listeners;
  std::vector<std::pair<double, double>> trackultra;  // (tick, myid)
  std::deque<UltraFreezeRecord> ultrafreeze;
  BattleCallback* aicallback = nullptr;

  Value releasehpskill;  // the answer of on_releasehpskill
  Value triggermark;     // the answer of hurtcalculate_triggermark

  // Runs after execute_exec has been recorded: a test's stand-in for what
  // the host's execution does (it may call back into the layer).
  std::function<void(double execid, Character* source, Character* target)> on_execute_exec;
};

class TestAiContext : public AiContext, public Recorder {
 public:
  explicit TestAiContext(CallLog& log) : Recorder(log) {}

  AiContextState state;

  // Appends draws for get_randomnumber / get_randomnumber_within_range.
  void script_randomnumber(std::initializer_list<double> values);
  void script_within_range(std::initializer_list<double> values);
  std::size_t draws_left() const { return state.draws.size(); }

  std::string log_name() const override { return "aicontext"; }

  bool offers_configdata_json() const override;
  std::optional<std::string_view> get_configdata_json(int kind, double id) override;
  std::optional<std::string> get_string_from_file(const std::string& path) override;
  double get_randomnumber() override;
  double get_randomnumber_within_range(double n) override;
  double get_currenttick() override;
  bool get_is_fighting() override;
  void set_is_fighting(bool fighting) override;
  int get_businesstype() override;
  bool has_winlose() override;
  bool is_characterinbattlefield(Character* character) override;
  bool is_monster_can_move(Character* character) override;
  double get_adjustingdistance() override;
  bool is_needadjusting(Character* character) override;
  double get_battlefield_center_x() override;
  double get_delta_max_y() override;
  double get_delta_min_y() override;
  Character* get_character_by_myid(double myid) override;
  double get_current_team_clusternum(int side) override;
  TeamAliveInfo get_team_alive_info(int side, double cluster) override;
  CharacterList get_teamlist(int listtype, int side, double cluster, bool flag) override;
  void add_character_to_cluster(int listtype, int side, double cluster, Character* character,
                                bool flag) override;
  void remove_character_from_cluster(int listtype, int side, double cluster, Character* character,
                                     bool flag) override;
  void check_delete_todeletecasters() override;
  void execute_exec(double execid, double skillid, double skill_level, Character* source,
                    Projectile* projectile, Character* target, double parenttick,
                    std::optional<bool> is_uselogicpos, std::optional<double> markid) override;
  void schedule_execute(double execid, double skillid, double skill_level, Character* source,
                        Projectile* projectile, Character* target, double parenttick,
                        bool is_uselogicpos, double waitticks) override;
  void handle_hurtresult(Character* source, Character* target, double hurtid) override;
  Value on_releasehpskill(Character* character) override;
  Value hurtcalculate_triggermark(Character* target, double skillid, double skill_level,
                                  double hurttype, double hurtprop, double hpdelta, double hittype,
                                  Character* source, double hurtid) override;
  void add_event_listener(std::string_view event, Character* listener) override;
  void on_event(std::string_view event, Character* character) override;
  void add_trackultra(double tick, double myid) override;
  void pushfront_ultrafreeze(const UltraFreezeRecord& record) override;
  BattleCallback* get_aicallback() override;
  void trigger_marks_on_character_dead() override;
  void remove_marks_on_character_dead(Character* character) override;

 private:
  Draw take_draw(Draw::Kind kind, const char* method);
};

struct AiActionControllerState {
  // Answers of search_target_by_skill by skill id; other skills find nothing.
  std::map<double, std::vector<Character*>> search_results;
  bool forceendaccu = false;  // the answer of attackaction_forceendaccu
  // A host that plays attacks through the layer sets these (scenario tests):
  // when set, the attack entries call `attack_entry` instead of setting the
  // action (`is_force_enter` tells which entry was called), and every other
  // entry calls `leave_action` with the character before setting its action.
  std::function<void(Character* character, double seqindex, double skillid, double level,
                     bool is_resetcd, double tickoffset, bool is_ultra, bool is_force_enter)>
      attack_entry;
  std::function<void(Character* character)> leave_action;
};

// Reference action entries: entering idle, move, turn, out-of-control and
// attack actions sets the character's current action (and the total ticks
// where the call gives them); nothing else runs. The distance between two
// characters is the Euclidean distance of their X and Y attributes.
class TestAiActionController : public AiActionController, public Recorder {
 public:
  explicit TestAiActionController(CallLog& log) : Recorder(log) {}

  AiActionControllerState state;

  std::string log_name() const override { return "aiactioncontroller"; }

  void enter_idleaction(Character* character, double ticks, Character* attacker) override;
  void enter_moveaction(Character* character) override;
  void enter_turnaction(Character* character) override;
  void outofcontrolaction_enter(Character* character, double ticks, int action,
                                Character* causer) override;
  void forceturntotarget(Character* character, Character* target) override;
  void struckflyaction_exit(Character* character) override;
  void struckbackaction_exit(Character* character) override;
  void struckhoveraction_exit(Character* character) override;
  void effectaction_exit(Character* character) override;
  void cleanup(Character* character, bool is_hurteff) override;
  void captain_action_selector(Character* character) override;
  void attackaction_enter(Character* character, double seqindex, double skillid, double level,
                          bool is_resetcd, double tickoffset, bool is_ultra) override;
  void attackaction_force_enter(Character* character, double seqindex, double skillid, double level,
                                bool is_resetcd, double tickoffset, bool is_ultra) override;
  void attackaction_exit(Character* character) override;
  bool attackaction_forceendaccu(Character* character) override;
  void deadaction_adjust_teampos(Character* character, bool is_revive) override;
  void deadaction_claim_monster_dead_reward(Character* character) override;
  double distance_to_character(Character* a, Character* b) override;
  CharacterList search_target_by_skill(double skillid, Character* skillcaster, Character* source,
                                       Character* target, bool is_usingskill) override;
};

struct AiSkillControllerState {
  // Lengths in ticks by exec or skill id; absent reads 0.
  std::map<double, double> exec_length;
  std::map<double, double> skill_length;
  std::map<double, double> accu_skill_length;  // whatever the charged tick
  std::map<double, double> repeat_first_round_length;
  std::map<double, double> energy_first_round_length;
  std::map<double, double> accumulate_release_length;
  std::map<double, double> repeat_max_tick;  // whoever casts it
  // Silence immunity: (myid, skill index) and (myid, skill id).
  std::set<std::pair<double, double>> ignoresilence_by_index;
  std::set<std::pair<double, double>> ignoresilence_by_id;
};

class TestAiSkillController : public AiSkillController, public Recorder {
 public:
  explicit TestAiSkillController(CallLog& log) : Recorder(log) {}

  AiSkillControllerState state;

  std::string log_name() const override { return "aiskillcontroller"; }

  double calculate_exec_length(double execid) override;
  double calculate_skilllength(double skillid) override;
  double calculate_accu_skill_length(double skillid, double nextaltaccutick) override;
  double calculate_repeat_skill_first_round_tick_length(double skillid) override;
  double calculate_energy_skill_first_round_tick_length(double skillid) override;
  double calculate_accumulate_skill_release_length(double skillid) override;
  double get_repeatskillmaxrepeattick(Character* character, double skillid) override;
  void execute_execidintick(double skillid, double skill_level, double deltatick,
                            Character* character, Character* target) override;
  bool is_targetignoresilencebyskillindex(Character* character, double skillindex) override;
  bool is_targetignoresilencebyskillid(Character* character, double skillid) override;
};

// (character myid, effect number)
using EffectKey = std::pair<double, int>;

// (operation name, myid of the operation's first character argument)
using AnswerKey = std::pair<std::string, double>;
// (character myid, exec id)
using ExecKey = std::pair<double, double>;

struct AiEffectCasterState {
  // Answers of check_exert_special_effect, check_exert_mixchangetype_effect
  // and check_do_float; absent reads 0.
  std::map<EffectKey, double> special;
  // Answers of check_do_repeleff; absent reads 0.
  std::map<EffectKey, double> repel;
  // The answer of check_do_242; unset, the hurt it was given (param.hpdelta).
  std::function<double(Character*, Character*, const HurtParam&)> sacrifice;
  double rangeskillindex = -1;  // get_eff_183_rangeskillindex when not in `answers`
  // Answers of the operations named after an effect number (trigger_178,
  // check_do_240, can_trigger_272, ...) by AnswerKey; absent reads the
  // neutral answer. A boolean operation answers the value's truth, a
  // numeric one its number, a Value operation the value itself.
  std::map<AnswerKey, Value> answers;
  // Inner effects answered by eff172_get_valid_eff, eff172_get_activated_eff,
  // eff180_get_firstvalid_eff and check_do_239, by AnswerKey; absent reads nullptr.
  std::map<AnswerKey, InnerEffect*> innereffect_answers;
  // Alternative attack sequences of effect 214 by myid; absent reads nullopt.
  std::map<double, std::vector<double>> altattackseq;
  // Execs of which an inner effect cools down on the character (is_anyinnerexec_incd).
  std::set<ExecKey> innerexec_incd;
  // Execs covered by their group on the character (is_caster_group_covered).
  std::set<ExecKey> group_covered;
  // Answers of check_cover_group_casters; absent reads 0.
  std::map<ExecKey, double> covered_casters;
};

// Host-run effects with neutral answers: a check answers 0, false or
// nullptr, an operation that returns a new amount returns the amount it was
// given, and an attribute change through innereffect_apply_nonehpchange is
// applied to the test character and answered in full. Removing an effect
// (zero_special_effect) drops the character's general-check answers of it
// and takes it out of the character's `effects`. Tests script other
// answers in `state`, or override the operations they need.
class TestAiEffectCaster : public AiEffectCaster, public Recorder {
 public:
  explicit TestAiEffectCaster(CallLog& log) : Recorder(log) {}

  AiEffectCasterState state;
  // Offers effect presence: a character's set holds the numbers of its
  // `effects`, of its listed inner effects, of its non-zero general check
  // answers in `state.special` and of the operations named after a number
  // with an answer set for it (set_answer). It is worked out when asked and
  // kept at one address per character; a test that adds effects during a
  // hurt asks for it again.
  bool offer_presence = false;

  // Sets the answer of the general checks of `effect` on `character`.
  void set_special(Character* character, int effect, double answer);
  // Sets the answer of `operation` when its first character is `character`.
  void set_answer(std::string_view operation, Character* character, const Value& answer);
  void set_innereffect_answer(std::string_view operation, Character* character,
                              InnerEffect* answer);

  std::string log_name() const override { return "aieffectcaster"; }

  bool offers_effect_presence() const override { return offer_presence; }
  const EffectSet* get_present_effects(Character* character) override;
  double check_exert_special_effect(Character* character, int effect, double param) override;
  double check_exert_mixchangetype_effect(Character* character, int effect, double param) override;
  double check_do_float(Character* character, int effect, double param) override;
  double check_do_repeleff(int effect, Character* target, double hpdelta, bool is_simu) override;
  void change_special_effect(Character* character, int effect, double param) override;
  void zero_special_effect(Character* character, int effect) override;
  void dispel_innereffect(Character* target, double execid, int effect) override;
  void kill_follow_skill_tick_effect(Character* character) override;
  void start_innereffect_cd(Character* target, InnerEffect* innereffect) override;
  bool is_anyinnerexec_incd(Character* character, double execid) override;
  bool is_caster_group_covered(Character* target, double execid) override;
  double check_cover_group_casters(Character* target, double execid, bool flag) override;
  double innereffect_apply_hpchange(Character* source, Projectile* projectile, Character* target,
                                    double skillid, double skill_level, int attr, double change,
                                    double markid, double execid,
                                    InnerEffect* innereffect) override;
  double innereffect_apply_nonehpchange(Character* target, int attr, double value) override;
  void eff264_check_do(Character* character, const Value& causermyid, int action) override;
  void eff279_check_do_enter_action(Character* character, int action) override;
  void eff279_check_do_exit_action(Character* character, int action) override;
  void eff281_check_do(Character* character) override;
  void trigger_161(Character* source, Character* target) override;
  bool eff172_has_activated_eff(Character* character, double tick, Character* source) override;
  InnerEffect* eff172_get_valid_eff(Character* character, double tick, Character* source) override;
  InnerEffect* eff172_get_activated_eff(Character* character, double tick,
                                        Character* source) override;
  void eff172_trigger(Character* character, double tick, Character* source,
                      InnerEffect* valideff) override;
  double check_do_174(Character* source, double hurtprop, double hpdelta, bool is_simu) override;
  bool trigger_178(Character* source, Character* target, bool is_simu) override;
  double trigger_179(Character* target, double hpdelta, bool is_simu) override;
  InnerEffect* eff180_get_firstvalid_eff(Character* character) override;
  void eff180_trigger(Character* character) override;
  bool try_trigger_181(Character* character) override;
  void trigger_181(Character* character, bool param) override;
  double get_eff_183_rangeskillindex(Character* character) override;
  void trigger_202(Character* character) override;
  void trigger_203(Character* character) override;
  void trigger_204(Character* character) override;
  double check_do_207(Character* character, double hurtprop, double hpdelta) override;
  void trigger_211(Character* target, Character* reboundtarget, double skillid,
                   double skill_level) override;
  bool check_do_213(Character* character) override;
  std::optional<std::span<const double>> get_eff_214_altattackseq(Character* character,
                                                                  bool is_useseq2) override;
  double check_do_217(Character* source, Character* target, double hpdelta) override;
  double check_do_218(Character* source, Character* target, double hpdelta,
                      double hurttype) override;
  bool check_do_221(Character* source, Character* target) override;
  Value check_do_230(Character* character) override;
  double check_do_231(Character* character, std::span<const double> attackseq,
                      double nextseqindex) override;
  InnerEffect* check_do_239(Character* character) override;
  double check_do_240(Character* character) override;
  double check_do_242(Character* source, Character* target, const HurtParam& param) override;
  bool can_trigger_247(Character* character, double param) override;
  void trigger_247(Character* character) override;
  Value check_do_254(Character* source, Character* target, double hurttype) override;
  double check_do_259(Character* character, double markid, double hpdelta) override;
  double check_do_262(Character* character, double skillid) override;
  double check_do_265(Character* character, double hpdelta, bool is_simu) override;
  Value check_do_266(Character* character) override;
  double check_do_267(Character* character, Character* source) override;
  double get_eff_269_extrahurt(Character* character, double hpdelta) override;
  double get_eff_269_hitlabel(Character* character) override;
  void trigger_271(Character* target) override;
  bool can_trigger_272(Character* character, double param) override;
  void trigger_272(Character* character) override;
  bool can_clean_272(Character* character) override;
  double get_extra_hpsuck_278(Character* source, Character* target) override;

 private:
  std::map<double, EffectSet> present_;  // by myid
  Value answer_of(const char* operation, Character* character) const;
  double number_or(const char* operation, Character* character, double neutral) const;
  InnerEffect* innereffect_of(const char* operation, Character* character) const;
};

struct AiSummonCasterState {
  bool can_hurtsummon = true;
  double group_summon_available_count = 0;
  Value deadrun;  // the answer of check_execute_deadrun
};

class TestAiSummonCaster : public AiSummonCaster, public Recorder {
 public:
  explicit TestAiSummonCaster(CallLog& log) : Recorder(log) {}

  AiSummonCasterState state;

  std::string log_name() const override { return "aisummoncaster"; }

  void init_summonpool(SummonCaster* caster, Character* summoner, double summonid,
                       int pooltype) override;
  double get_group_summon_available_count(double caster_myid, Character* character,
                                          double execid) override;
  void sleep_group_summon(double group_id, double group_weight, Character* character,
                          double caster_myid, double count) override;
  bool can_hurtsummon(Character* source, double hurtid, Character* target, double skillid) override;
  Value check_execute_deadrun(Character* character, int condition) override;
};

class TestAiMarkCaster : public AiMarkCaster, public Recorder {
 public:
  explicit TestAiMarkCaster(CallLog& log) : Recorder(log) {}
  std::string log_name() const override { return "aimarkcaster"; }
  void check_excute_effect(Character* character, double skillid, double skill_level,
                           double hurttype, double hurtprop, double calltype, double hpdelta,
                           double hittype, const Value& trigger) override;
};

class TestAiHitLabel : public AiHitLabel, public Recorder {
 public:
  explicit TestAiHitLabel(CallLog& log) : Recorder(log) {}
  std::string log_name() const override { return "aihitlabel"; }
  void execute(double labelid, double number, Character* character) override;
};

class TestAiBattleStat : public AiBattleStat, public Recorder {
 public:
  explicit TestAiBattleStat(CallLog& log) : Recorder(log) {}
  std::string log_name() const override { return "aibattlestat"; }
  void append_hurt(Character* source, double hurttype, double hpdelta, Character* target) override;
};

struct AiExternalDelegateState {
  double effects_volume = 1;
  double background_volume = 1;
};

// The audio engine: a fade sets the channel's volume at once.
class TestAiExternalDelegate : public AiExternalDelegate, public Recorder {
 public:
  explicit TestAiExternalDelegate(CallLog& log) : Recorder(log) {}

  AiExternalDelegateState state;

  std::string log_name() const override { return "aiexternaldelegate"; }
  double audioengine_get_effects_volume() override;
  double audioengine_get_background_volume() override;
  void audioengine_fade_to_volume(double time, double volume, int channel, int tag) override;
};

// ---------------------------------------------------------------------------
// List churn

// ListChurn: makes the test host's lists behave like those of a host that
// rebuilds its containers whenever the battle changes, so that a layer loop
// that keeps a host list across a call into the host is caught.
//
// While it is on, every list the host hands out (friends, rivals, summons,
// team lists, inner effects, skills, talents, search results, attack
// sequences) is a fresh copy, and host calls retire all copies handed out
// before them: their entries are overwritten with stand-ins and their memory
// is freed in an address-sanitizer build (so a stale read is a
// heap-use-after-free report) or kept otherwise (so a stale read reaches a
// stand-in, whose every method fails the running test with "stale host
// list", as does passing it back to the host).
//
// Which calls retire:
// - kEveryCall (the default of TestHost): every call into the host, as the
//   contract says (a list is valid only until the layer's next host call).
// - kChanges: only calls that change the battle (Recorder::Changed:
//   executions, triggers, effects, values, tags, hit points, actions), the
//   calls a real engine rebuilds its containers in.
// - kOff: lists are spans over the host's state, valid until it changes.
class ListChurn {
 public:
  explicit ListChurn(CallLog& log);
  ~ListChurn();
  ListChurn(const ListChurn&) = delete;
  ListChurn& operator=(const ListChurn&) = delete;

  enum class Mode { kOff, kChanges, kEveryCall };

  Mode mode() const { return mode_; }
  void set_mode(Mode mode) { mode_ = mode; }
  bool enabled() const { return mode_ != Mode::kOff; }
  // Off (kOff), or on in the default mode (kEveryCall).
  void set_enabled(bool enabled) { mode_ = enabled ? Mode::kEveryCall : Mode::kOff; }

  CharacterList hand_out(const std::vector<Character*>& items);
  InnerEffectList hand_out(const std::vector<InnerEffect*>& items);
  std::span<const IdLevel> hand_out(const std::vector<IdLevel>& items);
  std::span<const double> hand_out(const std::vector<double>& items);
  std::string_view hand_out(const std::string& text);

  // Retires every list handed out so far.
  void retire();
  // How many lists have been retired; tests of the churn itself read it.
  std::size_t retired() const { return retired_; }
  // Whether retired lists are freed (an address-sanitizer build) rather
  // than kept with stand-ins.
  static bool frees_retired();

  // The stand-ins that retired lists point at.
  Character* stale_character() const;
  InnerEffect* stale_innereffect() const;

 private:
  template <typename T>
  struct Pile {
    std::vector<std::unique_ptr<std::vector<T>>> live;
    std::vector<std::unique_ptr<std::vector<T>>> dead;  // kept without a sanitizer
  };
  template <typename T>
  std::span<const T> hand_out_into(Pile<T>& pile, const std::vector<T>& items);
  template <typename T, typename Fill>
  void retire_pile(Pile<T>& pile, const Fill& fill);

  Mode mode_ = Mode::kEveryCall;
  std::size_t retired_ = 0;
  std::unique_ptr<TestCharacter> stale_character_;
  std::unique_ptr<TestInnerEffect> stale_innereffect_;
  Pile<Character*> characters_;
  Pile<InnerEffect*> innereffects_;
  Pile<IdLevel> idlevels_;
  Pile<double> numbers_;
  Pile<std::string> texts_;  // one copy each: a retired text reads as "#stale#..."
};

// ---------------------------------------------------------------------------
// The host

// One instance of each service, the objects they hand out, and the log that
// all of them record into. Objects live as long as the host.
class TestHost {
  CallLog log_;      // first: every service and object records into it
  ListChurn churn_;  // second: lists churn from the start (ListChurn below)

 public:
  TestHost();
  TestHost(const TestHost&) = delete;
  TestHost& operator=(const TestHost&) = delete;

  HostServices services();
  CallLog& log() { return log_; }
  // Lists churn by default; a test that needs spans over `state` switches
  // it off with lists().set_enabled(false).
  ListChurn& lists() { return churn_; }

  // A character of `myid` on `teamside`, registered for get_character_by_myid.
  TestCharacter& add_character(double myid, int teamside = 1);
  // Fills every character's friend and rival lists, and the temporary ones,
  // from the team sides in the order the characters were added; the friend
  // lists hold the character itself.
  void link_teams();
  // A special skill that `owner` casts on `condition`.
  TestSpecialSkill& add_special_skill(TestCharacter& owner, int condition, double skillid,
                                      double skillidindex, double level);
  // An inner effect of number `effect` running on `target`, with a fresh uid.
  TestInnerEffect& add_innereffect(TestCharacter& target, int effect);
  // An effect caster of `myid` for effect exec record `effectid` on `character`.
  TestEffectCaster& add_effectcaster(TestCharacter& character, double myid, double effectid);
  TestProjectile& add_projectile(double projectileid);
  TestProjectileCaster& add_projectilecaster();
  TestSummonCaster& add_summoncaster();
  // The record that get_configdata_json answers for (`kind`, `id`) in
  // per-record mode.
  void add_record(RecordKind kind, double id, std::string json);

  TestAiContext aicontext;
  TestAiActionController aiactioncontroller;
  TestAiSkillController aiskillcontroller;
  TestAiEffectCaster aieffectcaster;
  TestAiSummonCaster aisummoncaster;
  TestAiMarkCaster aimarkcaster;
  TestAiHitLabel aihitlabel;
  TestAiBattleStat aibattlestat;
  TestAiExternalDelegate aiexternaldelegate;
  TestBattleCallback callback;  // handed out once state.aicallback points at it

  const std::vector<std::unique_ptr<TestCharacter>>& characters() const { return characters_; }

 private:
  std::vector<std::unique_ptr<TestCharacter>> characters_;
  std::vector<std::unique_ptr<TestSpecialSkill>> special_skills_;
  std::vector<std::unique_ptr<TestInnerEffect>> innereffects_;
  std::vector<std::unique_ptr<TestEffectCaster>> effectcasters_;
  std::vector<std::unique_ptr<TestProjectile>> projectiles_;
  std::vector<std::unique_ptr<TestProjectileCaster>> projectilecasters_;
  std::vector<std::unique_ptr<TestSummonCaster>> summoncasters_;
  double next_uid_ = 1;
};

}  // namespace battleai::testing
