// Talents by trigger moment and side, and the random pick of one follow-up
// execution that skips effect executions cooling down on the target.
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "support/hurt_rig.h"
#include "support/wrappers.h"

namespace battleai::testing {
namespace {

// Talent 901: its level L triggers on moment L and runs exec 50100 + L.
std::string talent_levels() {
  // The entry's position in the array is the level. Level 2, for example, becomes
  // {"special_condition":[2,0,50102]}: the trigger first, the execution last.
  std::string out = "[";
  for (int level = 0; level <= 6; ++level) {
    out += (level ? "," : "") + std::string(R"({"special_condition":[)") + std::to_string(level) +
           ",0," + std::to_string(50100 + level) + "]}";
  }
  return out + "]";
}

// Both characters hold all seven levels, so what runs depends only on the trigger and on the side
// it applies to.
class TalentTest : public ::testing::Test {
 protected:
  TalentTest() {
    rig.add_record(RecordKind::kDomineer, 901, talent_levels());
    for (TestCharacter* c : {rig.attacker, rig.target}) {
      for (int level = 0; level <= 6; ++level)
        c->state.talents.push_back({901, double(level)});
    }
  }

  // Builds the expected log entry. The trigger fills the level's place too, because the two are
  // equal in this record, and the owner stands as both source and target of its own execution.
  std::string exec_of(int trigger, const char* owner) {
    return "aicontext.execute_exec(" + std::to_string(50100 + trigger) + ", 901, " +
           std::to_string(trigger) + ", " + owner + ", nil, " + owner + ", 0, nil, nil)";
  }

  HurtRig rig;
};

// NEVER and BY_HIT run nothing although both characters hold a talent for them. HIT is the one
// trigger that runs both sides.
TEST_F(TalentTest, EachTriggerRunsTheTalentsOfItsSides) {
  struct Case {
    int trigger;
    bool source_runs, target_runs;
  } cases[] = {
      {TalentTrigger::NEVER, false, false},
      {TalentTrigger::ALWAYS, true, false},
      {TalentTrigger::HIT, true, true},
      {TalentTrigger::BY_HIT, false, false},
      {TalentTrigger::DODGE, false, true},
      {TalentTrigger::BY_HURL, false, true},
      {TalentTrigger::IN_EFFECT_ACTION, true, false},
  };
  for (const Case& c : cases) {
    // The rig is shared by all cases, so the entries of the previous one must go first.
    rig.host.log().clear();
    rig.hurt().checkandexecutetalent(rig.attacker, rig.target, c.trigger);
    std::vector<std::string> expected;
    // The source is added before the target and the lists are compared in order, so for HIT the
    // source's talent must run first.
    if (c.source_runs) expected.push_back(exec_of(c.trigger, "char 1"));
    if (c.target_runs) expected.push_back(exec_of(c.trigger, "char 2"));
    EXPECT_EQ(rig.calls("execute_exec"), expected) << "trigger " << c.trigger;
  }
}

TEST_F(TalentTest, EitherSideMayBeAbsent) {
  rig.hurt().checkandexecutetalent(nullptr, rig.target, TalentTrigger::HIT);
  rig.hurt().checkandexecutetalent(rig.attacker, nullptr, TalentTrigger::HIT);
  // The log is not cleared between the two calls: the target's entry comes from the first, the
  // attacker's from the second.
  EXPECT_EQ(rig.calls("execute_exec"),
            (std::vector<std::string>{exec_of(TalentTrigger::HIT, "char 2"),
                                      exec_of(TalentTrigger::HIT, "char 1")}));
}

TEST_F(TalentTest, PairsWithoutRecordIdOrExecAreSkipped) {
  rig.add_record(RecordKind::kDomineer, 902, R"([{"special_condition":[1,0,0]}])");
  // Record 0 exists and names a real execution, so its pair is skipped because of the id 0 and not
  // for want of a record.
  rig.add_record(RecordKind::kDomineer, 0, R"([{"special_condition":[1,0,50001]}])");
  // 903 has no record, 902 has the execution 0 and 0 is no valid id, which leaves only talent 901.
  rig.attacker->state.talents = {{903, 0}, {902, 0}, {0, 0}, {901, 1}};
  rig.hurt().checkandexecutetalent(rig.attacker, nullptr, TalentTrigger::ALWAYS);
  EXPECT_EQ(rig.calls("execute_exec"),
            std::vector<std::string>{exec_of(TalentTrigger::ALWAYS, "char 1")});
}

TEST_F(TalentTest, TalentsOfAHurtRunRightAfterTheDraw) {
  rig.host.aicontext.script_randomnumber({50});
  rig.execute();
  std::vector<std::string> log;  // without the configuration fetches
  for (const std::string& e : rig.host.log().entries()) {
    if (e.find("get_configdata_json") == std::string::npos) log.push_back(e);
  }
  const auto draw = std::find(log.begin(), log.end(), "aicontext.get_randomnumber()");
  // Has to stop the test, since the iterator is dereferenced right after.
  ASSERT_NE(draw, log.end());
  EXPECT_EQ(*(draw + 1), "char 1.get_talentlist()");
  EXPECT_EQ(*(draw + 2), exec_of(TalentTrigger::ALWAYS, "char 1"));
  // The target's list is fetched only after the source's talent has run.
  EXPECT_EQ(*(draw + 3), "char 2.get_talentlist()");
}

// The execs, the effect execs cooling down on the target, the draws within
// range (each answer given the count it is drawn from), the pick.
struct PickCase {
  const char* what;
  std::vector<double> execs;
  std::vector<double> cooling;
  std::vector<std::pair<double, double>> draws;  // (n, answer)
  std::optional<double> picked;
};

// Ids not above 0 are removed before the draw: {50001, 0, 30001, 50003} leaves three, and answer 1
// takes the second, 30001. A cooling pick shrinks the list, so the next range is one smaller:
// 50002 goes, and answer 1 of 2 takes 50003. A single remaining id is returned untested, even when
// it is cooling down.
TEST(RandomPickTest, OneValidExec) {
  const PickCase cases[] = {
      {"nothing above 0", {0, -3, 0}, {}, {}, std::nullopt},
      {"one id between zeros, no draw", {0, 50001, 0}, {50001}, {}, 50001},
      {"one draw picks position answer + 1", {50001, 0, 30001, 50003}, {}, {{3, 1}}, 30001},
      {"a cooling pick is dropped and drawn again",
       {50001, 50002, 50003},
       {50002},
       {{3, 1}, {2, 1}},
       50003},
      {"only effect execs count as cooling", {30001, 40001}, {30001, 40001}, {{2, 0}}, 30001},
      {"the last one left needs no test", {50001, 50002}, {50001, 50002}, {{2, 0}}, 50002},
  };
  for (const PickCase& c : cases) {
    HurtRig rig;
    // The key pairs the target, char 2, with the execution.
    for (double id : c.cooling)
      rig.host.aieffectcaster.state.innerexec_incd.insert({2, id});
    for (const auto& [n, answer] : c.draws)
      rig.host.aicontext.script_within_range({answer});
    EXPECT_EQ(rig.hurt().recursiverandomonevalidexec(rig.target, c.execs), c.picked) << c.what;
    // Together with the ranges below this proves that no draw was skipped and none was added.
    EXPECT_EQ(rig.host.aicontext.draws_left(), 0u) << c.what;
    std::vector<std::string> expected_draws;
    for (const auto& [n, answer] : c.draws) {
      expected_draws.push_back("aicontext.get_randomnumber_within_range(" + RenderArg(n) + ")");
    }
    EXPECT_EQ(rig.calls("get_randomnumber_within_range"), expected_draws) << c.what;
  }
}

// A generator that answers one value, whatever the range.
class FixedDraw : public AiContextWrapper {
 public:
  FixedDraw(AiContext* target, double answer) : AiContextWrapper(target), answer_(answer) {}
  double get_randomnumber_within_range(double) override { return answer_; }

 private:
  double answer_;
};

// A draw outside the range takes the nearer end; NaN takes the first.
TEST(RandomPickTest, ADrawOutsideTheRangeTakesAnEnd) {
  // Three ids allow positions 0 to 2, so 3 is just past the end. 1e300 and NaN have no integer
  // value, so they must be dealt with before the draw is converted to an index.
  const struct {
    double answer;
    double picked;
  } cases[] = {
      {3, 50001},
      {1e300, 50001},
      {-1, 30001},
      {std::numeric_limits<double>::quiet_NaN(), 30001},
  };
  const double execs[] = {30001, 40001, 50001};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.answer);
    TestHost host;
    MapFileReader reader;
    CapturingConsole console;
    FixedDraw draw(&host.aicontext, c.answer);
    HostServices services = host.services();
    // Only the random source is swapped; the other services remain the host's own.
    services.aicontext = &draw;
    const std::unique_ptr<Layer> layer =
        BootHurtLayer(host, console, reader, FightTable::typical(), services);
    TestCharacter& target = host.add_character(2, kEnemy);
    EXPECT_EQ(layer->g_hurthelper().recursiverandomonevalidexec(&target, execs), c.picked);
  }
}

}  // namespace
}  // namespace battleai::testing
