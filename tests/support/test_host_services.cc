// The test host: battle context, action and skill controllers, summons, marks, labels, statistics,
// audio.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "support/test_host.h"
#include "support/test_host_detail.h"

namespace battleai::testing {

using namespace host_detail;

// ---------------------------------------------------------------------------
// TestAiContext

void TestAiContext::script_randomnumber(std::initializer_list<double> values) {
  // Both script functions append to one queue, so the order of the calls that fill it is the order
  // in which the code under test must draw. After script_randomnumber({0.5}) and
  // script_within_range({2}), get_randomnumber has to be called first. Repeated calls add to what
  // is still left.
  for (double v : values)
    state.draws.push_back({Draw::kRandomNumber, v});
}

void TestAiContext::script_within_range(std::initializer_list<double> values) {
  // The values are not checked here, because the limit n is known only when the draw is taken.
  for (double v : values)
    state.draws.push_back({Draw::kWithinRange, v});
}

// Hands out the next scripted draw and insists that it was meant for the calling method, so a
// changed number or order of random calls shows up as a failure instead of a shifted result.
Draw TestAiContext::take_draw(Draw::Kind kind, const char* method) {
  // Must come first: front() on an empty queue is undefined.
  if (state.draws.empty()) {
    FailLoudly(std::string(method) + " called with no scripted draw left");
  }
  // Copied, not referenced, because pop_front below destroys the element.
  const Draw draw = state.draws.front();
  // The message names the method the waiting draw was scripted for, which shows where the two
  // sequences part.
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
  // Kind and id must both match. An absent entry is reported as nullopt, so callers can tell it
  // from an entry with empty text.
  if (it == state.configdata_json.end()) return std::nullopt;
  return HandOut(it->second);
}
std::optional<std::string> TestAiContext::get_string_from_file(const std::string& path) {
  Log(__func__, path);
  auto it = state.files.find(path);
  if (it == state.files.end()) return std::nullopt;
  // Gives out a copy of the content, so the caller's string does not depend on the map entry, in
  // contrast to the view returned by get_configdata_json.
  return it->second;
}
double TestAiContext::get_randomnumber() {
  Log(__func__);
  return take_draw(Draw::kRandomNumber, __func__).value;
}
double TestAiContext::get_randomnumber_within_range(double n) {
  Log(__func__, n);
  const double v = take_draw(Draw::kWithinRange, __func__).value;
  // Accepts whole numbers from 0 up to but not including n. With n = 3 the draws 0, 1 and 2 pass,
  // 3 fails on the upper bound, and 1.5 fails because its floor is 1.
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
  Changed(__func__, fighting);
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
  // The set lists the exceptions, so a character counts as inside unless a test puts its myid
  // there.
  return state.outside_battlefield.count(MyidOf(character)) == 0;
}
bool TestAiContext::is_monster_can_move(Character* character) {
  Log(__func__, character);
  // One answer for the whole host, whichever monster is asked about.
  return state.monster_can_move;
}
double TestAiContext::get_adjustingdistance() {
  Log(__func__);
  return state.adjustingdistance;
}
bool TestAiContext::is_needadjusting(Character* character) {
  Log(__func__, character);
  // The default is the opposite of the battlefield check: only characters listed in the set need
  // adjusting.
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
  // Looks in the table that the test filled; an unknown myid gives null, which callers must
  // expect.
  return FindOr(state.characters, myid, nullptr);
}
double TestAiContext::get_current_team_clusternum(int side) {
  Log(__func__, side);
  return FindOr(state.team_clusternum, side, 0.0);
}
// Counts the living from the kAiTeamOrigin list of the cluster. It reads the state of the
// characters directly, so the count adds no getter calls to their logs. Other fields of the result
// keep their initial values.
TeamAliveInfo TestAiContext::get_team_alive_info(int side, double cluster) {
  Log(__func__, side, cluster);
  TeamAliveInfo info;
  auto it = state.clusters.find({kAiTeamOrigin, side, cluster});
  // An unknown cluster returns the untouched info.
  if (it == state.clusters.end()) return info;
  for (Character* c : it->second) {
    TestCharacter* t = AsTest(c);
    // Alive takes both positive hp and an action outside 15 to 17. With hp 50 while idle, hp 0
    // while idle and hp 50 in action 16, only the first counts. Entries that are not test
    // characters are skipped.
    if (t != nullptr && t->state.attrs[kAttrHp] > 0 && !IsDeadAction(t->state.currentaction)) {
      info.alive_count += 1;
    }
  }
  return info;
}
CharacterList TestAiContext::get_teamlist(int listtype, int side, double cluster, bool flag) {
  Log(__func__, listtype, side, cluster, flag);
  auto it = state.clusters.find({listtype, side, cluster});
  // The flag is not part of the key. The list type is, so a character added under one type does
  // not appear under another.
  return it == state.clusters.end() ? CharacterList() : HandOut(it->second);
}
void TestAiContext::add_character_to_cluster(int listtype, int side, double cluster,
                                             Character* character, bool flag) {
  Changed(__func__, listtype, side, cluster, character, flag);
  // operator[] is wanted here: it creates an empty list when the cluster is first used.
  std::vector<Character*>& list = state.clusters[{listtype, side, cluster}];
  // Keeps a character at most once per list, and in order of arrival, so adding it twice does not
  // change the list.
  if (std::find(list.begin(), list.end(), character) == list.end()) list.push_back(character);
}
void TestAiContext::remove_character_from_cluster(int listtype, int side, double cluster,
                                                  Character* character, bool flag) {
  Changed(__func__, listtype, side, cluster, character, flag);
  // Uses find and not operator[], so removing from an unknown cluster does not create it. A list
  // that becomes empty stays in the map under its key.
  auto it = state.clusters.find({listtype, side, cluster});
  if (it == state.clusters.end()) return;
  std::erase(it->second, character);
}
void TestAiContext::check_delete_todeletecasters() {
  Changed(__func__);
}
void TestAiContext::execute_exec(double execid, double skillid, double skill_level,
                                 Character* source, Projectile* projectile, Character* target,
                                 double parenttick, std::optional<bool> is_uselogicpos,
                                 std::optional<double> markid) {
  Changed(__func__, execid, skillid, skill_level, source, projectile, target, parenttick,
          is_uselogicpos, markid);
  // Recorded first, then handed to the optional hook, which receives only execid, source and
  // target. A hook that needs the skill or mark id cannot get it from its arguments.
  if (state.on_execute_exec) state.on_execute_exec(execid, source, target);
}
// Records the request without queuing it: nothing runs once waitticks have passed, and
// on_execute_exec is not called. A test that wants the effect must call execute_exec itself.
void TestAiContext::schedule_execute(double execid, double skillid, double skill_level,
                                     Character* source, Projectile* projectile, Character* target,
                                     double parenttick, bool is_uselogicpos, double waitticks) {
  Changed(__func__, execid, skillid, skill_level, source, projectile, target, parenttick,
          is_uselogicpos, waitticks);
}
void TestAiContext::handle_hurtresult(Character* source, Character* target, double hurtid) {
  Changed(__func__, source, target, hurtid);
}
Value TestAiContext::on_releasehpskill(Character* character) {
  Changed(__func__, character);
  // The result is the same for different characters; a test changes state.releasehpskill between
  // calls if it needs to vary it.
  return state.releasehpskill;
}
Value TestAiContext::hurtcalculate_triggermark(Character* target, double skillid,
                                               double skill_level, double hurttype, double hurtprop,
                                               double hpdelta, double hittype, Character* source,
                                               double hurtid) {
  Changed(__func__, target, skillid, skill_level, hurttype, hurtprop, hpdelta, hittype, source,
          hurtid);
  // One scripted result for the host; none of the arguments influences it.
  return state.triggermark;
}
void TestAiContext::add_event_listener(std::string_view event, Character* listener) {
  Changed(__func__, event, listener);
  // Searches with the view and builds an owning string only when the event gets its first
  // listener.
  auto it = state.event_listeners.find(event);
  if (it == state.event_listeners.end()) {
    it = state.event_listeners.emplace(std::string(event), std::vector<Character*>{}).first;
  }
  // There is no check for duplicates, unlike in add_character_to_cluster: registering a listener
  // twice stores it twice, so a test can notice a repeated registration.
  it->second.push_back(listener);
}
// Only recorded. The listeners collected by add_event_listener are not called, so a test has to
// deliver the event itself.
void TestAiContext::on_event(std::string_view event, Character* character) {
  Changed(__func__, event, character);
}
void TestAiContext::add_trackultra(double tick, double myid) {
  Changed(__func__, tick, myid);
  // Appended at the end, so the oldest entry stays first, whereas pushfront_ultrafreeze puts the
  // newest record first.
  state.trackultra.emplace_back(tick, myid);
}
void TestAiContext::pushfront_ultrafreeze(const UltraFreezeRecord& record) {
  Changed(__func__, record);
  state.ultrafreeze.push_front(record);
}
BattleCallback* TestAiContext::get_aicallback() {
  Log(__func__);
  return state.aicallback;
}
void TestAiContext::trigger_marks_on_character_dead() {
  Changed(__func__);
}
// Records the call; no mark is removed here.
void TestAiContext::remove_marks_on_character_dead(Character* character) {
  Changed(__func__, character);
}

// ---------------------------------------------------------------------------
// TestAiActionController

namespace {

// Writes the new action straight into the test character's state, so the change itself does not
// appear as a call on the character. Other kinds of character, and null, are ignored.
void SetAction(Character* character, int action, std::optional<double> ticks) {
  TestCharacter* t = AsTest(character);
  if (t == nullptr) return;
  t->state.currentaction = action;
  // Without ticks the old totaltick stays in place, as happens for the move, turn and attack
  // actions.
  if (ticks) t->state.totaltick = *ticks;
}

// Common path of the idle, move, turn and out-of-control entries. It is a free function, so the
// controller's state is passed in to reach the hook.
void EnterAction(const AiActionControllerState& state, Character* character, int action,
                 std::optional<double> ticks) {
  // Has to run before SetAction, so that the hook still finds the old action in currentaction when
  // it cleans up.
  if (state.leave_action) state.leave_action(character);
  SetAction(character, action, ticks);
}

}  // namespace

void TestAiActionController::enter_idleaction(Character* character, double ticks,
                                              Character* attacker) {
  Changed(__func__, character, ticks, attacker);
  // The ticks become the character's totaltick. The attacker is recorded but not passed on, so the
  // leave_action hook does not learn of it.
  EnterAction(state, character, kIdleAction, ticks);
}
void TestAiActionController::enter_moveaction(Character* character) {
  Changed(__func__, character);
  EnterAction(state, character, kMoveAction, std::nullopt);
}
void TestAiActionController::enter_turnaction(Character* character) {
  Changed(__func__, character);
  EnterAction(state, character, kTurnAction, std::nullopt);
}
void TestAiActionController::outofcontrolaction_enter(Character* character, double ticks,
                                                      int action, Character* causer) {
  Changed(__func__, character, ticks, action, causer);
  // The action number comes from the caller and is stored without a check, so one from 15 to 17
  // makes get_team_alive_info stop counting the character.
  EnterAction(state, character, action, ticks);
}
// The character's direction and position stay as they are; a test checks the recorded call
// instead.
void TestAiActionController::forceturntotarget(Character* character, Character* target) {
  Changed(__func__, character, target);
}
// Like the other exit methods here, this neither changes currentaction nor calls leave_action. The
// action changes only when a new one is entered.
void TestAiActionController::struckflyaction_exit(Character* character) {
  Changed(__func__, character);
}
void TestAiActionController::struckbackaction_exit(Character* character) {
  Changed(__func__, character);
}
void TestAiActionController::struckhoveraction_exit(Character* character) {
  Changed(__func__, character);
}
void TestAiActionController::effectaction_exit(Character* character) {
  Changed(__func__, character);
}
void TestAiActionController::cleanup(Character* character, bool is_hurteff) {
  Changed(__func__, character, is_hurteff);
}
void TestAiActionController::captain_action_selector(Character* character) {
  Changed(__func__, character);
}
void TestAiActionController::attackaction_enter(Character* character, double seqindex,
                                                double skillid, double level, bool is_resetcd,
                                                double tickoffset, bool is_ultra) {
  Changed(__func__, character, seqindex, skillid, level, is_resetcd, tickoffset, is_ultra);
  // When set, attack_entry takes over the whole entry: the early return skips SetAction, so the
  // hook must set the action itself if the test depends on it. The last argument, false, marks an
  // entry that is not forced.
  if (state.attack_entry) {
    state.attack_entry(character, seqindex, skillid, level, is_resetcd, tickoffset, is_ultra,
                       false);
    return;
  }
  // Without the hook only the action number changes. This goes through SetAction and not
  // EnterAction, so leave_action is not called for attacks.
  SetAction(character, kAttackAction, std::nullopt);
}
void TestAiActionController::attackaction_force_enter(Character* character, double seqindex,
                                                      double skillid, double level, bool is_resetcd,
                                                      double tickoffset, bool is_ultra) {
  Changed(__func__, character, seqindex, skillid, level, is_resetcd, tickoffset, is_ultra);
  if (state.attack_entry) {
    // The same hook as in attackaction_enter, told apart by the final true. Without a hook the
    // forced and the normal entry have the same effect on the character.
    state.attack_entry(character, seqindex, skillid, level, is_resetcd, tickoffset, is_ultra, true);
    return;
  }
  SetAction(character, kAttackAction, std::nullopt);
}
void TestAiActionController::attackaction_exit(Character* character) {
  Changed(__func__, character);
}
bool TestAiActionController::attackaction_forceendaccu(Character* character) {
  Changed(__func__, character);
  // The scripted flag is returned and the current action is left running, even when the answer is
  // true.
  return state.forceendaccu;
}
void TestAiActionController::deadaction_adjust_teampos(Character* character, bool is_revive) {
  Changed(__func__, character, is_revive);
}
void TestAiActionController::deadaction_claim_monster_dead_reward(Character* character) {
  Changed(__func__, character);
}
double TestAiActionController::distance_to_character(Character* a, Character* b) {
  Log(__func__, a, b);
  TestCharacter* ta = AsTest(a);
  TestCharacter* tb = AsTest(b);
  // Positions are read from test state, so without two test characters the distance is 0, which a
  // caller may take for standing on the same spot.
  if (ta == nullptr || tb == nullptr) return 0;
  const double dx = ta->state.attrs[kAttrX] - tb->state.attrs[kAttrX];
  const double dy = ta->state.attrs[kAttrY] - tb->state.attrs[kAttrY];
  // Straight-line distance between the two points: (0, 0) and (3, 4) give 5. The attributes are
  // read directly, so no getter calls are recorded.
  return std::sqrt(dx * dx + dy * dy);
}
CharacterList TestAiActionController::search_target_by_skill(double skillid, Character* skillcaster,
                                                             Character* source, Character* target,
                                                             bool is_usingskill) {
  Log(__func__, skillid, skillcaster, source, target, is_usingskill);
  // Results are scripted per skillid alone. The caster, source, target and is_usingskill are
  // recorded but do not filter the list, and an unknown skill finds nobody.
  auto it = state.search_results.find(skillid);
  return it == state.search_results.end() ? CharacterList() : HandOut(it->second);
}

// ---------------------------------------------------------------------------
// TestAiSkillController

double TestAiSkillController::calculate_exec_length(double execid) {
  Log(__func__, execid);
  // An exec without a scripted length takes 0 ticks.
  return FindOr(state.exec_length, execid, 0.0);
}
double TestAiSkillController::calculate_skilllength(double skillid) {
  Log(__func__, skillid);
  return FindOr(state.skill_length, skillid, 0.0);
}
double TestAiSkillController::calculate_accu_skill_length(double skillid, double nextaltaccutick) {
  Log(__func__, skillid, nextaltaccutick);
  // nextaltaccutick does not lengthen or shorten the scripted value.
  return FindOr(state.accu_skill_length, skillid, 0.0);
}
double TestAiSkillController::calculate_repeat_skill_first_round_tick_length(double skillid) {
  Log(__func__, skillid);
  // The first-round lengths have tables of their own, so scripting skill_length for a skill leaves
  // this at 0.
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
  // The limit is scripted per skill; the character is not part of the key.
  return FindOr(state.repeat_max_tick, skillid, 0.0);
}
// Records the request and runs nothing: the context's execute_exec is not called from here.
void TestAiSkillController::execute_execidintick(double skillid, double skill_level,
                                                 double deltatick, Character* character,
                                                 Character* target) {
  Changed(__func__, skillid, skill_level, deltatick, character, target);
}
bool TestAiSkillController::is_targetignoresilencebyskillindex(Character* character,
                                                               double skillindex) {
  Log(__func__, character, skillindex);
  // Holds skill indices, whereas the next method's set holds skill ids. A test must fill the one
  // that the code under test asks, since neither is derived from the other.
  return state.ignoresilence_by_index.count({MyidOf(character), skillindex}) > 0;
}
bool TestAiSkillController::is_targetignoresilencebyskillid(Character* character, double skillid) {
  Log(__func__, character, skillid);
  return state.ignoresilence_by_id.count({MyidOf(character), skillid}) > 0;
}

// ---------------------------------------------------------------------------
// Summons, marks, labels, statistics, audio

void TestAiSummonCaster::init_summonpool(SummonCaster* caster, Character* summoner, double summonid,
                                         int pooltype) {
  // No pool is built; the caster's awake and asleep lists remain as the test set them.
  Changed(__func__, caster, summoner, summonid, pooltype);
}
double TestAiSummonCaster::get_group_summon_available_count(double caster_myid,
                                                            Character* character, double execid) {
  Log(__func__, caster_myid, character, execid);
  // A fixed number that sleep_group_summon does not reduce, so it must be updated by hand if a
  // test reads it again after putting summons to sleep.
  return state.group_summon_available_count;
}
void TestAiSummonCaster::sleep_group_summon(double group_id, double group_weight,
                                            Character* character, double caster_myid,
                                            double count) {
  Changed(__func__, group_id, group_weight, character, caster_myid, count);
  // Walks the character's summon casters in order, sparing `caster_myid`:
  // each caster of the group whose weight is not above `group_weight` puts
  // its oldest summons to sleep until `count` are asleep.
  TestCharacter* summoner = AsTest(character);
  // Only a test character has the list of casters to walk, so for others the recorded call is the
  // sole effect.
  if (summoner == nullptr) return;
  // Counts down across casters. With a count of 3 and two matching casters holding 2 awake summons
  // each, the first loses both and the second loses one, leaving one awake. If too few are awake,
  // the loop ends with some of the count unmet.
  double remaining = count;
  for (TestSummonCaster* caster : summoner->state.summoncasters) {
    if (remaining <= 0) break;
    SummonCasterState& c = caster->state;
    // An equal weight still qualifies: with group_weight 5, casters of weight 5 and 3 are used and
    // one of weight 6 is spared.
    if (c.myid == caster_myid || c.group_id != group_id || c.group_weight > group_weight) continue;
    while (remaining > 0 && !c.awake.empty()) {
      // Copied to the asleep list before the erase, which invalidates the front element. Taking
      // from the front and adding to the back keeps the summons in order of age.
      c.asleep.push_back(c.awake.front());
      c.awake.erase(c.awake.begin());
      remaining -= 1;
    }
  }
}
bool TestAiSummonCaster::can_hurtsummon(Character* source, double hurtid, Character* target,
                                        double skillid) {
  Log(__func__, source, hurtid, target, skillid);
  // One flag for the host, regardless of who hurts whom.
  return state.can_hurtsummon;
}
Value TestAiSummonCaster::check_execute_deadrun(Character* character, int condition) {
  Changed(__func__, character, condition);
  // The scripted value is returned for whatever condition is passed; the condition can be checked
  // in the recorded call.
  return state.deadrun;
}

// Records its arguments only, so a mark has no effect on the target's hp or attributes in this
// host.
void TestAiMarkCaster::check_excute_effect(Character* character, double skillid, double skill_level,
                                           double hurttype, double hurtprop, double calltype,
                                           double hpdelta, double hittype, const Value& trigger) {
  Changed(__func__, character, skillid, skill_level, hurttype, hurtprop, calltype, hpdelta, hittype,
          trigger);
}

void TestAiHitLabel::execute(double labelid, double number, Character* character) {
  Changed(__func__, labelid, number, character);
}

// Keeps no running totals; a test that cares about sums has to add up the recorded hpdelta values.
void TestAiBattleStat::append_hurt(Character* source, double hurttype, double hpdelta,
                                   Character* target) {
  Changed(__func__, source, hurttype, hpdelta, target);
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
  Changed(__func__, time, volume, channel, tag);
  // The new volume applies at once, as time is only recorded, so the matching getter returns the
  // end value directly after the call. Channel 0 is the effects volume and 1 the background;
  // another channel changes neither.
  if (channel == 0) state.effects_volume = volume;
  if (channel == 1) state.background_volume = volume;
}

}  // namespace battleai::testing
