// Whole attack cycles played tick by tick on the test host, shared by the
// scenario tests (which assert what happened) and the golden call-log flows
// (which record every host call).
//
// The host plays attacks through the layer: its attack entries call the
// layer's impl_enter, and entering any other action first leaves the current
// one through the layer's exit hook. Each tick the host sets the
// character's local tick and, while the character attacks, calls update.
//
// The character C (myid 1, kOur, record 900, 100 of 100 hit points, attack
// interval 5) faces its rival E (myid 2, kEnemy) 100 ahead. Its skills:
//   1001 normal attack, 3 ticks;
//   1002 ultra, 4 ticks, needing 50 and costing 100 energy;
//   1003 repeat skill: first round 2, releases of 2, budget 3, ready tick 1,
//        basic tick 2, repeat type 2, ending execs at 1 and 2 (lengths 2, 1);
//   1004 energy skill costing 30 a tick: first round 3, releases of 2;
//   1005 accumulate skill, 3 ticks, releases of 2;
//   1006 the dead skill (cast condition 2), 2 ticks.
// Every skill searches type 8, reaches 500, may be interrupted by an ultra
// and replaced at once. The attack sequence is the normal attack alone.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <utility>

#include "battleai/actions/actionhelper.h"
#include "battleai/actions/attackaction.h"
#include "battleai/actions/deadaction.h"
#include "battleai/config/configdata.h"
#include "battleai/datadefs/attrtype.h"
#include "battleai/datadefs/characterdataopcode.h"
#include "battleai/datadefs/teamlisttype.h"
#include "battleai/datadefs/teamside.h"
#include "battleai/layer.h"
#include "support/test_host.h"

namespace battleai::testing {

class AttackWorld {
 public:
  using StepFn = std::function<void(std::string_view)>;

  // `layer` must run in per-record mode over `host`.
  AttackWorld(TestHost& host, Layer& layer, StepFn step)
      : host(host),
        layer(layer),
        c(host.add_character(1, kOur)),
        e(host.add_character(2, kEnemy)),
        step_(std::move(step)) {
    host.link_teams();
    host.aicontext.state.is_fighting = true;
    host.aicontext.state.clusters[{AITEAM_ORIGIN, kEnemy, 0}] = {&e};
    c.state.attrs[AttrType::ID] = 900;
    c.state.attrs[AttrType::HPTop] = 100;
    c.state.attrs[AttrType::HP] = 100;
    c.state.attrs[AttrType::AInterval] = 5;
    c.state.skills = {{1001, 1}, {1002, 1}, {1003, 1}, {1004, 1}, {1005, 1}, {1006, 1}};
    e.state.attrs[AttrType::X] = 100;
    e.state.attrs[AttrType::HPTop] = 100;
    e.state.attrs[AttrType::HP] = 100;
    add(RecordKind::kCharacter, 900, R"({"sk":[1001,1002,1003,1004,1005],"seq":[0]})");
    skill(1001, "1", "0", 3);
    skill(1002, "1", "0", 4, R"(,"t":0)", {{4, "50"}, {5, "100"}});
    skill(1003, "20", "[0,2,1,2]", 0, R"(,"exe":[20001,0,1,2,20002,0,2,2])");
    skill(1004, "19", "0", 0, "", {{5, "30"}});
    skill(1005, "7", "0", 3);
    skill(1006, "2", "0", 2);
    AiSkillControllerState& lengths = host.aiskillcontroller.state;
    lengths.repeat_first_round_length[1003] = 2;
    lengths.repeat_max_tick[1003] = 3;
    lengths.exec_length = {{20001, 2}, {20002, 1}};
    lengths.energy_first_round_length[1004] = 3;
    lengths.accumulate_release_length = {{1003, 2}, {1004, 2}, {1005, 2}};
    host.aiactioncontroller.state.search_results[1003] = {&e};

    AttackAction& attack = layer.g_actionhelper().attackaction();
    ActionHelper& actions = layer.g_actionhelper();
    AiActionControllerState& controller = host.aiactioncontroller.state;
    controller.attack_entry = [&attack](Character* ch, double seqindex, double skillid,
                                        double level, bool is_resetcd, double tickoffset,
                                        bool is_ultra, bool is_force_enter) {
      attack.impl_enter(ch, seqindex, skillid, level, is_resetcd, tickoffset, is_ultra,
                        is_force_enter);
    };
    controller.leave_action = [&actions](Character* ch) { actions.exit_action(ch); };
  }
  ~AttackWorld() {
    host.aiactioncontroller.state.attack_entry = nullptr;
    host.aiactioncontroller.state.leave_action = nullptr;
  }
  AttackWorld(const AttackWorld&) = delete;
  AttackWorld& operator=(const AttackWorld&) = delete;

  AttackAction& attack() { return layer.g_actionhelper().attackaction(); }

  // Plays ticks from `from` on while C attacks, at most `limit` of them;
  // answers the first tick at which C no longer attacked.
  double play(double from, double limit = 40) {
    double tick = from;
    for (; tick < from + limit && c.state.currentaction == ATTACK_ACTION; ++tick) {
      c.state.localtick = tick;
      step("tick " + std::to_string(static_cast<int>(tick)));
      attack().update(&c);
    }
    return tick;
  }
  void step(const std::string& title) { step_(title); }

  // The scenarios. Each starts at tick 0 and plays until C leaves its attack.
  void normal_attack() {
    step("a free character chooses its normal attack");
    layer.g_actionhelper().action_selector(&c);
    play(1);
  }
  void repeat_skill_with_ending() {
    step("the repeat skill starts");
    c.state.currenttarget = &e;
    attack().enter(&c, -1, 1003, 1, true, 0, false);
    play(1);
  }
  void energy_skill_until_energy_runs_out() {
    step("the energy skill starts with 70 energy");
    c.state.currenttarget = &e;
    c.state.attrs[AttrType::Energy] = 70;
    attack().enter(&c, -1, 1004, 1, true, 0, false);
    play(1);
  }
  void accumulate_skill_that_repeats() {
    step("the accumulate skill starts");
    c.state.currenttarget = &e;
    attack().enter(&c, -1, 1005, 1, true, 0, false);
    step("the host lets the charged attack repeat");
    c.state.tags["repeatattacking"] = 1;
    c.state.actionatt[ActionAttType::ACCU_ATTACK_REPEAT] = 5;
    play(1);
  }
  void ultra() {
    step("the ultra is ready with 120 energy");
    c.state.currenttarget = &e;
    c.state.attrs[AttrType::Energy] = 120;
    c.state.vals["canultraskill"] = Value(1.0);
    AttackAction& a = attack();
    a.can_cast_ultra(&c, true);
    step("the host casts it");
    a.cast_ultra(&c, true);
    play(1);
  }
  void dead_skill() {
    TestSpecialSkill& deadskill = host.add_special_skill(c, 2, 1006, 5, 1);
    c.state.currenttarget = &e;
    c.state.data[CD_KILLER] = Value(static_cast<Character*>(&e));  // killed by E
    c.state.attrs[AttrType::HP] = 0;
    step("a killing blow");
    layer.g_actionhelper().enter_deadaction(&c, 1, false);
    step("the host spends the dead skill");
    deadskill.state.castable = false;
    play(1);
  }

  TestHost& host;
  Layer& layer;
  TestCharacter& c;
  TestCharacter& e;

 private:
  void add(RecordKind kind, double id, const std::string& json) { host.add_record(kind, id, json); }
  // A skill of cast condition `cond` and cast parameters `params`.
  void skill(double id, const std::string& cond, const std::string& params, double length,
             const std::string& more = "",
             std::initializer_list<std::pair<int, std::string>> extra = {}) {
    std::string conf[18] = {"0",  "0",    "0", "0", "0",   "0", "0", "0",  "0",
                            cond, params, "8", "0", "500", "0", "1", "[]", "1"};
    for (const auto& [position, text] : extra)
      conf[position - 1] = text;
    std::string json = R"({"conf":[)";
    for (int i = 0; i < 18; ++i)
      json += (i > 0 ? "," : "") + conf[i];
    add(RecordKind::kSkill, id, json + "]" + more + "}");
    if (length > 0) host.aiskillcontroller.state.skill_length[id] = length;
  }

  StepFn step_;
};

}  // namespace battleai::testing
