// Forwarding wrappers for the nine host services, in the manner of an
// environment wrapper: each forwards every operation to the target it was
// given, so a test overrides one operation and keeps the rest. Given object
// proxies (object_proxies.h), a wrapper also maps every object on the way:
// the target gets its own object for each proxy the layer passes (in), the
// layer a proxy for each object the target answers (out), lists and values
// holding characters included. An override that forwards calls the
// wrapper's own operation (AiContextWrapper::get_currenttick) to keep that.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "battleai/host/host.h"
#include "support/object_proxies.h"

namespace battleai::testing {

// The mapping of the wrappers: none without proxies.
class ObjectMapping {
 public:
  // Passing null is allowed and turns the mapping off. The constructor is explicit, so a bare
  // ObjectProxies pointer does not silently become a mapping.
  explicit ObjectMapping(ObjectProxies* proxies) : proxies_(proxies) {}
  // Null when the wrapper was built without proxies, so a caller has to check before using the
  // result.
  ObjectProxies* proxies() const { return proxies_; }

 protected:
  // T is deduced by value, so an argument declared as a const reference, such as a Value or a
  // HurtParam, is copied here and the caller's object stays as it was. Being protected, in and out
  // can also be used by a test class derived from a wrapper, which needs them when an override
  // talks to target() directly.
  template <typename T>
  T in(T object) const {
    // The choice is made at run time but both branches are compiled, so to_engine has to accept
    // each type a wrapper passes to in, even for tests that give no proxies. A new operation with
    // a new object type therefore needs a matching conversion in ObjectProxies first.
    return proxies_ != nullptr ? proxies_->to_engine(object) : object;
  }
  // The counterpart of in, for answers. Swapping the two would still compile for a type that both
  // conversions accept, so the direction has to be checked by eye: arguments go through in,
  // results through out.
  template <typename T>
  T out(T object) const {
    // Without proxies the target's answer comes back unchanged, so pointer comparisons between the
    // layer's objects and the target's objects hold directly.
    return proxies_ != nullptr ? proxies_->to_layer(object) : object;
  }

 private:
  // Set once by the constructor. The proxies have to stay valid for as long as operations are
  // called through the wrapper, because in and out read this pointer on each mapped call.
  ObjectProxies* proxies_;
};

// Forwards every AiContext operation to a target.
class AiContextWrapper : public AiContext, public ObjectMapping {
 public:
  // The target must not be null: the operations dereference it without a check. With the default
  // for proxies, the wrapper is a pure pass-through.
  explicit AiContextWrapper(AiContext* target, ObjectProxies* proxies = nullptr)
      : ObjectMapping(proxies), target_(target) {}
  // Defined out of line, while the other virtual functions have their bodies in the class. Under
  // the Itanium C++ ABI this makes the destructor the key function, so the vtable is emitted only
  // where the destructor is defined, and leaving that definition out gives a link error.
  ~AiContextWrapper() override;
  // Calls made through this pointer skip the overrides and the mapping, so an override that uses
  // it has to apply in and out itself.
  AiContext* target() const { return target_; }

  // Answered by the target independently of get_configdata_json. A test that overrides only one of
  // the two has to make sure that the flag and the data still agree.
  bool offers_configdata_json() const override { return target_->offers_configdata_json(); }
  // The view is passed on without copying the text, so whoever owns the text has to keep it alive
  // while the layer reads it. An override must not return a view of a local string. An empty
  // optional is handed on as such and stays distinct from an empty text.
  std::optional<std::string_view> get_configdata_json(int kind, double id) override {
    return target_->get_configdata_json(kind, id);
  }
  // Unlike the config data, this returns an owned string, so an override may build its answer
  // locally.
  std::optional<std::string> get_string_from_file(const std::string& path) override {
    return target_->get_string_from_file(path);
  }
  // The two random operations are forwarded separately. If a test makes this one return 0.5,
  // get_randomnumber_within_range(100) still gets its number from the target, because a call the
  // target makes on itself does not come back through the wrapper. To fix the outcome of both,
  // override both.
  double get_randomnumber() override { return target_->get_randomnumber(); }
  double get_randomnumber_within_range(double n) override {
    return target_->get_randomnumber_within_range(n);
  }
  double get_currenttick() override { return target_->get_currenttick(); }
  // The flag lives in the target, and the setter below writes it there. Overriding just the getter
  // or just the setter splits the state: a value set through one is no longer seen through the
  // other.
  bool get_is_fighting() override { return target_->get_is_fighting(); }
  void set_is_fighting(bool fighting) override { target_->set_is_fighting(fighting); }
  int get_businesstype() override { return target_->get_businesstype(); }
  bool has_winlose() override { return target_->has_winlose(); }
  // The target is asked about its own object. If it got the layer's proxy instead, a lookup by
  // pointer would not find the character.
  bool is_characterinbattlefield(Character* character) override {
    return target_->is_characterinbattlefield(in(character));
  }
  bool is_monster_can_move(Character* character) override {
    return target_->is_monster_can_move(in(character));
  }
  double get_adjustingdistance() override { return target_->get_adjustingdistance(); }
  bool is_needadjusting(Character* character) override {
    return target_->is_needadjusting(in(character));
  }
  double get_battlefield_center_x() override { return target_->get_battlefield_center_x(); }
  double get_delta_max_y() override { return target_->get_delta_max_y(); }
  double get_delta_min_y() override { return target_->get_delta_min_y(); }
  // The id is a plain number and needs no mapping, but the answer is an object and goes through
  // out.
  Character* get_character_by_myid(double myid) override {
    return out(target_->get_character_by_myid(myid));
  }
  double get_current_team_clusternum(int side) override {
    return target_->get_current_team_clusternum(side);
  }
  // The result is returned as the target built it, without out.
  TeamAliveInfo get_team_alive_info(int side, double cluster) override {
    return target_->get_team_alive_info(side, cluster);
  }
  // The whole list goes through out, so the layer receives proxies as its elements. The listtype,
  // side, cluster and flag values are the same keys that the add and remove operations below take,
  // so an override that changes one of them here has to do the same there.
  CharacterList get_teamlist(int listtype, int side, double cluster, bool flag) override {
    return out(target_->get_teamlist(listtype, side, cluster, flag));
  }
  // The character stands between cluster and flag, so the four keys are not adjacent as they are
  // in get_teamlist.
  void add_character_to_cluster(int listtype, int side, double cluster, Character* character,
                                bool flag) override {
    target_->add_character_to_cluster(listtype, side, cluster, in(character), flag);
  }
  void remove_character_from_cluster(int listtype, int side, double cluster, Character* character,
                                     bool flag) override {
    target_->remove_character_from_cluster(listtype, side, cluster, in(character), flag);
  }
  void check_delete_todeletecasters() override { target_->check_delete_todeletecasters(); }
  // Three objects of two types are mapped. They are function arguments, and C++ leaves open the
  // order in which the in calls run, so the mapping must not depend on source being converted
  // before target. The two optionals go through untouched: an absent markid stays absent and does
  // not become 0, and an absent is_uselogicpos does not become false.
  void execute_exec(double execid, double skillid, double skill_level, Character* source,
                    Projectile* projectile, Character* target, double parenttick,
                    std::optional<bool> is_uselogicpos, std::optional<double> markid) override {
    target_->execute_exec(execid, skillid, skill_level, in(source), in(projectile), in(target),
                          parenttick, is_uselogicpos, markid);
  }
  // The mapping happens when the call is made, not when the waitticks are over, so what the target
  // receives for later are its own objects. If the target then runs the exec itself, that run does
  // not pass through execute_exec of this wrapper. Here is_uselogicpos is a plain bool, so there
  // is no absent state.
  void schedule_execute(double execid, double skillid, double skill_level, Character* source,
                        Projectile* projectile, Character* target, double parenttick,
                        bool is_uselogicpos, double waitticks) override {
    target_->schedule_execute(execid, skillid, skill_level, in(source), in(projectile), in(target),
                              parenttick, is_uselogicpos, waitticks);
  }
  void handle_hurtresult(Character* source, Character* target, double hurtid) override {
    target_->handle_hurtresult(in(source), in(target), hurtid);
  }
  // Mapped in both directions: the character goes through in before the call, and the returned
  // Value through out after it, since a Value can hold a character.
  Value on_releasehpskill(Character* character) override {
    return out(target_->on_releasehpskill(in(character)));
  }
  // The two characters stand far apart, target first and source next to last, with six doubles
  // between them. The compiler does not notice swapped doubles, so keep the order when editing.
  Value hurtcalculate_triggermark(Character* target, double skillid, double skill_level,
                                  double hurttype, double hurtprop, double hpdelta, double hittype,
                                  Character* source, double hurtid) override {
    return out(target_->hurtcalculate_triggermark(in(target), skillid, skill_level, hurttype,
                                                  hurtprop, hpdelta, hittype, in(source), hurtid));
  }
  // What gets registered is the target's own object. An event name is forwarded as a view without
  // a copy, here and in on_event.
  void add_event_listener(std::string_view event, Character* listener) override {
    target_->add_event_listener(event, in(listener));
  }
  void on_event(std::string_view event, Character* character) override {
    target_->on_event(event, in(character));
  }
  // Identifies the character by its id instead of a pointer, so there is nothing to map.
  void add_trackultra(double tick, double myid) override { target_->add_trackultra(tick, myid); }
  // The record is passed by reference as it is, without in.
  void pushfront_ultrafreeze(const UltraFreezeRecord& record) override {
    target_->pushfront_ultrafreeze(record);
  }
  // Returned without out, so calls the layer makes on the callback go straight to that object and
  // not through this wrapper.
  BattleCallback* get_aicallback() override { return target_->get_aicallback(); }
  void trigger_marks_on_character_dead() override { target_->trigger_marks_on_character_dead(); }
  void remove_marks_on_character_dead(Character* character) override {
    target_->remove_marks_on_character_dead(in(character));
  }

 private:
  // Set once by the constructor, with no way to exchange it later. It has to remain valid while
  // operations are called.
  AiContext* target_;
};

// Forwards every AiActionController operation to a target.
class AiActionControllerWrapper : public AiActionController, public ObjectMapping {
 public:
  // As with the other wrappers, target must not be null, while proxies may be.
  explicit AiActionControllerWrapper(AiActionController* target, ObjectProxies* proxies = nullptr)
      : ObjectMapping(proxies), target_(target) {}
  ~AiActionControllerWrapper() override;
  AiActionController* target() const { return target_; }

  // The attacker is mapped like the character itself. Forgetting in on such a second object would
  // still compile, since proxy and original share the type Character*.
  void enter_idleaction(Character* character, double ticks, Character* attacker) override {
    target_->enter_idleaction(in(character), ticks, in(attacker));
  }
  void enter_moveaction(Character* character) override { target_->enter_moveaction(in(character)); }
  void enter_turnaction(Character* character) override { target_->enter_turnaction(in(character)); }
  // Both ticks and action are numbers that convert into each other silently, so their order
  // matters: ticks first, then the action.
  void outofcontrolaction_enter(Character* character, double ticks, int action,
                                Character* causer) override {
    target_->outofcontrolaction_enter(in(character), ticks, action, in(causer));
  }
  void forceturntotarget(Character* character, Character* target) override {
    target_->forceturntotarget(in(character), in(target));
  }
  // This and the following exit operations are independent of each other. Overriding one leaves
  // the rest going to the target.
  void struckflyaction_exit(Character* character) override {
    target_->struckflyaction_exit(in(character));
  }
  void struckbackaction_exit(Character* character) override {
    target_->struckbackaction_exit(in(character));
  }
  void struckhoveraction_exit(Character* character) override {
    target_->struckhoveraction_exit(in(character));
  }
  void effectaction_exit(Character* character) override {
    target_->effectaction_exit(in(character));
  }
  void cleanup(Character* character, bool is_hurteff) override {
    target_->cleanup(in(character), is_hurteff);
  }
  void captain_action_selector(Character* character) override {
    target_->captain_action_selector(in(character));
  }
  // Has the same parameter list as attackaction_force_enter but is forwarded separately. A test
  // that wants to record or block each start of an attack has to override both, or the forced ones
  // slip past it.
  void attackaction_enter(Character* character, double seqindex, double skillid, double level,
                          bool is_resetcd, double tickoffset, bool is_ultra) override {
    target_->attackaction_enter(in(character), seqindex, skillid, level, is_resetcd, tickoffset,
                                is_ultra);
  }
  void attackaction_force_enter(Character* character, double seqindex, double skillid, double level,
                                bool is_resetcd, double tickoffset, bool is_ultra) override {
    target_->attackaction_force_enter(in(character), seqindex, skillid, level, is_resetcd,
                                      tickoffset, is_ultra);
  }
  void attackaction_exit(Character* character) override {
    target_->attackaction_exit(in(character));
  }
  // The one attackaction operation here with a result. An override has to return a value the layer
  // can act on, not just record the call.
  bool attackaction_forceendaccu(Character* character) override {
    return target_->attackaction_forceendaccu(in(character));
  }
  void deadaction_adjust_teampos(Character* character, bool is_revive) override {
    target_->deadaction_adjust_teampos(in(character), is_revive);
  }
  void deadaction_claim_monster_dead_reward(Character* character) override {
    target_->deadaction_claim_monster_dead_reward(in(character));
  }
  // Both ends are mapped so that the target measures between its own objects. The result is a
  // number and comes back unchanged.
  double distance_to_character(Character* a, Character* b) override {
    return target_->distance_to_character(in(a), in(b));
  }
  // Maps three characters on the way in and the found list on the way out. An override that builds
  // its own list has to fill it with the objects the layer knows, which are proxies when proxies
  // are in use.
  CharacterList search_target_by_skill(double skillid, Character* skillcaster, Character* source,
                                       Character* target, bool is_usingskill) override {
    return out(target_->search_target_by_skill(skillid, in(skillcaster), in(source), in(target),
                                               is_usingskill));
  }

 private:
  AiActionController* target_;
};

// Forwards every AiSkillController operation to a target.
class AiSkillControllerWrapper : public AiSkillController, public ObjectMapping {
 public:
  explicit AiSkillControllerWrapper(AiSkillController* target, ObjectProxies* proxies = nullptr)
      : ObjectMapping(proxies), target_(target) {}
  ~AiSkillControllerWrapper() override;
  AiSkillController* target() const { return target_; }

  // This and the following length calculations take and return numbers only, so they behave the
  // same with and without proxies.
  double calculate_exec_length(double execid) override {
    return target_->calculate_exec_length(execid);
  }
  double calculate_skilllength(double skillid) override {
    return target_->calculate_skilllength(skillid);
  }
  double calculate_accu_skill_length(double skillid, double nextaltaccutick) override {
    return target_->calculate_accu_skill_length(skillid, nextaltaccutick);
  }
  double calculate_repeat_skill_first_round_tick_length(double skillid) override {
    return target_->calculate_repeat_skill_first_round_tick_length(skillid);
  }
  double calculate_energy_skill_first_round_tick_length(double skillid) override {
    return target_->calculate_energy_skill_first_round_tick_length(skillid);
  }
  double calculate_accumulate_skill_release_length(double skillid) override {
    return target_->calculate_accumulate_skill_release_length(skillid);
  }
  // Unlike the lengths above, this depends on a character, which therefore goes through in.
  double get_repeatskillmaxrepeattick(Character* character, double skillid) override {
    return target_->get_repeatskillmaxrepeattick(in(character), skillid);
  }
  // The objects come last here, after three doubles: skillid, skill_level and deltatick.
  void execute_execidintick(double skillid, double skill_level, double deltatick,
                            Character* character, Character* target) override {
    target_->execute_execidintick(skillid, skill_level, deltatick, in(character), in(target));
  }
  // Differs from the next operation only in that the number is an index and not an id. Both are
  // doubles, so the compiler does not catch one being passed for the other.
  bool is_targetignoresilencebyskillindex(Character* character, double skillindex) override {
    return target_->is_targetignoresilencebyskillindex(in(character), skillindex);
  }
  bool is_targetignoresilencebyskillid(Character* character, double skillid) override {
    return target_->is_targetignoresilencebyskillid(in(character), skillid);
  }

 private:
  AiSkillController* target_;
};

// Forwards every AiEffectCaster operation to a target.
class AiEffectCasterWrapper : public AiEffectCaster, public ObjectMapping {
 public:
  explicit AiEffectCasterWrapper(AiEffectCaster* target, ObjectProxies* proxies = nullptr)
      : ObjectMapping(proxies), target_(target) {}
  ~AiEffectCasterWrapper() override;
  AiEffectCaster* target() const { return target_; }

  // Says whether the target offers get_present_effects, and is answered by the target alone. A
  // test that replaces the set for a target without this support has to override both.
  bool offers_effect_presence() const override { return target_->offers_effect_presence(); }
  // The pointer is returned without out, so the layer reads the target's set itself, read-only
  // through the const. Nothing is copied, so an override has to keep its set alive beyond the
  // call.
  const EffectSet* get_present_effects(Character* character) override {
    return target_->get_present_effects(in(character));
  }
  double check_exert_special_effect(Character* character, int effect, double param) override {
    return target_->check_exert_special_effect(in(character), effect, param);
  }
  double check_exert_mixchangetype_effect(Character* character, int effect, double param) override {
    return target_->check_exert_mixchangetype_effect(in(character), effect, param);
  }
  double check_do_float(Character* character, int effect, double param) override {
    return target_->check_do_float(in(character), effect, param);
  }
  // The effect comes before the character here, the reverse of the neighbouring checks. The flag
  // is_simu is only passed on; an override has to tell simulated from real calls itself if the
  // difference matters.
  double check_do_repeleff(int effect, Character* target, double hpdelta, bool is_simu) override {
    return target_->check_do_repeleff(effect, in(target), hpdelta, is_simu);
  }
  void change_special_effect(Character* character, int effect, double param) override {
    target_->change_special_effect(in(character), effect, param);
  }
  void zero_special_effect(Character* character, int effect) override {
    target_->zero_special_effect(in(character), effect);
  }
  void dispel_innereffect(Character* target, double execid, int effect) override {
    target_->dispel_innereffect(in(target), execid, effect);
  }
  void kill_follow_skill_tick_effect(Character* character) override {
    target_->kill_follow_skill_tick_effect(in(character));
  }
  // The InnerEffect is mapped like the character, since it is also an object that the layer may
  // hold as a proxy.
  void start_innereffect_cd(Character* target, InnerEffect* innereffect) override {
    target_->start_innereffect_cd(in(target), in(innereffect));
  }
  bool is_anyinnerexec_incd(Character* character, double execid) override {
    return target_->is_anyinnerexec_incd(in(character), execid);
  }
  bool is_caster_group_covered(Character* target, double execid) override {
    return target_->is_caster_group_covered(in(target), execid);
  }
  double check_cover_group_casters(Character* target, double execid, bool flag) override {
    return target_->check_cover_group_casters(in(target), execid, flag);
  }
  // Four objects are mapped: source, projectile, target and innereffect. The mark and the exec are
  // given by id and pass unchanged. The returned number is the target's answer and need not equal
  // the change that was asked for.
  double innereffect_apply_hpchange(Character* source, Projectile* projectile, Character* target,
                                    double skillid, double skill_level, int attr, double change,
                                    double markid, double execid,
                                    InnerEffect* innereffect) override {
    return target_->innereffect_apply_hpchange(in(source), in(projectile), in(target), skillid,
                                               skill_level, attr, change, markid, execid,
                                               in(innereffect));
  }
  double innereffect_apply_nonehpchange(Character* target, int attr, double value) override {
    return target_->innereffect_apply_nonehpchange(in(target), attr, value);
  }
  // The Value goes through in because it can hold a character. The target gets a reference to a
  // temporary copy that lives until the call returns, so it must not keep that reference.
  void eff264_check_do(Character* character, const Value& causermyid, int action) override {
    target_->eff264_check_do(in(character), in(causermyid), action);
  }
  void eff279_check_do_enter_action(Character* character, int action) override {
    target_->eff279_check_do_enter_action(in(character), action);
  }
  void eff279_check_do_exit_action(Character* character, int action) override {
    target_->eff279_check_do_exit_action(in(character), action);
  }
  void eff281_check_do(Character* character) override { target_->eff281_check_do(in(character)); }
  void trigger_161(Character* source, Character* target) override {
    target_->trigger_161(in(source), in(target));
  }
  // The three eff172 queries are forwarded separately. A test that overrides this one to return
  // true should also look at the two getters below, which otherwise still answer from the target's
  // state.
  bool eff172_has_activated_eff(Character* character, double tick, Character* source) override {
    return target_->eff172_has_activated_eff(in(character), tick, in(source));
  }
  InnerEffect* eff172_get_valid_eff(Character* character, double tick, Character* source) override {
    return out(target_->eff172_get_valid_eff(in(character), tick, in(source)));
  }
  InnerEffect* eff172_get_activated_eff(Character* character, double tick,
                                        Character* source) override {
    return out(target_->eff172_get_activated_eff(in(character), tick, in(source)));
  }
  // Closes a round trip: an effect that the layer got from eff172_get_valid_eff went through out,
  // and in turns it back into the target's own effect before the trigger.
  void eff172_trigger(Character* character, double tick, Character* source,
                      InnerEffect* valideff) override {
    target_->eff172_trigger(in(character), tick, in(source), in(valideff));
  }
  // The hurtprop comes before the hpdelta. Both are doubles, so swapping them compiles and only
  // shows in the results.
  double check_do_174(Character* source, double hurtprop, double hpdelta, bool is_simu) override {
    return target_->check_do_174(in(source), hurtprop, hpdelta, is_simu);
  }
  bool trigger_178(Character* source, Character* target, bool is_simu) override {
    return target_->trigger_178(in(source), in(target), is_simu);
  }
  double trigger_179(Character* target, double hpdelta, bool is_simu) override {
    return target_->trigger_179(in(target), hpdelta, is_simu);
  }
  InnerEffect* eff180_get_firstvalid_eff(Character* character) override {
    return out(target_->eff180_get_firstvalid_eff(in(character)));
  }
  void eff180_trigger(Character* character) override { target_->eff180_trigger(in(character)); }
  // Independent of trigger_181. If the target's own attempt leads to a trigger, that inner call
  // does not reach an override of trigger_181 in this wrapper.
  bool try_trigger_181(Character* character) override {
    return target_->try_trigger_181(in(character));
  }
  void trigger_181(Character* character, bool param) override {
    target_->trigger_181(in(character), param);
  }
  double get_eff_183_rangeskillindex(Character* character) override {
    return target_->get_eff_183_rangeskillindex(in(character));
  }
  void trigger_202(Character* character) override { target_->trigger_202(in(character)); }
  void trigger_203(Character* character) override { target_->trigger_203(in(character)); }
  void trigger_204(Character* character) override { target_->trigger_204(in(character)); }
  double check_do_207(Character* character, double hurtprop, double hpdelta) override {
    return target_->check_do_207(in(character), hurtprop, hpdelta);
  }
  // Both characters are mapped, the one that rebounds included, so the target can compare them by
  // pointer among its own objects.
  void trigger_211(Character* target, Character* reboundtarget, double skillid,
                   double skill_level) override {
    target_->trigger_211(in(target), in(reboundtarget), skillid, skill_level);
  }
  bool check_do_213(Character* character) override { return target_->check_do_213(in(character)); }
  // The span only refers to the numbers, so their owner has to keep them alive while the layer
  // reads them. An empty optional means no sequence was given, which differs from a sequence of
  // length zero, and the wrapper keeps the two apart.
  std::optional<std::span<const double>> get_eff_214_altattackseq(Character* character,
                                                                  bool is_useseq2) override {
    return target_->get_eff_214_altattackseq(in(character), is_useseq2);
  }
  double check_do_217(Character* source, Character* target, double hpdelta) override {
    return target_->check_do_217(in(source), in(target), hpdelta);
  }
  // Here the hpdelta comes before the hurttype, while check_do_207 takes its hurtprop before the
  // hpdelta. Follow each signature instead of copying a neighbour's argument list.
  double check_do_218(Character* source, Character* target, double hpdelta,
                      double hurttype) override {
    return target_->check_do_218(in(source), in(target), hpdelta, hurttype);
  }
  bool check_do_221(Character* source, Character* target) override {
    return target_->check_do_221(in(source), in(target));
  }
  Value check_do_230(Character* character) override {
    return out(target_->check_do_230(in(character)));
  }
  // The sequence holds numbers, so the span is forwarded without mapping or copying. It is valid
  // for the target only as long as the caller's storage is.
  double check_do_231(Character* character, std::span<const double> attackseq,
                      double nextseqindex) override {
    return target_->check_do_231(in(character), attackseq, nextseqindex);
  }
  InnerEffect* check_do_239(Character* character) override {
    return out(target_->check_do_239(in(character)));
  }
  double check_do_240(Character* character) override {
    return target_->check_do_240(in(character));
  }
  // The target receives a mapped copy of the parameters and the caller's HurtParam keeps the
  // layer's objects. The copy ends with the call, so the target must not hold on to it.
  double check_do_242(Character* source, Character* target, const HurtParam& param) override {
    return target_->check_do_242(in(source), in(target), in(param));
  }
  // Forwarded apart from trigger_247. Overriding this to return false changes only the answer; it
  // does not stop a direct call of the trigger.
  bool can_trigger_247(Character* character, double param) override {
    return target_->can_trigger_247(in(character), param);
  }
  void trigger_247(Character* character) override { target_->trigger_247(in(character)); }
  // Two characters go in and a Value comes out, so all three need mapping; hurttype does not.
  Value check_do_254(Character* source, Character* target, double hurttype) override {
    return out(target_->check_do_254(in(source), in(target), hurttype));
  }
  double check_do_259(Character* character, double markid, double hpdelta) override {
    return target_->check_do_259(in(character), markid, hpdelta);
  }
  double check_do_262(Character* character, double skillid) override {
    return target_->check_do_262(in(character), skillid);
  }
  double check_do_265(Character* character, double hpdelta, bool is_simu) override {
    return target_->check_do_265(in(character), hpdelta, is_simu);
  }
  Value check_do_266(Character* character) override {
    return out(target_->check_do_266(in(character)));
  }
  double check_do_267(Character* character, Character* source) override {
    return target_->check_do_267(in(character), in(source));
  }
  // The extra hurt and the hit label of effect 269 are two separate queries. A test that makes up
  // one usually has to supply a matching other, as the target knows nothing of the override.
  double get_eff_269_extrahurt(Character* character, double hpdelta) override {
    return target_->get_eff_269_extrahurt(in(character), hpdelta);
  }
  double get_eff_269_hitlabel(Character* character) override {
    return target_->get_eff_269_hitlabel(in(character));
  }
  void trigger_271(Character* target) override { target_->trigger_271(in(target)); }
  // The check, the trigger and can_clean_272 each go to the target separately, so a test that
  // simulates this effect as a whole has to override all three consistently.
  bool can_trigger_272(Character* character, double param) override {
    return target_->can_trigger_272(in(character), param);
  }
  void trigger_272(Character* character) override { target_->trigger_272(in(character)); }
  bool can_clean_272(Character* character) override {
    return target_->can_clean_272(in(character));
  }
  double get_extra_hpsuck_278(Character* source, Character* target) override {
    return target_->get_extra_hpsuck_278(in(source), in(target));
  }

 private:
  AiEffectCaster* target_;
};

// Forwards every AiSummonCaster operation to a target.
class AiSummonCasterWrapper : public AiSummonCaster, public ObjectMapping {
 public:
  explicit AiSummonCasterWrapper(AiSummonCaster* target, ObjectProxies* proxies = nullptr)
      : ObjectMapping(proxies), target_(target) {}
  ~AiSummonCasterWrapper() override;
  AiSummonCaster* target() const { return target_; }

  // The caster is a SummonCaster and not a Character, so ObjectProxies also needs a conversion for
  // that type.
  void init_summonpool(SummonCaster* caster, Character* summoner, double summonid,
                       int pooltype) override {
    target_->init_summonpool(in(caster), in(summoner), summonid, pooltype);
  }
  // The caster is given by id and passes unchanged, while the character is an object and is
  // mapped.
  double get_group_summon_available_count(double caster_myid, Character* character,
                                          double execid) override {
    return target_->get_group_summon_available_count(caster_myid, in(character), execid);
  }
  // The caster's id follows the character here, whereas get_group_summon_available_count takes it
  // first. The group's id and weight are both doubles and easily swapped.
  void sleep_group_summon(double group_id, double group_weight, Character* character,
                          double caster_myid, double count) override {
    target_->sleep_group_summon(group_id, group_weight, in(character), caster_myid, count);
  }
  // The hurtid stands between the two characters and the skillid after them. Both are doubles, so
  // a mix-up would compile.
  bool can_hurtsummon(Character* source, double hurtid, Character* target,
                      double skillid) override {
    return target_->can_hurtsummon(in(source), hurtid, in(target), skillid);
  }
  Value check_execute_deadrun(Character* character, int condition) override {
    return out(target_->check_execute_deadrun(in(character), condition));
  }

 private:
  AiSummonCaster* target_;
};

// Forwards every AiMarkCaster operation to a target.
class AiMarkCasterWrapper : public AiMarkCaster, public ObjectMapping {
 public:
  explicit AiMarkCasterWrapper(AiMarkCaster* target, ObjectProxies* proxies = nullptr)
      : ObjectMapping(proxies), target_(target) {}
  ~AiMarkCasterWrapper() override;
  AiMarkCaster* target() const { return target_; }

  // The trigger goes through in as a copy, so a character held in it reaches the target as the
  // target's own object. Without that, the target would meet a proxy inside the Value although the
  // character argument was mapped.
  void check_excute_effect(Character* character, double skillid, double skill_level,
                           double hurttype, double hurtprop, double calltype, double hpdelta,
                           double hittype, const Value& trigger) override {
    target_->check_excute_effect(in(character), skillid, skill_level, hurttype, hurtprop, calltype,
                                 hpdelta, hittype, in(trigger));
  }

 private:
  AiMarkCaster* target_;
};

// Forwards every AiHitLabel operation to a target.
class AiHitLabelWrapper : public AiHitLabel, public ObjectMapping {
 public:
  explicit AiHitLabelWrapper(AiHitLabel* target, ObjectProxies* proxies = nullptr)
      : ObjectMapping(proxies), target_(target) {}
  ~AiHitLabelWrapper() override;
  AiHitLabel* target() const { return target_; }

  // The label is given by id, so only the character is mapped.
  void execute(double labelid, double number, Character* character) override {
    target_->execute(labelid, number, in(character));
  }

 private:
  AiHitLabel* target_;
};

// Forwards every AiBattleStat operation to a target.
class AiBattleStatWrapper : public AiBattleStat, public ObjectMapping {
 public:
  explicit AiBattleStatWrapper(AiBattleStat* target, ObjectProxies* proxies = nullptr)
      : ObjectMapping(proxies), target_(target) {}
  ~AiBattleStatWrapper() override;
  AiBattleStat* target() const { return target_; }

  // Source and target are the first and last arguments with the numbers between them. Both are
  // mapped, so the target books the hurt on its own objects.
  void append_hurt(Character* source, double hurttype, double hpdelta, Character* target) override {
    target_->append_hurt(in(source), hurttype, hpdelta, in(target));
  }

 private:
  AiBattleStat* target_;
};

// Forwards every AiExternalDelegate operation to a target.
class AiExternalDelegateWrapper : public AiExternalDelegate, public ObjectMapping {
 public:
  // The proxies are accepted as in the other wrappers, but no operation of this one passes
  // objects, so giving them changes nothing in its results.
  explicit AiExternalDelegateWrapper(AiExternalDelegate* target, ObjectProxies* proxies = nullptr)
      : ObjectMapping(proxies), target_(target) {}
  ~AiExternalDelegateWrapper() override;
  AiExternalDelegate* target() const { return target_; }

  double audioengine_get_effects_volume() override {
    return target_->audioengine_get_effects_volume();
  }
  double audioengine_get_background_volume() override {
    return target_->audioengine_get_background_volume();
  }
  // Time and volume are both doubles, and channel and tag both ints, so the compiler does not
  // notice either pair being swapped.
  void audioengine_fade_to_volume(double time, double volume, int channel, int tag) override {
    target_->audioengine_fade_to_volume(time, volume, channel, tag);
  }

 private:
  AiExternalDelegate* target_;
};
}  // namespace battleai::testing
