// The HTML report of one or two batch results.
#include "battleai/engine/report.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>

#include "abilities.h"
#include "battleai/datadefs/teamside.h"
#include "battleai/engine/numbertext.h"
#include "battleai/engine/source.h"
#include "common/fpconv.h"
#include "jsontext.h"
#include "report_svg.h"

namespace battleai::engine {

namespace {

// Builds one self-contained HTML page from one or two batch results. report_html wraps each source
// in a Shown lettered A or B and calls the section functions in page order. They turn the figures
// into bar or column charts for the body and into tables, most of which are collected in one
// string that is passed along and placed at the end of the page. Characters and skills are matched
// across the sources by key, so that A and B stand side by side. With two sources, sections for
// the configuration, the change in win rate and the figure-by-figure comparison are added.
const char* const kSourceColours[] = {"#4878a8", "#e08a2c"};
// The order of the rows in the win charts and tables; 0 stands for battles without a winner.
constexpr int kSides[] = {kOur, kEnemy, 0};

// A number as the event log writes it (whole numbers as digits), with no
// sign on zero.
std::string exact(double v) {
  // Negative zero compares equal to 0, so this assignment replaces it with the positive one.
  if (v == 0) v = 0;
  return number_text(v);
}

// Takes a fraction, not a percentage: 0.125 becomes "12.50%".
std::string percent(double fraction) {
  return fixed(100 * fraction, 2) + "%";
}

std::string side_name(int side) {
  return side == kOur ? "our" : side == kEnemy ? "enemy" : "none";
}

std::string side_title(int side) {
  return side == kOur ? "our side wins" : side == kEnemy ? "enemy side wins" : "no winner";
}

// A side that is neither kOur nor kEnemy gets the draws, which is what the 0 in kSides relies on.
std::uint64_t wins_of(const BatchResult& r, int side) {
  return side == kOur ? r.wins_our : side == kEnemy ? r.wins_enemy : r.draws;
}

// With no battles the rate is 0 rather than a division by zero.
double rate(std::uint64_t wins, std::uint64_t n) {
  return n > 0 ? static_cast<double>(wins) / static_cast<double>(n) : 0;
}

std::string distinct_colour(std::size_t i, std::size_t n) {
  return series_colour(i, n);
}

struct Shown;
std::string skill_name(const std::vector<Shown>& shown, double skill);

// A table whose header cells carry data-col and whose rows carry data-key.
struct Table {
  std::string id;
  std::string caption;
  std::vector<std::pair<std::string, std::string>> cols;  // key, header; the first is the label
  struct Row {
    std::string key;
    std::vector<std::string> cells;  // the label, then one per further column
  };
  std::vector<Row> rows;

  // Escapes the id, keys, headers and cells itself, so callers pass raw text; text escaped
  // beforehand would show its entities. It does not compare the number of cells with the number of
  // columns, so whoever fills a table must keep the two lists in step.
  std::string html() const {
    std::string out = "<table id=\"" + html_escape(id) + "\"><caption>" + html_escape(caption) +
                      "</caption><thead><tr>";
    for (const auto& [key, header] : cols)
      out += "<th scope=\"col\" data-col=\"" + html_escape(key) + "\">" + html_escape(header) +
             "</th>";
    out += "</tr></thead><tbody>";
    for (const Row& row : rows) {
      out += "<tr data-key=\"" + html_escape(row.key) + "\">";
      for (std::size_t i = 0; i < row.cells.size(); ++i) {
        // The first cell labels its row and becomes a row header, which the style sheet aligns
        // left, unlike the figures after it.
        out += i == 0 ? "<th scope=\"row\">" : "<td>";
        out += html_escape(row.cells[i]);
        out += i == 0 ? "</th>" : "</td>";
      }
      out += "</tr>";
    }
    return out + "</tbody></table>";
  }
};

// What the page knows of each source.
struct Shown {
  std::string letter;  // "A", "B"
  // Not owned: it points into the vector given to report_html and must not outlive it.
  const ReportSource* source;
  const BatchResult& r() const { return source->result; }
  // The divisor for the per-battle figures. It is at least 1, so a result without battles shows
  // its totals unchanged instead of dividing by zero.
  double battles() const { return static_cast<double>(std::max<std::uint64_t>(1, r().battles)); }
};

// Takes the label from the first source whose hurt_by_skill lists the skill, so one skill reads
// the same in A and B. If none does, the first source supplies the label, hence `shown` must not
// be empty.
std::string skill_name(const std::vector<Shown>& shown, double skill) {
  for (const Shown& s : shown) {
    if (s.r().hurt_by_skill.count(skill) > 0) return skill_label(s.r(), skill);
  }
  return skill_label(shown.front().r(), skill);
}

// The key that pairs a character of A with the same one of B. Myid 3 gives "c3"; a summon with id
// 1001 under the same myid gives "c3s1001". Names and sides take no part, so a renamed character
// still matches.
std::string character_key(const BatchCharacter& c) {
  return "c" + exact(c.myid) + (c.summon ? "s" + exact(c.id) : "");
}

// A unit that is no summon reads like "Mage (our 3)", and a summon of it like "+Wolf of Mage (our
// 3)". A unit without a name is shown by its id.
std::string character_label(const BatchResult& r, const BatchCharacter& c) {
  std::string name = c.name.empty() ? "unit " + exact(c.id) : c.name;
  if (!c.summon) return name + " (" + side_name(c.side) + " " + exact(c.myid) + ")";
  // Stays in place when the result holds no named owner with this myid.
  std::string owner = "myid " + exact(c.myid);
  for (const BatchCharacter& o : r.characters) {
    if (!o.summon && o.myid == c.myid && !o.name.empty()) owner = o.name;
  }
  return "+" + name + " of " + owner + " (" + side_name(c.side) + " " + exact(c.myid) + ")";
}

// Every character of any source, in order, by key.
std::vector<std::pair<std::string, std::string>> all_characters(const std::vector<Shown>& shown) {
  std::vector<std::pair<std::string, std::string>> out;
  std::set<std::string> seen;
  // The first source's order, then what only later ones have.
  for (const Shown& s : shown) {
    for (const BatchCharacter& c : s.r().characters) {
      const std::string key = character_key(c);
      // The insertion succeeds just once per key, so a character in both sources gets one entry,
      // with the label from the first source that has it.
      if (seen.insert(key).second) out.emplace_back(key, character_label(s.r(), c));
    }
  }
  return out;
}

// The pointer leads into `r` and is valid only as long as `r` is. Null means that this source
// lacks the character, which callers must handle.
const BatchCharacter* find_character(const BatchResult& r, const std::string& key) {
  for (const BatchCharacter& c : r.characters) {
    if (character_key(c) == key) return &c;
  }
  return nullptr;
}

// Moves a table to the tables at the end of the page; a line under the
// chart says where it is.
std::string table_note(std::string& tables, const Table& t) {
  // Tables therefore appear in the order in which the sections are built, not in one set here.
  tables += t.html();
  return "<p class=\"key\">The numbers: table \u201c" + html_escape(t.caption) +
         "\u201d below.</p>";
}

// The heading and intro are escaped, but `id` and `body` go in as markup: the body must already be
// escaped where it holds text from a result.
std::string section(std::string_view id, std::string_view heading, std::string_view intro,
                    const std::string& body) {
  return "<section id=\"" + std::string(id) + "\"><h2>" + html_escape(heading) + "</h2>" +
         (intro.empty() ? "" : "<p>" + html_escape(intro) + "</p>") + body + "</section>";
}

std::string seeds_text(const BatchResult& r) {
  // The last seed is inclusive: first seed 1 with 1000 seeds gives "1 to 1000". With no seeds it
  // equals the first, which also avoids an unsigned wrap below zero.
  const std::uint64_t last = r.first_seed + (r.seeds > 0 ? r.seeds - 1 : 0);
  return std::to_string(r.first_seed) + " to " + std::to_string(last);
}

std::string runs_section(const std::vector<Shown>& shown) {
  Table t{"runs",
          "The results shown",
          {{"source", "result"},
           {"file", "file"},
           {"scenario", "scenario"},
           {"first_seed", "first seed"},
           {"last_seed", "last seed"},
           {"battles", "battles"},
           {"shards", "shards"}},
          {}};
  for (const Shown& s : shown) {
    const BatchResult& r = s.r();
    // An unsplit run reads "all"; a partial one lists what it holds, for example "0 2 of 4".
    std::string shards = "all";
    if (r.shards > 1) {
      shards.clear();
      for (std::uint64_t k : r.shards_done)
        append_listed(shards, " ", std::to_string(k));
      shards += " of " + std::to_string(r.shards);
    }
    t.rows.push_back({s.letter,
                      {s.letter, s.source->label, r.scenario, std::to_string(r.first_seed),
                       std::to_string(r.first_seed + (r.seeds > 0 ? r.seeds - 1 : 0)),
                       std::to_string(r.battles), shards}});
  }
  return section("sources", "Runs", "", t.html());
}

// Makes one chart row per side and one bar per source in it, each with its Wilson interval. Chart
// and table are filled from the same values in one pass, so they cannot disagree.
std::string win_section(const std::vector<Shown>& shown, std::string& tables) {
  BarChart chart{"chart-winrate", "Win rate per side with its 95% interval", 0, 1, true, {}, {}};
  Table t{"winrate",
          "Win rate per side (95% Wilson interval)",
          {{"side", "side"},
           {"wins", "wins"},
           {"battles", "battles"},
           {"rate", "rate"},
           {"low", "95% low"},
           {"high", "95% high"}},
          {}};
  for (int side : kSides) {
    BarRow row{side_title(side), {}};
    for (const Shown& s : shown) {
      const std::uint64_t wins = wins_of(s.r(), side);
      const Interval ci = wilson95(wins, s.r().battles);
      const double p = rate(wins, s.r().battles);
      const std::string colour = side == kOur ? "#4878a8" : side == kEnemy ? "#c8553d" : "#999";
      Bar bar;
      bar.segments.push_back({p, shown.size() > 1 && s.letter == "B" ? "#e08a2c" : colour,
                              s.letter + " " + side_title(side) + ": " + percent(p) + " (" +
                                  percent(ci.low) + " to " + percent(ci.high) + ")"});
      bar.has_interval = true;
      bar.low = ci.low;
      bar.high = ci.high;
      bar.note = (shown.size() > 1 ? s.letter + " " : "") + percent(p);
      row.bars.push_back(bar);
      // The key joins source and side, such as "A:our", and so stays unique when both sources fill
      // the table.
      t.rows.push_back(
          {s.letter + ":" + side_name(side),
           {(shown.size() > 1 ? s.letter + " " : "") + side_title(side), std::to_string(wins),
            std::to_string(s.r().battles), percent(p), percent(ci.low), percent(ci.high)}});
    }
    chart.rows.push_back(row);
  }
  if (shown.size() > 1) chart.legend = {{"A", kSourceColours[0]}, {"B", kSourceColours[1]}};
  // Index 0 is A because the bars were added in the order of `shown`, and each bar holds exactly
  // one segment.
  if (shown.size() > 1) {
    // A's bars in the side's colour would read as a third source: both in theirs.
    for (BarRow& row : chart.rows)
      row.bars[0].segments[0].colour = kSourceColours[0];
  }
  return section("win", "Win rate",
                 "Share of battles each side won; the whiskers are the 95% interval.",
                 draw_bars(chart) + table_note(tables, t));
}

// Needs two sources, since it reads shown[1] without a check; report_html calls it only in that
// case.
std::string change_section(const std::vector<Shown>& shown, std::string& tables) {
  const BatchResult& a = shown[0].r();
  const BatchResult& b = shown[1].r();
  BarChart chart{
      "chart-change", "Change in win rate from A to B with its 95% interval", -1, 1, true, {}, {}};
  Table t{"change",
          "Change in win rate from A to B (95% Newcombe interval of the difference)",
          {{"side", "side"},
           {"a_rate", "A rate"},
           {"b_rate", "B rate"},
           {"change", "change"},
           {"low", "95% low"},
           {"high", "95% high"},
           {"verdict", "at 95%"}},
          {}};
  // The smallest half-width of the axis: without it, intervals close to zero would leave a chart
  // with almost no range.
  double extent = 0.05;
  for (int side : kSides) {
    const double pa = rate(wins_of(a, side), a.battles);
    const double pb = rate(wins_of(b, side), b.battles);
    const Interval d = difference95(wins_of(a, side), a.battles, wins_of(b, side), b.battles);
    extent = std::max({extent, std::fabs(d.low), std::fabs(d.high)});
    // The verdict rests on the interval, not on the difference: a change of +3% with an interval
    // from -1% to +7% is "no clear change".
    const std::string verdict = d.low > 0    ? "higher in B"
                                : d.high < 0 ? "lower in B"
                                             : "no clear change";
    Bar bar;
    // The colour shows only the direction of the change; whether it is clear is told by the
    // whiskers and the table's verdict.
    bar.segments.push_back({pb - pa, pb >= pa ? "#59a14f" : "#c8553d",
                            side_title(side) + ": " + percent(pb - pa) + " (" + percent(d.low) +
                                " to " + percent(d.high) + ")"});
    bar.has_interval = true;
    bar.low = d.low;
    bar.high = d.high;
    // A negative number brings its own minus sign, so only the plus has to be added.
    bar.note = (pb - pa > 0 ? "+" : "") + percent(pb - pa);
    chart.rows.push_back({side_title(side), {bar}});
    t.rows.push_back({side_name(side),
                      {side_title(side), percent(pa), percent(pb), percent(pb - pa), percent(d.low),
                       percent(d.high), verdict}});
  }
  // A symmetric axis around zero, a little wider than the widest interval.
  const double step = extent > 0.5 ? 0.25 : extent > 0.2 ? 0.1 : 0.05;
  chart.max = std::min(1.0, std::ceil(extent / step) * step);
  chart.min = -chart.max;
  return section("winchange", "What the change did",
                 "B's win rate minus A's per side. An interval that does not cross zero is a "
                 "change at 95% confidence.",
                 draw_bars(chart) + table_note(tables, t));
}

std::string duration_section(const std::vector<Shown>& shown, std::string& tables) {
  // The results go to duration_bins together so that both are counted on the same bins. Its counts
  // keep this order, so index s means the same source in `shown` and in `bins.counts`.
  std::vector<const BatchResult*> results;
  for (const Shown& s : shown)
    results.push_back(&s.r());
  const DurationBins bins = duration_bins(results);
  std::string body;
  // duration_bins leaves `counts` empty when no result has durations or the range is not finite.
  if (bins.counts.empty() || bins.counts[0].empty()) {
    body += "<p>These results hold no battle durations: no histogram.</p>";
  } else {
    ColumnChart chart;
    chart.id = "chart-duration";
    chart.title = "Battle durations (ticks)";
    chart.x_title = "duration in ticks";
    Table t{"durations",
            "Battles per duration bin (from inclusive, to exclusive)",
            {{"bin", "ticks"}, {"from", "from"}, {"to", "to"}},
            {}};
    for (std::size_t s = 0; s < shown.size(); ++s) {
      t.cols.emplace_back(shown[s].letter,
                          shown.size() > 1 ? shown[s].letter + " battles" : "battles");
      // Series, colours and table columns are added per source in the same order; the loop below
      // relies on it when it fills series and cells by index.
      chart.series.emplace_back();
      chart.colours.push_back(kSourceColours[s]);
      if (shown.size() > 1) chart.names.push_back(shown[s].letter);
    }
    const std::size_t n = bins.counts[0].size();
    for (std::size_t i = 0; i < n; ++i) {
      // A start of 100 and a width of 20 make bin 2 run from 140 up to but not including 160.
      const double from = bins.start + bins.width * static_cast<double>(i);
      const double to = from + bins.width;
      chart.bin_labels.push_back(exact(from) + " to " + exact(to));
      Table::Row row{"bin" + std::to_string(i),
                     {exact(from) + "-" + exact(to), exact(from), exact(to)}};
      for (std::size_t s = 0; s < shown.size(); ++s) {
        chart.series[s].push_back(static_cast<double>(bins.counts[s][i]));
        row.cells.push_back(std::to_string(bins.counts[s][i]));
      }
      t.rows.push_back(row);
    }
    if (shown.size() > 1) {
      chart.names = {"A", "B"};
    }
    body += draw_columns(chart);
    if (shown.size() > 1)
      body +=
          "<p class=\"key\"><span style=\"color:#4878a8\">&#9632;</span> A &#160; "
          "<span style=\"color:#e08a2c\">&#9632;</span> B</p>";
    tables += t.html();
  }
  Table stats{"duration-stats",
              "Duration in ticks",
              {{"source", "result"},
               {"battles", "battles"},
               {"mean", "mean"},
               {"sd", "standard deviation"},
               {"min", "shortest"},
               {"max", "longest"}},
              {}};
  for (const Shown& s : shown) {
    const BatchResult& r = s.r();
    const double n = static_cast<double>(r.battles);
    const double mean = n > 0 ? r.ticks_sum / n : 0;
    // The sample variance, from the sum and the sum of squares. Two battles of 100 and 120 ticks
    // have sums 220 and 24400 and a mean of 110: (24400 - 2 * 12100) / 1 = 200, so the deviation
    // is 14.1. Rounding can push a tiny variance below zero, and the bound keeps the square root
    // from giving NaN.
    const double var = n > 1 ? std::max(0.0, (r.ticks_sq_sum - n * mean * mean) / (n - 1)) : 0;
    std::string lo = "-", hi = "-";
    // Shortest and longest are the first and last keys, which relies on `durations` being ordered
    // by ticks.
    if (!r.durations.empty()) {
      lo = exact(r.durations.begin()->first);
      hi = exact(r.durations.rbegin()->first);
    }
    stats.rows.push_back(
        {s.letter,
         {s.letter, std::to_string(r.battles), fixed(mean, 1), fixed(std::sqrt(var), 1), lo, hi}});
  }
  tables += stats.html();
  return section("duration", "Battle duration", "How many battles ended after how many ticks.",
                 body);
}

// Skill ids in every source, each with its colour.
std::map<double, std::string> skill_colours(const std::vector<Shown>& shown) {
  // Gathers ids from the totals of the results and from the characters, so that hurt_section can
  // look up any character's skill with `at` without an exception. The set sorts them, and a
  // skill's colour follows from its rank among all ids; the same skill therefore has the same
  // colour in the hurt and skills charts.
  std::set<double> skills;
  for (const Shown& s : shown) {
    for (const auto& entry : s.r().hurt_by_skill)
      skills.insert(entry.first);
    for (const BatchCharacter& c : s.r().characters) {
      for (const auto& entry : c.hurt_by_skill)
        skills.insert(entry.first);
    }
  }
  std::map<double, std::string> out;
  std::size_t i = 0;
  for (double skill : skills)
    out[skill] = distinct_colour(i++, skills.size());
  return out;
}

// One row per character and one bar per source, stacked from the character's skills. The per-skill
// numbers are summed and compared with hurt_dealt, and what is left over gets a grey segment of
// its own, so the stack adds up to the total.
std::string hurt_section(const std::vector<Shown>& shown, std::string& tables) {
  const auto colours = skill_colours(shown);
  const auto characters = all_characters(shown);
  BarChart chart{"chart-hurt", "Hurt dealt per battle by character and skill", 0, 1, false, {}, {}};
  Table t{"hurt",
          "Hurt dealt by character and skill (total over the battles, and per battle)",
          {{"character", "character"},
           {"skill", "skill"},
           {"hurt", "hurt"},
           {"per_battle", "per battle"}},
          {}};
  bool other = false;
  double top = 0;
  for (const auto& [key, label] : characters) {
    BarRow row{label, {}};
    for (const Shown& s : shown) {
      Bar bar;
      const BatchCharacter* c = find_character(s.r(), key);
      const std::string who = (shown.size() > 1 ? s.letter + " " : "") + label;
      if (c != nullptr) {
        double listed = 0;
        for (const auto& [skill, hurt] : c->hurt_by_skill) {
          listed += hurt;
          bar.segments.push_back({hurt / s.battles(), colours.at(skill),
                                  who + ", " + skill_name(shown, skill) + ": " +
                                      fixed(hurt / s.battles(), 1) + " per battle"});
          t.rows.push_back(
              {s.letter + ":" + key + ":" + exact(skill),
               {who, skill_name(shown, skill), exact(hurt), fixed(hurt / s.battles(), 1)}});
        }
        // With 1000 dealt and 900 listed, the other 100 go to "not split by skill". Leftovers up
        // to 0.5 are dropped as too small to show, except that a character with no split at all
        // still gets the segment, even at zero.
        const double rest = c->hurt_dealt - listed;
        if (rest > 0.5 || c->hurt_by_skill.empty()) {
          // Hurt the result does not split by skill.
          other = true;
          bar.segments.push_back(
              {rest / s.battles(), "#888",
               who + ", not split by skill: " + fixed(rest / s.battles(), 1) + " per battle"});
          t.rows.push_back(
              {s.letter + ":" + key + ":other",
               {who, "not split by skill", exact(rest), fixed(rest / s.battles(), 1)}});
        }
        top = std::max(top, c->hurt_dealt / s.battles());
        bar.note = (shown.size() > 1 ? s.letter + " " : "") + fixed(c->hurt_dealt / s.battles(), 0);
      } else {
        // The empty bar keeps its place in the row, so A stays above B and the reader sees that
        // the character is missing rather than at zero.
        bar.note = s.letter + ": absent";
      }
      row.bars.push_back(bar);
    }
    chart.rows.push_back(row);
  }
  // Two percent of headroom above the tallest stack. With no hurt at all the axis ends at 1, since
  // a range from 0 to 0 cannot be scaled.
  chart.max = top > 0 ? top * 1.02 : 1;
  for (const auto& [skill, colour] : colours)
    chart.legend.emplace_back(skill_name(shown, skill), colour);
  if (other) chart.legend.emplace_back("not split by skill", "#888");
  return section("hurt", "Hurt dealt",
                 shown.size() > 1 ? "Per character and battle, stacked by skill; A's bar above B's."
                                  : "Per character and battle, stacked by skill.",
                 draw_bars(chart) + table_note(tables, t));
}

std::string characters_section(const std::vector<Shown>& shown, std::string& tables) {
  const auto characters = all_characters(shown);
  // Each entry pairs a chart with the field it draws through a pointer to member, so another
  // per-battle figure needs just one more line.
  const struct {
    const char* id;
    const char* title;
    double BatchCharacter::*field;
    const char* colour;
  } charts[] = {
      {"chart-heals", "Heals given per battle", &BatchCharacter::heals_given, "#59a14f"},
      {"chart-deaths", "Deaths per battle", &BatchCharacter::deaths, "#c8553d"},
      {"chart-ultras", "Ultras cast per battle", &BatchCharacter::ultras, "#b07aa1"},
  };
  std::string body;
  for (const auto& spec : charts) {
    BarChart chart{spec.id, spec.title, 0, 1, false, {}, {}};
    double top = 0;
    for (const auto& [key, label] : characters) {
      BarRow row{label, {}};
      for (std::size_t i = 0; i < shown.size(); ++i) {
        const Shown& s = shown[i];
        const BatchCharacter* c = find_character(s.r(), key);
        // A missing character counts as 0 in these charts, while the table below leaves its row
        // out. `->*` binds tighter than the division, so the field is read first.
        const double v = c != nullptr ? c->*spec.field / s.battles() : 0;
        top = std::max(top, v);
        Bar bar;
        bar.segments.push_back(
            {v, shown.size() > 1 ? kSourceColours[i] : spec.colour,
             (shown.size() > 1 ? s.letter + " " : "") + label + ": " + fixed(v, 2)});
        bar.note = (shown.size() > 1 ? s.letter + " " : "") + fixed(v, 2);
        row.bars.push_back(bar);
      }
      chart.rows.push_back(row);
    }
    chart.max = top > 0 ? top * 1.05 : 1;
    if (shown.size() > 1) chart.legend = {{"A", kSourceColours[0]}, {"B", kSourceColours[1]}};
    // Side by side, the comparison above holds these figures.
    if (shown.size() == 1) body += "<h3>" + html_escape(spec.title) + "</h3>" + draw_bars(chart);
  }
  Table t{"characters",
          "Per character: totals over the battles, then per battle (summons: count is the "
          "summons made)",
          {{"character", "character"},
           {"count", "count"},
           {"hurt_dealt", "hurt dealt"},
           {"hurt_taken", "hurt taken"},
           {"heals_given", "heals given"},
           {"heals_received", "heals received"},
           {"kills", "kills"},
           {"ultras", "ultras"},
           {"deaths", "deaths"},
           {"heals_per_battle", "heals per battle"},
           {"deaths_per_battle", "deaths per battle"},
           {"ultras_per_battle", "ultras per battle"},
           {"mean_alive", "mean ticks alive"}},
          {}};
  for (const auto& [key, label] : characters) {
    for (const Shown& s : shown) {
      const BatchCharacter* c = find_character(s.r(), key);
      if (c == nullptr) continue;
      // Two divisors are at work here. The per-battle columns divide by battles, but the mean
      // ticks alive divides by `count`, the units themselves: three summons with 900 ticks
      // together show 300.0, however many battles they took part in. The cells must follow the
      // order of the columns above.
      t.rows.push_back(
          {s.letter + ":" + key,
           {(shown.size() > 1 ? s.letter + " " : "") + label, exact(c->count), exact(c->hurt_dealt),
            exact(c->hurt_taken), exact(c->heals_given), exact(c->heals_received), exact(c->kills),
            exact(c->ultras), exact(c->deaths), fixed(c->heals_given / s.battles(), 2),
            fixed(c->deaths / s.battles(), 2), fixed(c->ultras / s.battles(), 2),
            fixed(c->count > 0 ? c->alive_ticks / c->count : 0, 1)}});
    }
  }
  tables += t.html();
  return section("characters", "Heals, deaths and ultras", "Per character and battle.", body);
}

// Sums over all characters of both sides, taken from the result's own hurt_by_skill. Bars take the
// skill's colour with one source and the source's colour with two, although the chart is drawn
// only for one.
std::string skills_section(const std::vector<Shown>& shown, std::string& tables) {
  const auto colours = skill_colours(shown);
  BarChart chart{"chart-skills", "Hurt dealt per battle by skill", 0, 1, false, {}, {}};
  Table t{"skills",
          "Hurt dealt by skill (all characters)",
          {{"skill", "skill"}, {"hurt", "hurt"}, {"per_battle", "per battle"}, {"share", "share"}},
          {}};
  double top = 0;
  for (const auto& [skill, colour] : colours) {
    BarRow row{skill_name(shown, skill), {}};
    for (std::size_t i = 0; i < shown.size(); ++i) {
      const Shown& s = shown[i];
      // The share is measured against this source's own total, so the shares of A and of B each
      // add up to 100% apart from rounding.
      double total = 0;
      for (const auto& entry : s.r().hurt_by_skill)
        total += entry.second;
      // A skill this source did not record still gets a zero bar, to keep the rows aligned, but no
      // table row.
      const auto it = s.r().hurt_by_skill.find(skill);
      const double hurt = it != s.r().hurt_by_skill.end() ? it->second : 0;
      const double v = hurt / s.battles();
      top = std::max(top, v);
      Bar bar;
      bar.segments.push_back({v, shown.size() > 1 ? kSourceColours[i] : colour,
                              (shown.size() > 1 ? s.letter + " " : "") + skill_name(shown, skill) +
                                  ": " + fixed(v, 1) + " per battle"});
      bar.note = (shown.size() > 1 ? s.letter + " " : "") + fixed(v, 0);
      row.bars.push_back(bar);
      if (it != s.r().hurt_by_skill.end())
        t.rows.push_back({s.letter + ":" + exact(skill),
                          {(shown.size() > 1 ? s.letter + " " : "") + skill_name(shown, skill),
                           exact(hurt), fixed(v, 1), percent(total > 0 ? hurt / total : 0)}});
    }
    chart.rows.push_back(row);
  }
  chart.max = top > 0 ? top * 1.05 : 1;
  if (shown.size() > 1) chart.legend = {{"A", kSourceColours[0]}, {"B", kSourceColours[1]}};
  // Side by side, the comparison above shows these per character and skill.
  if (shown.size() > 1)
    return section("skills", "Hurt by skill", "All characters together.", table_note(tables, t));
  return section("skills", "Hurt by skill", "All characters together.",
                 draw_bars(chart) + table_note(tables, t));
}

// The figures of every skill of every character: per battle, hurt and
// heals with their 95% intervals, hurt per cast and share of the side's hurt.
std::string abilities_section(const std::vector<Shown>& shown, std::string& tables) {
  Table t{"abilities",
          "Per character and skill, per battle (hurt and heals with their 95% interval; share "
          "of the hurt of the character's side)",
          {{"character", "character"}, {"skill", "skill"}},
          {}};
  // Hurt and heals are skipped because they get columns with intervals further down. The loop that
  // fills the cells walks the same array with the same test, and both must change together or the
  // figures slide under the wrong headers.
  for (const SkillField& f : kSkillFields) {
    if (f.name == "hurt" || f.name == "heals") continue;
    t.cols.emplace_back(std::string(f.name), std::string(f.name));
  }
  // These nine columns match the nine cells appended per row below, in the same order.
  for (const auto& col : std::initializer_list<std::pair<const char*, const char*>>{
           {"hurt", "hurt (total)"},
           {"hurt_per_battle", "hurt"},
           {"hurt_low", "95% low"},
           {"hurt_high", "95% high"},
           {"hurt_per_cast", "hurt per cast"},
           {"share", "share of side"},
           {"heals_per_battle", "heals"},
           {"heals_low", "95% low"},
           {"heals_high", "95% high"}})
    t.cols.emplace_back(col.first, col.second);
  BarChart chart{"chart-abilities",
                 "Hurt per battle by character and skill, with its 95% interval",
                 0,
                 1,
                 false,
                 {},
                 {}};
  double top = 0;
  for (std::size_t i = 0; i < shown.size(); ++i) {
    const Shown& s = shown[i];
    // Built anew for each source, and summed from the skills' own hurt rather than from
    // hurt_dealt, so the shares of a side add up to 100% even where some hurt is not split by
    // skill.
    std::map<int, double> side_hurt;
    for (const BatchCharacter& c : s.r().characters) {
      for (const auto& entry : c.skills)
        side_hurt[c.side] += entry.second.sum.hurt;
    }
    for (const BatchCharacter& c : s.r().characters) {
      const std::string who = (shown.size() > 1 ? s.letter + " " : "") + character_label(s.r(), c);
      for (const auto& [skill, tot] : c.skills) {
        const SkillFigures& f = tot.sum;
        Table::Row row{s.letter + ":" + character_key(c) + ":" + exact(skill),
                       {who, skill_label(s.r(), skill)}};
        for (const SkillField& field : kSkillFields) {
          if (field.name == "hurt" || field.name == "heals") continue;
          // `field.member` is evaluated first and names the figure to read from `f`, so a new
          // entry in kSkillFields appears in the table without a change here.
          row.cells.push_back(fixed(f.*field.member / s.battles(), 2));
        }
        // Both intervals are worked out from the kept totals `sum` and `sq` and the number of
        // battles, so no figures of single battles are needed at this point.
        const Interval h = mean95(f.hurt, tot.sq.hurt, s.r().battles);
        const Interval g = mean95(f.heals, tot.sq.heals, s.r().battles);
        const double share = side_hurt[c.side] > 0 ? f.hurt / side_hurt[c.side] : 0;
        // A total of 5000 hurt in 100 battles and 250 casts shows 50.0 per battle and 20.0 per
        // cast. A skill that did hurt without a cast shows "-" instead of a division by zero.
        for (const std::string& cell :
             {exact(f.hurt), fixed(f.hurt / s.battles(), 1), fixed(h.low, 1), fixed(h.high, 1),
              f.casts > 0 ? fixed(f.hurt / f.casts, 1) : std::string("-"), percent(share),
              fixed(f.heals / s.battles(), 1), fixed(g.low, 1), fixed(g.high, 1)})
          row.cells.push_back(cell);
        t.rows.push_back(row);
        // The chart is filled for a single source only, and skills that did no hurt are left to
        // the table.
        if (f.hurt > 0 && shown.size() == 1) {
          Bar bar;
          bar.segments.push_back({f.hurt / s.battles(), "#4e79a7",
                                  who + ", " + skill_label(s.r(), skill) + ": " +
                                      fixed(f.hurt / s.battles(), 1) + " per battle (" +
                                      fixed(h.low, 1) + " to " + fixed(h.high, 1) + ")"});
          bar.has_interval = true;
          bar.low = h.low;
          bar.high = h.high;
          bar.note = fixed(f.hurt / s.battles(), 0);
          // Uses the upper end of the interval rather than the bar, so that the whisker still fits
          // on the axis.
          top = std::max(top, h.high);
          chart.rows.push_back(
              {character_label(s.r(), c) + " \u00b7 " + skill_text(s.r(), skill), {bar}});
        }
      }
    }
  }
  chart.max = top > 0 ? top * 1.05 : 1;
  // With two sources the comparison section has already charted the changes, so only the table is
  // added.
  std::string body = shown.size() == 1 ? draw_bars(chart) : std::string();
  body += table_note(tables, t);
  return section("abilities", "Per skill",
                 "Casts, executions, landings (hits, critical hits, misses, dodges; blocked: "
                 "landed but took no hit points), hurt and heals, per battle.",
                 body);
}

// For a rate the result is in percentage points: 0.40 against 0.45 gives "5.00%", not the relative
// 12.5%.
std::string change_text(const ChangeRow& r, bool rate) {
  return rate ? percent(r.b - r.a) : fixed(r.b - r.a, 2);
}

// A beside B for every figure, with the change and its 95% interval.
std::string compare_section(const std::vector<Shown>& shown, std::string& tables) {
  // Both the table and the chart come from these rows: the table takes all of them, the chart just
  // the hurt of skills that A also has. Needs two sources.
  const std::vector<ChangeRow> rows = comparison_rows(shown[0].r(), shown[1].r());
  Table t{"compare",
          "A and B side by side: B - A with its 95% interval (flagged: the interval excludes 0)",
          {{"what", "figure"},
           {"a", "A"},
           {"b", "B"},
           {"change", "B - A"},
           {"low", "95% low"},
           {"high", "95% high"},
           {"flag", "changed"}},
          {}};
  BarChart chart{"chart-ability-change",
                 "Change in hurt per battle from A to B, by character and skill (95% interval)",
                 -1,
                 1,
                 true,
                 {},
                 {}};
  double extent = 0.05;
  for (const ChangeRow& r : rows) {
    // Finding the prefix at position 0 means the key starts with "win:". Such rows hold fractions
    // and are written as percentages, the others as plain numbers.
    const bool rate = r.key.rfind("win:", 0) == 0;
    const auto value = [&](double v) { return rate ? percent(v) : fixed(v, 2); };
    t.rows.push_back(
        {r.key,
         {r.what, value(r.a), value(r.b), change_text(r, rate),
          r.has_interval ? value(r.change.low) : "-", r.has_interval ? value(r.change.high) : "-",
          r.flagged() ? (r.change.low > 0 ? "higher in B" : "lower in B") : ""}});
    // The length test comes first, because `size() - 5` on a shorter key would wrap to a huge
    // position and make `compare` throw.
    const bool hurt = r.key.size() > 5 && r.key.compare(r.key.size() - 5, 5, ":hurt") == 0;
    // Without hurt in A there is no base for a relative change, so a skill that is new in B
    // appears only in the table.
    if (!hurt || !(r.a > 0)) continue;
    Bar bar;
    // From 200 to 230 the change is 230 / 200 - 1 = 0.15. The interval is that of the absolute
    // difference, divided by A's value too: 10 to 50 becomes 5% to 25%.
    const double rel = r.b / r.a - 1;
    bar.segments.push_back({rel, r.flagged() ? (rel > 0 ? "#59a14f" : "#c8553d") : "#9a9a9a",
                            r.what + ": " + percent(rel) + " (" + percent(r.change.low / r.a) +
                                " to " + percent(r.change.high / r.a) + ")"});
    bar.has_interval = true;
    bar.low = r.change.low / r.a;
    bar.high = r.change.high / r.a;
    // The star repeats what the colour says, so a flagged row can be told without seeing green or
    // red.
    bar.note = (rel > 0 ? "+" : "") + percent(rel) + (r.flagged() ? " *" : "");
    extent = std::max({extent, std::fabs(bar.low), std::fabs(bar.high)});
    // If the text lacks this ending, rfind gives npos and substr keeps the whole text.
    chart.rows.push_back({r.what.substr(0, r.what.rfind(": hurt per battle")), {bar}});
  }
  // An extent of 1.3 takes step 0.5 and gives an axis up to 1.5. The upper end stops at 4, a rise
  // of 400%; the lower one at -1, which is where a skill lands whose hurt drops to nothing in B.
  const double step = extent > 1 ? 0.5 : extent > 0.5 ? 0.25 : extent > 0.2 ? 0.1 : 0.05;
  chart.max = std::min(4.0, std::ceil(extent / step) * step);
  chart.min = -std::min(1.0, chart.max);
  return section("compare", "A against B, figure by figure",
                 "Relative change of each skill's hurt per battle; green or red (and *) where the "
                 "95% interval excludes no change.",
                 draw_bars(chart) + table_note(tables, t));
}

// The configuration hashes and what differs between the two folders.
std::string config_section(const std::vector<Shown>& shown) {
  // Shows which configuration each result was played with, whether that folder is still the same,
  // and, if both folders can be read, the differences between them. Its tables stay in the section
  // instead of moving to the end of the page.
  Table hashes{"config-hashes",
               "The configurations",
               {{"source", "result"},
                {"folder", "folder"},
                {"hash", "hash (as played)"},
                {"now", "folder now"}},
               {}};
  bool readable = true;
  for (const Shown& s : shown) {
    std::string now = "cannot be read";
    try {
      if (!s.r().config_folder.empty()) {
        // Hashed again now and compared with the hash stored in the result: the diff below reads
        // the folders as they are today, and "changed since" warns that this is not what was
        // played.
        const std::uint64_t h = config_hash(s.r().config_folder);
        now = h == s.r().config_hash ? "unchanged" : "changed since: " + DigestSink::hex(h);
      }
    } catch (const ScenarioError&) {
      readable = false;
    }
    // An unrecorded folder throws nothing above, so it has to be marked here.
    if (s.r().config_folder.empty()) readable = false;
    hashes.rows.push_back(
        {s.letter,
         {s.letter, s.r().config_folder.empty() ? "(not recorded)" : s.r().config_folder,
          DigestSink::hex(s.r().config_hash), now}});
  }
  std::string body = hashes.html();
  // config_diff runs outside the try block; this return makes sure it is reached only after both
  // folders could be hashed.
  if (!readable) {
    body += "<p>A folder is not recorded or cannot be read: no field diff.</p>";
    return section("config", "What differs in the configuration", "", body);
  }
  Table diff{"config-diff",
             "Records and fields added, removed or changed from A's folder to B's",
             {{"change", "change"},
              {"file", "file"},
              {"record", "record"},
              {"field", "field"},
              {"before", "A"},
              {"after", "B"}},
             {}};
  std::size_t i = 0;
  for (const ConfigChange& c :
       config_diff(shown[0].r().config_folder, shown[1].r().config_folder)) {
    // An empty value on one side marks an addition or a removal. A value in both means a change.
    const std::string kind = c.before.empty() ? "added" : c.after.empty() ? "removed" : "changed";
    // The keys are running numbers, d0, d1 and so on, so they identify a row within this page and
    // not across reports.
    diff.rows.push_back(
        {"d" + std::to_string(i++),
         {kind, c.file, c.record, c.field.empty() ? "(record)" : c.field, c.before, c.after}});
  }
  if (diff.rows.empty()) body += "<p>The two folders hold the same records and fields.</p>";
  body += diff.html();
  return section("config", "What differs in the configuration", "", body);
}

// Battles a layer assertion stopped: listed by seed, counted nowhere else.
std::string faults_section(const std::vector<Shown>& shown) {
  Table t{"faults",
          "Battles stopped by a fault (left out of every other number)",
          {{"battle", "battle"}, {"seed", "seed"}, {"tick", "tick"}, {"message", "message"}},
          {}};
  for (const Shown& s : shown) {
    for (const BatchFault& f : s.r().faults)
      t.rows.push_back(
          {s.letter + ":" + std::to_string(f.seed),
           {(shown.size() > 1 ? s.letter + " " : "") + "seed " + std::to_string(f.seed),
            std::to_string(f.seed), exact(f.tick), f.message}});
  }
  // Returns nothing at all when no battle was stopped, so the page then has no such section.
  if (t.rows.empty()) return "";
  return section("faults", "Stopped battles",
                 "A layer assertion stopped these battles; replay one with simulate --seed.",
                 t.html());
}

// Goes into the page as it stands, without escaping. The classes and ids it names (meta, key,
// verdict, tables) are written by the functions here, so a renamed one must change in both places.
const char kStyle[] =
    "body{font-family:system-ui,-apple-system,'Segoe UI',Roboto,'DejaVu Sans',sans-serif;"
    "color:#222;max-width:800px;margin:24px auto;padding:0 16px;line-height:1.4}"
    "h1{font-size:1.6em;margin-bottom:4px}h2{margin-top:36px;border-bottom:1px solid #ccc}"
    "h3{font-size:1em;margin:18px 0 4px}"
    "svg.chart{display:block;max-width:100%;height:auto;margin:8px 0}"
    "table{border-collapse:collapse;margin:8px 0 16px;font-size:13px;"
    "font-variant-numeric:tabular-nums}"
    "caption{text-align:left;font-weight:600;padding:4px 0}"
    "th,td{border:1px solid #ddd;padding:3px 8px}td{text-align:right}"
    "th[scope=row]{text-align:left;font-weight:normal}thead th{background:#f3f3f3}"
    "p.meta{color:#555;margin-top:0}p.key{font-size:13px;margin:0;color:#555}"
    "p.verdict{font-size:1.15em;background:#f4f7fb;border-left:4px solid #4878a8;"
    "padding:8px 12px}#tables table{font-size:12px}";

}  // namespace

// Leaves the body element open, so the caller must close body and html. The policy in the head
// lets the page load only inline styles and images from data URLs: a script, web font or linked
// style sheet added later would be blocked by the browser until the policy is changed too.
std::string page_head(std::string_view title) {
  return "<!DOCTYPE html>\n<html lang=\"en\"><head><meta charset=\"utf-8\">"
         "<meta http-equiv=\"Content-Security-Policy\" content=\"default-src 'none'; "
         "style-src 'unsafe-inline'; img-src data:\">"
         "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">"
         "<meta name=\"generator\" content=\"battleai report\"><title>" +
         html_escape(title) + "</title><style>" + kStyle + "</style></head><body><h1>" +
         html_escape(title) + "</h1>";
}

// Escapes both kinds of quotes, so the result fits in element text as well as in a quoted
// attribute value. Bytes of 0x80 and above pass unchanged, which keeps UTF-8 text whole. Calling
// it twice on one text would turn "&lt;" into "&amp;lt;".
std::string html_escape(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    const auto u = static_cast<unsigned char>(c);
    // Tab and newline are kept as they are; a carriage return is replaced like the other control
    // characters.
    if ((u < 0x20 && c != '\t' && c != '\n') || u == 0x7f) {
      out += "\xEF\xBF\xBD";  // U+FFFD: a control character (a zero byte) is not text
      continue;
    }
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      case '\'':
        out += "&#39;";
        break;
      default:
        out += c;
    }
  }
  return out;
}

// The interval of the second rate minus the first, built from the two Wilson intervals. For 40 of
// 100 against 50 of 100 these are about 0.309 to 0.498 and 0.404 to 0.596; the difference 0.1 then
// runs from 0.1 - sqrt(0.096^2 + 0.098^2), about -0.04, to about 0.23, so it is not clear at 95%.
Interval difference95(std::uint64_t wins1, std::uint64_t n1, std::uint64_t wins2,
                      std::uint64_t n2) {
  const double p1 = rate(wins1, n1);
  const double p2 = rate(wins2, n2);
  const Interval c1 = wilson95(wins1, n1);
  const Interval c2 = wilson95(wins2, n2);
  const double d = p2 - p1;
  // The difference is smallest when the second rate is low and the first is high, so the lower end
  // combines those two distances and the upper end the opposite two. Swapping them would go
  // unnoticed at even rates and be wrong near 0 or 1.
  const double low = d - std::sqrt((p2 - c2.low) * (p2 - c2.low) + (c1.high - p1) * (c1.high - p1));
  const double high =
      d + std::sqrt((c2.high - p2) * (c2.high - p2) + (p1 - c1.low) * (p1 - c1.low));
  // Rates lie between 0 and 1, so no difference can pass -1 or 1.
  return {std::max(-1.0, low), std::min(1.0, high)};
}

// Puts all results on one common set of bins that covers their joint range, so their columns can
// be compared directly. Once there are bins, `counts` has one entry per result in the given order,
// all of the same length; a result without durations gets zeros.
DurationBins duration_bins(const std::vector<const BatchResult*>& results) {
  DurationBins bins;
  double lo = 0, hi = 0;
  bool any = false;
  for (const BatchResult* r : results) {
    // Left out of the range, because an empty map has no first or last key to read.
    if (r->durations.empty()) continue;
    const double a = r->durations.begin()->first, b = r->durations.rbegin()->first;
    lo = any ? std::min(lo, a) : a;
    hi = any ? std::max(hi, b) : b;
    any = true;
  }
  // Results read from files hold finite ticks (batch_from_json); others
  // get no histogram rather than a bin count that is not a number.
  if (!any || !std::isfinite(lo) || !std::isfinite(hi) || !std::isfinite(hi - lo)) return bins;
  // A round width (1, 2, 2.5 or 5 times a power of ten, whole numbers of
  // ticks) for about 20 bins.
  const double raw = std::max(1.0, (hi - lo + 1) / 20);
  // Durations from 130 to 1010 give a raw width of 881 / 20 = 44.05 and a magnitude of 10. Of 10,
  // 20, 25 and 50 the first that is large enough is 50; the bins then start at 100 and there are
  // 18 + 1 = 19 of them.
  const double magnitude = std::pow(10, std::floor(std::log10(raw)));
  // The fallback when even 5 times the magnitude is too narrow: a raw width of 7 gives 10.
  bins.width = 10 * magnitude;
  for (double m : {1.0, 2.0, 2.5, 5.0}) {
    // 2.5 times 1 would split a tick, so this step is used only from a magnitude of 10 on, where
    // it gives 25.
    if (m == 2.5 && magnitude < 10) continue;
    if (m * magnitude >= raw) {
      bins.width = m * magnitude;
      break;
    }
  }
  // Starting on a multiple of the width keeps the bin edges round; the first bin may begin below
  // the shortest duration.
  bins.start = std::floor(lo / bins.width) * bins.width;
  // About 20; the bound keeps rounding at extreme ticks from asking for more.
  constexpr std::size_t kMaxBins = 64;
  const std::size_t count =
      std::min(kMaxBins, floor_to<std::size_t>((hi - bins.start) / bins.width) + 1);
  for (const BatchResult* r : results) {
    std::vector<std::uint64_t> c(count, 0);
    for (const auto& [ticks, battles] : r->durations) {
      const std::size_t i = floor_to<std::size_t>((ticks - bins.start) / bins.width);
      // The bound sends a duration that would fall beyond the last bin into it, so no battle is
      // lost and nothing is written outside the vector.
      c[std::min(i, count - 1)] += battles;
    }
    bins.counts.push_back(std::move(c));
  }
  return bins;
}

// The entry point: checks the number of sources, writes the head and the lines about each run,
// then the sections in page order and the tables last. The sections for two sources index shown[1]
// directly, which is why they are called only behind the size tests here.
std::string report_html(const std::vector<ReportSource>& sources) {
  if (sources.empty() || sources.size() > 2)
    throw ScenarioError("report: expected one or two results, got " +
                        std::to_string(sources.size()));
  std::vector<Shown> shown;
  // The pointers lead into `sources`, which outlives `shown` since both are used only within this
  // call.
  for (std::size_t i = 0; i < sources.size(); ++i)
    shown.push_back({i == 0 ? "A" : "B", &sources[i]});
  const BatchResult& a = sources[0].result;
  std::string title = "Battle report: " + a.scenario;
  if (sources.size() > 1) title += " (A) against " + sources[1].result.scenario + " (B)";

  std::string out = page_head(title);
  for (const Shown& s : shown) {
    out += "<p class=\"meta\">" + (sources.size() > 1 ? s.letter + ": " : std::string()) +
           html_escape(s.r().scenario) + ", seeds " + seeds_text(s.r()) + " (" +
           std::to_string(s.r().battles) + " battles), from " + html_escape(s.source->label) +
           "</p>";
  }
  if (shown.size() > 1)
    out += "<p id=\"verdict\" class=\"verdict\">" +
           html_escape(comparison_verdict(sources[0], sources[1])) + "</p>";
  // Charts first, every table after them.
  std::string tables;
  if (shown.size() > 1) out += config_section(shown);
  out += win_section(shown, tables);
  if (shown.size() > 1) out += change_section(shown, tables);
  if (shown.size() > 1) out += compare_section(shown, tables);
  out += duration_section(shown, tables);
  out += hurt_section(shown, tables);
  out += abilities_section(shown, tables);
  out += characters_section(shown, tables);
  out += skills_section(shown, tables);
  out += faults_section(shown);
  // The tables fold away under their heading (no script: a details element).
  out +=
      "<section id=\"tables\"><h2>Tables</h2><details><summary>Every number of the charts "
      "above, and more (open)</summary>" +
      runs_section(shown) + tables + "</details></section>";
  // Closes the elements page_head left open.
  out += "</body></html>\n";
  return out;
}

}  // namespace battleai::engine
