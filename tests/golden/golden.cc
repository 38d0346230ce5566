/*
 * Runs a flow function on a fresh test host and checks the recorded call log, as text, against a
 * stored file, or rewrites that file when an environment variable asks for it. Flow names are
 * collected during static initialization, and the flows themselves run later as separate tests.
 * The flow fills the host's log, the entries are joined into lines, and the two texts are compared
 * byte for byte; only a mismatch splits them into lines for the diff. Console output enters the
 * same log, so its order among the host calls is checked as well.
 */
#include "golden/golden.h"

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sstream>

namespace battleai::testing::golden {

namespace {

// The directory and the name are joined with nothing between them, so BATTLEAI_GOLDEN_DIR has to
// end in a separator.
std::string GoldenPath(const std::string& name) {
  return std::string(BATTLEAI_GOLDEN_DIR) + name + ".log";
}

// Only the exact text "1" switches to writing; unset, empty, "0" or "true" all leave the
// comparison on.
bool Updating() {
  const char* update = std::getenv("BATTLEAI_UPDATE_GOLDEN");
  return update != nullptr && std::string_view(update) == "1";
}

// A final newline adds no empty line: "a\nb\n" gives "a" and "b".
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);)
    lines.push_back(line);
  return lines;
}

// A local static is built on first use, so a flow may register from any source file's static
// initialization, whichever runs first.
std::vector<std::string>& Registry() {
  static std::vector<std::string> names;  // filled before main, read by tests
  return names;
}

}  // namespace

// The result exists so that the macro can initialize a static bool with the call, which makes it
// run before the tests.
bool RegisterFlow(const char* name) {
  Registry().emplace_back(name);
  return true;
}

const std::vector<std::string>& RegisteredFlows() {
  return Registry();
}

void LogConsole::print(std::string_view line) {
  if (log_.enabled()) log_.record(FormatCall("console", "print", line));
}

// `console` keeps a reference to the host's log, so `host` must stay declared before it. `layer`
// is declared last and is therefore destroyed first, while both still exist.
GoldenFlow::GoldenFlow() : console(host.log()) {}

// A layer already present is kept, whether from an earlier boot or set by the flow itself, as
// TypicalHitFlow does.
void GoldenFlow::boot() {
  if (layer == nullptr) layer = BootTestLayer(host.services(), console);
}

void GoldenFlow::step(std::string_view title) {
  host.log().record("# " + std::string(title));
}

std::string GoldenFlow::text() const {
  std::string out;
  for (const std::string& entry : const_cast<TestHost&>(host).log().entries())
    out.append(entry).append("\n");
  return out;
}

std::string Diff(const std::vector<std::string>& expected, const std::vector<std::string>& actual) {
  struct Edit {
    char kind;  // ' ', '-', '+'
    std::string line;
    // Counted from 1. An added line has no place in `expected`, so it carries the number of the
    // expected line it stands before.
    std::size_t expected_line;
  };
  // The common head and tail are unchanged; the longest common subsequence
  // of the middle gives its edit script (all removed, then all added, when
  // the middle is too large to compare line by line).
  const std::size_t n = expected.size();
  const std::size_t m = actual.size();
  std::size_t head = 0;
  while (head < n && head < m && expected[head] == actual[head])
    ++head;
  std::size_t tail = 0;
  // The bounds leave out the head, so no line is counted twice: for "x x" against "x" the head is
  // 1 and the tail 0, which leaves one removal.
  while (tail < n - head && tail < m - head && expected[n - 1 - tail] == actual[m - 1 - tail])
    ++tail;
  const std::size_t en = n - head - tail;
  const std::size_t am = m - head - tail;

  std::vector<Edit> edits;
  for (std::size_t k = 0; k < head; ++k)
    edits.push_back({' ', expected[k], k + 1});
  constexpr std::size_t kMaxCells = 4'000'000;
  // The table needs a cell for each pair of lines plus a zero row and column, so its memory grows
  // with the product of the two lengths.
  if ((en + 1) * (am + 1) > kMaxCells) {
    for (std::size_t k = 0; k < en; ++k)
      edits.push_back({'-', expected[head + k], head + k + 1});
    for (std::size_t k = 0; k < am; ++k)
      edits.push_back({'+', actual[head + k], head + en + 1});
  } else {
    // lcs[i][j] is the length of the longest common subsequence of what remains from i and from j.
    // It is filled from the end backwards because each cell reads the next row and column; the
    // last ones stay 0.
    std::vector<std::vector<int>> lcs(en + 1, std::vector<int>(am + 1, 0));
    for (std::size_t i = en; i-- > 0;) {
      for (std::size_t j = am; j-- > 0;) {
        lcs[i][j] = expected[head + i] == actual[head + j] ? lcs[i + 1][j + 1] + 1
                                                           : std::max(lcs[i + 1][j], lcs[i][j + 1]);
      }
    }
    std::size_t i = 0;
    std::size_t j = 0;
    // On a tie the removal goes first, so a replaced line reads as "- a" and then "+ b". The end
    // checks come before the table lookups and keep the indexes inside it.
    while (i < en || j < am) {
      if (i < en && j < am && expected[head + i] == actual[head + j]) {
        edits.push_back({' ', expected[head + i], head + i + 1});
        ++i;
        ++j;
      } else if (j < am && (i == en || lcs[i][j + 1] > lcs[i + 1][j])) {
        edits.push_back({'+', actual[head + j], head + i + 1});
        ++j;
      } else {
        edits.push_back({'-', expected[head + i], head + i + 1});
        ++i;
      }
    }
  }
  for (std::size_t k = n - tail; k < n; ++k)
    edits.push_back({' ', expected[k], k + 1});
  // Show every change with up to three unchanged lines around it.
  constexpr std::size_t kContext = 3;
  std::vector<bool> shown(edits.size(), false);
  for (std::size_t k = 0; k < edits.size(); ++k) {
    if (edits[k].kind == ' ') continue;
    const std::size_t from = k >= kContext ? k - kContext : 0;
    // `to` is exclusive: a change at index 10 shows 7 to 13. Windows that overlap or touch merge
    // into one block.
    const std::size_t to = std::min(edits.size(), k + kContext + 1);
    std::fill(shown.begin() + static_cast<std::ptrdiff_t>(from),
              shown.begin() + static_cast<std::ptrdiff_t>(to), true);
  }
  std::string out;
  for (std::size_t k = 0; k < edits.size(); ++k) {
    if (!shown[k]) continue;
    // A header opens each run of shown lines, that is, wherever the line before was hidden.
    if (k == 0 || !shown[k - 1])
      out += "@@ expected line " + std::to_string(edits[k].expected_line) + " @@\n";
    out += std::string(1, edits[k].kind) + " " + edits[k].line + "\n";
  }
  return out;
}

void RunGoldenFlow(const std::string& name, FlowFunction flow) {
  GoldenFlow run;
  flow(run);
  const std::string actual = run.text();
  const std::string path = GoldenPath(name);

  // An updating run returns before any comparison, so it passes whatever the flow logged, provided
  // the file could be written.
  if (Updating()) {
    // Binary here and on reading keeps newlines untranslated, so the byte comparison holds on
    // every platform.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << actual;
    ASSERT_TRUE(out.good()) << "could not write " << path;
    std::cout << "[ golden   ] wrote " << path << "\n";
    return;
  }
  std::ifstream in(path, std::ios::binary);
  ASSERT_TRUE(in.good()) << "no golden log " << path
                         << "; run the tests with BATTLEAI_UPDATE_GOLDEN=1 to write it";
  std::stringstream expected;
  expected << in.rdbuf();
  if (expected.str() == actual) return;
  ADD_FAILURE() << "the host calls of flow " << name << " differ from " << path
                << " (- expected, + actual; BATTLEAI_UPDATE_GOLDEN=1 rewrites the file):\n"
                << Diff(Lines(expected.str()), Lines(actual));
}

}  // namespace battleai::testing::golden
