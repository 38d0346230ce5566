// Target lock: forced, confirmed and taunted targets, the charm and focus
// pools, the facing rule of effect 293, and the nearest-candidate scan.
#include "battleai/targets/locktarget.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battleai/actions/actiontype.h"
#include "battleai/datadefs/attrtype.h"
#include "battleai/datadefs/teamside.h"
#include "battleai/targets/characterhelper.h"
#include "support/layer_fixture.h"

namespace battleai {
namespace {

using ::battleai::testing::LayerFixture;
using ::battleai::testing::TestCharacter;

// The locking character stands at X 0 facing +X; rivals stand along X, so
// the distance to a rival is its X.
class LockTargetTest : public LayerFixture {
 protected:
  LockTargetTest()
      : me(host.add_character(1, kOur)),
        near(add(11, kEnemy, 10)),
        far(add(12, kEnemy, 40)),
        farther(add(13, kEnemy, 70)) {}

  TestCharacter& add(double myid, int side, double x) {
    TestCharacter& c = host.add_character(myid, side);
    c.state.attrs[AttrType::X] = x;
    return c;
  }

  Character* lock(bool is_judgeby297 = false) {
    return layer->g_characterhelper().locktarget(&me, is_judgeby297);
  }

  TestCharacter& me;
  TestCharacter& near;
  TestCharacter& far;
  TestCharacter& farther;
};

TEST_F(LockTargetTest, ForcedSelfAttackWinsOverAConfirmedTarget) {
  host.aieffectcaster.set_special(&me, 248, 1);
  me.state.currenttarget = &far;
  me.state.currenttargetconfirmed = true;
  me.state.tmp_rivals = {&near};
  EXPECT_EQ(lock(), &me);
}

// A confirmed or taunting current target is kept even when it can no longer
// be attacked, unless the character duels somebody else.
TEST_F(LockTargetTest, ConfirmedAndTauntedTargetsHoldOutsideAnotherDuel) {
  struct Case {
    bool confirmed;
    bool taunted;
    Character* current;
    Character* duel;
    Character* expected;
  };
  const Case cases[] = {
      {true, false, &far, nullptr, &far},       {true, false, &far, &far, &far},
      {true, false, &far, &near, nullptr},      {true, false, nullptr, &near, nullptr},
      {false, true, &far, nullptr, &far},       {false, true, &far, &near, nullptr},
      {false, true, nullptr, nullptr, nullptr},
  };
  far.state.attackable = false;
  me.state.tmp_rivals = {&near, &far};
  for (const Case& c : cases) {
    me.state.currenttargetconfirmed = c.confirmed;
    me.state.in_taunt = c.taunted;
    me.state.currenttarget = c.current;
    me.state.duel_target = c.duel;
    EXPECT_EQ(lock(), c.expected) << "confirmed " << c.confirmed << " taunted " << c.taunted;
  }
}

// Charmed by effect 253 (or as a summon under it), the character locks the
// nearest attackable member of its own side, never itself.
TEST_F(LockTargetTest, Effect253CharmLocksTheNearestFriendButSelf) {
  TestCharacter& friend_far = add(2, kOur, 50);
  TestCharacter& friend_near = add(3, kOur, 30);
  TestCharacter& friend_nearest = add(4, kOur, 20);
  friend_nearest.state.attackable = false;
  me.state.tmp_friends = {&me, &friend_far, &friend_nearest, &friend_near};
  me.state.tmp_rivals = {&near};
  for (bool by_tag : {false, true}) {
    if (by_tag) {
      host.aieffectcaster.set_special(&me, 253, 0);
      me.state.tags["summonincharm253"] = 1;
    } else {
      host.aieffectcaster.set_special(&me, 253, 1);
    }
    EXPECT_EQ(lock(), &friend_near) << "by tag " << by_tag;
  }
}

TEST_F(LockTargetTest, Effect280FocusTargetUnlessDeadOrCharmedByTheHost) {
  struct Case {
    int focus_action;
    bool charm;
    bool half_charm;
    Character* expected;
  };
  const Case cases[] = {
      {IDLE_ACTION, false, false, &farther}, {DEAD_ACTION1, false, false, &near},
      {DEAD_ACTION3, false, false, &near},   {IDLE_ACTION, true, false, &near},
      {IDLE_ACTION, false, true, &near},
  };
  me.state.effects.insert(280);
  me.state.focus_target = &farther;
  me.state.tmp_rivals = {&far, &near, &farther};
  for (const Case& c : cases) {
    farther.state.currentaction = c.focus_action;
    me.state.in_charm = c.charm;
    me.state.in_half_charm = c.half_charm;
    EXPECT_EQ(lock(), c.expected) << "focus action " << c.focus_action;
  }
  // No focus target: the nearest rival.
  me.state.in_charm = false;
  me.state.in_half_charm = false;
  me.state.focus_target = nullptr;
  EXPECT_EQ(lock(), &near);
}

TEST_F(LockTargetTest, FacingTestCountsEqualXAsFacing) {
  struct Case {
    double direction;
    double target_x;
    bool facing;
  };
  const Case cases[] = {
      {1, 150, true}, {1, 100, true},  {1, 50, false},
      {-1, 50, true}, {-1, 100, true}, {-1, 150, false},
  };
  me.state.attrs[AttrType::X] = 100;
  for (const Case& c : cases) {
    me.state.direction = c.direction;
    near.state.attrs[AttrType::X] = c.target_x;
    EXPECT_EQ(is_facingtarget(&me, &near), c.facing)
        << "direction " << c.direction << " target x " << c.target_x;
  }
}

// Under effect 293 a rival behind the character is never locked, even alone;
// a rival at the same X is.
TEST_F(LockTargetTest, Effect293PassesOverRivalsBehind) {
  me.state.effects.insert(293);
  me.state.direction = -1;
  me.state.tmp_rivals = {&near};
  EXPECT_EQ(lock(), nullptr);

  TestCharacter& level = add(14, kEnemy, 0);
  level.state.attrs[AttrType::Y] = 90;
  me.state.tmp_rivals = {&near, &level};
  EXPECT_EQ(lock(), &level);
}

TEST_F(LockTargetTest, NearestWinsAndTiesGoToTheEarlierCandidate) {
  TestCharacter& tie_behind = add(15, kEnemy, -10);  // as near as `near`
  me.state.tmp_rivals = {&farther, &tie_behind, &near, &far};
  EXPECT_EQ(lock(), &tie_behind);
  me.state.tmp_rivals = {&farther, &near, &tie_behind, &far};
  EXPECT_EQ(lock(), &near);
}

TEST_F(LockTargetTest, CandidatesAtTheFarthestDistanceAreNeverTaken) {
  TestCharacter& edge = add(16, kEnemy, 100000000);
  TestCharacter& inside = add(17, kEnemy, 99999999);
  me.state.tmp_rivals = {&edge};
  EXPECT_EQ(lock(), nullptr);
  me.state.tmp_rivals = {&edge, &inside};
  EXPECT_EQ(lock(), &inside);
}

TEST_F(LockTargetTest, ScanSkipsUnattackableOutOfDuelAndHiddenCandidates) {
  me.state.tmp_rivals = {&near, &far, &farther};

  near.state.attackable = false;
  EXPECT_EQ(lock(), &far);

  // In a duel only the duel opponent is locked.
  me.state.duel_target = &farther;
  EXPECT_EQ(lock(), &farther);
  me.state.duel_target = nullptr;

  // Effect 297 hiding `far` from the other side counts only for a
  // single-target skill.
  host.add_innereffect(far, 297).state.changevalue = 1;
  EXPECT_EQ(lock(false), &far);
  EXPECT_EQ(lock(true), &farther);
}

// The host is asked in a fixed order; attackability never ignores the
// can-be-attacked state, and effect 297 is asked only for a single-target
// skill.
TEST_F(LockTargetTest, AsksTheHostInOrder) {
  me.state.tmp_rivals = {&near};
  me.state.duel_target = &near;
  for (bool is_judgeby297 : {false, true}) {
    host.log().clear();
    EXPECT_EQ(lock(is_judgeby297), &near);
    std::vector<std::string> expected = {
        "aieffectcaster.check_exert_special_effect(char 1, 248, 0)",
        "char 1.get_duel_target()",
        "char 1.get_currenttarget()",
        "char 1.is_currenttargetconfirmed()",
        "char 1.is_in_taunt()",
        "aieffectcaster.check_exert_special_effect(char 1, 253, 0)",
        "char 1.has_tag(summonincharm253)",
        "char 1.is_in_charm()",
        "char 1.is_in_half_charm()",
        "char 1.has_effect(280)",
        "char 1.get_tmp_rivals()",
        "char 11.canbeattack(char 1, false)",
    };
    if (is_judgeby297) expected.push_back("char 11.has_effect(297)");
    expected.push_back("char 11.get_myid()");  // the duel opponent
    expected.push_back("char 11.get_myid()");  // the candidate
    expected.push_back("char 1.has_effect(293)");
    expected.push_back("aiactioncontroller.distance_to_character(char 1, char 11)");
    EXPECT_EQ(host.log().entries(), expected) << host.log().str();
  }
}

// With effect presence the locking character's set is asked first, and its
// own effect questions only for the numbers in it; the lock is the same.
TEST_F(LockTargetTest, WithPresenceOnlyOwnEffectsOfTheSetAreAsked) {
  host.aieffectcaster.offer_presence = true;
  me.state.tmp_rivals = {&near};
  me.state.duel_target = &near;
  EXPECT_EQ(lock(true), &near);
  const std::vector<std::string> expected = {
      "aieffectcaster.get_present_effects(char 1)",
      "char 1.get_duel_target()",
      "char 1.get_currenttarget()",
      "char 1.is_currenttargetconfirmed()",
      "char 1.is_in_taunt()",
      "char 1.has_tag(summonincharm253)",
      "char 1.is_in_charm()",
      "char 1.is_in_half_charm()",
      "char 1.get_tmp_rivals()",
      "char 11.canbeattack(char 1, false)",
      "char 11.has_effect(297)",  // the candidate's own effects are asked as before
      "char 11.get_myid()",
      "char 11.get_myid()",
      "aiactioncontroller.distance_to_character(char 1, char 11)",
  };
  EXPECT_EQ(host.log().entries(), expected) << host.log().str();

  // Effects in the set are asked, each candidate again for 293.
  me.state.duel_target = nullptr;
  me.state.effects.insert(293);
  me.state.direction = -1;
  me.state.tmp_rivals = {&near, &far};
  host.log().clear();
  EXPECT_EQ(lock(), nullptr);
  EXPECT_EQ(host.log().filter("has_effect(293)").size(), 2u) << host.log().str();
  host.aieffectcaster.set_special(&me, 248, 1);
  EXPECT_EQ(lock(), &me);
}

// In a duel without a known opponent nobody is locked, as target search
// finds nobody then; without any duel the host is asked once whether one
// holds.
TEST_F(LockTargetTest, DuelWithoutOpponentLocksNobody) {
  TestCharacter dueller(host.log(), 2, kOur);
  dueller.state.induel = true;  // the host names no opponent
  dueller.state.tmp_rivals = {&near, &far};
  EXPECT_EQ(layer->g_characterhelper().locktarget(&dueller), nullptr);
  dueller.state.currenttarget = &far;
  dueller.state.currenttargetconfirmed = true;
  EXPECT_EQ(layer->g_characterhelper().locktarget(&dueller), nullptr);

  me.state.tmp_rivals = {&near, &far};
  host.log().clear();
  EXPECT_EQ(lock(), &near);
  EXPECT_EQ(host.log().filter("is_induel"), (std::vector<std::string>{"char 1.is_induel()"}));
}

TEST_F(LockTargetTest, NoPoolLocksNobody) {
  EXPECT_EQ(lock(), nullptr);
  EXPECT_TRUE(host.log().filter("distance_to_character").empty());
}

}  // namespace
}  // namespace battleai
