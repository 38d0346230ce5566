// The nine host service tables, as the layer calls them. Every call is
// synchronous on the battle thread and returns before the layer goes on.
//
// The conventions of objects.h hold here too: numbers are double, codes of
// a fixed enumeration are int, nil objects are nullptr, dynamic values are
// Value, and arguments that a caller may leave out are std::optional.
//
// The rules of objects.h on lifetimes and order hold for every service:
// - A list a service returns (get_teamlist, search_target_by_skill, an
//   alternative attack sequence; a nil list is an empty span) and a text
//   view (get_configdata_json) are valid only until the layer's next call
//   into the host. The layer copies a list into a leased scratch list before
//   a loop that calls the host (an execution, a trigger, an effect change,
//   a change of hit points, entering an action, ...).
// - Objects stay valid until the next on_update_end returns; the layer keeps
//   myids, not objects, beyond that.
// - The layer makes its calls in the order its algorithms give: it reads
//   each answer into a named local before it passes it on, never two host
//   calls as arguments of one call or operands of one expression.
//
// Answers a sound host never gives leave the layer defined. Where a number
// the host answers (a draw, a position, a level, a count, an id, an
// attribute) becomes an index, a count or a loop bound, NaN reads as 0, a
// value below the range as its lower end and one beyond it (infinities
// included) as its upper end, as the conversions of common/fpconv.h do;
// a position that is not whole names no entry; an identifier that is not
// finite names no record (nil, the host is not asked); a number key of the
// per-battle cache that is NaN is one key like any other. A draw of
// get_randomnumber_within_range (n) that is not a whole number from 0 to
// n - 1 picks the nearest end in the follow-up exec pick (NaN and below 0
// the first id, n or more the last) and stops a random target pick with an
// AssertionError naming the draw.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "battleai/host/effectset.h"
#include "battleai/host/objects.h"
#include "battleai/host/value.h"

namespace battleai {

// What the host knows of the living members of a team in a cluster.
struct TeamAliveInfo {
  double alive_count = 0;
  bool operator==(const TeamAliveInfo&) const = default;
};

// An ultra that freezes the battle, queued with the host.
struct UltraFreezeRecord {
  double freeze_time = 0;   // the skill's freeze time
  double skill_length = 0;  // the ultra's length in ticks
  double myid = 0;          // the caster
  double clusternum = 0;    // the caster's cluster
  double tick = 0;          // the current tick
  double freeze_time2 = 0;  // the freeze time again
  int teamside = 0;         // the caster's team side
  bool operator==(const UltraFreezeRecord&) const = default;
};

// The battle context.
class AiContext {
 public:
  virtual ~AiContext() = default;

  // Per-record configuration. A host that offers get_configdata_json answers
  // true here; the configuration store then runs in per-record mode.
  virtual bool offers_configdata_json() const { return false; }
  // The JSON text of record `id` (a whole number) of record kind `kind`
  // (1 to 8), or nullopt / empty for an absent record. The view must stay
  // valid until the next call into the host.
  virtual std::optional<std::string_view> get_configdata_json(int kind, double id) {
    (void)kind;
    (void)id;
    return std::nullopt;
  }
  // Whole text of a file, read by the host (used on "IOS" and "ANDROID");
  // nullopt when the file cannot be read.
  virtual std::optional<std::string> get_string_from_file(const std::string& path) = 0;

  // Chance: the layer's only sources of random numbers.
  // A draw on the percent scale, compared with percentages.
  virtual double get_randomnumber() = 0;
  // A whole number from 0 to n - 1 (for other answers see the top of this
  // file).
  virtual double get_randomnumber_within_range(double n) = 0;

  // Battle state.
  // The battle's current tick.
  virtual double get_currenttick() = 0;
  // Whether the battle is fighting.
  virtual bool get_is_fighting() = 0;
  // Sets whether the battle is fighting.
  virtual void set_is_fighting(bool fighting) = 0;
  // Kind of battle (BusinessType).
  virtual int get_businesstype() = 0;
  // Whether the battle has been decided.
  virtual bool has_winlose() = 0;
  // Whether `character` stands inside the battlefield.
  virtual bool is_characterinbattlefield(Character* character) = 0;
  // Whether monsters may move now (asked while picking `character`'s skill).
  virtual bool is_monster_can_move(Character* character) = 0;
  // Distance by which the battle still adjusts positions after a cluster change.
  virtual double get_adjustingdistance() = 0;
  // Whether `character` must move to adjust its position.
  virtual bool is_needadjusting(Character* character) = 0;
  // X of the battlefield centre.
  virtual double get_battlefield_center_x() = 0;
  // Upper y bound of the battlefield.
  virtual double get_delta_max_y() = 0;
  // Lower y bound of the battlefield.
  virtual double get_delta_min_y() = 0;

  // Characters and clusters.
  // The character of myid `myid`, or nullptr.
  virtual Character* get_character_by_myid(double myid) = 0;
  // Current cluster number of team side `side`.
  virtual double get_current_team_clusternum(int side) = 0;
  // The living members of `side` in `cluster`.
  virtual TeamAliveInfo get_team_alive_info(int side, double cluster) = 0;
  // The battle's team list of kind `listtype` (AIContextTeamListType) for `side` and `cluster`.
  virtual CharacterList get_teamlist(int listtype, int side, double cluster, bool flag) = 0;
  // Adds `character` to the team list of kind `listtype` for `side` and `cluster`.
  virtual void add_character_to_cluster(int listtype, int side, double cluster,
                                        Character* character, bool flag) = 0;
  // Removes `character` from the team list of kind `listtype` for `side` and `cluster`.
  virtual void remove_character_from_cluster(int listtype, int side, double cluster,
                                             Character* character, bool flag) = 0;
  // Deletes the effect casters that groups have covered.
  virtual void check_delete_todeletecasters() = 0;

  // Executions.
  // Runs exec `execid` of a skill on `target`; talent executions leave out
  // the last two arguments.
  virtual void execute_exec(double execid, double skillid, double skill_level, Character* source,
                            Projectile* projectile, Character* target, double parenttick,
                            std::optional<bool> is_uselogicpos, std::optional<double> markid) = 0;
  // Runs exec `execid` of a skill on `target` after `waitticks`.
  virtual void schedule_execute(double execid, double skillid, double skill_level,
                                Character* source, Projectile* projectile, Character* target,
                                double parenttick, bool is_uselogicpos, double waitticks) = 0;
  // Plays `target`'s reaction to hurt `hurtid` from `source`.
  virtual void handle_hurtresult(Character* source, Character* target, double hurtid) = 0;
  // Lets the host react to a change of `character`'s hit points.
  virtual Value on_releasehpskill(Character* character) = 0;
  // Triggers the marks that a hurt on `target` sets off.
  virtual Value hurtcalculate_triggermark(Character* target, double skillid, double skill_level,
                                          double hurttype, double hurtprop, double hpdelta,
                                          double hittype, Character* source, double hurtid) = 0;

  // Events.
  // Registers `listener` for `event`.
  virtual void add_event_listener(std::string_view event, Character* listener) = 0;
  // Fires `event` for `character`.
  virtual void on_event(std::string_view event, Character* character) = 0;

  // Ultras.
  // Records an ultra cast from outside at `tick` by `myid`.
  virtual void add_trackultra(double tick, double myid) = 0;
  // Puts a freezing ultra at the front of the freeze queue.
  virtual void pushfront_ultrafreeze(const UltraFreezeRecord& record) = 0;
  // The battle callback, or nullptr when the host has none.
  virtual BattleCallback* get_aicallback() = 0;

  // Marks on death.
  // Triggers the marks that react to a death.
  virtual void trigger_marks_on_character_dead() = 0;
  // Removes the marks of dead `character`.
  virtual void remove_marks_on_character_dead(Character* character) = 0;
};

// Actions of the host's per-character state machine.
class AiActionController {
 public:
  virtual ~AiActionController() = default;

  // Enters the idle action for `ticks`, caused by `attacker`.
  virtual void enter_idleaction(Character* character, double ticks, Character* attacker) = 0;
  // Enters the move action.
  virtual void enter_moveaction(Character* character) = 0;
  // Enters the turn action.
  virtual void enter_turnaction(Character* character) = 0;
  // Enters out-of-control action `action` (ActionType) for `ticks`, caused by `causer`.
  virtual void outofcontrolaction_enter(Character* character, double ticks, int action,
                                        Character* causer) = 0;
  // Turns `character` to face `target` at once.
  virtual void forceturntotarget(Character* character, Character* target) = 0;
  // Leaves the struck-fly-away action.
  virtual void struckflyaction_exit(Character* character) = 0;
  // Leaves the struck-backward action.
  virtual void struckbackaction_exit(Character* character) = 0;
  // Leaves the struck-hover action.
  virtual void struckhoveraction_exit(Character* character) = 0;
  // Leaves the effect action.
  virtual void effectaction_exit(Character* character) = 0;
  // Cleans up after an action; `is_hurteff` when a hurt effect caused it.
  virtual void cleanup(Character* character, bool is_hurteff) = 0;
  // The host's own action selector for captains.
  virtual void captain_action_selector(Character* character) = 0;
  // Enters an attack with skill `skillid`.
  virtual void attackaction_enter(Character* character, double seqindex, double skillid,
                                  double level, bool is_resetcd, double tickoffset,
                                  bool is_ultra) = 0;
  // Enters an attack that replaces the running action.
  virtual void attackaction_force_enter(Character* character, double seqindex, double skillid,
                                        double level, bool is_resetcd, double tickoffset,
                                        bool is_ultra) = 0;
  // Leaves the attack action.
  virtual void attackaction_exit(Character* character) = 0;
  // Ends the charging of an accumulate skill; true when it ended.
  virtual bool attackaction_forceendaccu(Character* character) = 0;
  // Closes the team's ranks around a dead character; `is_revive` for a revival.
  virtual void deadaction_adjust_teampos(Character* character, bool is_revive) = 0;
  // Gives the reward for a dead monster.
  virtual void deadaction_claim_monster_dead_reward(Character* character) = 0;
  // Distance from `a` to `b` in the unit of skill ranges.
  virtual double distance_to_character(Character* a, Character* b) = 0;
  // The targets of skill `skillid` cast by `skillcaster` from `source` at `target`.
  virtual CharacterList search_target_by_skill(double skillid, Character* skillcaster,
                                               Character* source, Character* target,
                                               bool is_usingskill) = 0;
};

// Skill timing and execution.
class AiSkillController {
 public:
  virtual ~AiSkillController() = default;

  // Length of exec `execid` in ticks.
  virtual double calculate_exec_length(double execid) = 0;
  // Total length of skill `skillid` in ticks.
  virtual double calculate_skilllength(double skillid) = 0;
  // Length of accumulate skill `skillid` charged to `nextaltaccutick`, in ticks.
  virtual double calculate_accu_skill_length(double skillid, double nextaltaccutick) = 0;
  // Length of the first round of repeat skill `skillid` in ticks.
  virtual double calculate_repeat_skill_first_round_tick_length(double skillid) = 0;
  // Length of the first round of energy skill `skillid` in ticks.
  virtual double calculate_energy_skill_first_round_tick_length(double skillid) = 0;
  // Length of one release of accumulate skill `skillid` in ticks.
  virtual double calculate_accumulate_skill_release_length(double skillid) = 0;
  // Repeat budget in ticks of repeat skill `skillid` cast by `character`.
  virtual double get_repeatskillmaxrepeattick(Character* character, double skillid) = 0;
  // Runs the execs of skill `skillid` due at `deltatick` from its start.
  virtual void execute_execidintick(double skillid, double skill_level, double deltatick,
                                    Character* character, Character* target) = 0;
  // Whether `character`'s skill at `skillindex` may be cast while silenced.
  virtual bool is_targetignoresilencebyskillindex(Character* character, double skillindex) = 0;
  // Whether `character`'s skill `skillid` may be cast while silenced.
  virtual bool is_targetignoresilencebyskillid(Character* character, double skillid) = 0;
};

// The effects that the host runs. Operations named after an effect number
// serve that effect alone; every other operation takes the effect number.
// For a character without the effect asked, a check answers its neutral
// value (0, false, nullptr), and an operation whose answer replaces a value
// of the caller's (179, 231, 242) answers the value it was given.
class AiEffectCaster {
 public:
  virtual ~AiEffectCaster() = default;

  // Effect presence, optional. A host that offers it answers true from
  // offers_effect_presence(), the same answer for the layer's whole life.
  // get_present_effects(character) then gives the set of effect numbers
  // (101 to 500) whose questions about `character` can get an answer other
  // than the neutral one, as a pointer to a set the host keeps: the host
  // keeps it current at that address (numbers added and taken out as the
  // character's effects come and go) at least until the layer returns from
  // the host's call into it that is running, and the layer keeps the
  // pointer no longer. nullptr stands for every number. For a number
  // outside the set the host promises the neutral answers:
  //   has_effect                         false
  //   check_exert_special_effect,
  //   check_exert_mixchangetype_effect,
  //   check_do_float                     0
  //   get_innereffects                   an empty list
  // and, for the operations named after one effect number that a hurt
  // asks, when the number is in none of the sets of the characters they
  // are given (check_do_repeleff: the number it is given), that they answer
  // their neutral value and change nothing:
  //   check_do_174, check_do_207, check_do_217, check_do_218,
  //   check_do_259, check_do_262, check_do_265, check_do_267,
  //   check_do_repeleff, get_eff_269_extrahurt,
  //   get_extra_hpsuck_278                      0
  //   check_do_242                              the hurt it is given
  //   trigger_179                               the hpdelta it is given
  //   check_do_254                              nil
  //   eff172_has_activated_eff, trigger_178,
  //   can_trigger_247, can_trigger_272          false
  //   trigger_202, trigger_203, trigger_204     (nothing)
  // The layer does not ask those questions, nor make the reads it needs
  // only for them (the tick, a skill record). A larger set than needed is
  // always right (a set of every number is); a smaller one is wrong.
  // Numbers outside 101 to 500 are always asked.
  // Read once: with a host that offers presence, the layer reads a value
  // of a character in a hurt once and uses it until its next call that can
  // change it: an attribute (get_attr) and whether the talent list is empty
  // (get_talentlist; a list with talents is read again). Calls that change
  // none: the reads of characters and of the context (get_*, has_*, is_*,
  // can_hurtsummon aside); the draws; the value writes of characters
  // (set_data, set_val, set_tag, add_tag, erase_tag, set_actionatt); and
  // these checks of the effect service: check_do_174, check_do_207,
  // check_do_217, check_do_218, check_do_242, check_do_262, check_do_265,
  // check_do_267, check_do_repeleff, eff172_has_activated_eff,
  // can_trigger_247, can_trigger_272, get_eff_269_extrahurt and
  // get_extra_hpsuck_278, besides the questions above. None of these may
  // call back into the layer. Every other call may change values, and the
  // layer reads them again after it (a hit point read again after
  // update_hp, a level after on_hpdelta).
  // A host that does not offer presence is asked every question and read
  // every value, exactly as before; the answers, and so the battle, are
  // the same either way. The layer uses the sets and the rule in a hurt
  // (executehurt, from its round table to the hurt on its target, and the
  // hurts and other layer code that run inside it), and the sets in a
  // decision (the action selector, the skill picker, the target lock and
  // the attack entry ask about the character's own effects through its
  // set).
  virtual bool offers_effect_presence() const { return false; }
  virtual const EffectSet* get_present_effects(Character* character) {
    (void)character;
    return nullptr;
  }

  // General checks and changes.
  // Answer of effect `effect` on `character` for `param`; above 0 when it acts.
  virtual double check_exert_special_effect(Character* character, int effect, double param) = 0;
  // The same for effects of mixed change type.
  virtual double check_exert_mixchangetype_effect(Character* character, int effect,
                                                  double param) = 0;
  // The same for effects whose answer is a fraction.
  virtual double check_do_float(Character* character, int effect, double param) = 0;
  // Hurt that repel effect `effect` on `target` takes off `hpdelta`.
  virtual double check_do_repeleff(int effect, Character* target, double hpdelta, bool is_simu) = 0;
  // Changes effect `effect` on `character` by `param`.
  virtual void change_special_effect(Character* character, int effect, double param) = 0;
  // Removes effect `effect` from `character`.
  virtual void zero_special_effect(Character* character, int effect) = 0;
  // Asks to dispel the inner effect `effect` of effect exec record `execid` from `target`.
  virtual void dispel_innereffect(Character* target, double execid, int effect) = 0;
  // Kills the follow-skill tick effects of `character`.
  virtual void kill_follow_skill_tick_effect(Character* character) = 0;

  // Inner effects.
  // Starts the cooldown of `innereffect` on `target`.
  virtual void start_innereffect_cd(Character* target, InnerEffect* innereffect) = 0;
  // Whether an inner effect of exec `execid` cools down on `character`.
  virtual bool is_anyinnerexec_incd(Character* character, double execid) = 0;
  // Whether exec `execid` on `target` is covered by its group.
  virtual bool is_caster_group_covered(Character* target, double execid) = 0;
  // Marks the casters on `target` that exec `execid` covers; answers how many.
  virtual double check_cover_group_casters(Character* target, double execid, bool flag) = 0;
  // Applies an inner effect's change of hit-point attribute `attr`; answers the real change.
  virtual double innereffect_apply_hpchange(Character* source, Projectile* projectile,
                                            Character* target, double skillid, double skill_level,
                                            int attr, double change, double markid, double execid,
                                            InnerEffect* innereffect) = 0;
  // Applies `value` to attribute `attr` of `target`; answers the real change.
  virtual double innereffect_apply_nonehpchange(Character* target, int attr, double value) = 0;

  // Effect checks of the action helper.
  // Effect 264 on entering action `action`, caused by the character of `causermyid`.
  virtual void eff264_check_do(Character* character, const Value& causermyid, int action) = 0;
  // Effect 279 on entering action `action`.
  virtual void eff279_check_do_enter_action(Character* character, int action) = 0;
  // Effect 279 on leaving action `action`.
  virtual void eff279_check_do_exit_action(Character* character, int action) = 0;
  // Effect 281 after a new action.
  virtual void eff281_check_do(Character* character) = 0;

  // Effect operations by number.
  // Effect 161: a heal by `source` reached `target`.
  virtual void trigger_161(Character* source, Character* target) = 0;
  // Effect 172: whether a transfer from `source` is activated on `character`.
  virtual bool eff172_has_activated_eff(Character* character, double tick, Character* source) = 0;
  // Effect 172: the transfer valid now, or nullptr.
  virtual InnerEffect* eff172_get_valid_eff(Character* character, double tick,
                                            Character* source) = 0;
  // Effect 172: the activated transfer, or nullptr.
  virtual InnerEffect* eff172_get_activated_eff(Character* character, double tick,
                                                Character* source) = 0;
  // Effect 172: the transfer `valideff` has carried a hurt.
  virtual void eff172_trigger(Character* character, double tick, Character* source,
                              InnerEffect* valideff) = 0;
  // Effect 174: hurt that `source` adds to a hurt of element `hurtprop`.
  virtual double check_do_174(Character* source, double hurtprop, double hpdelta, bool is_simu) = 0;
  // Effect 178: true when the hurt or heal passes `target` without effect.
  virtual bool trigger_178(Character* source, Character* target, bool is_simu) = 0;
  // Effect 179: the hurt `target` takes instead of `hpdelta`. A target
  // without the effect takes `hpdelta` itself: answer it unchanged.
  virtual double trigger_179(Character* target, double hpdelta, bool is_simu) = 0;
  // Effect 180: `character`'s first share effect valid now, or nullptr.
  virtual InnerEffect* eff180_get_firstvalid_eff(Character* character) = 0;
  // Effect 180: `character` takes a share.
  virtual void eff180_trigger(Character* character) = 0;
  // Effect 181: whether the sure critical hit fires.
  virtual bool try_trigger_181(Character* character) = 0;
  // Effect 181: the hit was critical (`param`) or not.
  virtual void trigger_181(Character* character, bool param) = 0;
  // Effect 183: the range skill index; below 0 (-1) for none, also for a
  // character without the effect; NaN reads as none.
  virtual double get_eff_183_rangeskillindex(Character* character) = 0;
  // Effect 202: `character` missed.
  virtual void trigger_202(Character* character) = 0;
  // Effect 203: `character` dodged a physical hurt.
  virtual void trigger_203(Character* character) = 0;
  // Effect 204: `character` dodged another hurt.
  virtual void trigger_204(Character* character) = 0;
  // Effect 207: hurt added to a hurt of element `hurtprop`.
  virtual double check_do_207(Character* character, double hurtprop, double hpdelta) = 0;
  // Effect 211: `target` resisted and rebounds a hurt on `reboundtarget`.
  virtual void trigger_211(Character* target, Character* reboundtarget, double skillid,
                           double skill_level) = 0;
  // Effect 213: true when it overrides the no-death effect.
  virtual bool check_do_213(Character* character) = 0;
  // Effect 214: an alternative attack sequence, or nullopt for the character's own.
  virtual std::optional<std::span<const double>> get_eff_214_altattackseq(Character* character,
                                                                          bool is_useseq2) = 0;
  // Effect 217: hurt added by distance.
  virtual double check_do_217(Character* source, Character* target, double hpdelta) = 0;
  // Effect 218: hurt added on the same target.
  virtual double check_do_218(Character* source, Character* target, double hpdelta,
                              double hurttype) = 0;
  // Effect 221: true when the hit must be critical.
  virtual bool check_do_221(Character* source, Character* target) = 0;
  // Effect 230: reacts to a fall-down slip.
  virtual Value check_do_230(Character* character) = 0;
  // Effect 231: the next attack sequence position instead of `nextseqindex`.
  // A character without the effect goes on at `nextseqindex`: answer it unchanged.
  virtual double check_do_231(Character* character, std::span<const double> attackseq,
                              double nextseqindex) = 0;
  // Effect 239: the slip inner effect, or nullptr.
  virtual InnerEffect* check_do_239(Character* character) = 0;
  // Effect 240: a skill id that skips the cool-down; 0 or below for none.
  virtual double check_do_240(Character* character) = 0;
  // Effect 242: the hurt that `target` keeps after sacrificing. A target
  // without the effect keeps the whole hurt: answer param.hpdelta unchanged
  // (0 would end the hurt as taking nothing).
  virtual double check_do_242(Character* source, Character* target, const HurtParam& param) = 0;
  // Effect 247: whether it resists a fatal hurt of `param`.
  virtual bool can_trigger_247(Character* character, double param) = 0;
  // Effect 247: it resisted.
  virtual void trigger_247(Character* character) = 0;
  // Effect 254: a critical hit was dealt.
  virtual Value check_do_254(Character* source, Character* target, double hurttype) = 0;
  // Effect 259: hurt taken off by mark `markid`.
  virtual double check_do_259(Character* character, double markid, double hpdelta) = 0;
  // Effect 262: above 0 makes the hit critical, the answer / 100 its multiplier.
  virtual double check_do_262(Character* character, double skillid) = 0;
  // Effect 265: hurt that a shield transfer takes off.
  virtual double check_do_265(Character* character, double hpdelta, bool is_simu) = 0;
  // Effect 266: truthy when the vertigo state acts.
  virtual Value check_do_266(Character* character) = 0;
  // Effect 267: above 0 when it reacts to a hurt by `source`.
  virtual double check_do_267(Character* character, Character* source) = 0;
  // Effect 269: extra hurt by current hit points.
  virtual double get_eff_269_extrahurt(Character* character, double hpdelta) = 0;
  // Effect 269: hit label of the extra hurt; 0 for none.
  virtual double get_eff_269_hitlabel(Character* character) = 0;
  // Effect 271: the endurance fired.
  virtual void trigger_271(Character* target) = 0;
  // Effect 272: whether a fatal hurt of `param` triggers it.
  virtual bool can_trigger_272(Character* character, double param) = 0;
  // Effect 272: it fired.
  virtual void trigger_272(Character* character) = 0;
  // Effect 272: whether it is to be removed now.
  virtual bool can_clean_272(Character* character) = 0;
  // Effect 278: life steal added to `source`'s against `target`.
  virtual double get_extra_hpsuck_278(Character* source, Character* target) = 0;
};

// Summon pools.
class AiSummonCaster {
 public:
  virtual ~AiSummonCaster() = default;

  // Creates the pool of `caster` for summon `summonid` of `summoner`, of kind `pooltype`.
  virtual void init_summonpool(SummonCaster* caster, Character* summoner, double summonid,
                               int pooltype) = 0;
  // How many summons of the group of exec `execid` are still available.
  virtual double get_group_summon_available_count(double caster_myid, Character* character,
                                                  double execid) = 0;
  // Puts `count` summons of group `group_id` up to `group_weight` to sleep, sparing `caster_myid`.
  virtual void sleep_group_summon(double group_id, double group_weight, Character* character,
                                  double caster_myid, double count) = 0;
  // Whether hurt `hurtid` of `source` may strike `target`.
  virtual bool can_hurtsummon(Character* source, double hurtid, Character* target,
                              double skillid) = 0;
  // Runs the dead-run of `character` for `condition`.
  virtual Value check_execute_deadrun(Character* character, int condition) = 0;
};

// Marks.
class AiMarkCaster {
 public:
  virtual ~AiMarkCaster() = default;
  // Runs the mark effects of `character` for a skill cast or a hurt.
  virtual void check_excute_effect(Character* character, double skillid, double skill_level,
                                   double hurttype, double hurtprop, double calltype,
                                   double hpdelta, double hittype, const Value& trigger) = 0;
};

// Floating combat text.
class AiHitLabel {
 public:
  virtual ~AiHitLabel() = default;
  // Shows hit label `labelid` with `number` over `character`.
  virtual void execute(double labelid, double number, Character* character) = 0;
};

// Battle statistics.
class AiBattleStat {
 public:
  virtual ~AiBattleStat() = default;
  // Adds `hpdelta` of kind `hurttype` dealt by `source` to `target`.
  virtual void append_hurt(Character* source, double hurttype, double hpdelta,
                           Character* target) = 0;
};

// The audio engine.
class AiExternalDelegate {
 public:
  virtual ~AiExternalDelegate() = default;
  // Current sound-effects volume.
  virtual double audioengine_get_effects_volume() = 0;
  // Current background volume.
  virtual double audioengine_get_background_volume() = 0;
  // Fades `channel` (0 sound effects, 1 background) to `volume` over `time`, under `tag`.
  virtual void audioengine_fade_to_volume(double time, double volume, int channel, int tag) = 0;
};

}  // namespace battleai
