// The action selector: the order of its exits, silences, the swap to the
// normal attack, target choice, the skipped cool-down, facing, moving and
// the slip after an attack.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "battleai/actions/actionhelper.h"
#include "battleai/error.h"
#include "support/decision_world.h"

namespace battleai {
namespace {

using ::battleai::testing::AttackEntry;
using ::battleai::testing::DecisionWorld;
using ::battleai::testing::ForceAttackEntry;
using ::battleai::testing::IdleEntry;
using ::battleai::testing::kMoveEntry;
using ::battleai::testing::kTurnEntry;
using ::battleai::testing::TestCharacter;
using Log = std::vector<std::string>;

// Ids of the character's skills. The expected entries give the level last, and it follows the id:
// 5001 enters at level 1, 5003 at level 3, 5005 at level 5.
constexpr double kNormal = 5001;
constexpr double kUltra = 5002;
constexpr double kSkill2 = 5003;
constexpr double kSkill3 = 5004;
constexpr double kSkill4 = 5005;

void Select(DecisionWorld& w) {
  w.layer->g_actionhelper().action_selector(&w.me);
}

// Each case sets its own condition and every later one: the earliest
// condition decides, and nothing after it is asked.
TEST(ActionSelector, EarlyExitsComeInOrder) {
  using Condition = std::function<void(DecisionWorld&)>;
  // In the order the selector asks them; position i here belongs to position i of `decided`, so a
  // new exit needs an entry in both lists at the same place.
  const Condition conditions[] = {
      [](DecisionWorld& w) { w.me.state.roletype = 2; },
      [](DecisionWorld& w) { w.me.state.currentaction = DEAD_ACTION2; },
      [](DecisionWorld& w) { w.host.aieffectcaster.set_special(&w.me, 129, 1); },
      [](DecisionWorld& w) { w.me.state.tags["deadattacking"] = 1; },
      [](DecisionWorld& w) {
        std::string exec = "[295";
        for (int i = 2; i <= 19; ++i)
          exec += ",0";
        w.add_record(RecordKind::kEffect, 70295,
                     R"({"conf":[1],"exec":)" + exec + R"(],"param":[[6]],"tok":[[]]})");
        testing::TestInnerEffect& force = w.host.add_innereffect(w.me, 295);
        force.state.innerexec = {70295, 295, 0};
        // The origin and the two values below come back in the expected call:
        // outofcontrolaction_enter(char 1, 25, 12, char 2) has the length 25, the type 12 and the
        // rival as char 2.
        force.state.origin = &w.rival;
        force.state.innerdata["actype"] = Value(12);
        force.state.innerdata["totaltick"] = Value(25);
      },
      [](DecisionWorld& w) { w.host.aicontext.state.needadjusting.insert(1); },
      [](DecisionWorld& w) {
        // Both parts matter: the effect sends the selector to check_do_266, and the true answer
        // ends the run there with no action entered. The last case lacks the effect, and its
        // expected log has no such call.
        w.me.state.effects.insert(266);
        w.host.aieffectcaster.set_answer("check_do_266", &w.me, Value(true));
      },
      [](DecisionWorld& w) { w.me.state.skills.clear(); },
  };
  // Checks that were asked and passed stay in the log, so the later exits repeat these lines as a
  // growing prefix.
  const std::string hold = "aieffectcaster.check_exert_special_effect(char 1, 129, 0)";
  const std::string deadattack = "char 1.has_tag(deadattacking)";
  const std::string adjusting = "aicontext.is_needadjusting(char 1)";
  // The empty second list means that a character in DEAD_ACTION2 ends the run before any traced
  // call is made.
  const Log decided[] = {
      {"aiactioncontroller.captain_action_selector(char 1)"},
      {},
      {hold},
      {hold, deadattack, "char 1.set_actionatt(5, 1)", IdleEntry(1)},
      {hold, deadattack, "aiactioncontroller.outofcontrolaction_enter(char 1, 25, 12, char 2)"},
      {hold, deadattack, adjusting, kMoveEntry},
      {hold, deadattack, adjusting, "aieffectcaster.check_do_266(char 1)"},
      {hold, deadattack, adjusting, "char 1.get_skill_list()", IdleEntry(1)},
  };
  for (std::size_t first = 0; first < std::size(conditions); ++first) {
    DecisionWorld w;
    // For first = 3 this sets conditions 3 to 7 and leaves 0 to 2 unset, so the log must show the
    // hold check passing and the dead attack deciding.
    for (std::size_t i = first; i < std::size(conditions); ++i)
      conditions[i](w);
    Select(w);
    EXPECT_EQ(w.trace({"captain_action_selector", "(char 1, 129", "has_tag(deadattacking)",
                       "set_actionatt(5", "outofcontrolaction_enter", "is_needadjusting",
                       "check_do_266", "get_skill_list", "aiactioncontroller.enter_"}),
              decided[first])
        << "first condition " << first << "\n"
        << w.host.log().str();
  }
}

// With hit points left, a finished dead attack costs one tick: the tag goes, the attack is noted
// as the old action and the character idles for 1.
TEST(ActionSelector, DeadAttackDoneLeavesTheTagAndWaitsWhileAlive) {
  DecisionWorld w;
  w.me.state.tags["deadattacking"] = 1;
  Select(w);
  EXPECT_FALSE(w.me.state.tags.count("deadattacking"));
  EXPECT_EQ(w.me.state.actionatt[ActionAttType::OLD_ACTION], ATTACK_ACTION);
  EXPECT_EQ(w.entries(), Log{IdleEntry(1)});
}

// Same tag, but with no hit points left the run enters DEAD_ACTION1 instead of idling, and the old
// action ends as 0 rather than the attack.
TEST(ActionSelector, DeadAttackDoneAtZeroHitPointsDies) {
  DecisionWorld w;
  w.me.state.tags["deadattacking"] = 1;
  w.me.state.attrs[AttrType::HP] = 0;
  Select(w);
  EXPECT_FALSE(w.me.state.tags.count("deadattacking"));
  EXPECT_EQ(w.me.state.currentaction, DEAD_ACTION1) << w.host.log().str();
  EXPECT_EQ(w.me.state.actionatt[ActionAttType::OLD_ACTION], 0);
}

// Sequence [0, 2, 1, 3]: position 0 the normal attack, 1 skill index 2,
// 2 the ultra. Silenced picks wait the attack interval (30) and still move
// the sequence on; effect 114 turns a skill into the normal attack before
// effect 124 is looked at.
TEST(ActionSelector, SilencesAndTheirImmunity) {
  struct Case {
    const char* name;
    std::set<int> effects;
    bool is_immune;
    double position;
    std::string entry;
    double stored;   // stored sequence position afterwards
    double skillid;  // slot SKILL_ID afterwards
  };
  // After an attack entry the stored position is still one behind the pick, while a wait stores
  // the pick itself: position 1 leaves 0 after an attack and 1 after a wait. Likewise SKILL_ID
  // holds the silenced skill after a wait and 0 after an attack.
  const Case cases[] = {
      {"no normal attack", {115}, false, 0, IdleEntry(30), 0, kNormal},
      {"no normal attack, a skill", {115}, false, 1, AttackEntry(1, kSkill2, 3), 0, 0},
      {"only ultra, normal attack", {124}, false, 0, IdleEntry(30), 0, kNormal},
      {"only ultra, a skill", {124}, false, 1, IdleEntry(30), 1, kSkill2},
      {"only ultra, the ultra", {124}, false, 2, AttackEntry(2, kUltra, 2), 1, 0},
      {"no skill", {114}, false, 1, AttackEntry(1, kNormal, 1), 0, 0},
      {"no skill and only ultra", {114, 124}, false, 1, AttackEntry(1, kNormal, 1), 0, 0},
      {"immune to no normal attack", {115}, true, 0, AttackEntry(0, kNormal, 1), -1, 0},
      {"immune to no skill", {114}, true, 1, AttackEntry(1, kSkill2, 3), 0, 0},
      {"only ultra holds despite immunity", {124}, true, 0, IdleEntry(30), 0, kNormal},
  };
  for (const Case& c : cases) {
    DecisionWorld w;
    w.me.state.effects = c.effects;
    if (c.is_immune) {
      // Immunity is kept by skill index, not by sequence position. With the sequence [0, 2, 1, 3],
      // position 1 is index 2 and position 2 is index 1; positions above 2 are not mapped.
      const double index = c.position == 0 ? 0 : (c.position == 1 ? 2 : 1);
      w.host.aiskillcontroller.state.ignoresilence_by_index.insert({1, index});
    }
    w.pick_position(c.position);
    Select(w);
    EXPECT_EQ(w.entries(), Log{c.entry}) << c.name << "\n" << w.host.log().str();
    EXPECT_EQ(w.me.state.skillseqindex, c.stored) << c.name;
    EXPECT_EQ(w.me.state.actionatt[ActionAttType::SKILL_ID], c.skillid) << c.name;
  }
}

// Effect 126 switches to the second sequence, so position 0 there picks index 3, skill 5004. Its
// silenced wait moves skillseqindex2 to 0 while the first sequence keeps its -1.
TEST(ActionSelector, SilencedPickUnderTheSecondSequenceMovesThatSequence) {
  DecisionWorld w;
  w.me.state.effects = {124, 126};  // second sequence [3]
  Select(w);
  EXPECT_EQ(w.entries(), Log{IdleEntry(30)});
  EXPECT_EQ(w.me.state.skillseqindex2, 0);
  EXPECT_EQ(w.me.state.skillseqindex, -1);
  EXPECT_EQ(w.me.state.actionatt[ActionAttType::SKILL_ID], kSkill3);
}

// The picked skill (index 2, skill 5003) may swap for the normal attack:
// effect 248 forces it without a draw; cast condition 6 draws exactly once
// when the skill gets as far as its chance.
TEST(ActionSelector, SwapToTheNormalAttackDrawsOnlyWhenItReachesTheChance) {
  // `draws` lists the random numbers the run must use up; an empty list means that the outcome has
  // to be reached without a draw.
  struct Case {
    const char* name;
    int castcondition;
    const char* chance;
    std::vector<double> draws;
    bool is_forceself;
    std::string entry;
  };
  // The swap needs a draw strictly below the chance: 10 < 30 swaps, 30 does not. A list gives its
  // first number, so 39.5 < 40 swaps. An empty list keeps the skill without drawing.
  const Case cases[] = {
      {"draw below the chance", 6, "30", {10}, false, AttackEntry(1, kNormal, 1)},
      {"draw at the chance", 6, "30", {30}, false, AttackEntry(1, kSkill2, 3)},
      {"chance from a list", 6, "[40,0]", {39.5}, false, AttackEntry(1, kNormal, 1)},
      {"empty list", 6, "[]", {}, false, AttackEntry(1, kSkill2, 3)},
      {"another cast condition", 0, "30", {}, false, AttackEntry(1, kSkill2, 3)},
      {"effect 248", 6, "30", {}, true, AttackEntry(1, kNormal, 1)},
  };
  for (const Case& c : cases) {
    DecisionWorld w;
    // The arguments are the skill id, its cast condition, the cast parameter as JSON text (here
    // the chance) and the search type.
    w.set_skill(kSkill2, c.castcondition, c.chance, 1);
    for (double d : c.draws)
      w.host.aicontext.script_randomnumber({d});
    if (c.is_forceself) w.host.aieffectcaster.set_special(&w.me, 248, 1);
    w.pick_position(1);
    Select(w);
    EXPECT_EQ(w.entries().back(), c.entry) << c.name << "\n" << w.host.log().str();
    EXPECT_EQ(w.host.log().count("get_randomnumber()"), c.draws.size()) << c.name;
    EXPECT_EQ(w.host.aicontext.draws_left(), 0u) << c.name;
    // Effect 248 also turns the attack on the character itself; a swap by chance keeps the rival.
    EXPECT_EQ(w.me.state.currenttarget, c.is_forceself ? &w.me : &w.rival) << c.name;
  }
}

TEST(ActionSelector, SwapSkillWithoutAChanceIsAConfigurationFault) {
  DecisionWorld w;
  // A null chance throws, whereas the empty list in the table above quietly keeps the skill.
  w.set_skill(kSkill2, 6, "null", 1);
  w.pick_position(1);
  EXPECT_THROW(Select(w), AssertionError);
}

// The level that enters the attack is the skill's own level, even when the
// normal skill is named with another level.
TEST(ActionSelector, SwappedNormalAttackEntersAtTheSkillsOwnLevel) {
  DecisionWorld w;
  // Level 9 differs from the skill's own level 1, so an entry that took its level from normalskill
  // would show 9.
  w.me.state.normalskill = IdLevel{kNormal, 9};
  w.host.aieffectcaster.set_special(&w.me, 248, 1);
  Select(w);
  EXPECT_EQ(w.entries(), Log{AttackEntry(0, kNormal, 1)});
}

// Slot SKILL_ACTION_CD is 5 while the picked skill (index 2, 5003) is in range.
TEST(ActionSelector, CoolDownWaitsUnlessSkippedOrIgnored) {
  struct Case {
    const char* name;
    int castcondition;
    double skip;  // the skill id effect 240 answers
    Log entries;
    double slot_after;
    bool is_nocdattack;
  };
  // Waiting leaves the slot at 5, for the selector does not count it down. Cast condition 13
  // clears it but still idles this tick. A valid skip enters skill 5005 by force at position 0,
  // although position 1 was picked. Skill 7777 is not among the character's skills, so the
  // cool-down holds.
  const Case cases[] = {
      {"waits", 0, 0, {IdleEntry(1)}, 5, false},
      {"ignoring skill clears the slot and waits", 13, 0, {IdleEntry(1)}, 0, false},
      {"skipped by a skill of effect 240", 0, kSkill4, {ForceAttackEntry(0, kSkill4, 5)}, 0, true},
      {"effect 240 names a skill the character lacks", 0, 7777, {IdleEntry(1)}, 5, false},
  };
  for (const Case& c : cases) {
    DecisionWorld w;
    w.set_skill(kSkill2, c.castcondition, "0", 1);
    w.me.state.actionatt[ActionAttType::SKILL_ACTION_CD] = 5;
    if (c.skip > 0) w.host.aieffectcaster.set_answer("check_do_240", &w.me, Value(c.skip));
    w.pick_position(1);
    Select(w);
    EXPECT_EQ(w.entries(), c.entries) << c.name << "\n" << w.host.log().str();
    EXPECT_EQ(w.me.state.actionatt[ActionAttType::SKILL_ACTION_CD], c.slot_after) << c.name;
    EXPECT_EQ(w.me.state.tags.count("nocdattack") > 0, c.is_nocdattack) << c.name;
    // Effect 240 is spent once, and only when its skill really attacks; a refused skip must leave
    // it unused.
    EXPECT_EQ(w.host.log().count("change_special_effect(char 1, 240, 1)"),
              c.is_nocdattack ? 1u : 0u)
        << c.name;
  }
}

TEST(ActionSelector, SkillIgnoringTheCoolDownAttacksOnTheNextRun) {
  DecisionWorld w;
  w.set_skill(kSkill2, 17, "0", 1);
  w.me.state.actionatt[ActionAttType::SKILL_ACTION_CD] = 5;
  w.pick_position(1);
  Select(w);
  EXPECT_EQ(w.entries(), Log{IdleEntry(1)});
  w.host.log().clear();
  w.me.state.currentaction = IDLE_ACTION;
  Select(w);
  EXPECT_EQ(w.entries(), Log{AttackEntry(1, kSkill2, 3)});
  // The slot is already 0 on the second run, so effect 240 has nothing to skip and is not asked.
  EXPECT_EQ(w.host.log().count("check_do_240"), 0u);
}

// A special skill of condition 16 goes before the skill of effect 240: the
// skip is dropped and the special skill attacks at once.
TEST(ActionSelector, ConditionSixteenSkillAttacksInsteadOfTheSkippingSkill) {
  DecisionWorld w;
  w.set_skill(kSkill3, 16, "0", 1);
  // Skill 5004 is added as a special skill of condition 16 with index 3 and level 4; the record
  // above carries the same condition.
  w.host.add_special_skill(w.me, 16, kSkill3, 3, 4);
  w.me.state.actionatt[ActionAttType::SKILL_ACTION_CD] = 5;
  w.host.aieffectcaster.set_answer("check_do_240", &w.me, Value(kSkill4));
  Select(w);
  // Position -1 marks an attack that does not come from the sequence.
  EXPECT_EQ(w.entries(), Log{AttackEntry(-1, kSkill3, 4)});
  EXPECT_EQ(w.me.state.actionatt[ActionAttType::SKILL_ACTION_CD], 0);
  EXPECT_FALSE(w.me.state.tags.count("nocdattack"));
  EXPECT_EQ(w.host.log().count("change_special_effect"), 0u);
}

// A target behind the character turns it first, unless effect 182 holds;
// effect 293 waits a tick instead of turning.
TEST(ActionSelector, TurnsToATargetBehindUnlessEffect182) {
  struct Case {
    const char* name;
    double direction;
    double rival_x;
    std::set<int> effects;
    std::string entry;
  };
  // The target is behind when its offset times the direction is negative: -100 * 1 turns, -100 *
  // -1 attacks. An offset of 0 counts as in front.
  const Case cases[] = {
      {"in front", 1, 100, {}, AttackEntry(0, kNormal, 1)},
      {"behind", 1, -100, {}, kTurnEntry},
      {"behind, facing -x", -1, 100, {}, kTurnEntry},
      {"in front, facing -x", -1, -100, {}, AttackEntry(0, kNormal, 1)},
      {"same x", 1, 0, {}, AttackEntry(0, kNormal, 1)},
      {"behind under effect 182", 1, -100, {182}, AttackEntry(0, kNormal, 1)},
      {"behind under effect 293", 1, -100, {293}, IdleEntry(1)},
  };
  for (const Case& c : cases) {
    DecisionWorld w;
    w.me.state.direction = c.direction;
    w.rival.state.attrs[AttrType::X] = c.rival_x;
    w.me.state.effects = c.effects;
    Select(w);
    EXPECT_EQ(w.entries().back(), c.entry) << c.name << "\n" << w.host.log().str();
  }
}

// Range 300: the character attacks within it and inside the battlefield,
// otherwise it notes the skill and moves.
TEST(ActionSelector, MovesWhenOutOfRangeOrOutsideTheBattlefield) {
  struct Case {
    const char* name;
    double rival_x;
    bool is_inside;
    std::string entry;
    double next_skill;
  };
  // The range itself still counts as reached: 300 attacks, 301 moves. Being outside the
  // battlefield forces the move even at distance 100.
  const Case cases[] = {
      {"in range", 100, true, AttackEntry(0, kNormal, 1), 0},
      {"at the range", 300, true, AttackEntry(0, kNormal, 1), 0},
      {"out of range", 301, true, kMoveEntry, kNormal},
      {"in range outside the battlefield", 100, false, kMoveEntry, kNormal},
  };
  for (const Case& c : cases) {
    DecisionWorld w;
    w.rival.state.attrs[AttrType::X] = c.rival_x;
    if (!c.is_inside) w.host.aicontext.state.outside_battlefield.insert(1);
    Select(w);
    EXPECT_EQ(w.entries().back(), c.entry) << c.name << "\n" << w.host.log().str();
    EXPECT_EQ(w.me.state.actionatt[ActionAttType::NEXT_SKILL_ID], c.next_skill) << c.name;
  }
}

// With no rival to choose, the run must end in a one-tick wait before an attack or a move, and
// leave no current target.
TEST(ActionSelector, NoTargetWaitsATick) {
  DecisionWorld w;
  w.me.state.tmp_rivals.clear();
  Select(w);
  EXPECT_EQ(w.entries(), Log{IdleEntry(1)});
  EXPECT_EQ(w.me.state.currenttarget, nullptr);
}

// Count 1 lets the run go on to an action; count 2 stops it after the target has been chosen,
// which is why currenttarget is checked in both rounds.
TEST(ActionSelector, SkillOnBeginCountTwoEndsTheRunWithoutAnAction) {
  for (double count : {1.0, 2.0}) {
    DecisionWorld w;
    w.me.state.tags["skonbegin"] = count;
    Select(w);
    EXPECT_EQ(w.entries().empty(), count == 2) << "count " << count;
    EXPECT_EQ(w.me.state.currenttarget, &w.rival) << "count " << count;
  }
}

// Search type 41 keeps a confirmed target: a confirmed target that died is
// replaced by the first character the skill finds, confirmed again. A second
// rival (myid 3) is the confirmed current target.
TEST(ActionSelector, ConfirmedTargetOfType41) {
  struct Case {
    const char* name;
    bool is_confirmed;
    bool is_dead;
    bool finds;
    int expected_target;  // myid of the current target afterwards; 0 for none
    bool searches;
  };
  // When the search finds nobody, the dead character 3 stays the target. Without confirmation the
  // current target stays empty, though the attack still starts.
  const Case cases[] = {
      {"confirmed target died, another found", true, true, true, 2, true},
      {"confirmed target died, nobody found", true, true, false, 3, true},
      {"confirmed target alive", true, false, true, 3, false},
      {"not confirmed", false, true, true, 0, false},
  };
  for (const Case& c : cases) {
    DecisionWorld w;
    TestCharacter& other = w.host.add_character(3, kEnemy);
    // In front and within range, so facing and distance cannot change the entry.
    other.state.attrs[AttrType::X] = 50;
    if (c.is_dead) other.state.currentaction = DEAD_ACTION1;
    w.set_skill(kNormal, 0, "0", 41);
    w.me.state.currenttarget = c.is_confirmed ? &other : nullptr;
    w.me.state.currenttargetconfirmed = c.is_confirmed;
    if (c.finds) w.host.aiactioncontroller.state.search_results[kNormal] = {&w.rival};
    Select(w);
    const double target = w.me.state.currenttarget ? w.me.state.currenttarget->get_myid() : 0;
    EXPECT_EQ(target, c.expected_target) << c.name << "\n" << w.host.log().str();
    EXPECT_EQ(w.me.state.currenttargetconfirmed, c.is_confirmed) << c.name;
    EXPECT_EQ(w.host.log().count("search_target_by_skill"), c.searches ? 1u : 0u) << c.name;
    EXPECT_EQ(w.entries().back(), AttackEntry(0, kNormal, 1)) << c.name;
  }
}

// Highest and lowest attribute searches that find anybody name the locked
// target as the special skill target, not the character found; the locked
// target is also the current target, and the character faces it.
TEST(ActionSelector, AttributeSearchFindingAnybodyNamesTheLockedTargetAsSpecialTarget) {
  // These types form two runs, 30 to 32 and 45 to 47; OtherSearchTypesDoNotSearch covers the
  // numbers on either side.
  for (int type : {30, 31, 32, 45, 46, 47}) {
    DecisionWorld w;
    TestCharacter& ally = w.host.add_character(3, kOur);
    ally.state.attrs[AttrType::X] = -50;  // behind: facing it would turn
    w.set_skill(kNormal, 0, "0", type);
    w.host.aiactioncontroller.state.search_results[kNormal] = {&ally};
    Select(w);
    EXPECT_EQ(w.me.state.specialskilltarget, &w.rival) << "type " << type;
    EXPECT_EQ(w.me.state.currenttarget, &w.rival) << "type " << type;
    EXPECT_EQ(w.entries(), Log{AttackEntry(0, kNormal, 1)}) << "type " << type;
  }
}

TEST(ActionSelector, AttributeSearchFindingNobodyLeavesNoSpecialTarget) {
  DecisionWorld w;
  // A stale value is set first; otherwise null at the end would not show that the run resets it.
  w.me.state.specialskilltarget = &w.me;  // cleared by the run
  w.set_skill(kNormal, 0, "0", 32);
  Select(w);
  EXPECT_EQ(w.me.state.specialskilltarget, nullptr);
  EXPECT_EQ(w.entries(), Log{AttackEntry(0, kNormal, 1)});
}

TEST(ActionSelector, OtherSearchTypesDoNotSearch) {
  // 29, 33, 44 and 48 are the neighbours of the two searching ranges, so an off-by-one in either
  // bound shows up here.
  for (int type : {1, 29, 33, 44, 48}) {
    DecisionWorld w;
    w.set_skill(kNormal, 0, "0", type);
    Select(w);
    EXPECT_EQ(w.host.log().count("search_target_by_skill"), 0u) << "type " << type;
    EXPECT_EQ(w.entries(), Log{AttackEntry(0, kNormal, 1)}) << "type " << type;
  }
}

// Effect 239 lets the character slip once the attack has started: a fall
// down for the slip length (position 4 of the inner effect's params), and
// effect 230 reacts.
TEST(ActionSelector, SlipAfterTheAttackStarted) {
  struct Case {
    const char* name;
    const char* params;
    bool has230;
    Log after_attack;
  };
  // The length comes before the action type, as in the forced action of the exit test. Both are 12
  // here, so a different slip length changes just the first.
  const Log fall = {"aiactioncontroller.outofcontrolaction_enter(char 1, 12, 12, char 2)",
                    "char 1.set_actionatt(13, 0)"};
  Log fall230 = fall;
  // Effect 230 is asked about after each fall; check_do_230 follows only when the character holds
  // it.
  fall230.push_back("char 1.has_effect(230)");
  fall230.push_back("aieffectcaster.check_do_230(char 1)");
  Log fall_no230 = fall;
  fall_no230.push_back("char 1.has_effect(230)");
  // The last list has three numbers and so no fourth position: nothing falls, and effect 230 is
  // not asked about even though it is held.
  const Case cases[] = {
      {"slips, effect 230 reacts", "[0,0,0,12]", true, fall230},
      {"slips", "[0,0,0,12]", false, fall_no230},
      {"no slip length", "[0,0,0]", true, {}},
  };
  for (const Case& c : cases) {
    DecisionWorld w;
    std::string exec = "[239";
    for (int i = 1; i < 19; ++i)
      exec += ",0";
    w.add_record(RecordKind::kEffect, 70001,
                 std::string(R"({"conf":[1],"exec":)") + exec + R"(],"param":[)" + c.params +
                     R"(],"tok":[[]]})");
    testing::TestInnerEffect& slip = w.host.add_innereffect(w.me, 239);
    // Record 70001 supplies the params, so this id must match the one added above.
    slip.state.innerexec = {70001, 239, 0};
    slip.state.origin = &w.rival;
    if (c.has230) w.me.state.effects.insert(230);
    w.host.aieffectcaster.set_innereffect_answer("check_do_239", &w.me, &slip);
    Select(w);
    const Log& log = w.host.log().entries();
    auto attack = std::find(log.begin(), log.end(), AttackEntry(0, kNormal, 1));
    ASSERT_NE(attack, log.end()) << c.name << "\n" << w.host.log().str();
    const Log after = w.trace(
        {"outofcontrolaction_enter", "set_actionatt(13", "has_effect(230)", "check_do_230"});
    EXPECT_EQ(after, c.after_attack) << c.name << "\n" << w.host.log().str();
  }
}

}  // namespace
}  // namespace battleai
