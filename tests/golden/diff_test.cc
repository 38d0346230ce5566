// The golden log framework itself: the diff, and the files matching the flows.
#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "golden/golden.h"

namespace battleai::testing::golden {
namespace {

using Lines = std::vector<std::string>;

TEST(GoldenDiffTest, ShowsChangesWithTheirContext) {
  EXPECT_EQ(Diff({"a", "b"}, {"a", "b"}), "");
  const Lines expected = {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10"};
  Lines actual = expected;
  actual[4] = "five";                       // a changed line
  actual.insert(actual.begin() + 9, "9b");  // an added line
  EXPECT_EQ(Diff(expected, actual),
            "@@ expected line 2 @@\n"
            "  2\n  3\n  4\n- 5\n+ five\n  6\n  7\n  8\n  9\n+ 9b\n  10\n");
  EXPECT_EQ(Diff({"x", "y"}, {"y"}), "@@ expected line 1 @@\n- x\n  y\n");
  EXPECT_EQ(Diff({"x"}, {"x", "y"}), "@@ expected line 1 @@\n  x\n+ y\n");
  EXPECT_EQ(Diff({}, {"y"}), "@@ expected line 1 @@\n+ y\n");
}

// A file whose flow was renamed or removed would never be compared again.
TEST(GoldenDiffTest, EveryLogFileHasItsFlow) {
  const std::vector<std::string>& flows = RegisteredFlows();
  for (const auto& entry : std::filesystem::directory_iterator(BATTLEAI_GOLDEN_DIR)) {
    if (entry.path().extension() != ".log") continue;
    const std::string name = entry.path().stem().string();
    EXPECT_TRUE(std::find(flows.begin(), flows.end(), name) != flows.end())
        << entry.path() << " has no BATTLEAI_GOLDEN_FLOW(" << name << ")";
  }
}

}  // namespace
}  // namespace battleai::testing::golden
