// The readable diff of the golden logs.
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

}  // namespace
}  // namespace battleai::testing::golden
