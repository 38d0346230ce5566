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
//   stays at least 1;
// - summons whose summons summon again, without a group: they double with
//   every cast and took all the memory there was (every character had list
//   room for every character); the battle now stops at its bound on living
//   characters (BattleOptions::max_characters), within a 2 GB address space.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "battleai/config/loadconfig.h"
#include "battleai/engine/battle.h"
#include "battleai/engine/scenario.h"
#include "battleai/engine/trace.h"
#include "battleai/platform.h"
#include "support/battle_invariants.h"

namespace battleai::engine {
namespace {

// The sample battle configuration with records' lines replaced.
class RecordReader : public FileReader {
 public:
  struct Line {
    std::string table, id, line;
  };
  RecordReader(std::string table, std::string id, std::string line)
      : lines_{{std::move(table), std::move(id), std::move(line)}} {}
  explicit RecordReader(std::vector<Line> lines) : lines_(std::move(lines)) {}
  std::optional<std::string> read_file(const std::string& path) override {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::stringstream text;
    text << in.rdbuf();
    std::string file = text.str();
    for (const Line& l : lines_) {
      if (path.find(l.table + ".txt") == std::string::npos) continue;
      const std::size_t at = file.find("\"" + l.id + "\"");
      file.replace(at, file.find('\n', at) - at, l.line);
    }
    return file;
  }

 private:
  std::vector<Line> lines_;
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

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define BATTLEAI_NO_ADDRESS_LIMIT 1  // the sanitizers reserve terabytes of address space
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define BATTLEAI_NO_ADDRESS_LIMIT 1
#endif
#endif

#if !defined(BATTLEAI_NO_ADDRESS_LIMIT)
// The Summoner's normal attack and the Wolf's summon wolves (summon exec
// 60101 without its group): every wolf summons two more every few ticks.
RecordReader runaway_summons() {
  return RecordReader(std::vector<RecordReader::Line>{
      {"_character_list", "205", R"("205": {"sk":[2051,2042],"seq":[0],"label":[4]},)"},
      {"_character_list", "7101", R"("7101": {"sk":[2051],"seq":[0],"label":[5]},)"},
      {"_skill_list", "2051",
       R"("2051": {"conf":[2051,1,1,0,0,0,0,0,0,0,0,1,0,900,0,1,[],1],"exe":[60101,0,4,0]},)"},
      {"_skill_summon", "60101",
       R"("60101": {"conf":[60101,0,0,0,0,0,0,0,0],"exec":[1,100,4,2,2,0,7101,2,0,0,0,0,0,0]})"},
  });
}

// Plays the runaway battle in a child process whose address space is
// limited to 2 GB; answers its fault, or what went wrong.
std::string play_runaway_within_2gb(const BattleOptions& base) {
  int pipe_ends[2];
  if (pipe(pipe_ends) != 0) return "no pipe";
  const pid_t child = fork();
  if (child < 0) return "no child";
  if (child == 0) {
    close(pipe_ends[0]);
    const rlimit limit{2147483648, 2147483648};
    std::string out;
    if (setrlimit(RLIMIT_AS, &limit) != 0) {
      out = "no limit";
    } else {
      try {
        RecordReader reader = runaway_summons();
        const std::string folder = std::string(BATTLEAI_BATTLES_DIR) + "../config_battle/";
        Scenario scenario = load_scenario(std::string(BATTLEAI_BATTLES_DIR) + "duel.json");
        scenario.our[0].id = 205;
        scenario.our[0].attrs = scenario.units.find(205)->attrs;
        scenario.enemy[0].attrs.put(AttrType::HPTop, 1e12);  // never falls
        scenario.enemy[0].attrs.put(AttrType::HP, 1e12);
        scenario.ultra_policy = UltraPolicy::kNever;
        BattleOptions options = base;
        options.config = load_config(folder, &reader);
        out = Battle(scenario, options).run().fault;
      } catch (const std::exception& e) {
        out = std::string("exception: ") + e.what();
      }
    }
    const ssize_t written = write(pipe_ends[1], out.data(), out.size());
    _exit(written == static_cast<ssize_t>(out.size()) ? 0 : 1);
  }
  close(pipe_ends[1]);
  std::string got;
  char block[256];
  for (ssize_t n; (n = read(pipe_ends[0], block, sizeof block)) > 0;)
    got.append(block, static_cast<std::size_t>(n));
  close(pipe_ends[0]);
  int status = 0;
  waitpid(child, &status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return "the child died: " + got;
  return got;
}
#endif

TEST(BattleFindsTest, SummonsThatSummonStopTheBattleAtTheBoundWithin2Gb) {
#if defined(BATTLEAI_NO_ADDRESS_LIMIT)
  GTEST_SKIP() << "sanitizer builds cannot run under an address-space limit";
#else
  for (const double bound : {4096.0, 100.0}) {
    SCOPED_TRACE(bound);
    BattleOptions options;
    options.max_characters = bound;
    const std::string fault = play_runaway_within_2gb(options);
    EXPECT_NE(fault.find(": more than " + number_text(bound) + " living characters"),
              std::string::npos)
        << fault;
  }
#endif
}

}  // namespace
}  // namespace battleai::engine
