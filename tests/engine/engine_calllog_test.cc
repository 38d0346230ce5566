// The engine's event stream in the test host's call log: a battle recorded
// through CallLogSink holds the event log's events, one entry each, in the
// same order.
#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

#include "battleai/engine/battle.h"
#include "battleai/engine/scenario.h"
#include "battleai/engine/trace.h"
#include "support/call_log_sink.h"

namespace battleai::engine {
namespace {

// Keeps each event as its event log line.
class LineRecorder : public TraceSink {
 public:
  void record(const Event& e) override { lines.push_back(EventLog::format(e)); }
  std::vector<std::string> lines;
};

// "trace.<event>(<tick>, " from a log line `{"tick":T,"event":"K",...}`.
std::string entry_prefix(const std::string& line) {
  const std::string tick_key = "{\"tick\":";
  const std::string event_key = ",\"event\":\"";
  const std::size_t tick_end = line.find(event_key);
  if (line.rfind(tick_key, 0) != 0 || tick_end == std::string::npos) return "bad line " + line;
  const std::size_t kind_begin = tick_end + event_key.size();
  const std::size_t kind_end = line.find('"', kind_begin);
  return "trace." + line.substr(kind_begin, kind_end - kind_begin) + "(" +
         line.substr(tick_key.size(), tick_end - tick_key.size()) + ", ";
}

TEST(EngineCallLogTest, ABattleInTheCallLogFollowsTheEventLog) {
  const Scenario scenario = load_scenario(std::string(BATTLEAI_BATTLES_DIR) + "duel.json");
  testing::CallLog log;
  testing::CallLogSink sink(&log);
  LineRecorder lines;
  TeeSink tee(&sink, &lines);
  BattleOptions options;
  options.trace = &tee;
  Battle traced(scenario, options);
  Battle plain(scenario);
  EXPECT_EQ(traced.run().digest, plain.run().digest);

  ASSERT_FALSE(lines.lines.empty());
  ASSERT_EQ(log.size(), lines.lines.size());
  for (std::size_t i = 0; i < log.size(); ++i) {
    ASSERT_EQ(log.entries()[i].rfind(entry_prefix(lines.lines[i]), 0), 0u)
        << "entry " << i << ": " << log.entries()[i] << "\nlog line: " << lines.lines[i];
  }
  // Draws carry the hook they were drawn in; the battle ends once.
  EXPECT_GT(log.count("trace.draw("), 0u);
  for (const std::string& draw : log.with_prefix("trace.draw(")) {
    const std::size_t last = draw.rfind(", ") + 2;
    EXPECT_TRUE(last < draw.size() && std::isalpha(static_cast<unsigned char>(draw[last]))) << draw;
  }
  EXPECT_EQ(log.count("trace.end("), 1u);
  EXPECT_EQ(log.entries().back().rfind("trace.end(", 0), 0u);
}

}  // namespace
}  // namespace battleai::engine
