// Effect 294: skills that move anybody are blocked, by cast condition.
#include <gtest/gtest.h>

#include <string>

#include "battleai/datadefs/attrtype.h"
#include "battleai/error.h"
#include "effects/effects.h"
#include "support/decision_world.h"

namespace battleai {
namespace {

using ::battleai::testing::DecisionWorld;
using ::battleai::testing::TestInnerEffect;

constexpr double kSkill = 5003;  // skill index 2 of the world's character

// An effect 294 on the character whose params list `conditions` (JSON).
TestInnerEffect& AddBlocker(DecisionWorld& w, double execid, const std::string& conditions) {
  std::string exec = "[294";
  for (int i = 1; i < 19; ++i)
    exec += ",0";
  w.add_record(
      RecordKind::kEffect, execid,
      R"({"conf":[1],"exec":)" + exec + R"(],"param":[)" + conditions + R"(],"tok":[[]]})");
  TestInnerEffect& blocker = w.host.add_innereffect(w.me, 294);
  blocker.state.innerexec = {execid, 294, 0};
  return blocker;
}

Eff294& Blocker(DecisionWorld& w) {
  return w.layer->g_effecthelper().get_eff<Eff294>();
}

TEST(Eff294, BlocksMovingSkillsOfTheListedCastConditions) {
  struct Case {
    const char* name;
    int castcondition;
    const char* exe;
    const char* conditions;
    bool blocked;
  };
  const Case cases[] = {
      {"listed condition, second exec moves", 12, "[20003,0,1,0,30001,0,2,0]", "[12]", true},
      {"condition not listed", 7, "[20003,0,1,0,30001,0,2,0]", "[12]", false},
      {"condition 0 is blocked under any effect 294", 0, "[30001,0,1,0]", "[5]", true},
      {"condition 0 without a move", 0, "[20003,0,1,0]", "[5]", false},
      {"a hurt whose hit exec moves", 12, "[20009,0,1,0]", "[3,12]", true},
      {"a move exec id of 0 or less is no move", 0, "[0,0,1,0,-30001,0,1,0]", "[]", false},
  };
  for (const Case& c : cases) {
    DecisionWorld w;
    std::string hurt = "[20009";
    for (int i = 2; i < 16; ++i)
      hurt += ",0";
    w.add_record(RecordKind::kHurt, 20009, R"({"conf":)" + hurt + ",30002]}");
    w.set_skill(kSkill, c.castcondition, "0", 1, 300, c.exe);
    AddBlocker(w, 70294, c.conditions);
    EXPECT_EQ(Blocker(w).is_skillidblocked(&w.me, kSkill), c.blocked) << c.name;
    EXPECT_EQ(Blocker(w).is_skillblocked(&w.me, 2), c.blocked) << c.name;
  }
}

TEST(Eff294, NothingIsBlockedWithoutTheEffect) {
  DecisionWorld w;
  w.set_skill(kSkill, 0, "0", 1, 300, "[30001,0,1,0]");
  EXPECT_FALSE(Blocker(w).is_skillidblocked(&w.me, kSkill));
  EXPECT_FALSE(Blocker(w).is_skillblocked(&w.me, 2));
}

// What is remembered is only that the skill's executions move: whether it is
// blocked follows the asking character's own effects 294 each time, so an
// effect that once listed the cast condition decides nothing afterwards.
TEST(Eff294, RemembersMovingSkillsButNotWhoseEffectListedThem) {
  DecisionWorld w;
  w.set_skill(kSkill, 12, "0", 1, 300, "[30001,0,1,0]");
  TestInnerEffect& blocker = AddBlocker(w, 70294, "[12]");
  EXPECT_TRUE(Blocker(w).is_skillidblocked(&w.me, kSkill));
  blocker.state.innerexec = {70295, 294, 0};
  AddBlocker(w, 70295, "[7]");
  EXPECT_FALSE(Blocker(w).is_skillidblocked(&w.me, kSkill));
}

// A skill index with no skill id in the `sk` list (beyond it, or no
// position at all) is a fault, raised after the record was asked for.
TEST(Eff294, SkillIndexWithoutASkillIdIsAnError) {
  for (double index : {5.0, 7.0, -1.0, 1.5}) {
    DecisionWorld w;
    w.me.state.effects.insert(294);
    try {
      Blocker(w).is_skillblocked(&w.me, index);
      ADD_FAILURE() << "no assertion for " << index;
    } catch (const AssertionError& e) {
      EXPECT_STREQ(e.what(), "skillid is nil!") << index;
    }
    EXPECT_EQ(w.host.log().count("get_attr(" + std::to_string(AttrType::ID) + ")"), 1u) << index;
  }
}

}  // namespace
}  // namespace battleai
