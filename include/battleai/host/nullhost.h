// Null host: for every host interface a Null class whose operations do
// nothing and answer nil, 0, false or an empty list. Tools that only load
// configuration boot on it; tests and hosts subclass one and override the
// few operations they care about.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "battleai/host/host.h"

namespace battleai {

// Battle context: no draws, no characters, no files.
class NullAiContext : public AiContext {
 public:
  // Declared here and defined out of line, unlike the other members, so code that creates this
  // class or a subclass of it must link with the definition. The same holds for each Null class
  // below.
  ~NullAiContext() override;
  // The empty braces give an absent optional, which a caller can tell apart from a file that
  // exists and holds an empty string. An override that serves an empty file must return an engaged
  // optional.
  std::optional<std::string> get_string_from_file(const std::string&) override { return {}; }
  // The answer is exactly 0 on each draw, so runs on this host repeat exactly. A test that needs
  // another branch of a random choice overrides this and the ranged draw below, since neither
  // calls the other.
  double get_randomnumber() override { return {}; }
  double get_randomnumber_within_range(double) override { return {}; }
  // Time stands still at 0: the difference between two readings is 0, and a wait for a later tick
  // does not end by itself. A test of cooldowns or durations needs an override that advances.
  double get_currenttick() override { return {}; }
  // Stays false even after set_is_fighting(true), because the setter below keeps nothing. Override
  // the two together when a test depends on the flag; the same goes for the other getter and
  // setter pairs in these classes.
  bool get_is_fighting() override { return {}; }
  void set_is_fighting(bool) override {}
  int get_businesstype() override { return {}; }
  bool has_winlose() override { return {}; }
  // The pointer is not read here, so null is accepted and even a character the test itself created
  // counts as outside the battlefield.
  bool is_characterinbattlefield(Character*) override { return {}; }
  bool is_monster_can_move(Character*) override { return {}; }
  double get_adjustingdistance() override { return {}; }
  bool is_needadjusting(Character*) override { return {}; }
  double get_battlefield_center_x() override { return {}; }
  double get_delta_max_y() override { return {}; }
  double get_delta_min_y() override { return {}; }
  // Null for each id, so the ids that characters report cannot be turned back into pointers. A
  // test with several characters that refer to each other by id needs its own lookup here.
  Character* get_character_by_myid(double) override { return {}; }
  double get_current_team_clusternum(int) override { return {}; }
  TeamAliveInfo get_team_alive_info(int, double) override { return {}; }
  // Independent of the two cluster calls below: a character handed to add_character_to_cluster is
  // not recorded and does not turn up in this list. An override that fills teams has to serve all
  // three from the same storage.
  CharacterList get_teamlist(int, int, double, bool) override { return {}; }
  void add_character_to_cluster(int, int, double, Character*, bool) override {}
  void remove_character_from_cluster(int, int, double, Character*, bool) override {}
  void check_delete_todeletecasters() override {}
  // Nothing is executed and nothing is queued, and the absent and present forms of the two
  // optional arguments are treated alike. A subclass that records calls should keep absent apart
  // from false and from 0.
  void execute_exec(double, double, double, Character*, Projectile*, Character*, double,
                    std::optional<bool>, std::optional<double>) override {}
  void schedule_execute(double, double, double, Character*, Projectile*, Character*, double, bool,
                        double) override {}
  void handle_hurtresult(Character*, Character*, double) override {}
  Value on_releasehpskill(Character*) override { return {}; }
  // The empty braces build a nil Value rather than the number 0. A caller that needs a number has
  // to deal with nil first, and an override that means zero must return a numeric Value.
  Value hurtcalculate_triggermark(Character*, double, double, double, double, double, double,
                                  Character*, double) override {
    return {};
  }
  void add_event_listener(std::string_view, Character*) override {}
  void on_event(std::string_view, Character*) override {}
  void add_trackultra(double, double) override {}
  void pushfront_ultrafreeze(const UltraFreezeRecord&) override {}
  // Null means there is no callback object at all, which differs from a callback that does
  // nothing. For the latter, override this to return the address of a NullBattleCallback that
  // lives at least as long as its users.
  BattleCallback* get_aicallback() override { return {}; }
  void trigger_marks_on_character_dead() override {}
  void remove_marks_on_character_dead(Character*) override {}
};

// AiActionController that does nothing and answers nil, 0, false or empty.
class NullAiActionController : public AiActionController {
 public:
  ~NullAiActionController() override;
  // The enter and exit operations of this class leave the character's current action as it was;
  // they do not call set_currentaction. A test that follows action changes has to make its
  // override write the new state to the character.
  void enter_idleaction(Character*, double, Character*) override {}
  void enter_moveaction(Character*) override {}
  void enter_turnaction(Character*) override {}
  void outofcontrolaction_enter(Character*, double, int, Character*) override {}
  void forceturntotarget(Character*, Character*) override {}
  void struckflyaction_exit(Character*) override {}
  void struckbackaction_exit(Character*) override {}
  void struckhoveraction_exit(Character*) override {}
  void effectaction_exit(Character*) override {}
  void cleanup(Character*, bool) override {}
  void captain_action_selector(Character*) override {}
  void attackaction_enter(Character*, double, double, double, bool, double, bool) override {}
  void attackaction_force_enter(Character*, double, double, double, bool, double, bool) override {}
  void attackaction_exit(Character*) override {}
  bool attackaction_forceendaccu(Character*) override { return {}; }
  void deadaction_adjust_teampos(Character*, bool) override {}
  void deadaction_claim_monster_dead_reward(Character*) override {}
  // Any two characters are 0 apart, so a check of the form distance <= range passes for each range
  // from 0 up, while distance > minimum fails. Override it when a test is about reach, or each
  // pair counts as touching.
  double distance_to_character(Character*, Character*) override { return {}; }
  // No target is found, even when the caller passes candidates in the character arguments. The
  // flag and the skill number make no difference.
  CharacterList search_target_by_skill(double, Character*, Character*, Character*, bool) override {
    return {};
  }
};

// AiSkillController that does nothing and answers nil, 0, false or empty.
class NullAiSkillController : public AiSkillController {
 public:
  ~NullAiSkillController() override;
  // This and the other length operations below answer 0, so an action timed by them has no
  // duration. Code that divides by a length would get infinity or NaN, since these are doubles; a
  // test that runs such code should return a positive length.
  double calculate_exec_length(double) override { return {}; }
  double calculate_skilllength(double) override { return {}; }
  double calculate_accu_skill_length(double, double) override { return {}; }
  double calculate_repeat_skill_first_round_tick_length(double) override { return {}; }
  double calculate_energy_skill_first_round_tick_length(double) override { return {}; }
  double calculate_accumulate_skill_release_length(double) override { return {}; }
  double get_repeatskillmaxrepeattick(Character*, double) override { return {}; }
  void execute_execidintick(double, double, double, Character*, Character*) override {}
  bool is_targetignoresilencebyskillindex(Character*, double) override { return {}; }
  bool is_targetignoresilencebyskillid(Character*, double) override { return {}; }
};

// AiEffectCaster without effects: it does nothing and answers nil, 0,
// false or empty, except that an operation whose answer replaces a value
// (the new hurt of 179 and 242, the next sequence position of 231) answers
// the value it was given, and the range skill index of 183 is -1 (none).
class NullAiEffectCaster : public AiEffectCaster {
 public:
  ~NullAiEffectCaster() override;
  // The effect operations that answer a double give 0 here, and the arguments have no influence.
  // The exceptions that hand back a number they were given, or answer -1, are further down and
  // must not be changed to the empty braces.
  double check_exert_special_effect(Character*, int, double) override { return {}; }
  double check_exert_mixchangetype_effect(Character*, int, double) override { return {}; }
  double check_do_float(Character*, int, double) override { return {}; }
  double check_do_repeleff(int, Character*, double, bool) override { return {}; }
  void change_special_effect(Character*, int, double) override {}
  void zero_special_effect(Character*, int) override {}
  void dispel_innereffect(Character*, double, int) override {}
  void kill_follow_skill_tick_effect(Character*) override {}
  void start_innereffect_cd(Character*, InnerEffect*) override {}
  bool is_anyinnerexec_incd(Character*, double) override { return {}; }
  bool is_caster_group_covered(Character*, double) override { return {}; }
  double check_cover_group_casters(Character*, double, bool) override { return {}; }
  double innereffect_apply_hpchange(Character*, Projectile*, Character*, double, double, int,
                                    double, double, double, InnerEffect*) override {
    return {};
  }
  double innereffect_apply_nonehpchange(Character*, int, double) override { return {}; }
  void eff264_check_do(Character*, const Value&, int) override {}
  void eff279_check_do_enter_action(Character*, int) override {}
  void eff279_check_do_exit_action(Character*, int) override {}
  void eff281_check_do(Character*) override {}
  void trigger_161(Character*, Character*) override {}
  bool eff172_has_activated_eff(Character*, double, Character*) override { return {}; }
  // Null here agrees with the false of eff172_has_activated_eff above and the null of
  // eff172_get_activated_eff below. A subclass that returns an effect from one of them should keep
  // the three answers consistent.
  InnerEffect* eff172_get_valid_eff(Character*, double, Character*) override { return {}; }
  InnerEffect* eff172_get_activated_eff(Character*, double, Character*) override { return {}; }
  void eff172_trigger(Character*, double, Character*, InnerEffect*) override {}
  double check_do_174(Character*, double, double, bool) override { return {}; }
  bool trigger_178(Character*, Character*, bool) override { return {}; }
  // Hands the amount back because the answer becomes the new hurt. With hpdelta 120 the caller
  // continues with 120; the empty braces used elsewhere would answer 0 and wipe out the hurt.
  double trigger_179(Character*, double hpdelta, bool) override { return hpdelta; }
  InnerEffect* eff180_get_firstvalid_eff(Character*) override { return {}; }
  void eff180_trigger(Character*) override {}
  bool try_trigger_181(Character*) override { return {}; }
  void trigger_181(Character*, bool) override {}
  // Index 0 is a possible answer for a real skill, so none has to be a value outside the index
  // range. The empty braces would answer 0 and select a skill by mistake.
  double get_eff_183_rangeskillindex(Character*) override { return -1; }
  void trigger_202(Character*) override {}
  void trigger_203(Character*) override {}
  void trigger_204(Character*) override {}
  double check_do_207(Character*, double, double) override { return {}; }
  void trigger_211(Character*, Character*, double, double) override {}
  bool check_do_213(Character*) override { return {}; }
  // Absent means no alternate sequence, which is different from an engaged span of length 0. The
  // span owns nothing, so an override must point it at storage that stays alive while the caller
  // reads it.
  std::optional<std::span<const double>> get_eff_214_altattackseq(Character*, bool) override {
    return {};
  }
  double check_do_217(Character*, Character*, double) override { return {}; }
  double check_do_218(Character*, Character*, double, double) override { return {}; }
  bool check_do_221(Character*, Character*) override { return {}; }
  Value check_do_230(Character*) override { return {}; }
  // Returns the position it received, so the sequence moves on as the caller planned: a proposed 3
  // stays 3. Answering 0 would send the sequence back to its start on each call. The span of the
  // sequence itself is not read.
  double check_do_231(Character*, std::span<const double>, double nextseqindex) override {
    return nextseqindex;
  }
  InnerEffect* check_do_239(Character*) override { return {}; }
  double check_do_240(Character*) override { return {}; }
  // Answers the current amount, not inithpdelta: a record created with 100 and already reduced to
  // 60 gives 60, so earlier reductions are kept. The record is only read during the call and no
  // reference to it is stored, as the record's contract demands.
  double check_do_242(Character*, Character*, const HurtParam& param) override {
    return param.hpdelta;
  }
  bool can_trigger_247(Character*, double) override { return {}; }
  void trigger_247(Character*) override {}
  Value check_do_254(Character*, Character*, double) override { return {}; }
  double check_do_259(Character*, double, double) override { return {}; }
  double check_do_262(Character*, double) override { return {}; }
  double check_do_265(Character*, double, bool) override { return {}; }
  Value check_do_266(Character*) override { return {}; }
  double check_do_267(Character*, Character*) override { return {}; }
  // 0 is neutral for an amount that is added on top: a hurt of 80 plus this extra stays 80. It
  // would not be neutral as a factor.
  double get_eff_269_extrahurt(Character*, double) override { return {}; }
  double get_eff_269_hitlabel(Character*) override { return {}; }
  void trigger_271(Character*) override {}
  bool can_trigger_272(Character*, double) override { return {}; }
  void trigger_272(Character*) override {}
  bool can_clean_272(Character*) override { return {}; }
  double get_extra_hpsuck_278(Character*, Character*) override { return {}; }
};

// AiSummonCaster that does nothing and answers nil, 0, false or empty.
class NullAiSummonCaster : public AiSummonCaster {
 public:
  ~NullAiSummonCaster() override;
  // The caster and its pool are left untouched, which fits the available count of 0 answered
  // below: after this call there is still nothing to summon.
  void init_summonpool(SummonCaster*, Character*, double, int) override {}
  double get_group_summon_available_count(double, Character*, double) override { return {}; }
  void sleep_group_summon(double, double, Character*, double, double) override {}
  bool can_hurtsummon(Character*, double, Character*, double) override { return {}; }
  Value check_execute_deadrun(Character*, int) override { return {}; }
};

// AiMarkCaster that does nothing and answers nil, 0, false or empty.
class NullAiMarkCaster : public AiMarkCaster {
 public:
  ~NullAiMarkCaster() override;
  // The last argument is a reference to a Value that may be a temporary of the caller. A subclass
  // that records calls should store a copy, not the address.
  void check_excute_effect(Character*, double, double, double, double, double, double, double,
                           const Value&) override {}
};

// AiHitLabel that does nothing and answers nil, 0, false or empty.
class NullAiHitLabel : public AiHitLabel {
 public:
  ~NullAiHitLabel() override;
  void execute(double, double, Character*) override {}
};

// AiBattleStat that does nothing and answers nil, 0, false or empty.
class NullAiBattleStat : public AiBattleStat {
 public:
  ~NullAiBattleStat() override;
  // Hurts are dropped rather than summed, so no total can be read back afterwards. A test that
  // checks credited damage overrides this and adds up the amounts itself.
  void append_hurt(Character*, double, double, Character*) override {}
};

// AiExternalDelegate that does nothing and answers nil, 0, false or empty.
class NullAiExternalDelegate : public AiExternalDelegate {
 public:
  ~NullAiExternalDelegate() override;
  // Both volumes read 0 at all times, including after a call to audioengine_fade_to_volume, which
  // changes nothing. Code that saves a volume to restore it later will save 0 here.
  double audioengine_get_effects_volume() override { return {}; }
  double audioengine_get_background_volume() override { return {}; }
  void audioengine_fade_to_volume(double, double, int, int) override {}
};

// Character that does nothing and answers nil, 0, false or empty.
class NullCharacter : public Character {
 public:
  ~NullCharacter() override;
  // All plain NullCharacter objects share the id 0, so code that compares ids takes two of them
  // for the same character. Give each one its own id in a subclass as soon as a test has more than
  // one.
  double get_myid() override { return {}; }
  int get_roletype() override { return {}; }
  bool is_summon() override { return {}; }
  int get_teamside() override { return {}; }
  Character* get_summonsource() override { return {}; }
  double get_killer_myid() override { return {}; }
  int get_fakesummontype() override { return {}; }
  // This rate and the treat rate below are 0, not the neutral factor 1: an amount of 250
  // multiplied by such a rate becomes 0. Override with 1 when a test wants amounts to pass
  // unchanged.
  double get_summon_beattackrate() override { return {}; }
  double get_summonproperty_treatrate() override { return {}; }
  // Each attribute reads 0, whatever set_attr, update_hp or update_energy was called with before.
  // A subclass that wants hit points to fall must override the getter together with the calls that
  // change them.
  double get_attr(int) override { return {}; }
  void set_attr(int, double) override {}
  void update_hp(double) override {}
  void update_energy(double) override {}
  // 0 also after set_attackspeed. Code that divides by the speed needs an override with a positive
  // value, because a double division by 0 yields infinity or NaN rather than stopping.
  double get_attackspeed() override { return {}; }
  void set_attackspeed(double) override {}
  Value get_data(int) override { return {}; }
  void set_data(int, const Value&) override {}
  // get_val and set_val each have two overloads, by key alone and by key with an index list. A
  // subclass that overrides only one of them hides the other for calls made through the subclass
  // type, unless it adds a using declaration; calls through a Character pointer still reach both.
  Value get_val(Key) override { return {}; }
  // A subclass that stores values can index a flat array by id() for fixed keys, but must copy the
  // text of a run-time key, whose characters are valid only during this call.
  void set_val(Key, const Value&) override {}
  // The indexed form answers a plain 0 where the form above answers nil, so an unset counter can
  // be incremented directly. The index span belongs to the caller; an override that uses it as a
  // map key must copy its numbers.
  double get_val(Key, std::span<const double>) override { return {}; }
  void set_val(Key, std::span<const double>, double) override {}
  // Stays false after add_tag or set_tag, and get_tag answers 0. As 0 can also be a tag's real
  // number, presence has to be asked here and not read from get_tag. A subclass with real tags
  // overrides all five tag operations over one store.
  bool has_tag(Key) override { return {}; }
  void add_tag(Key) override {}
  void erase_tag(Key) override {}
  double get_tag(Key) override { return {}; }
  void set_tag(Key, double) override {}
  bool has_effect(int) override { return {}; }
  InnerEffectList get_innereffects(int) override { return {}; }
  double get_remaineffectcd(int) override { return {}; }
  // Null for each id, in line with has_caster below answering false. A subclass that reports a
  // caster as present should also return it here, or a caller that checks first and then fetches
  // gets null.
  EffectCaster* get_effectcaster(double) override { return {}; }
  bool has_caster(int, double) override { return {}; }
  bool has_mark(double) override { return {}; }
  int get_currentaction() override { return {}; }
  void set_currentaction(int) override {}
  // The local, start and total ticks are all 0 and their setters keep nothing, so elapsed equals
  // total from the outset: a test such as local >= total already holds at 0 >= 0, while local <
  // total does not.
  double get_localtick() override { return {}; }
  double get_starttick() override { return {}; }
  void set_starttick(double) override {}
  double get_totaltick() override { return {}; }
  void set_totaltick(double) override {}
  double get_actionatt(int) override { return {}; }
  void set_actionatt(int, double) override {}
  bool is_in_accu_state() override { return {}; }
  bool is_entereffectaction() override { return {}; }
  double get_nextalternateaccumaxtick(double) override { return {}; }
  double get_currentalternateaccumaxtick(double) override { return {}; }
  void set_currentalternateaccumaxtick(double, double) override {}
  // An empty span with no storage behind it, so a loop over the skills runs zero times. The span
  // does not own its elements; an override should return a view of a member array, not of a local
  // one.
  std::span<const IdLevel> get_skill_list() override { return {}; }
  double get_skilllevel(double) override { return {}; }
  bool has_skill(double) override { return {}; }
  IdLevel get_normalskill() override { return {}; }
  SpecialSkill* get_special_skill(int) override { return {}; }
  // Both sequence positions read 0 after any set call, so a character on this class repeats the
  // first step of its sequence instead of moving along it.
  double get_skillseqindex() override { return {}; }
  void set_skillseqindex(double) override {}
  double get_skillseqindex2() override { return {}; }
  void set_skillseqindex2(double) override {}
  // A backup made with backup_skillinfo is not kept, so this still answers false afterwards and
  // get_skillinfobackup gives 0. Asking here first is what tells a missing backup from a stored
  // level of 0.
  bool has_skillinfobackup(double) override { return {}; }
  void backup_skillinfo(double, double) override {}
  double get_skillinfobackup(double) override { return {}; }
  void update_skilllevel(double, double) override {}
  std::span<const IdLevel> get_talentlist() override { return {}; }
  // Null even directly after set_currenttarget, and the confirmed flag stays false in the same
  // way. Code that sets a target and reads it back within one step therefore needs a subclass that
  // stores both.
  Character* get_currenttarget() override { return {}; }
  void set_currenttarget(Character*) override {}
  bool is_currenttargetconfirmed() override { return {}; }
  void set_is_currenttargetconfirmed(bool) override {}
  Character* get_specialskilltarget() override { return {}; }
  void set_specialskilltarget(Character*) override {}
  Character* get_duel_target() override { return {}; }
  bool is_induel() override { return {}; }
  Character* get_target_for_focus() override { return {}; }
  bool is_in_taunt() override { return {}; }
  bool is_in_charm() override { return {}; }
  bool is_in_half_charm() override { return {}; }
  CharacterList get_currentfriendlist() override { return {}; }
  CharacterList get_currentrivallist() override { return {}; }
  CharacterList get_tmp_friends() override { return {}; }
  CharacterList get_tmp_rivals() override { return {}; }
  CharacterList get_summons() override { return {}; }
  double get_direction() override { return {}; }
  double get_stationary_direction() override { return {}; }
  double get_stationary_x() override { return {}; }
  double get_stationary_y() override { return {}; }
  void set_team_list_info(int, int, int, double, bool) override {}
  // Refuses each attacker, so a plain NullCharacter is not a valid target. A test that lets one
  // character hit another must override this and, where the search asks for it, the two
  // is_findable checks below.
  bool canbeattack(Character*, bool) override { return {}; }
  bool is_findabletoattacker(Character*, bool) override { return {}; }
  bool is_findabletoskillcaster(Character*) override { return {}; }
  void reset_traversal_targetrecord() override {}
  bool is_targetlockedbytraversal(Character*) override { return {}; }
  // The pick is not recorded, so is_targetlockedbytraversal still answers false for the same
  // target and a traversal sees it as untouched. Overrides of the pick, the lock check and the
  // reset belong together on one record.
  void pick_traversal_target(Character*, double) override {}
  bool is_target26foundfirst() override { return {}; }
  Character* get_target26firstfoundtarget() override { return {}; }
  // From here to the end of the class, the operations only receive events, apart from exit_duel,
  // and none has an answer. A subclass can count or log them without affecting the caller's
  // result.
  void on_startcastskill(double) override {}
  void on_frienddead(Character*) override {}
  void on_hpdelta(double) override {}
  void exit_duel() override {}
  void marks_on_selfenterdead() override {}
  void on_escape() override {}
  void on_hurt(bool, double, double, double, Character*, double) override {}
  void on_criticalhitskillrelease() override {}
  void on_castcriticalhurt() override {}
  void on_hurthit(double) override {}
};

// SpecialSkill that does nothing and answers nil, 0, false or empty.
class NullSpecialSkill : public SpecialSkill {
 public:
  ~NullSpecialSkill() override;
  // False for each caster, so a skill object that exists is still not castable. Returning one from
  // get_special_skill is not enough in a test; this has to be overridden too.
  bool can_cast(Character*) override { return {}; }
  double get_skillid() override { return {}; }
  double get_skillidindex() override { return {}; }
  double get_skilllevel() override { return {}; }
};

// InnerEffect that does nothing and answers nil, 0, false or empty.
class NullInnerEffect : public InnerEffect {
 public:
  ~NullInnerEffect() override;
  InnerExec get_innerexec() override { return {}; }
  double get_uid() override { return {}; }
  EffectCaster* get_parentcaster() override { return {}; }
  double get_skill_id() override { return {}; }
  double get_skill_level() override { return {}; }
  Projectile* get_projectile() override { return {}; }
  // This getter and its safe variant both answer null, as do the two for the target below. Code
  // under test sees an effect without a source or a target until a subclass supplies them.
  Character* get_origin() override { return {}; }
  Character* get_originsafe() override { return {}; }
  Character* get_target() override { return {}; }
  Character* get_targetsafe() override { return {}; }
  bool get_is_debuffed() override { return {}; }
  void check_clean_same_type_exec() override {}
  void set_is_ignorehitlabel(bool) override {}
  double get_changevalue() override { return {}; }
  void set_changevalue(double) override {}
  // Nil matches has_innerdata answering false, also after set_innerdata. A subclass that stores
  // inner data should override all three, and copy the text of run-time keys.
  Value get_innerdata(Key) override { return {}; }
  void set_innerdata(Key, const Value&) override {}
  bool has_innerdata(Key) override { return {}; }
  bool is_temp_invalid() override { return {}; }
  void set_temp_invalid(bool) override {}
  void set_valid(bool) override {}
  bool is_erased() override { return {}; }
  void remove_ui_effect() override {}
  void remove_body_effect() override {}
  void cast_ui_effect(double) override {}
  void cast_body_effect(double) override {}
  bool is_attr_effect() override { return {}; }
  // Reports a change of 0 because the target is not touched, not the amount that was asked for.
  // The real change values below are 0 as well, so undoing the effect by them takes nothing back.
  double apply_attr_on_target(Character*, int, double) override { return {}; }
  void deapply_attr_on_target(Character*, int, double, double) override {}
  double get_attr_realchangevalue() override { return {}; }
  void set_attr_realchangevalue(double) override {}
  double get_attr_realchangevalue_origin() override { return {}; }
  void set_attr_realchangevalue_origin(double) override {}
};

// EffectCaster that does nothing and answers nil, 0, false or empty.
class NullEffectCaster : public EffectCaster {
 public:
  ~NullEffectCaster() override;
  double get_effectid() override { return {}; }
  double get_myid() override { return {}; }
  void cast_innereffect_by_idx(double, Character*) override {}
  double get_stateanimation_result(Character*) override { return {}; }
};

// SummonCaster that does nothing and answers nil, 0, false or empty.
class NullSummonCaster : public SummonCaster {
 public:
  // The destructor is the only member to override, so an instance serves merely as a non-null
  // object to pass around, for example to init_summonpool.
  ~NullSummonCaster() override;
};

// Projectile that does nothing and answers nil, 0, false or empty.
class NullProjectile : public Projectile {
 public:
  ~NullProjectile() override;
  double get_projectileid() override { return {}; }
  double get_distancefromlasthit() override { return {}; }
  double get_skillid() override { return {}; }
  double get_skilllevel() override { return {}; }
  Character* get_origin() override { return {}; }
  double get_currentx() override { return {}; }
  double get_currenty() override { return {}; }
};

// ProjectileCaster that does nothing and answers nil, 0, false or empty.
class NullProjectileCaster : public ProjectileCaster {
 public:
  ~NullProjectileCaster() override;
  // Throws nothing and answers nil for both flags. An override that does create a projectile has
  // to say so through the returned Value.
  Value impl_throw_projectile(bool, bool) override { return {}; }
};

// BattleCallback that does nothing and answers nil, 0, false or empty.
class NullBattleCallback : public BattleCallback {
 public:
  ~NullBattleCallback() override;
  void character_did_cast_ultra_skill(double, double, int, double) override {}
};

// One Null service of each kind, bundled for boot.
struct NullHost {
  // The services are held by value and services() hands out their addresses, so this object must
  // outlive the layer booted with it. Copying or moving it creates services at other addresses,
  // and pointers taken earlier still refer to the first object.
  NullAiContext aicontext;
  NullAiActionController aiactioncontroller;
  NullAiSkillController aiskillcontroller;
  NullAiEffectCaster aieffectcaster;
  NullAiSummonCaster aisummoncaster;
  NullAiMarkCaster aimarkcaster;
  NullAiHitLabel aihitlabel;
  NullAiBattleStat aibattlestat;
  NullAiExternalDelegate aiexternaldelegate;

  // The nine addresses are matched by position to the fields of HostServices and must follow their
  // order; a swap does not compile, since the types are unrelated. A trailing entry left out would
  // silently stay nullptr and break the non-null rule. To replace one service, overwrite that
  // pointer in the returned struct.
  HostServices services() {
    return {&aicontext,      &aiactioncontroller, &aiskillcontroller,
            &aieffectcaster, &aisummoncaster,     &aimarkcaster,
            &aihitlabel,     &aibattlestat,       &aiexternaldelegate};
  }
};

}  // namespace battleai
