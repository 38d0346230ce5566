// The action helper: enter and exit hooks, turning, and the escape tests.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battleai/actions/actionhelper.h"
#include "battleai/actions/attackaction.h"
#include "battleai/actions/thinactions.h"
#include "battleai/config/configdata.h"
#include "battleai/context/aicontexthelper.h"
#include "battleai/datadefs/teamside.h"
#include "support/layer_fixture.h"

namespace battleai {
namespace {

using ::battleai::testing::LayerFixture;
using ::battleai::testing::RecordLayerFixture;
using ::battleai::testing::TestCharacter;
using Log = std::vector<std::string>;

class ActionHelperTest : public LayerFixture {
 protected:
  ActionHelperTest() : me(host.add_character(1, kOur)) {}

  ActionHelper& actions() { return layer->g_actionhelper(); }

  // Puts the character in `action` without recording anything.
  void set_action(int action) { me.state.currentaction = action; }

  TestCharacter& me;
};

TEST_F(ActionHelperTest, DidEnterActionClearsEffectIdOutsideEffectActions) {
  struct Case {
    int action;
    double expected_effect_id;
  };
  const Case cases[] = {
      {EFFECT_ACTION, 501}, {IDLE_ACTION, 0},  {MOVE_ACTION, 0},
      {IN_HURT_ACTION, 0},  {DEAD_ACTION1, 0}, {STRUCK_HOVER_ACTION, 0},
  };
  for (const Case& c : cases) {
    set_action(c.action);
    // The slot is filled anew for each case, since the case before may have set it to 0; 501 stays
    // only under EFFECT_ACTION.
    me.state.actionatt[ActionAttType::EFFECT_ID] = 501;
    actions().did_enter_action(&me);
    EXPECT_EQ(me.state.actionatt[ActionAttType::EFFECT_ID], c.expected_effect_id)
        << "action " << c.action;
  }
}

TEST_F(ActionHelperTest, DidEnterActionAsksTheHostEffectsInOrder) {
  set_action(MOVE_ACTION);
  me.state.vals["actioncausermyid"] = Value(7.0);
  actions().did_enter_action(&me);
  // The whole log is compared, so an added, missing or reordered call fails. Slot 13 is EFFECT_ID,
  // and the 7 read from the val is handed on to the check of effect 264.
  const Log expected = {
      "char 1.get_currentaction()",
      "char 1.set_actionatt(13, 0)",
      "char 1.get_val(actioncausermyid)",
      "aieffectcaster.eff264_check_do(char 1, 7, 2)",
      "aieffectcaster.eff279_check_do_enter_action(char 1, 2)",
      "aieffectcaster.eff281_check_do(char 1)",
  };
  EXPECT_EQ(host.log().entries(), expected) << host.log().str();
}

// Struck away, struck back and knocked down let effect 303 react; starting
// an attack lets effect 309 react; nothing else reaches either.
TEST_F(ActionHelperTest, DidEnterActionConsultsMoveAndAttackEffects) {
  struct Case {
    int action;
    bool asks303;
    bool asks309;
  };
  const Case cases[] = {
      {STRUCK_FLY_AWAY_ACTION, true, false}, {STRUCK_BACKWORD_ACTION, true, false},
      {FALL_DOWN_ACTION, true, false},       {STRUCK_HOVER_ACTION, false, false},
      {ATTACK_ACTION, false, true},          {IDLE_ACTION, false, false},
  };
  for (const Case& c : cases) {
    host.log().clear();
    set_action(c.action);
    actions().did_enter_action(&me);
    const Log& log = host.log().entries();
    ASSERT_GE(log.size(), 6u);
    // The effect checks come after the three host effect calls.
    EXPECT_EQ(log[5], "aieffectcaster.eff281_check_do(char 1)") << host.log().str();
    // The count looks for calls whose whole argument list is the effect number, so it tells that
    // the effect was asked about, not that it did something.
    EXPECT_EQ(host.log().count("(303)") > 0, c.asks303) << "action " << c.action;
    EXPECT_EQ(host.log().count("(309)") > 0, c.asks309) << "action " << c.action;
  }
}

// Effect 303 runs the executions of the move type it was given: one inner
// effect per move type, each with its own execution, shows which move type
// each action passes.
class ActionHelperMoveTypeTest : public RecordLayerFixture {
 protected:
  ActionHelperMoveTypeTest() : me(host.add_character(1, kOur)) {
    // Move type 2, for example, gets record 60302 with param [[2]] and execution 40002, so the id
    // that runs tells which move type was passed.
    for (int movetype = 1; movetype <= 3; ++movetype) {
      const double execid = 60300 + movetype;
      // The execution id is the sixth entry of the exec array, and the loop below fills the array
      // up with zeros to 19 entries.
      std::string exec = "[303,0,0,0,0," + std::to_string(40000 + movetype);
      for (int i = 6; i < 19; ++i)
        exec += ",0";
      add_record(RecordKind::kEffect, execid,
                 R"({"conf":[1,0,0,0,0,100],"exec":)" + exec + R"(],"param":[[)" +
                     std::to_string(movetype) + R"(]],"tok":[[]]})");
      testing::TestInnerEffect& ie = host.add_innereffect(me, 303);
      ie.state.innerexec = {execid, 303, 0};
      ie.state.origin = &me;
    }
  }

  TestCharacter& me;
};

TEST_F(ActionHelperMoveTypeTest, StruckAwayKnockedDownAndStruckBackPassTheirMoveTypes) {
  struct Case {
    int action;
    const char* execid;
  };
  const Case cases[] = {
      {STRUCK_FLY_AWAY_ACTION, "40001"},
      {FALL_DOWN_ACTION, "40002"},
      {STRUCK_BACKWORD_ACTION, "40003"},
  };
  for (const Case& c : cases) {
    host.log().clear();
    me.state.currentaction = c.action;
    layer->g_actionhelper().did_enter_action(&me);
    const Log runs = host.log().filter("execute_exec(");
    // All three inner effects are on the character, so exactly one run means that the other two
    // move types were turned down.
    ASSERT_EQ(runs.size(), 1u) << "action " << c.action << "\n" << host.log().str();
    // rfind from position 0 can only match at the start, and the comma keeps 40001 from matching a
    // longer id.
    EXPECT_EQ(runs[0].rfind(std::string("aicontext.execute_exec(") + c.execid + ",", 0), 0u)
        << runs[0];
  }
}

TEST_F(ActionHelperTest, ExitActionRunsTheHandlerThenTheEffect279Check) {
  struct Case {
    int action;
    std::vector<std::string> handler_calls;
  };
  // Idle, hurt, standing up and falling down leave through the same handler, which erases these
  // three tags whether or not they are set.
  const std::vector<std::string> outofcontrol = {
      "char 1.erase_tag(hurtresultstack)",
      "char 1.erase_tag(unactionable)",
      "char 1.erase_tag(besuppressed)",
  };
  // The move, turn and dead rows have no handler calls, yet the effect 279 check still follows,
  // with the number of the action that is left.
  const Case cases[] = {
      {IDLE_ACTION, outofcontrol},
      {IN_HURT_ACTION, outofcontrol},
      {STANDUP_ACTION, outofcontrol},
      {FALL_DOWN_ACTION, outofcontrol},
      {STRUCK_FLY_AWAY_ACTION, {"aiactioncontroller.struckflyaction_exit(char 1)"}},
      {STRUCK_BACKWORD_ACTION, {"aiactioncontroller.struckbackaction_exit(char 1)"}},
      {STRUCK_HOVER_ACTION, {"aiactioncontroller.struckhoveraction_exit(char 1)"}},
      {EFFECT_ACTION, {"aiactioncontroller.effectaction_exit(char 1)"}},
      {ATTACK_ACTION,
       {"aiactioncontroller.attackaction_exit(char 1)", "char 1.erase_tag(repeatskillending)",
        "char 1.erase_tag(repeatskillnotinterruptbeforeending)",
        "char 1.has_tag(exitattackbyforceattack)", "char 1.get_tag(foskeffcnt)"}},
      {MOVE_ACTION, {}},
      {TURN_ACTION, {}},
      {DEAD_ACTION2, {}},
  };
  for (const Case& c : cases) {
    host.log().clear();
    set_action(c.action);
    actions().exit_action(&me);
    // The action is read once, before the handler, and the same number goes to the check at the
    // end.
    Log expected = {"char 1.get_currentaction()"};
    expected.insert(expected.end(), c.handler_calls.begin(), c.handler_calls.end());
    expected.push_back("aieffectcaster.eff279_check_do_exit_action(char 1, " +
                       std::to_string(c.action) + ")");
    EXPECT_EQ(host.log().entries(), expected) << host.log().str();
  }
}

TEST_F(ActionHelperTest, AttackExitKillsFollowSkillTickEffectsAtTheEndOfTheUpdate) {
  set_action(ATTACK_ACTION);
  me.state.tags["repeatskillending"] = 1;
  // A count of 2 still leads to a single kill call.
  me.state.tags["foskeffcnt"] = 2;
  actions().exit_action(&me);
  EXPECT_FALSE(me.state.tags.count("repeatskillending"));
  // exit_action only puts the kill off; on_update_end carries it out. A kill call at this point
  // would mean that it ran within the update.
  EXPECT_TRUE(host.log().filter("kill_follow_skill_tick_effect").empty());
  layer->g_aihelper().on_update_end();
  EXPECT_EQ(host.log().filter("kill_follow_skill_tick_effect"),
            Log{"aieffectcaster.kill_follow_skill_tick_effect(char 1)"});

  // An attack that a forced attack replaced only drops the marker tag.
  host.log().clear();
  me.state.tags["exitattackbyforceattack"] = 1;
  // The handler is called directly, past exit_action and its effect 279 check. on_update_end has
  // to run as well, since a kill that was put off would show up only there.
  actions().attackaction().exit(&me);
  layer->g_aihelper().on_update_end();
  EXPECT_FALSE(me.state.tags.count("exitattackbyforceattack"));
  EXPECT_TRUE(host.log().filter("kill_follow_skill_tick_effect").empty());

  // on_exit leaves the follow-skill effects alone.
  host.log().clear();
  actions().attackaction().on_exit(&me);
  layer->g_aihelper().on_update_end();
  EXPECT_TRUE(host.log().filter("kill_follow_skill_tick_effect").empty());
}

TEST_F(ActionHelperTest, OutOfControlExitErasesItsTags) {
  // "keep" is the control: the handler does not know this tag, so it must outlast the exit while
  // the other three go.
  for (const char* tag : {"hurtresultstack", "unactionable", "besuppressed", "keep"}) {
    me.state.tags[tag] = 2;
  }
  set_action(FALL_DOWN_ACTION);
  actions().exit_action(&me);
  EXPECT_EQ(me.state.tags.size(), 1u);
  EXPECT_TRUE(me.state.tags.count("keep"));

  // Leaving a move keeps them.
  me.state.tags["unactionable"] = 1;
  // exit_action itself erases no tags; the out-of-control handler does, and a move does not go
  // through that handler.
  set_action(MOVE_ACTION);
  actions().exit_action(&me);
  EXPECT_TRUE(me.state.tags.count("unactionable"));
}

// A character under effect 293 never turns: it waits one idle tick instead.
TEST_F(ActionHelperTest, TurningWaitsOneIdleTickUnderEffect293) {
  using Entry = void (ActionHelper::*)(Character*);
  // Both entries are called through pointers to members, so the same checks cover the action
  // selector's and the move action's way of turning.
  const Entry entries[] = {&ActionHelper::on_action_selector_turntotarget,
                           &ActionHelper::on_moveaction_turntotarget};
  for (Entry entry : entries) {
    // The character is shared by all rounds, so the effect is put on or taken off each time.
    for (bool has293 : {false, true}) {
      host.log().clear();
      if (has293) {
        me.state.effects.insert(293);
      } else {
        me.state.effects.erase(293);
      }
      (actions().*entry)(&me);
      const std::string expected = has293 ? "aiactioncontroller.enter_idleaction(char 1, 1, char 1)"
                                          : "aiactioncontroller.enter_turnaction(char 1)";
      // Exactly one controller call is allowed, so a turn together with the wait fails too.
      EXPECT_EQ(host.log().with_prefix("aiactioncontroller."), Log{expected});
    }
  }
}

TEST_F(ActionHelperTest, EscapeTests) {
  // `stateanim` and `hurtresult` are the expected answers to two separate questions. They agree in
  // all rows but the last: EFFECT_ACTION under effect 281 escapes the hurt result but not the
  // state animation. The unactionable tag gives both, even to an idle character.
  struct Case {
    int action;
    bool unactionable;
    bool has281;
    bool stateanim;
    bool hurtresult;
  };
  const Case cases[] = {
      {STRUCK_FLY_AWAY_ACTION, false, false, true, true},
      {STRUCK_BACKWORD_ACTION, false, false, true, true},
      {STRUCK_HOVER_ACTION, false, false, true, true},
      {FALL_DOWN_ACTION, false, false, true, true},
      {IN_HURT_ACTION, false, false, false, false},
      {STANDUP_ACTION, false, false, false, false},
      {IDLE_ACTION, true, false, true, true},
      {EFFECT_ACTION, false, true, false, true},
  };
  for (const Case& c : cases) {
    set_action(c.action);
    // Tags and effects are emptied so that a row is judged by its own action and flags alone.
    me.state.tags.clear();
    if (c.unactionable) me.state.tags["unactionable"] = 1;
    me.state.effects.clear();
    if (c.has281) me.state.effects.insert(281);
    EXPECT_EQ(actions().is_escape_effect_stateanim(&me), c.stateanim) << "action " << c.action;
    EXPECT_EQ(actions().is_escape_hurt_result(&me), c.hurtresult) << "action " << c.action;
  }
}

TEST_F(ActionHelperTest, OnlyTheThreeDeadActionsAreDead) {
  // Every number below kActionTypeCount is tried, so an action added later is covered as well and
  // fails here if it counts as dead without being one of the three.
  for (int action = 0; action < kActionTypeCount; ++action) {
    const bool dead = action == DEAD_ACTION1 || action == DEAD_ACTION2 || action == DEAD_ACTION3;
    EXPECT_EQ(ActionHelper::is_deadaction(action), dead) << "action " << action;
  }
}

TEST_F(ActionHelperTest, ThinActionsForwardTheirArguments) {
  TestCharacter& causer = host.add_character(9, kEnemy);
  // The 12 in the first expected line is the number of FALL_DOWN_ACTION; the 12 in the second is
  // the plain argument given to idleaction. The causer shows up as char 9.
  actions().outofcontrolaction().enter(&me, 30, FALL_DOWN_ACTION, &causer);
  actions().idleaction().enter(&me, 12, &causer);
  const Log expected = {
      "aiactioncontroller.outofcontrolaction_enter(char 1, 30, 12, char 9)",
      "aiactioncontroller.enter_idleaction(char 1, 12, char 9)",
  };
  EXPECT_EQ(host.log().entries(), expected);
}

}  // namespace
}  // namespace battleai
