// The HTML report of batch results: one self-contained page (no scripts,
// no fonts, nothing fetched; charts are inline SVG) that a designer opens
// in any browser.
//
// For one result: the scenario and seed range, the win rate of each side
// with its 95% interval, a histogram of battle durations, hurt dealt per
// character stacked by skill, heals, deaths and ultras per character, and
// hurt per skill. For two results (a configuration before and after a
// change) the same side by side, with the change in each side's win rate
// and its 95% interval. Every number drawn also stands in a table under its
// chart; tables carry data-key on rows and data-col on header cells so that
// tools can read them back.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "battleai/engine/batch.h"

namespace battleai::engine {

// One result shown on the page; `label` names it there (usually its file).
struct ReportSource {
  std::string label;
  BatchResult result;
};

// The page for one or two sources; throws ScenarioError for none or more
// than two.
std::string report_html(const std::vector<ReportSource>& sources);

// Text made safe for HTML element content and quoted attribute values;
// control characters but tab and newline (a zero byte, an escape) become
// U+FFFD.
std::string html_escape(std::string_view text);

// The 95% interval of p2 - p1 for wins2/n2 against wins1/n1 (Newcombe's
// hybrid score interval, from the two Wilson intervals).
Interval difference95(std::uint64_t wins1, std::uint64_t n1, std::uint64_t wins2, std::uint64_t n2);

// The histogram of durations: bins of one width from `start`; bin i holds
// the battles with start + i*width <= ticks < start + (i+1)*width.
struct DurationBins {
  double start = 0;
  double width = 1;
  std::vector<std::vector<std::uint64_t>> counts;  // [source][bin]
};
// Common bins for the durations of every result (about 20 bins of a round
// width, at most 64); no bins when no result has durations.
DurationBins duration_bins(const std::vector<const BatchResult*>& results);

}  // namespace battleai::engine
