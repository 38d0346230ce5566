// The report's parts: escaping, intervals, duration bins, the batch result's
// per-character totals and outcomes, and the page's structure.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battleai/engine/batch.h"
#include "battleai/engine/report.h"
#include "battleai/engine/scenario.h"

namespace battleai::engine {
namespace {

// Each ampersand is escaped, even one that already starts an entity: "&amp;" turns into
// "&amp;amp;". Escaping a text twice therefore alters it again, so each value must pass through
// html_escape once.
TEST(ReportTest, EscapesTextForHtml) {
  const struct {
    const char* in;
    const char* out;
  } cases[] = {
      {"Blade", "Blade"},
      {"<script>alert(1)</script>", "&lt;script&gt;alert(1)&lt;/script&gt;"},
      {"a & b", "a &amp; b"},
      {"\"quoted\" 'single'", "&quot;quoted&quot; &#39;single&#39;"},
      {"&amp;", "&amp;amp;"},
      {"", ""},
  };
  for (const auto& c : cases)
    EXPECT_EQ(html_escape(c.in), c.out) << c.in;
}

// The arguments are wins and battles of the first result, then of the second, and the interval is
// for the second rate minus the first: 56/70 - 48/80 = 0.8 - 0.6 = 0.2. The bounds are not
// symmetric about 0.2; they lie about 0.148 below and 0.134 above it.
TEST(ReportTest, DifferenceIntervals) {
  // The worked example of the method: 56/70 against 48/80.
  const Interval d = difference95(48, 80, 56, 70);
  EXPECT_NEAR(d.low, 0.0524, 1e-4);
  EXPECT_NEAR(d.high, 0.3339, 1e-4);
  // The same rates: an interval around zero.
  const Interval same = difference95(30, 60, 30, 60);
  EXPECT_LT(same.low, 0);
  EXPECT_GT(same.high, 0);
  EXPECT_NEAR(same.low, -same.high, 1e-12);
  // The extremes stay within -1 and 1.
  const Interval all = difference95(0, 10, 10, 10);
  // The rates are 0 and 1, so the difference sits at its upper limit of 1. The interval must stay
  // clear of zero without running past that limit.
  EXPECT_GT(all.low, 0);
  EXPECT_LE(all.high, 1);
}

// Builds a result from one tick count per battle. Equal ticks share a map entry that counts up, so
// {1200, 1200, 1200} becomes the single entry 1200 -> 3. Only durations and battles are set, so
// ticks_sum and the win counts keep their defaults.
BatchResult with_ticks(const std::vector<double>& ticks) {
  BatchResult r;
  for (double t : ticks)
    r.durations[t] += 1;
  r.battles = ticks.size();
  return r;
}

// The start is a multiple of the width at or below the shortest battle: 1175 with a width of 250
// starts at 1000, and 1 with a width of 500 starts at 0.
TEST(ReportTest, DurationBinsHoldEveryBattleOnce) {
  const struct {
    std::vector<double> ticks;
    double start;
    double width;
  } cases[] = {
      {{100, 105, 199, 200}, 100, 10},  // 101 ticks: a width of 10 for about 20 bins
      {{1200, 1200, 1200}, 1200, 1},
      {{1, 6000}, 0, 500},
      {{1175, 6000}, 1000, 250},  // 2.5 times a power of ten
  };
  for (const auto& c : cases) {
    const BatchResult r = with_ticks(c.ticks);
    const DurationBins bins = duration_bins({&r});
    // An assertion rather than an expectation, since the lines below index counts[0].
    ASSERT_EQ(bins.counts.size(), 1u);
    EXPECT_EQ(bins.start, c.start);
    EXPECT_EQ(bins.width, c.width);
    std::uint64_t total = 0;
    for (std::uint64_t n : bins.counts[0])
      total += n;
    EXPECT_EQ(total, c.ticks.size());
    // Each battle lies in its bin, the last bin holds the longest.
    for (double t : c.ticks) {
      // Truncation puts a tick that falls on an edge into the higher bin: in the first case 200
      // gives (200 - 100) / 10 = 10, the eleventh bin.
      const auto i = static_cast<std::size_t>((t - bins.start) / bins.width);
      ASSERT_LT(i, bins.counts[0].size()) << t;
      EXPECT_GT(bins.counts[0][i], 0u) << t;
    }
    EXPECT_GT(bins.counts[0].back(), 0u);
    // The last case reaches this limit: (6000 - 1000) / 250 = 20 is the index of the last bin,
    // which makes 21 bins.
    EXPECT_LE(bins.counts[0].size(), 21u);
  }
  // Two results share their bins.
  const BatchResult a = with_ticks({100, 150});
  const BatchResult b = with_ticks({300});
  const DurationBins both = duration_bins({&a, &b});
  ASSERT_EQ(both.counts.size(), 2u);
  // The first result ends at 150 but still gets bins up to 300, so that index i means the same
  // ticks in both rows.
  EXPECT_EQ(both.counts[0].size(), both.counts[1].size());
  EXPECT_EQ(both.counts[1].back(), 1u);
  // No durations, no bins.
  const BatchResult none;
  EXPECT_TRUE(duration_bins({&none}).counts.empty());
}

// The totals agree with each other, and edits should keep it so: one win and one draw make 2
// battles, 100 + 200 ticks make 300, and their squares 10000 + 40000 make 50000. The hurt by
// skill, 5 + 95, equals the blade's 100. The markup in the scenario and in the blade's name is
// there for the page test.
BatchResult small_result() {
  BatchResult r;
  r.scenario = "duel \"<x>\"";
  r.first_seed = 3;
  r.seeds = 2;
  r.shards_done = {1};
  r.battles = 2;
  r.wins_our = 1;
  r.draws = 1;
  r.ticks_sum = 300;
  r.ticks_sq_sum = 50000;
  r.hurt_by_skill = {{0, 5}, {1001, 95}};
  BatchCharacter blade;
  blade.myid = 1;
  blade.id = 101;
  blade.name = "Bl<a>de";
  blade.side = 1;
  blade.count = 2;
  blade.hurt_dealt = 100;
  blade.kills = 1;
  blade.hurt_by_skill = {{0, 5}, {1001, 95}};
  BatchCharacter wolf;
  // The wolf has the same myid and side as the blade, so myid alone cannot tell the two apart; the
  // id and the summon flag differ.
  wolf.myid = 1;
  wolf.id = 7101;
  wolf.name = "Wolf";
  wolf.side = 1;
  wolf.summon = true;
  wolf.count = 3;
  wolf.deaths = 3;
  r.characters = {blade, wolf};
  r.durations = {{100, 1}, {200, 1}};
  return r;
}

TEST(ReportTest, CharactersAndDurationsTravelThroughJson) {
  const BatchResult r = small_result();
  const BatchResult back = batch_from_json("r.json", batch_to_json(r));
  // Comparing the written text covers every field the writer emits, but a field the writer dropped
  // would be absent from both sides. The checks below look at single fields for that reason.
  EXPECT_EQ(batch_to_json(back), batch_to_json(r));
  ASSERT_EQ(back.characters.size(), 2u);
  EXPECT_EQ(back.characters[0].name, "Bl<a>de");
  EXPECT_TRUE(back.characters[1].summon);
  EXPECT_EQ(back.characters[0].hurt_by_skill.at(1001), 95);
  EXPECT_EQ(back.durations, r.durations);
  // A result written before characters and durations were kept still reads,
  // and one with per-seed outcomes reads them as durations.
  const BatchResult old = batch_from_json(
      "old.json", R"({"scenario":"duel","first_seed":7,"seeds":1,"shards":1,"shards_done":[1],)"
                  R"("battles":1,"wins_our":1,"wins_enemy":0,"draws":0,"ticks_sum":10,)"
                  R"("ticks_sq_sum":100,"hurt_by_skill":[[1001,5]]})");
  EXPECT_TRUE(old.characters.empty());
  EXPECT_TRUE(old.durations.empty());
  const BatchResult seeds = batch_from_json(
      "seeds.json", R"({"scenario":"duel","first_seed":7,"seeds":2,"shards":1,"shards_done":[1],)"
                    R"("battles":2,"wins_our":1,"wins_enemy":0,"draws":1,"ticks_sum":300,)"
                    R"("ticks_sq_sum":50000,"hurt_by_skill":[],"outcomes":[[7,1,100],[8,0,200]]})");
  // The third number of each outcome is the battle's ticks, so [7,1,100] and [8,0,200] give one
  // battle each at 100 and 200.
  EXPECT_EQ(seeds.durations, (std::map<double, std::uint64_t>{{100, 1}, {200, 1}}));
  // An outcome with two numbers instead of three is refused, not read as a battle without a
  // duration.
  EXPECT_THROW(batch_from_json("bad.json", R"({"scenario":"duel","first_seed":7,"seeds":1,)"
                                           R"("shards":1,"shards_done":[1],"battles":1,)"
                                           R"("wins_our":1,"wins_enemy":0,"draws":0,)"
                                           R"("ticks_sum":10,"ticks_sq_sum":100,)"
                                           R"("hurt_by_skill":[],"outcomes":[[1,2]]})"),
               ScenarioError);
}

TEST(ReportTest, MergedShardsAddTheirDurations) {
  BatchResult a = small_result();
  a.shards = 2;
  // The shards are handed over in reverse order, 2 before 1, and the merge must accept that.
  a.shards_done = {2};
  a.durations = {{200, 1}, {300, 1}};
  BatchResult b = small_result();
  b.shards = 2;
  b.shards_done = {1};
  b.durations = {{100, 1}, {200, 1}};
  const BatchResult merged = merge_batches({a, b});
  // Only 200 occurs in both shards, so its counts add to 2 while 100 and 300 keep theirs.
  EXPECT_EQ(merged.durations, (std::map<double, std::uint64_t>{{100, 1}, {200, 2}, {300, 1}}));
  ASSERT_EQ(merged.characters.size(), 2u);
  EXPECT_EQ(merged.characters[0].count, 4);
  EXPECT_EQ(merged.characters[1].deaths, 6);
}

TEST(ReportTest, PageEscapesInputAndHoldsEveryChart) {
  const std::string page = report_html({{"runs/<a>.json", small_result()}});
  EXPECT_EQ(page.find("<x>"), std::string::npos);
  EXPECT_EQ(page.find("<a>"), std::string::npos);
  EXPECT_NE(page.find("duel &quot;&lt;x&gt;&quot;"), std::string::npos);
  EXPECT_NE(page.find("Bl&lt;a&gt;de"), std::string::npos);
  EXPECT_EQ(page.find("<script"), std::string::npos);
  EXPECT_EQ(page.find("src="), std::string::npos);
  for (const char* id : {"chart-winrate", "chart-duration", "chart-hurt", "chart-heals",
                         "chart-deaths", "chart-ultras", "chart-skills", "id=\"winrate\"",
                         "id=\"durations\"", "id=\"characters\"", "id=\"hurt\"", "id=\"skills\""})
    EXPECT_NE(page.find(id), std::string::npos) << id;
  // The comparison chart needs two results; it is expected further down, once a second one is
  // passed.
  EXPECT_EQ(page.find("chart-change"), std::string::npos);
  EXPECT_EQ(page.find("id=\"faults\""), std::string::npos);  // none stopped

  // A stopped battle is listed, its message escaped.
  BatchResult stopped = small_result();
  // The fault holds seed 9, tick 120 and the message. The key "A:9" joins the letter of the first
  // result to the seed.
  stopped.faults.push_back({9, 120, "assertion <a & b>"});
  const std::string listed = report_html({{"s.json", stopped}});
  EXPECT_NE(listed.find("data-key=\"A:9\""), std::string::npos);
  EXPECT_NE(listed.find("assertion &lt;a &amp; b&gt;"), std::string::npos);

  BatchResult b = small_result();
  b.wins_our = 2;
  // The draw becomes a win, so wins and draws still add up to the 2 battles.
  b.draws = 0;
  const std::string both = report_html({{"a.json", small_result()}, {"b.json", b}});
  EXPECT_NE(both.find("chart-change"), std::string::npos);
  EXPECT_NE(both.find("data-key=\"B:our\""), std::string::npos);

  // A page takes one or two results; none or three are refused.
  EXPECT_THROW(report_html({}), ScenarioError);
  EXPECT_THROW(report_html({{"a", b}, {"b", b}, {"c", b}}), ScenarioError);
}

// Results from elsewhere: control characters never reach the page or the
// terminal, and ticks at the ends of what a double holds make no bin count
// that is not a number.
TEST(ReportTest, ControlCharactersAndExtremeTicksAreHarmless) {
  BatchResult r = small_result();
  // The explicit length of 10 is needed: built from the bare literal, the string would end at the
  // zero byte, after "duel".
  r.scenario = std::string("duel\0\x1b[31m", 10);
  r.characters[0].name = std::string("Bl\0de", 5);
  r.characters[1].name = "W\x1b[2Jolf";
  // Skill 2001 goes into both the wolf's table and the totals, so that the wolf's name also turns
  // up in the skill tables of the text.
  r.characters[1].hurt_by_skill = {{2001, 10}};
  r.hurt_by_skill[2001] = 10;
  r.faulted = 1;
  r.faults = {{9, 120, "stop\x07ped"}};
  const std::string page = report_html({{"r.json", r}});
  EXPECT_EQ(page.find('\0'), std::string::npos);
  EXPECT_EQ(page.find('\x1b'), std::string::npos);
  // These bytes are the UTF-8 form of U+FFFD, which replaces the zero byte in the page. The
  // literal is split because the "de" that follows would otherwise be read as more hex digits of
  // the last escape.
  EXPECT_NE(page.find("Bl\xEF\xBF\xBD"
                      "de"),
            std::string::npos);
  const std::string text = format_batch(r);
  // The text output shows a control character as a visible escape, unlike the page, which replaces
  // it.
  EXPECT_NE(text.find("batch duel\\x00\\x1b[31m:"), std::string::npos) << text;
  EXPECT_NE(text.find("stop\\x07ped"), std::string::npos) << text;
  // Names reach the text through the skill tables too.
  EXPECT_EQ(text.find('\x1b'), std::string::npos) << text;
  EXPECT_NE(text.find("W\\x1b[2Jolf"), std::string::npos) << text;

  // In the second case the span, 3.4e308, overflows a double to infinity. In the third, adding 1
  // to 1e308 changes nothing, so a bin one tick wide has no distinct end.
  for (const std::map<double, std::uint64_t>& durations :
       std::vector<std::map<double, std::uint64_t>>{
           {{0, 1}, {10000000, 1}}, {{-1.7e308, 1}, {1.7e308, 1}}, {{1e308, 2}}}) {
    BatchResult extreme = small_result();
    extreme.durations = durations;
    const DurationBins bins = duration_bins({&extreme});
    std::uint64_t held = 0;
    for (const auto& counts : bins.counts) {
      EXPECT_LE(counts.size(), 64u);
      for (std::uint64_t c : counts)
        held += c;
    }
    // Either both battles are counted or there are no bins at all; a partial count fails.
    EXPECT_TRUE(held == 2 || bins.counts.empty());
    EXPECT_NE(report_html({{"x.json", extreme}}).find("</html>"), std::string::npos);
  }
}

TEST(ReportTest, ResultsWithoutOutcomesOrBattlesStillMakeAPage) {
  BatchResult empty;
  empty.scenario = "nothing";
  const std::string page = report_html({{"empty.json", empty}});
  EXPECT_NE(page.find("no battle durations"), std::string::npos);
  // With zero battles, a rate or mean worked out by plain division would print as one of these.
  // The search matches any substring, so a word such as "info" anywhere in the page would also
  // fail the test.
  EXPECT_EQ(page.find("nan"), std::string::npos);
  EXPECT_EQ(page.find("inf"), std::string::npos);
}

}  // namespace
}  // namespace battleai::engine
