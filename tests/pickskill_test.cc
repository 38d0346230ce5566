// Skill picking: sequence stepping, special skills in their order, the
// range skill of effect 183, the alternative and second sequences, and the
// step of effect 231.
#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>
#include <vector>

#include "battleai/actions/actionhelper.h"
#include "battleai/actions/pickskill.h"
#include "support/decision_world.h"

namespace battleai {
namespace {

using ::battleai::testing::DecisionWorld;
using Log = std::vector<std::string>;

// Runs the real pickskill for the world's own character. The picker reaches its surroundings
// through the host, which logs the calls, so a test can check both the returned pick and what was
// asked on the way.
SkillPick Pick(DecisionWorld& w) {
  return w.layer->g_actionhelper().pickskill(&w.me);
}

// The four values are skill index, position in the sequence, skill id and special-skill condition.
// A pick from a sequence leaves the last two at -1, while a special skill fills them and has
// position -1 instead.
SkillPick FromSequence(double skillindex, double position) {
  return {skillindex, position, -1, -1};
}

// Compares the whole log, so an added, dropped or reordered host call in pickskill fails here even
// when the pick stays the same. The character holds none of the effects asked about, which lets
// the picker run through to the plain sequence step.
TEST(PickSkill, AsksInItsOrder) {
  DecisionWorld w;
  Pick(w);
  const Log expected = {
      "char 1.has_effect(294)",
      "char 1.get_skill_list()",
      "aicontext.is_monster_can_move(char 1)",
      "char 1.get_special_skill(16)",
      "char 1.get_special_skill(17)",
      "char 1.get_special_skill(13)",
      "char 1.get_special_skill(3)",
      "char 1.get_special_skill(11)",
      "char 1.get_special_skill(9)",
      "char 1.get_special_skill(12)",
      "char 1.has_effect(126)",
      "char 1.has_effect(183)",
      "aieffectcaster.get_eff_214_altattackseq(char 1, false)",
      "char 1.get_attr(0)",
      "aicontext.get_configdata_json(1, 900)",  // first use of the record
      "char 1.get_skillseqindex()",
      "char 1.has_effect(231)",
  };
  EXPECT_EQ(w.host.log().entries(), expected);
}

// A sequence of length 3 ([0, 2, 3]) steps cyclically from the stored
// position; the stored position is left to the attack entry.
TEST(PickSkill, SequenceStepsCyclically) {
  struct Case {
    double stored;
    SkillPick expected;
  };
  // From stored 0 the step gives position 1, which holds skill 2; from 2, the last position, it
  // wraps to 0. An out-of-range stored value restarts at 0 and is not reduced by the length: 7
  // would otherwise give (7 + 1) mod 3 = 2.
  const Case cases[] = {
      {-1, FromSequence(0, 0)}, {0, FromSequence(2, 1)}, {1, FromSequence(3, 2)},
      {2, FromSequence(0, 0)},  {7, FromSequence(0, 0)}, {-5, FromSequence(0, 0)},
  };
  for (const Case& c : cases) {
    DecisionWorld w;
    w.set_character_record(R"({"sk":[5001,5002,5003,5004,5005],"seq":[0,2,3]})");
    w.me.state.skillseqindex = c.stored;
    EXPECT_EQ(Pick(w), c.expected) << "stored " << c.stored;
    EXPECT_EQ(w.me.state.skillseqindex, c.stored) << "stored " << c.stored;
  }
}

// Effect 126 switches to `seq2` and its own stored position; effect 214's
// alternative sequence replaces either.
TEST(PickSkill, SecondAndAlternativeSequences) {
  struct Case {
    const char* name;
    const char* record;
    bool has126;
    std::optional<std::vector<double>> alternative;
    SkillPick expected;
    // The flag the host must see in the effect 214 question. It follows effect 126 itself, so it
    // is "true" even when the record has no `seq2` to switch to.
    const char* asked214;
  };
  const char* both = R"({"sk":[5001,5002,5003,5004,5005],"seq":[0,2],"seq2":[4,3]})";
  const char* first_only = R"({"sk":[5001,5002,5003,5004,5005],"seq":[0,2]})";
  // Both stored positions are 0, so every case steps to position 1 and the skill there tells which
  // sequence was used: 2 from `seq`, 3 from `seq2`, 4 from [3, 4, 1] and 1 from [3, 1].
  const Case cases[] = {
      {"first sequence", both, false, std::nullopt, FromSequence(2, 1), "false"},
      {"second sequence", both, true, std::nullopt, FromSequence(3, 1), "true"},
      {"no second sequence in the record", first_only, true, std::nullopt, FromSequence(2, 1),
       "true"},
      {"alternative sequence", both, false, std::vector<double>{3, 4, 1}, FromSequence(4, 1),
       "false"},
      {"alternative under effect 126", both, true, std::vector<double>{3, 1}, FromSequence(1, 1),
       "true"},
  };
  for (const Case& c : cases) {
    DecisionWorld w;
    w.set_character_record(c.record);
    w.me.state.skillseqindex = 0;
    w.me.state.skillseqindex2 = 0;
    if (c.has126) w.me.state.effects.insert(126);
    if (c.alternative) w.host.aieffectcaster.state.altattackseq[1] = *c.alternative;
    EXPECT_EQ(Pick(w), c.expected) << c.name;
    EXPECT_EQ(w.host.log().count(std::string("get_eff_214_altattackseq(char 1, ") + c.asked214), 1u)
        << c.name;
    // With the two stored positions equal, the pick cannot show which one was read; the log can.
    // Under effect 126 the second position is read even if the record lacks `seq2`.
    EXPECT_EQ(w.host.log().count("get_skillseqindex2()"), c.has126 ? 1u : 0u) << c.name;
  }
}

// Effect 231 answers the position instead of the step; a position outside
// the sequence (4 elements) picks nothing.
TEST(PickSkill, Effect231ChoosesThePosition) {
  struct Case {
    double answer;
    SkillPick expected;
  };
  // In the sequence [0, 2, 1, 3] the answer 2 means position 2, which holds skill 1. The answer 4
  // is one past the end, and a fractional 1.5 is refused, not rounded.
  const Case cases[] = {
      {2, FromSequence(1, 2)},   {0, FromSequence(0, 0)},    {3, FromSequence(3, 3)},
      {4, SkillPick::nothing()}, {-1, SkillPick::nothing()}, {1.5, SkillPick::nothing()},
  };
  for (const Case& c : cases) {
    DecisionWorld w;
    w.me.state.effects.insert(231);
    w.host.aieffectcaster.set_answer("check_do_231", &w.me, Value(c.answer));
    EXPECT_EQ(Pick(w), c.expected) << "answer " << c.answer;
    // The host is handed the sequence in use and the position the plain step would give, here 0.
    // It is asked once, even when its answer is unusable.
    EXPECT_EQ(w.host.log().count("aieffectcaster.check_do_231(char 1, [0, 2, 1, 3], 0)"), 1u)
        << w.host.log().str();
  }
}

TEST(PickSkill, NothingWithoutSkillsOrSequence) {
  struct Case {
    const char* name;
    std::optional<std::string> record;
    bool has_skills;
  };
  // An empty sequence and a missing one must both end in no pick, with no position computed from a
  // length of 0. The first case keeps the world's default record, so the cleared skill list is its
  // sole cause.
  const Case cases[] = {
      {"no skills", std::nullopt, false},
      {"empty sequence", R"({"sk":[5001],"seq":[]})", true},
      {"no sequence", R"({"sk":[5001]})", true},
  };
  for (const Case& c : cases) {
    DecisionWorld w;
    if (c.record) w.set_character_record(*c.record);
    if (!c.has_skills) w.me.state.skills.clear();
    EXPECT_EQ(Pick(w), SkillPick::nothing()) << c.name;
  }
}

// Special skills are tried in the order 16, 17, 13, 3, 11, 9, 12; each must
// be castable with a skill id above 0.
TEST(PickSkill, SpecialSkillsInTheirOrder) {
  struct Special {
    int condition;
    double skillid;
    double skillindex;
    bool castable;
  };
  struct Case {
    const char* name;
    std::vector<Special> specials;
    SkillPick expected;
  };
  // Several cases add the later condition first, so a picker that followed insertion order would
  // fail. A refused special skill, uncastable or with id 0, passes the turn to the next condition.
  // Condition 2 is not among those tried, so that case falls through to the sequence and picks
  // skill 0 at position 0.
  const Case cases[] = {
      {"16 before 17", {{17, 5004, 3, true}, {16, 5003, 2, true}}, {2, -1, 5003, 16}},
      {"17 when 16 cannot be cast", {{16, 5003, 2, false}, {17, 5004, 3, true}}, {3, -1, 5004, 17}},
      {"17 when 16 has no skill id", {{16, 0, 2, true}, {17, 5004, 3, true}}, {3, -1, 5004, 17}},
      {"13 before 12", {{12, 5005, 4, true}, {13, 5004, 3, true}}, {3, -1, 5004, 13}},
      {"3, 11, 9 in order",
       {{9, 5005, 4, true}, {11, 5004, 3, true}, {3, 5003, 2, true}},
       {2, -1, 5003, 3}},
      {"12 last", {{12, 5005, 4, true}}, {4, -1, 5005, 12}},
      {"other conditions are never asked", {{2, 5005, 4, true}}, FromSequence(0, 0)},
  };
  for (const Case& c : cases) {
    DecisionWorld w;
    for (const Special& s : c.specials) {
      w.host.add_special_skill(w.me, s.condition, s.skillid, s.skillindex, 1).state.castable =
          s.castable;
    }
    EXPECT_EQ(Pick(w), c.expected) << c.name << "\n" << w.host.log().str();
  }
}

TEST(PickSkill, NoSpecialSkillWhileMonstersMayNotMove) {
  DecisionWorld w;
  w.host.add_special_skill(w.me, 16, 5003, 2, 1);
  w.host.aicontext.state.monster_can_move = false;
  EXPECT_EQ(Pick(w), FromSequence(0, 0));
  // The move check comes before the special skills and skips the whole group, so not one condition
  // is asked. The sequence is still used.
  EXPECT_EQ(w.host.log().count("get_special_skill"), 0u);
}

// Effect 183's range skill is found in the sequence in use (-1 when it is
// not there) and that position is stored at once.
TEST(PickSkill, RangeSkillOfEffect183) {
  struct Case {
    const char* name;
    double rangeskill;
    bool has126;
    SkillPick expected;
    double stored;   // skillseqindex afterwards
    double stored2;  // skillseqindex2 afterwards
  };
  // The stored position starts at 2, which makes a write visible: skill 3 stores 3, and a skill
  // missing from the sequence stores -1. With no range skill (-1) the result is nothing, without
  // falling back to the sequence, and the 2 stays. Under effect 126 the write goes to
  // skillseqindex2 and skillseqindex keeps its 2.
  const Case cases[] = {
      {"in the sequence", 3, false, FromSequence(3, 3), 3, -1},
      {"first position", 0, false, FromSequence(0, 0), 0, -1},
      {"not in the sequence", 4, false, FromSequence(4, -1), -1, -1},
      {"none", -1, false, SkillPick::nothing(), 2, -1},
      {"in the second sequence", 3, true, FromSequence(3, 0), 2, 0},
  };
  for (const Case& c : cases) {
    DecisionWorld w;
    w.me.state.effects.insert(183);
    if (c.has126) w.me.state.effects.insert(126);
    w.me.state.skillseqindex = 2;
    w.host.aieffectcaster.state.rangeskillindex = c.rangeskill;
    EXPECT_EQ(Pick(w), c.expected) << c.name;
    EXPECT_EQ(w.me.state.skillseqindex, c.stored) << c.name;
    EXPECT_EQ(w.me.state.skillseqindex2, c.stored2) << c.name;
    // Effect 183 settles the pick before the alternative sequence is looked up, so effect 214 is
    // not consulted even when there is no range skill.
    EXPECT_EQ(w.host.log().count("get_eff_214"), 0u) << c.name;
  }
}

// Effect 294 blocks skills of condition 0 that move (exec 30001): the
// sequence [0, 2, 1, 3] steps past blocked indexes, once round at most.
TEST(PickSkill, BlockerStepsPastBlockedSkills) {
  struct Case {
    const char* name;
    std::set<double> moving;  // skill indexes whose skills move
    double stored;
    SkillPick expected;
    // Positions tried, counted through the effect 231 question, which is asked again at each step.
    std::size_t steps;
  };
  // In the wrapping case, stored 2 leads to position 3 (skill 3, blocked), then 0 (skill 0,
  // blocked), then 1 (skill 2, free): three steps. With everything blocked, positions 1, 2, 3 and
  // 0 are tried once and the search gives up, which keeps it from looping for ever.
  const Case cases[] = {
      {"nothing blocked", {}, 0, FromSequence(2, 1), 1},
      {"next blocked", {2}, 0, FromSequence(1, 2), 2},
      {"two blocked, wrapping", {3, 0}, 2, FromSequence(2, 1), 3},
      {"all four blocked", {0, 1, 2, 3}, 0, SkillPick::nothing(), 4},
  };
  for (const Case& c : cases) {
    DecisionWorld w;
    w.me.state.effects.insert(294);
    for (double index : c.moving) {
      w.set_skill(DecisionWorld::kSkillIds[static_cast<int>(index)], 0, "0", 1, 300,
                  "[30001,0,1,0]");
    }
    w.me.state.skillseqindex = c.stored;
    EXPECT_EQ(Pick(w), c.expected) << c.name;
    EXPECT_EQ(w.host.log().count("has_effect(231)"), c.steps) << c.name;
  }
}

// Under the blocker a position of effect 231 outside the sequence ends the
// stepping at once.
TEST(PickSkill, BlockerStopsAtAPositionOutsideTheSequence) {
  DecisionWorld w;
  w.me.state.effects = {294, 231};
  w.host.aieffectcaster.set_answer("check_do_231", &w.me, Value(9.0));
  EXPECT_EQ(Pick(w), SkillPick::nothing());
  // A count of 1 shows that the search ended on the bad answer; treating 9 as just another blocked
  // position would ask up to four times.
  EXPECT_EQ(w.host.log().count("check_do_231"), 1u);
}

TEST(PickSkill, BlockerPassesOverSpecialAndRangeSkills) {
  DecisionWorld w;
  w.me.state.effects.insert(294);
  w.set_skill(5004, 0, "0", 1, 300, "[30001,0,1,0]");  // index 3 moves
  w.host.add_special_skill(w.me, 16, 5004, 3, 1);
  w.host.add_special_skill(w.me, 17, 5003, 2, 1);
  // Condition 16 comes first but its skill 5004 moves, so the blocker refuses it and condition 17
  // is taken.
  EXPECT_EQ(Pick(w), (SkillPick{2, -1, 5003, 17}));

  // A separate world without special skills, since those are tried before effect 183 and would
  // win.
  DecisionWorld range;
  range.me.state.effects = {294, 183};
  range.set_skill(5004, 0, "0", 1, 300, "[30001,0,1,0]");
  range.host.aieffectcaster.state.rangeskillindex = 3;
  range.me.state.skillseqindex = 1;
  EXPECT_EQ(Pick(range), SkillPick::nothing());
  // Skill 3 sits at position 3, yet the stored 1 survives: a blocked range skill must not move the
  // stored position.
  EXPECT_EQ(range.me.state.skillseqindex, 1);
}

}  // namespace
}  // namespace battleai
