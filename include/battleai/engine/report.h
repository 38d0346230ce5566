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

// Why two results should not be compared, naming both labels: results of
// different scenarios, or of one configuration (its hash). Empty when they
// may be.
std::string comparison_refusal(const ReportSource& a, const ReportSource& b);

// The change from A to B in a few plain words: the abilities whose hurt per
// battle changed at 95% (the largest first), each side's win rate, the
// duration ("Archer · Piercing Shot (2014) deals 39% more hurt per battle
// (±4%); our side's win rate +9.8 points (±3.0); battles 4% shorter").
std::string comparison_verdict(const ReportSource& a, const ReportSource& b);

// One line of the comparison: a figure of A and of B, B - A and the 95%
// interval of the change (no interval where `has_interval` is false).
struct ChangeRow {
  std::string key;   // data-key
  std::string what;  // "our side win rate", "Archer · Piercing Shot (2014): hurt per battle"
  double a = 0;
  double b = 0;
  bool has_interval = false;
  Interval change;  // of b - a
  bool flagged() const { return has_interval && (change.low > 0 || change.high < 0); }
};
// Win rates, duration and every per-skill figure per battle, A beside B.
std::vector<ChangeRow> comparison_rows(const BatchResult& a, const BatchResult& b);

// What differs between two configuration folders: per file, records added
// and removed, and each field changed ("conf 10 baseapfactor") with the old
// and new value as JSON text.
struct ConfigChange {
  std::string file;
  std::string record;
  std::string field;   // empty: the whole record added or removed
  std::string before;  // empty: added
  std::string after;   // empty: removed
};
// Throws ScenarioError when a folder cannot be read.
std::vector<ConfigChange> config_diff(const std::string& folder_a, const std::string& folder_b);

// Writes the result's tables as CSV files into `folder` (made when
// missing), each file name starting with `prefix`: winrate, durations,
// characters and skills. Throws ScenarioError when one cannot be written.
void write_csv_tables(const std::string& folder, const BatchResult& result,
                      const std::string& prefix = {});

// The page of one battle from its event log (simulate --log): every
// character's hit points over the ticks (deaths and ultras marked), hurt
// and heals dealt over time, and the events with the draws that decided
// them. Throws ScenarioError for text that is not an event log.
std::string battle_report_html(const std::string& label, const std::string& log);

// Text made safe for HTML element content and quoted attribute values.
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
