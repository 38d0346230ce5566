// The nine host services of the engine, over one World. Operations the
// engine has no use for keep the null host's neutral answers.
#pragma once

#include <set>
#include <string>
#include <vector>

#include "battleai/host/host.h"
#include "battleai/host/nullhost.h"
#include "world.h"

namespace battleai::engine {

// Answers the battle layer's questions and carries out its requests by passing them to one World,
// which holds the battle's state. Each service keeps a plain pointer to that world and does not
// own it, so the world must outlive its use. Calls arrive through the null host's interfaces, and
// whatever is not overridden keeps the neutral answer. EngineServices builds the services
// together, hands out a table of pointers to them, and can point them at another world with bind.
// Attacks go the other way round: the action service calls back into the layer's own attack entry.
class EngineContext final : public NullAiContext {
 public:
  explicit EngineContext(World& w) : w_(&w) {}
  // The callback has its own world pointer, so it is bound along with the context. Otherwise
  // ultras would be counted in the previous battle's world.
  void bind(World& w) {
    w_ = &w;
    callback_.bind(w);
  }
  std::optional<std::string> get_string_from_file(const std::string& path) override;
  // The same draw World::summon makes for a block's rate, so the layer's chances and the engine's
  // come from one source.
  double get_randomnumber() override { return w_->draw_percent(); }
  double get_randomnumber_within_range(double n) override { return w_->draw_below(n); }
  double get_currenttick() override { return w_->tick; }
  bool get_is_fighting() override { return w_->fighting_flag; }
  // The flag lives in the world, not in this service, so after a bind the getter above reads the
  // new battle's flag.
  void set_is_fighting(bool fighting) override { w_->fighting_flag = fighting; }
  int get_businesstype() override { return 0; }
  bool has_winlose() override { return w_->over; }
  bool is_characterinbattlefield(Character* c) override;
  bool is_monster_can_move(Character*) override { return true; }
  double get_adjustingdistance() override { return 0; }
  bool is_needadjusting(Character*) override { return false; }
  double get_battlefield_center_x() override { return 0; }
  double get_delta_max_y() override { return 300; }
  double get_delta_min_y() override { return -300; }
  // The result can be null; code here that looks a character up by id tests it before use.
  Character* get_character_by_myid(double myid) override { return w_->character(myid); }
  double get_current_team_clusternum(int side) override { return w_->current_cluster(side); }
  TeamAliveInfo get_team_alive_info(int side, double cluster) override;
  CharacterList get_teamlist(int listtype, int side, double cluster, bool flag) override;
  void add_character_to_cluster(int listtype, int side, double cluster, Character* c,
                                bool flag) override;
  void remove_character_from_cluster(int listtype, int side, double cluster, Character* c,
                                     bool flag) override;
  void execute_exec(double execid, double skillid, double skill_level, Character* source,
                    Projectile* projectile, Character* target, double parenttick,
                    std::optional<bool> is_uselogicpos, std::optional<double> markid) override;
  void schedule_execute(double execid, double skillid, double skill_level, Character* source,
                        Projectile* projectile, Character* target, double parenttick,
                        bool is_uselogicpos, double waitticks) override;
  // The address of a member, so it stays the same across bind and is valid as long as the context
  // is.
  BattleCallback* get_aicallback() override { return &callback_; }
  void pushfront_ultrafreeze(const UltraFreezeRecord& record) override { w_->push_freeze(record); }
  // The marks are kept by the world, which is why this goes there and not to the mark service, a
  // null one. A null character is ignored.
  void remove_marks_on_character_dead(Character* c) override {
    if (c != nullptr) w_->remove_marks_of(as_engine(c));
  }

 private:
  // Passes on a single event, the cast of an ultra skill; the other callbacks stay neutral.
  class Callback final : public NullBattleCallback {
   public:
    explicit Callback(World& w) : w_(&w) {}
    void bind(World& w) { w_ = &w; }
    void character_did_cast_ultra_skill(double myid, double id, int teamside,
                                        double resulttype) override;

   private:
    World* w_;
  };
  World* w_;
  // Initialised from w_, so it must be declared after it: members are set up in the order of
  // declaration, and the reverse order would read an unset pointer.
  Callback callback_{*w_};
  // Holds the copy that get_teamlist answers from; each lookup that finds a list replaces it.
  std::vector<Character*> list_;
};

// Idle, move, turn and out-of-control actions go to World::enter_action, which takes the action
// number and its ticks. Attacks go through the layer's attack action, and the event for them is
// emitted here once the attack is seen to have started.
class EngineActionController final : public NullAiActionController {
 public:
  explicit EngineActionController(World& w) : w_(&w) {}
  void bind(World& w) { w_ = &w; }
  void enter_idleaction(Character* c, double ticks, Character* attacker) override;
  void enter_moveaction(Character* c) override;
  void enter_turnaction(Character* c) override;
  void outofcontrolaction_enter(Character* c, double ticks, int action, Character* causer) override;
  void forceturntotarget(Character* c, Character* target) override;
  void attackaction_enter(Character* c, double seqindex, double skillid, double level,
                          bool is_resetcd, double tickoffset, bool is_ultra) override;
  void attackaction_force_enter(Character* c, double seqindex, double skillid, double level,
                                bool is_resetcd, double tickoffset, bool is_ultra) override;
  void attackaction_exit(Character* c) override;
  // The bool is the world's answer to whether a charge was ended, passed on unchanged.
  bool attackaction_forceendaccu(Character* c) override {
    return w_->force_end_accumulate(as_engine(c));
  }
  double distance_to_character(Character* a, Character* b) override;
  CharacterList search_target_by_skill(double skillid, Character* skillcaster, Character* source,
                                       Character* target, bool is_usingskill) override;

 private:
  World* w_;
};

// Skill lengths come from the world's exec, skill and release lengths, so the layer plans with the
// figures the engine itself plays.
class EngineSkillController final : public NullAiSkillController {
 public:
  explicit EngineSkillController(World& w) : w_(&w) {}
  void bind(World& w) { w_ = &w; }
  double calculate_exec_length(double execid) override { return w_->exec_length(execid); }
  double calculate_skilllength(double skillid) override { return w_->skill_length(skillid); }
  double calculate_accu_skill_length(double skillid, double nextaltaccutick) override;
  // The first round of a repeat skill, like that of an energy skill below, is as long as the plain
  // skill. A change to skill_length reaches all three answers.
  double calculate_repeat_skill_first_round_tick_length(double skillid) override {
    return w_->skill_length(skillid);
  }
  double calculate_energy_skill_first_round_tick_length(double skillid) override {
    return w_->skill_length(skillid);
  }
  // The release part alone; calculate_accu_skill_length adds the alternate charge to it.
  double calculate_accumulate_skill_release_length(double skillid) override {
    return w_->release_length(skillid);
  }
  double get_repeatskillmaxrepeattick(Character* c, double skillid) override;
  void execute_execidintick(double skillid, double skill_level, double deltatick, Character* c,
                            Character* target) override;

 private:
  World* w_;
};

class EngineEffectCaster final : public NullAiEffectCaster {
 public:
  explicit EngineEffectCaster(World& w) : w_(&w) {}
  void bind(World& w) { w_ = &w; }
  // Every answer of the effect questions comes from the running inner
  // effects of the number asked: the numbers of those are the set, kept
  // by the character as they enter and leave.
  bool offers_effect_presence() const override { return true; }
  const EffectSet* get_present_effects(Character* c) override;
  double check_exert_special_effect(Character* c, int effect, double) override {
    return w_->effect_sum(c, effect);
  }
  // The same sum as the check above: the mixed kind gets no separate treatment, and the last
  // argument is not read.
  double check_exert_mixchangetype_effect(Character* c, int effect, double) override {
    return w_->effect_sum(c, effect);
  }
  double check_do_float(Character* c, int effect, double) override {
    // The sum is in hundredths here, so effects that add up to 25 give 0.25.
    return w_->effect_sum(c, effect) / 100;
  }
  void change_special_effect(Character* c, int effect, double param) override;
  void zero_special_effect(Character* c, int effect) override;
  void dispel_innereffect(Character* target, double execid, int effect) override;
  double innereffect_apply_hpchange(Character* source, Projectile* projectile, Character* target,
                                    double skillid, double skill_level, int attr, double change,
                                    double markid, double execid,
                                    InnerEffect* innereffect) override;
  double innereffect_apply_nonehpchange(Character* target, int attr, double value) override;
  Value check_do_266(Character* c) override;

 private:
  World* w_;
};

// Summons themselves are made by the World in summons.cc; this service answers the layer's calls
// that come back while one is being made or its group checked.
class EngineSummonController final : public NullAiSummonCaster {
 public:
  explicit EngineSummonController(World& w) : w_(&w) {}
  void bind(World& w) { w_ = &w; }
  void init_summonpool(SummonCaster* caster, Character* summoner, double summonid,
                       int pooltype) override;
  double get_group_summon_available_count(double caster_myid, Character* character,
                                          double execid) override;
  void sleep_group_summon(double group_id, double group_weight, Character* character,
                          double caster_myid, double count) override {
    // The caster's id arrives in sleep_group as the one to spare, so that caster's own summons
    // stay awake while others of the group, of no greater weight, go to sleep.
    w_->sleep_group(group_id, group_weight, character, caster_myid, count);
  }
  bool can_hurtsummon(Character*, double, Character*, double) override { return true; }

 private:
  World* w_;
};

// Hit labels change nothing in the battle; each becomes one event.
class EngineHitLabel final : public NullAiHitLabel {
 public:
  explicit EngineHitLabel(World& w) : w_(&w) {}
  void bind(World& w) { w_ = &w; }
  void execute(double labelid, double number, Character* c) override;

 private:
  World* w_;
};

class EngineBattleStat final : public NullAiBattleStat {
 public:
  explicit EngineBattleStat(World& w) : w_(&w) {}
  void bind(World& w) { w_ = &w; }
  void append_hurt(Character* source, double hurttype, double hpdelta, Character* target) override;

 private:
  World* w_;
};

// Owns the services, and with them the addresses given out by services(). The object must stay in
// place while such a table is in use, since a copied or moved one would have its members
// elsewhere.
class EngineServices {
 public:
  explicit EngineServices(World& w)
      : context(w), actions(w), skills(w), effects(w), summons(w), hitlabel(w), stat(w) {}
  // Points every service at another battle's world.
  void bind(World& w) {
    // Marks and audio are null services without a world, so they are not listed. A new service
    // that holds a World pointer has to be added here as well as to the constructor, or it keeps
    // working on the old battle.
    context.bind(w);
    actions.bind(w);
    skills.bind(w);
    effects.bind(w);
    summons.bind(w);
    hitlabel.bind(w);
    stat.bind(w);
  }
  HostServices services() {
    // The order must match the fields of HostServices, as the values are assigned by position.
    // Since bind changes only the world pointers, a table handed out earlier stays usable after
    // it.
    return {&context, &actions, &skills, &effects, &summons, &marks, &hitlabel, &stat, &audio};
  }

  EngineContext context;
  EngineActionController actions;
  EngineSkillController skills;
  EngineEffectCaster effects;
  EngineSummonController summons;
  NullAiMarkCaster marks;
  EngineHitLabel hitlabel;
  EngineBattleStat stat;
  NullAiExternalDelegate audio;
};

}  // namespace battleai::engine
