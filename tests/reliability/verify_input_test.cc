// Replay logs that verify refuses, and the folder a log from outside is
// confined to.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "battleai/engine/battle.h"
#include "battleai/engine/scenario.h"
#include "battleai/engine/trace.h"
#include "battleai/engine/verify.h"

namespace battleai::engine {
namespace {

namespace fs = std::filesystem;

std::string battles() {
  return BATTLEAI_BATTLES_DIR;
}

std::string header(const std::string& scenario, const std::string& more = "") {
  return "{\"event\":\"battle\",\"scenario\":\"" + scenario + "\",\"seed\":1" + more + "}\n";
}

// The message of the ScenarioError that verifying `text` raises ("" for none).
std::string refusal(const std::string& text, const VerifyOptions& options = {}) {
  try {
    verify_log_text("in.log", text, options);
  } catch (const ScenarioError& e) {
    return e.what();
  }
  return "";
}

TEST(VerifyInputTest, MalformedLogsAreRefusedWithTheirLine) {
  const std::string duel = battles() + "duel.json";
  const struct {
    std::string text;
    std::string says;
  } cases[] = {
      {"", "in.log: empty log"},
      {"\n", "in.log: line 1: not a battle header"},
      {"{\"event\":\"battle\"", "line 1: not a battle header"},
      {"{\"event\":\"battle\",\"scenario\":\"x\"}\n", "line 1: not a battle header"},
      {"{\"event\":\"hurt\",\"scenario\":\"x\",\"seed\":1}\n", "line 1: not a battle header"},
      {"{\"event\":\"battle\",\"scenario\":\"x\",\"seed\":-1}\n", "line 1: not a battle header"},
      {header(""), "line 1: scenario: empty"},
      {header("a\\u0000b"), "line 1: scenario: holds a zero byte"},
      {header(battles() + "missing.json"), "missing.json is not a readable file"},
      // A folder, a device that never ends: refused before anything is read.
      {header(battles()), "is not a readable file"},
      {header("/dev/zero"), "/dev/zero is not a readable file"},
      {header(duel, ",\"scenario_hash\":\"xyz\""), "scenario_hash: expected 16 hex digits"},
      {header(duel, ",\"scenario_hash\":\"0000000000000000\""), "changed since the log"},
      // The header's fields.
      {"{\"event\":\"battle\",\"scenario\":\"x\",\"seed\":1,\"seed\":2}\n",
       "in.log: line 1: not a battle header: seed given twice"},
      {"{\"event\":\"battle\",\"scenario\":5,\"seed\":1}\n",
       "in.log: line 1: not a battle header: scenario: expected a text"},
      {"{\"event\":\"battle\",\"scenario\":\"x\",\"seed\":1.5}\n",
       "in.log: line 1: not a battle header: seed: expected a whole number of at least 0"},
      {"{\"event\":\"battle\",\"scenario\":\"x\",\"seed\":1e30}\n",
       "in.log: line 1: not a battle header: seed: expected a whole number of at least 0"},
      {"{\"event\":\"battle\",\"scenario\":\"x\",\"seed\":1e400}\n",
       "in.log: line 1: not a battle header"},
      {"[" + header(duel) + "]\n", "in.log: line 1: not a battle header"},
      {header(duel, ",\"scenario_hash\":5"),
       "in.log: line 1: scenario_hash: expected 16 hex digits"},
      // A configuration hash that cannot be read once passed for "unchanged".
      {header(duel, ",\"config_hash\":\"xyz\""),
       "in.log: line 1: config_hash: expected 16 hex digits"},
      {header(duel, ",\"config_hash\":null"),
       "in.log: line 1: config_hash: expected 16 hex digits"},
      // A scenario that does not read: its own message, after the log's line.
      {header(battles() + "../config_battle/units.json"),
       "in.log: line 1: scenario: " + battles() +
           "../config_battle/units.json: units: not a field"},
      // Event lines, checked where the replay parts from them.
      {header(duel) + "\n", "in.log: line 2: an empty line"},
      {header(duel) + "garbage\n", "in.log: line 2: not an event line"},
      {header(duel) + "[1]\n", "in.log: line 2: not an event line"},
      {header(duel) + std::string(100000, '[') + std::string(100000, ']') + "\n",
       "in.log: line 2: not an event line"},
      {header(duel) + "{\"tick\":1e400,\"event\":\"action\"}\n",
       "in.log: line 2: not an event line"},
      {header(duel) + "{\"tick\":1,\"event\":\"heal\",\"character\":1}\n",
       "in.log: line 2: unknown event \"heal\""},
      {header(duel) + "{\"tick\":1,\"character\":1}\n", "in.log: line 2: event: expected a text"},
      {header(duel) + "{\"event\":\"action\",\"character\":1}\n",
       "in.log: line 2: tick: expected a number"},
      {header(duel) + header(duel), "in.log: line 2: a second battle header"},
      {header(duel) + "{\"tick\":1,\"event\":\"action\",\"charac",
       "in.log: line 2: truncated: the log ends inside this line"},
      {header(duel) + "{\"tick\":1,\"event\":\"action\"}\r\n",
       "in.log: line 2: ends in a carriage return"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const std::string message = refusal(c.text);
    EXPECT_NE(message.find(c.says), std::string::npos) << message;
  }
}

// A root folder holding a copy of the sample configuration and a scenario
// that uses it, beside a scenario outside.
class VerifyRootTest : public ::testing::Test {
 protected:
  void SetUp() override {
    base_ = fs::temp_directory_path() / ("battleai_verify_" + std::to_string(getpid()));
    fs::remove_all(base_);
    root_ = base_ / "root";
    fs::create_directories(root_ / "battles");
    fs::copy(battles() + "../config_battle", root_ / "config_battle");
    write(root_ / "battles/duel.json", duel("../config_battle"));
    write(base_ / "outside.json", duel("root/config_battle"));
    write(root_ / "battles/escapes.json", duel(battles() + "../config_battle"));
    fs::create_symlink(base_ / "outside.json", root_ / "battles/link.json");
    mkfifo((root_ / "battles/pipe.json").c_str(), 0600);
    // A configuration folder inside whose units table links out.
    fs::copy(root_ / "config_battle", root_ / "config_linked");
    fs::rename(root_ / "config_linked/units.json", base_ / "units.json");
    fs::create_symlink(base_ / "units.json", root_ / "config_linked/units.json");
    write(root_ / "battles/linked.json", duel("../config_linked"));
    options_.root = root_.string();
  }
  void TearDown() override { fs::remove_all(base_); }

  static std::string duel(const std::string& config) {
    return "{\"config\": \"" + config +
           "\", \"seed\": 3, \"tick_limit\": 60,"
           " \"our\": [{\"id\": 201, \"x\": -100}], \"enemy\": [{\"id\": 204, \"x\": 100}]}";
  }
  static void write(const fs::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
  }
  // The log of `scenario` as simulate --log writes it.
  static std::string log_of(const std::string& scenario) {
    struct Lines : TraceSink {
      void record(const Event& e) override { text += EventLog::format(e) + "\n"; }
      std::string text;
    } lines;
    const Scenario s = load_scenario(scenario);
    BattleOptions options;
    options.trace = &lines;
    Battle(s, options).run();
    return log_header(s, s.seed) + "\n" + lines.text;
  }

  fs::path base_, root_;
  VerifyOptions options_;
};

TEST_F(VerifyRootTest, ScenariosAndConfigurationsOutsideTheRootAreRefused) {
  const std::string inside = (root_ / "battles/duel.json").string();
  const std::string log = log_of(inside);
  EXPECT_TRUE(verify_log_text("in.log", log, options_).agree);

  const struct {
    std::string scenario;
    const char* says;
  } cases[] = {
      {(base_ / "outside.json").string(), "lies outside"},
      {(root_ / "battles/../../outside.json").string(), "lies outside"},
      {(root_ / "battles/link.json").string(), "lies outside"},  // a link out
      {"/etc/passwd", "/etc/passwd lies outside"},
      {"battles/duel.json", "lies outside"},  // relative: from the working folder
      {(root_ / "battles/escapes.json").string(), "names a configuration folder outside"},
      // Opening a pipe nobody writes to would wait for ever.
      {(root_ / "battles/pipe.json").string(), "pipe.json is not a readable file"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.scenario);
    const std::string message = refusal(header(c.scenario), options_);
    EXPECT_NE(message.find(c.says), std::string::npos) << message;
  }
  // A file of the configuration that links out, a configuration the header
  // names outside.
  EXPECT_NE(refusal(header((root_ / "battles/linked.json").string()), options_)
                .find("config_linked/units.json lies outside"),
            std::string::npos);
  EXPECT_NE(refusal(header(inside, ",\"config\":\"" + base_.string() + "/\""), options_)
                .find("line 1: config: " + base_.string() + "/ lies outside"),
            std::string::npos);
  // Without a root the same logs are read (a local log of local files).
  EXPECT_EQ(refusal(log_of((base_ / "outside.json").string())), "");
}

TEST_F(VerifyRootTest, TheFileAndTheTextAgreeAndTheReplayStopsAtTheFirstDifference) {
  const std::string log = log_of((root_ / "battles/duel.json").string());
  const fs::path file = base_ / "duel.log";
  write(file, log);
  const VerifyResult text = verify_log_text("in.log", log, options_);
  const VerifyResult read = verify_log(file.string(), options_);
  EXPECT_TRUE(text.agree);
  EXPECT_EQ(text.events, read.events);
  EXPECT_GT(text.events, 10u);

  // The third line (the second event) changed; without the last newline.
  std::string changed = log;
  const std::size_t second = changed.find('\n', changed.find('\n') + 1) + 1;
  changed.insert(changed.find("\"tick\":", second) + 7, "9");
  changed.pop_back();
  const VerifyResult parted = verify_log_text("in.log", changed, options_);
  EXPECT_FALSE(parted.agree);
  EXPECT_EQ(parted.line, 3u);
  EXPECT_EQ(parted.events, 1u);
  EXPECT_FALSE(parted.differences.empty());
  EXPECT_EQ(parted.differences[0].field, "tick");

  EXPECT_TRUE(verify_log_text("in.log", log).agree);  // without a root
  EXPECT_THROW(verify_log((base_ / "missing.log").string()), ScenarioError);
  EXPECT_THROW(verify_log(base_.string()), ScenarioError);  // a folder
}

// A log cut at the end of a line holds only well-formed lines: the replay
// parts where it ends (the battle goes on), and says so. Cut inside a line,
// it is refused as truncated.
TEST_F(VerifyRootTest, ACutLogPartsWhereItEndsOrIsRefusedAsTruncated) {
  const std::string log = log_of((root_ / "battles/duel.json").string());
  std::size_t lines = 0;
  std::size_t cut = 0;  // after the tenth line
  for (std::size_t i = 0; i < log.size() && lines < 10; ++i) {
    if (log[i] == '\n') {
      ++lines;
      cut = i + 1;
    }
  }
  const VerifyResult parted = verify_log_text("in.log", log.substr(0, cut), options_);
  EXPECT_FALSE(parted.agree);
  EXPECT_EQ(parted.line, 11u);
  EXPECT_EQ(parted.logged, "");
  EXPECT_EQ(parted.events, 9u);
  const std::string message = refusal(log.substr(0, cut + 5), options_);
  EXPECT_NE(message.find("in.log: line 11: truncated"), std::string::npos) << message;
  // Only its last newline lost: the same battle.
  EXPECT_TRUE(verify_log_text("in.log", log.substr(0, log.size() - 1), options_).agree);
}

}  // namespace
}  // namespace battleai::engine
