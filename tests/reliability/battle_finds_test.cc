// Faults the battle fuzzer found, each in a whole battle of the engine:
// - a hurt whose hit executions name it: a chain that takes nothing ends at
//   the follow-up guard (4096 re-entries under one outermost hurt, 256
//   deep, bounded_chain_test.cc); one that takes hit points ends when its
//   target falls, unchanged; the battle plays on. Unbounded, it overflowed
//   the stack;
// - a projectile whose hurt throws it again twice: each landing starts a
//   fresh chain, so the projectiles in flight double with every flight;
//   the engine stops the battle at the first tick that runs more than its
//   budget of executions (BattleOptions::max_execs_per_tick) instead of
//   running on without end;
// - an effect lowering the maximum hit points below the hit points (or
//   below 0): the hit points now follow the maximum down, and the maximum
//   stays at least 1.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

#include "battleai/config/loadconfig.h"
#include "battleai/engine/battle.h"
#include "battleai/engine/scenario.h"
#include "battleai/engine/trace.h"
#include "battleai/platform.h"
#include "support/battle_invariants.h"

namespace battleai::engine {
namespace {

// The sample battle configuration with one record's line replaced.
class RecordReader : public FileReader {
 public:
  RecordReader(std::string table, std::string id, std::string line)
      : table_(std::move(table)), id_(std::move(id)), line_(std::move(line)) {}
  std::optional<std::string> read_file(const std::string& path) override {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::stringstream text;
    text << in.rdbuf();
    std::string file = text.str();
    if (path.find(table_ + ".txt") != std::string::npos) {
      const std::size_t at = file.find("\"" + id_ + "\"");
      file.replace(at, file.find('\n', at) - at, line_);
    }
    return file;
  }

 private:
  std::string table_;
  std::string id_;
  std::string line_;
};

// Hurt 20001 (the Blade's basic attack) naming itself at positions 16 to
// 18 and `more` more times at position 42, always run (condition 0).
std::string self_naming_hurt(int first, int more) {
  std::string conf = "[20001,1,0,0,0,8,5,0,0,100,5,1000,100,0,0";
  for (int i = 0; i < 3; ++i)
    conf += i < first ? ",20001" : ",0";
  conf += ",2,0,0,0,0,0,0,0,12,0,0,0,0,0,0,0,0,0,0,0,0,[],0,[";
  for (int i = 0; i < more; ++i)
    conf += i > 0 ? ",20001" : "20001";
  return "\"20001\": {\"conf\": " + conf + "]]},";
}

// The longest run of hit executions (execs the layer hands over) between two
// execs of the engine's own.
class HitExecRuns : public TraceSink {
 public:
  void record(const Event& e) override {
    if (e.kind != EventKind::kExec) return;
    run_ = e.code == 2 ? run_ + 1 : 0;
    longest = std::max(longest, run_);
  }
  int longest = 0;

 private:
  int run_ = 0;
};

TEST(BattleFindsTest, AHurtNamingItselfEndsAtTheBounds) {
  constexpr int kReentries = 4096;
  const struct {
    int first, more;
  } cases[] = {
      {1, 0},  // a chain one hurt wide, as deep as the guard lets it nest
      {3, 3},  // six wide: without the budget of re-entries, 6^depth hurts
  };
  const std::string folder = std::string(BATTLEAI_BATTLES_DIR) + "../config_battle/";
  for (const auto& c : cases) {
    SCOPED_TRACE("named " + std::to_string(c.first + c.more) + " times");
    RecordReader reader("_skill_hurt", "20001", self_naming_hurt(c.first, c.more));
    Scenario scenario = load_scenario(std::string(BATTLEAI_BATTLES_DIR) + "duel.json");
    scenario.tick_limit = 60;
    scenario.our[0].x = -50;  // within reach at once
    scenario.enemy[0].x = 50;
    HitExecRuns runs;
    BattleOptions options;
    options.config = load_config(folder, &reader);
    options.trace = &runs;
    BattleResult result;
    EXPECT_EQ(play_with_invariants(scenario, options, &result), "");
    EXPECT_EQ(result.fault, "");
    // The hit executions of the first hurt, then at most the re-entries.
    EXPECT_LE(runs.longest, c.first + c.more + kReentries);
    EXPECT_GE(runs.longest, 8);  // the chain did run
    // Each hurt takes hit points and the target falls within the guard's
    // limits: the chain ends by itself and no guard acts.
    EXPECT_EQ(result.guards.trips(), 0u);
  }
}

TEST(BattleFindsTest, AProjectileThrowingItselfTwiceStopsTheBattleAtTheBudget) {
  // The Archer's basic attack throws 40101, which lands with hurt 20011;
  // here 20011 throws 40101 twice again.
  RecordReader reader("_skill_hurt", "20011",
                      "\"20011\": {\"conf\": [20011,1,0,0,0,8,5,0,0,100,5,1000,100,0,0,40101,"
                      "40101,0,2,0,0,0,0,0,0,0,12,0,0,0,0,0,0,0,0,0,0,0,0,[],0,0]},");
  const std::string folder = std::string(BATTLEAI_BATTLES_DIR) + "../config_battle/";
  Scenario scenario = load_scenario(std::string(BATTLEAI_BATTLES_DIR) + "duel.json");
  scenario.our[0].id = 202;
  scenario.our[0].attrs = scenario.units.find(202)->attrs;
  scenario.enemy[0].attrs.put(AttrType::HPTop, 1e12);  // never falls to the doubling
  scenario.enemy[0].attrs.put(AttrType::HP, 1e12);
  for (const double budget : {10000.0, 50.0}) {
    SCOPED_TRACE(budget);
    BattleOptions options;
    options.config = load_config(folder, &reader);
    options.max_execs_per_tick = budget;
    BattleResult result;
    EXPECT_EQ(play_with_invariants(scenario, options, &result), "");
    EXPECT_NE(result.fault.find(": more than " + number_text(budget) + " executions in one tick"),
              std::string::npos)
        << result.fault;
    EXPECT_LT(result.ticks, scenario.tick_limit);
  }
}

TEST(BattleFindsTest, AnEffectLoweringTheMaximumTakesTheHitPointsDown) {
  // Effect 50101 (the Blade's ultra and its skill 2004) lowers HPTop by
  // more than any unit has while it runs (host-run, target attribute 1).
  RecordReader reader("_skill_effect", "50101",
                      "\"50101\": {\"conf\":[1,0,0,0,0,30],\"exec\":[125,1,0,0,0,1,0,-50000,"
                      "0,0,0,0,0,0,0,1,0,0,0],\"param\":[[]],\"tok\":[[]]},");
  const std::string folder = std::string(BATTLEAI_BATTLES_DIR) + "../config_battle/";
  Scenario scenario = load_scenario(std::string(BATTLEAI_BATTLES_DIR) + "duel.json");
  scenario.tick_limit = 400;
  scenario.our[0].x = -50;
  scenario.enemy[0].x = 50;
  struct Entered : TraceSink {
    void record(const Event& e) override { count += e.kind == EventKind::kEffectEnter ? 1 : 0; }
    int count = 0;
  } entered;
  BattleOptions options;
  options.config = load_config(folder, &reader);
  options.trace = &entered;
  BattleResult result;
  EXPECT_EQ(play_with_invariants(scenario, options, &result), "");
  EXPECT_GT(entered.count, 0);
}

}  // namespace
}  // namespace battleai::engine
