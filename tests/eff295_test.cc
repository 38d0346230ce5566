// Effect 295: a forced out-of-control action, and keeping the character in it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battleai/actions/actiontype.h"
#include "effects/effects.h"
#include "support/decision_world.h"

namespace battleai {
namespace {

using ::battleai::testing::DecisionWorld;
using ::battleai::testing::TestInnerEffect;
using Log = std::vector<std::string>;

// An effect exec record whose first inner effect is a 295 forcing action 12
// (fall down) for 30 + 5 x level ticks, with `valuebase` and the allowed
// actions `params` (JSON).
void AddRecord(DecisionWorld& w, double execid, int valuebase, const std::string& params) {
  // Counting from 0, the forced action 12 is element 5, valuebase element 6, and the ticks 30 and
  // 5 per level are elements 7 and 8. The loop adds ten zeros to these nine, making 19 elements.
  std::string exec = "[295,0,0,0,0,12," + std::to_string(valuebase) + ",30,5";
  for (int i = 10; i <= 19; ++i)
    exec += ",0";
  w.add_record(RecordKind::kEffect, execid,
               R"({"conf":[1],"exec":)" + exec + R"(],"param":[)" + params + R"(],"tok":[[]]})");
}

// Level 2 turns the record's ticks into 30 + 5 x 2 = 40, the length expected on entering. The
// rival as origin is what appears as char 2 in the forced action's call.
TestInnerEffect& AddForce(DecisionWorld& w, double execid) {
  TestInnerEffect& force = w.host.add_innereffect(w.me, 295);
  force.state.innerexec = {execid, 295, 0};
  force.state.origin = &w.rival;
  force.state.target = &w.me;
  force.state.skill_level = 2;
  return force;
}

Eff295& Force(DecisionWorld& w) {
  return w.layer->g_effecthelper().get_eff<Eff295>();
}

TEST(Eff295, EnteringForcesTheAction) {
  struct Case {
    const char* name;
    int valuebase;
    bool debuffed;
    bool has298;
    bool enters;
    bool unactionable;
  };
  // With valuebase 0 the character also gets the unactionable tag, with 1 it does not. A debuffed
  // inner effect or effect 298 refuses the entry before the host is called and before the tag is
  // set.
  const Case cases[] = {
      {"forced and unactionable", 0, false, false, true, true},
      {"forced", 1, false, false, true, false},
      {"debuffed", 0, true, false, false, false},
      {"under effect 298", 0, false, true, false, false},
  };
  for (const Case& c : cases) {
    DecisionWorld w;
    AddRecord(w, 70295, c.valuebase, "[6]");
    TestInnerEffect& force = AddForce(w, 70295);
    force.state.debuffed = c.debuffed;
    if (c.has298) w.me.state.effects.insert(298);
    EXPECT_EQ(Force(w).on_enter(&force), c.enters) << c.name;
    const Log expected =
        c.enters ? Log{"aiactioncontroller.outofcontrolaction_enter(char 1, 40, 12, char 2)"}
                 : Log{};
    EXPECT_EQ(w.entries(), expected) << c.name;
    EXPECT_EQ(w.me.state.tags.count("unactionable") > 0, c.unactionable) << c.name;
    if (c.enters) {
      // The action and its length are kept in the inner effect because check_do later forces from
      // these stored values.
      EXPECT_EQ(force.state.innerdata["actype"], Value(12)) << c.name;
      EXPECT_EQ(force.state.innerdata["totaltick"], Value(40)) << c.name;
    }
  }
}

// Allowed actions [6, 12]: in action 6 nothing is forced; in action 0 the
// stored action is forced again for the stored ticks.
TEST(Eff295, CheckForcesTheActionAgainOutsideTheAllowedOnes) {
  for (int action : {6, 0}) {
    DecisionWorld w;
    AddRecord(w, 70295, 0, "[6,12]");
    TestInnerEffect& force = AddForce(w, 70295);
    force.state.innerdata["actype"] = Value(12);
    // The stored 25 differs on purpose from the 40 that the record would give at level 2, so the
    // expected call shows which of the two is used.
    force.state.innerdata["totaltick"] = Value(25);
    const double answer = Force(w).check_do(&w.me, action);
    EXPECT_EQ(answer, action == 6 ? 0 : 1) << "action " << action;
    const Log expected =
        action == 6 ? Log{}
                    : Log{"aiactioncontroller.outofcontrolaction_enter(char 1, 25, 12, char 2)"};
    EXPECT_EQ(w.entries(), expected) << "action " << action;
    // can_change gives the matching answer: it allows the change exactly where check_do has
    // nothing to force.
    EXPECT_EQ(Force(w).can_change(&w.me, action), action == 6) << "action " << action;
  }
}

TEST(Eff295, TheLastInnerEffectGivesTheAnswer) {
  DecisionWorld w;
  AddRecord(w, 70295, 0, "[6]");
  AddRecord(w, 70296, 0, "[0]");
  for (double execid : {70295.0, 70296.0}) {
    TestInnerEffect& force = AddForce(w, execid);
    force.state.innerdata["actype"] = Value(12);
    force.state.innerdata["totaltick"] = Value(25);
  }
  // In action 0 the first inner effect, which allows 6, forces the action; the second allows 0 and
  // answers 0. That later answer replaces the first one's 1, though the forcing has already
  // happened.
  EXPECT_EQ(Force(w).check_do(&w.me, 0), 0);
  EXPECT_EQ(w.entries().size(), 1u);
}

TEST(Eff295, NoInnerEffectsNoAnswer) {
  DecisionWorld w;
  EXPECT_EQ(Force(w).check_do(&w.me, 0), 0);
  // Now the character has the effect number but still no inner effect to go with it, and the
  // answer stays 0.
  w.me.state.effects.insert(295);
  EXPECT_EQ(Force(w).check_do(&w.me, 0), 0);
  EXPECT_TRUE(w.entries().empty());
}

TEST(Eff295, ExitingLetsTheCharacterGo) {
  DecisionWorld w;
  AddRecord(w, 70295, 0, "[6]");
  TestInnerEffect& force = AddForce(w, 70295);
  w.me.state.currentaction = FALL_DOWN_ACTION;
  Force(w).on_exit(&force);
  // Leaving uses the same call as forcing, with a length of 0 ticks, and still names the action
  // and the origin.
  EXPECT_EQ(w.entries(), Log{"aiactioncontroller.outofcontrolaction_enter(char 1, 0, 12, char 2)"});
}

}  // namespace
}  // namespace battleai
