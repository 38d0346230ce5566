// Sweeps of configuration fields.
#include "battleai/engine/sweep.h"

#include <simdjson.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>

#include "battleai/config/loadconfig.h"
#include "battleai/engine/fields.h"
#include "battleai/engine/numbertext.h"
#include "battleai/engine/report.h"
#include "battleai/platform.h"
#include "jsontext.h"
#include "report_svg.h"
#include "world.h"

namespace battleai::engine {

namespace {

// Plays a batch of battles at each of a list of values for one or more numeric fields of the JSON
// configuration tables, and reports how our side's win rate moves. A setting's text is parsed into
// a place and its values; each point then rewrites the tables in memory, loads a configuration
// through a reader that serves the rewritten texts, and keeps the batch result. Several settings
// move together, point i taking the i-th value of each, so they do not form a grid. Results go out
// as text, JSON or HTML, and sweeps read back from JSON can be merged point by point. The first
// setting's values serve as the x axis for the chart and for the 50% crossing.
constexpr std::size_t kMaxPoints = 1000;

// The number must fill the whole text: from_chars stops at the first character it cannot use, so
// "5x" fails the end check. It also takes no leading space or plus sign. "inf" and "nan" do parse,
// which is why finiteness is tested separately. `setting` only serves the message.
double number_of(const std::string& setting, const std::string& text) {
  double v = 0;
  const char* end = text.data() + text.size();
  const auto r = std::from_chars(text.data(), end, v);
  if (text.empty() || r.ec != std::errc() || r.ptr != end || !std::isfinite(v))
    throw ScenarioError("--set " + setting + ": \"" + text + "\" is not a number");
  return v;
}

// Also false for four digits or more, so the std::stoi calls on accepted text see at most 999 and
// cannot overflow.
bool all_digits(const std::string& text) {
  return !text.empty() && text.find_first_not_of("0123456789") == std::string::npos &&
         text.size() < 4;
}

// The JSON text of `e`, with the setting's value in its place.
void write(simdjson::dom::element e, std::string& out, const SweepSetting& s, double value,
           int depth, bool on_path) {
  // Depth 0 is the table's object of records, depth 1 a record, depth 2 the value of one of its
  // fields. on_path stays true only while the keys match the setting: for record 12, key conf,
  // position 3, it follows "12", then "conf", then replaces the third item. All else is copied,
  // and a place that is not found changes nothing without an error, so check_place has to run
  // first.
  switch (e.type()) {
    case simdjson::dom::element_type::OBJECT: {
      out += '{';
      bool first = true;
      for (const auto field : simdjson::dom::object(e)) {
        if (!first) out += ',';
        first = false;
        out += '"';
        // The parser hands keys over unescaped, so they are escaped again here; a quote left bare
        // would end the key early.
        for (char c : field.key) {  // as JSON writes a key
          if (c == '"' || c == '\\') out += '\\';
          // Without the cast, bytes of UTF-8 text above 0x7f would be negative where char is
          // signed, and would be taken for control characters.
          if (static_cast<unsigned char>(c) < 0x20) {
            // Backslash, u, four hex digits and the closing null take 7 bytes.
            char code[8];
            std::snprintf(code, sizeof code, "\\u%04x", static_cast<unsigned>(c));
            out += code;
            continue;
          }
          out += c;
        }
        out += "\":";
        // A record name matches only at depth 0 and a field key only at depth 1, so the same key
        // nested deeper is left alone.
        const bool next = on_path && ((depth == 0 && field.key == s.record) ||
                                      (depth == 1 && field.key == s.key));
        // Position 0 stands for the whole field; with a higher position the recursion goes on into
        // the array.
        if (next && depth == 1 && s.position == 0) {
          append_json_number_text(out, value);
        } else {
          write(field.value, out, s, value, depth + 1, next);
        }
      }
      out += '}';
      break;
    }
    case simdjson::dom::element_type::ARRAY: {
      out += '[';
      int i = 0;
      for (simdjson::dom::element item : simdjson::dom::array(e)) {
        if (i > 0) out += ',';
        // Counted up before the comparison, because positions start at 1.
        ++i;
        if (on_path && depth == 2 && i == s.position) {
          append_json_number_text(out, value);
        } else {
          // The path ends at depth 2, so nothing inside an item can match.
          write(item, out, s, value, depth + 1, false);
        }
      }
      out += ']';
      break;
    }
    default:
      out += simdjson::minify(e);
  }
}

// Checks that the setting's place holds a number.
void check_place(simdjson::dom::element root, const SweepSetting& s) {
  // run_sweep calls this for each setting before the first battle, so a mistyped place fails at
  // once and not after part of the sweep has been played.
  const std::string at = "--set " + s.text + ": ";
  simdjson::dom::element record, value;
  if (root[s.record].get(record))
    throw ScenarioError(at + "no record " + s.record + " in " + s.table);
  if (record[s.key].get(value)) throw ScenarioError(at + "record " + s.record + " has no " + s.key);
  // The array test comes first, so the size is read only from a real array. Position 0 skips this
  // block and tests the field's own value.
  if (s.position > 0) {
    simdjson::dom::array list;
    if (value.get(list) || static_cast<std::size_t>(s.position) > list.size())
      throw ScenarioError(at + s.key + " of record " + s.record + " has no position " +
                          std::to_string(s.position));
    // From the setting's count from 1 to the array's count from 0.
    if (list.at(static_cast<std::size_t>(s.position - 1)).get(value))
      throw ScenarioError(at + "no value");
  }
  if (!value.is_number())
    throw ScenarioError(at + "the field holds " + simdjson::minify(value) + ", not a number");
}

// The folder's files, with changed texts in place of some.
class ChangedFiles : public FileReader {
 public:
  explicit ChangedFiles(std::map<std::string, std::string> texts) : texts_(std::move(texts)) {}
  // The lookup compares path strings exactly, so the map's keys must be spelled as the loader asks
  // for them: the configuration folder, the table, then ".txt". A path not in the map is read
  // through plain_.
  std::optional<std::string> read_file(const std::string& path) override {
    const auto it = texts_.find(path);
    if (it != texts_.end()) return it->second;
    return plain_.read_file(path);
  }

 private:
  std::map<std::string, std::string> texts_;
  PlainFileReader plain_;
};

std::string read_text(const std::string& path) {
  std::optional<std::string> text = read_regular_file(path);
  if (!text) throw ScenarioError(path + ": cannot be read");
  return std::move(*text);
}

std::string percent_text(double p) {
  return fixed(100 * p, 2) + "%";
}

}  // namespace

// Splits the text at the first "=" and the place at its first and last "/", so a record name may
// itself hold slashes: "t/a/b/7=1:5:2" has record "a/b" and field "7". The full text is kept,
// since the JSON form stores only that and sweep_from_json parses it again.
SweepSetting parse_sweep_setting(const std::string& text) {
  SweepSetting s;
  s.text = text;
  const std::string at = "--set " + text + ": ";
  const auto eq = text.find('=');
  if (eq == std::string::npos) throw ScenarioError(at + "expected TABLE/ID/FIELD=FROM:TO:STEP");
  const std::string place = text.substr(0, eq), range = text.substr(eq + 1);
  const auto a = place.find('/'), b = place.rfind('/');
  // Equal positions mean there is only one slash, so a part is missing.
  if (a == std::string::npos || a == b) throw ScenarioError(at + "expected TABLE/ID/FIELD");
  s.table = place.substr(0, a);
  s.record = place.substr(a + 1, b - a - 1);
  s.field = place.substr(b + 1);
  // The ending is optional. A bare ".txt" is not cut, and the test for dots below then refuses it.
  if (s.table.size() > 4 && s.table.compare(s.table.size() - 4, 4, ".txt") == 0)
    s.table.resize(s.table.size() - 4);
  // The table becomes part of a file path, so separators and dots are refused; "../x/1/2" gives
  // the table "..", which stops here.
  if (s.table.empty() || s.record.empty() || s.field.empty() ||
      s.table.find_first_of("/\\.") != std::string::npos)
    throw ScenarioError(at + "expected TABLE/ID/FIELD");
  const auto colon = s.field.find(':');
  // The forms are tried in order: "7" is position 7 of "conf", "list:3" is position 3 of "list",
  // and a name that conf_field_position knows for this table becomes its position in "conf". What
  // is left is taken as the key of a plain number.
  if (all_digits(s.field)) {
    s.key = "conf";
    s.position = std::stoi(s.field);
  } else if (colon != std::string::npos && all_digits(s.field.substr(colon + 1))) {
    s.key = s.field.substr(0, colon);
    s.position = std::stoi(s.field.substr(colon + 1));
  } else if (const int p = conf_field_position(s.table, s.field); p > 0) {
    s.key = "conf";
    s.position = p;
  } else {
    s.key = s.field;  // a named field holding a number
  }
  // Key and field differ when a position was given, so "0" and "list:0" are refused here, while a
  // plain named field passes without one.
  if (s.key != s.field && s.position < 1) throw ScenarioError(at + "positions start at 1");
  const auto c1 = range.find(':'), c2 = range.rfind(':');
  if (c1 == std::string::npos || c1 == c2) throw ScenarioError(at + "expected FROM:TO:STEP");
  const double from = number_of(text, range.substr(0, c1));
  const double to = number_of(text, range.substr(c1 + 1, c2 - c1 - 1));
  const double step = number_of(text, range.substr(c2 + 1));
  if (!(step > 0)) throw ScenarioError(at + "the step must be above 0");
  if (to < from) throw ScenarioError(at + "TO is below FROM");
  // TO is included when a step lands on it, otherwise the values stop below it: 1:10:4 gives 2.25,
  // floored to 2, plus 1, so 3 values: 1, 5 and 9. The small slack covers rounding: 0.3 / 0.1
  // comes out just under 3, and without it 0:0.3:0.1 would lose its last value.
  const double count = std::floor((to - from) / step + 1e-6) + 1;
  // Compared as a double before anything is stored, so a tiny step or an infinite quotient is
  // refused too.
  if (count > static_cast<double>(kMaxPoints))
    throw ScenarioError(at + "more than " + std::to_string(kMaxPoints) + " values");
  // Each value is computed from FROM, not by adding to the last one, so rounding errors do not
  // build up.
  for (double i = 0; i < count; ++i)
    s.values.push_back(from + i * step);
  return s;
}

// Each point starts from the original tables, applies every setting in turn, loads the
// configuration and plays one batch. All places are checked before the first point. An exception
// at any point leaves the function, and the points already played are lost.
SweepResult run_sweep(const Scenario& scenario, const std::vector<SweepSetting>& settings,
                      const BatchOptions& options) {
  if (settings.empty()) throw ScenarioError("sweep: no --set");
  for (const SweepSetting& s : settings) {
    if (s.values.size() != settings[0].values.size())
      throw ScenarioError("sweep: --set " + s.text + " has " + std::to_string(s.values.size()) +
                          " values, --set " + settings[0].text + " " +
                          std::to_string(settings[0].values.size()) +
                          " (point i sets every field to its i-th value)");
  }
  // The tables as they are, parsed once; each point rewrites the changed ones.
  std::map<std::string, std::string> originals;
  for (const SweepSetting& s : settings) {
    const std::string path = scenario.configfolder + s.table + ".txt";
    // Settings on the same table share one text, read once.
    if (originals.count(path) == 0) originals[path] = read_text(path);
  }
  // A parsed element points into its parser's memory, so each table has its own parser, kept alive
  // as long as roots is used.
  std::map<std::string, simdjson::dom::parser> parsers;
  std::map<std::string, simdjson::dom::element> roots;
  for (const auto& [path, text] : originals) {
    if (parsers[path].parse(text).get(roots[path])) throw ScenarioError(path + ": not JSON");
  }
  for (const SweepSetting& s : settings)
    check_place(roots.at(scenario.configfolder + s.table + ".txt"), s);

  SweepResult sweep;
  sweep.scenario = scenario.name;
  sweep.settings = settings;
  SilentConsole silent;
  for (std::size_t i = 0; i < settings[0].values.size(); ++i) {
    // A fresh copy, so one point's changes do not carry over into the next.
    std::map<std::string, std::string> texts = originals;
    SweepPoint point;
    std::string assignments;
    for (const SweepSetting& s : settings) {
      const std::string path = scenario.configfolder + s.table + ".txt";
      simdjson::dom::parser parser;
      simdjson::dom::element root;
      // Parses the text as the earlier settings of this point left it, not the original; otherwise
      // a second setting on the same table would undo the first.
      if (parser.parse(texts[path]).get(root)) throw ScenarioError(path + ": not JSON");
      std::string changed;
      write(root, changed, s, s.values[i], 0, true);
      texts[path] = changed;
      point.values.push_back(s.values[i]);
      assignments +=
          s.table + "/" + s.record + "/" + s.field + "=" + number_text(s.values[i]) + ";";
    }
    ChangedFiles reader(texts);
    // Only the configuration is replaced; the caller's other options apply alike to every point.
    BatchOptions o = options;
    o.config = load_config(scenario.configfolder, &reader, &silent);
    point.result = run_batch(scenario, o);
    // The result names the configuration it played: the folder's and the changes.
    point.result.config_hash =
        hash_bytes(DigestSink::hex(point.result.config_hash) + ";" + assignments);
    sweep.points.push_back(std::move(point));
  }
  return sweep;
}

// Gives the first crossing, on a straight line between two neighbouring points. With 40% at 10 and
// 60% at 20 it is 10 + 0.1 * 10 / 0.2 = 15. Only the first setting's values are used, and later
// crossings are not reported.
std::optional<double> crossing50(const SweepResult& sweep) {
  for (std::size_t i = 1; i < sweep.points.size(); ++i) {
    const BatchResult& a = sweep.points[i - 1].result;
    const BatchResult& b = sweep.points[i].result;
    // A point without battles has no rate, so both pairs it belongs to are passed over.
    if (a.battles == 0 || b.battles == 0) continue;
    const double pa = static_cast<double>(a.wins_our) / static_cast<double>(a.battles);
    const double pb = static_cast<double>(b.wins_our) / static_cast<double>(b.battles);
    // A positive product means both rates lie on the same side of 50%. A rate of exactly 50% gives
    // zero and counts as a crossing at that point; equal rates are skipped because the division
    // below would be by zero.
    if ((pa - 0.5) * (pb - 0.5) > 0 || pa == pb) continue;
    const double xa = sweep.points[i - 1].values[0], xb = sweep.points[i].values[0];
    return xa + (0.5 - pa) * (xb - xa) / (pb - pa);
  }
  return std::nullopt;
}

std::string format_sweep(const SweepResult& sweep) {
  std::string out = "sweep " + printable(sweep.scenario) + ":";
  for (const SweepSetting& s : sweep.settings)
    out += " " + s.text;
  out += "\n";
  char line[512];
  for (const SweepPoint& p : sweep.points) {
    std::string values;
    for (double v : p.values)
      append_listed(values, ", ", number_text(v));
    const BatchResult& r = p.result;
    const Interval ci = wilson95(r.wins_our, r.battles);
    // Keeps the divisions defined for a point with no battles, which then shows a rate of 0%.
    const double n = static_cast<double>(std::max<std::uint64_t>(1, r.battles));
    std::snprintf(line, sizeof line,
                  "  %-16s our side wins %6.2f%% (95%% CI %.2f%% to %.2f%%)  %llu battles, "
                  "mean %.1f ticks\n",
                  values.c_str(), 100 * static_cast<double>(r.wins_our) / n, 100 * ci.low,
                  100 * ci.high, static_cast<unsigned long long>(r.battles), r.ticks_sum / n);
    out += line;
    for (const BatchFault& f : r.faults)
      out += "    stopped by a fault: seed " + std::to_string(f.seed) + ": " + f.message + "\n";
  }
  if (const auto x = crossing50(sweep)) {
    std::snprintf(line, sizeof line, "  our side's win rate crosses 50%% at %s = %.4g\n",
                  sweep.settings[0].field.c_str(), *x);
  } else {
    std::snprintf(line, sizeof line, "  our side's win rate does not cross 50%% over the sweep\n");
  }
  out += line;
  return out;
}

// Settings are stored as their original text and each point with its own values, which is what
// sweep_from_json reads back.
std::string sweep_to_json(const SweepResult& sweep) {
  std::string out =
      "{\"format\":\"battleai-sweep\",\"version\":1,\"scenario\":" + json_string(sweep.scenario) +
      ",\"settings\":[";
  for (std::size_t i = 0; i < sweep.settings.size(); ++i)
    out += (i > 0 ? "," : "") + json_string(sweep.settings[i].text);
  out += "],\"points\":[";
  for (std::size_t i = 0; i < sweep.points.size(); ++i) {
    const SweepPoint& p = sweep.points[i];
    out += i > 0 ? ",{\"values\":[" : "{\"values\":[";
    for (std::size_t k = 0; k < p.values.size(); ++k) {
      if (k > 0) out += ',';
      append_json_number_text(out, p.values[k]);
    }
    // The batch's own JSON is nested as it is, once its closing line breaks are cut off.
    std::string result = batch_to_json(p.result);
    while (!result.empty() && result.back() == '\n')
      result.pop_back();
    out += "],\"result\":" + result + "}";
  }
  return out + "]}\n";
}

SweepResult sweep_from_json(const std::string& file, const std::string& text) {
  // Always throws, so the code after a call to it can count on the value having been read.
  const auto fail = [&](const std::string& what) {
    throw ScenarioError(file + ": " + what + ": missing or of the wrong kind");
  };
  simdjson::dom::parser parser;
  simdjson::dom::element root;
  std::string_view format, scenario;
  // The order matters: root is looked into only once the parse has succeeded.
  if (parser.parse(text).get(root) || root["format"].get(format) || format != "battleai-sweep")
    throw ScenarioError(file + ": not a sweep result");
  std::uint64_t version = 0;
  if (root["version"].get(version) || version != 1)
    throw ScenarioError(file + ": a sweep result of another version; this program reads version 1");
  if (root["scenario"].get(scenario)) fail("scenario");
  SweepResult sweep;
  sweep.scenario = std::string(scenario);
  simdjson::dom::array settings, points;
  if (root["settings"].get(settings)) fail("settings");
  for (simdjson::dom::element e : settings) {
    std::string_view t;
    if (e.get(t)) fail("settings");
    // Table, record, key and position are worked out again from the text, so a setting that no
    // longer parses makes the whole file fail.
    sweep.settings.push_back(parse_sweep_setting(std::string(t)));
  }
  if (root["points"].get(points)) fail("points");
  for (simdjson::dom::element e : points) {
    SweepPoint p;
    simdjson::dom::array values;
    simdjson::dom::element result;
    if (e["values"].get(values) || e["result"].get(result)) fail("points");
    for (simdjson::dom::element v : values) {
      double x = 0;
      if (v.get(x)) fail("points.values");
      p.values.push_back(x);
    }
    // batch_from_json takes text, so the nested result is turned back into JSON first.
    p.result = batch_from_json(file, simdjson::minify(result));
    sweep.points.push_back(std::move(p));
  }
  return sweep;
}

// Joins sweeps of the same settings, merging the batches that share a point. Scenario, settings
// and values must agree in every part, or it throws.
SweepResult merge_sweeps(const std::vector<SweepResult>& parts) {
  if (parts.empty()) throw ScenarioError("merge: no results");
  SweepResult out;
  out.scenario = parts[0].scenario;
  out.settings = parts[0].settings;
  for (const SweepResult& p : parts) {
    if (p.scenario != out.scenario || p.settings.size() != out.settings.size() ||
        p.points.size() != parts[0].points.size())
      throw ScenarioError("merge: sweeps of different scenarios or settings");
    for (std::size_t i = 0; i < p.settings.size(); ++i) {
      // The texts are compared, not their meaning: "1:5:1" and "1.0:5:1" count as different
      // settings.
      if (p.settings[i].text != out.settings[i].text)
        throw ScenarioError("merge: sweeps of different settings");
    }
  }
  // Indexing every part by i is valid because the loop above has made sure that all have as many
  // points as the first.
  for (std::size_t i = 0; i < parts[0].points.size(); ++i) {
    std::vector<BatchResult> shards;
    for (const SweepResult& p : parts) {
      if (p.points[i].values != parts[0].points[i].values)
        throw ScenarioError("merge: sweeps of different values");
      shards.push_back(p.points[i].result);
    }
    out.points.push_back({parts[0].points[i].values, merge_batches(shards)});
  }
  return out;
}

// Builds the page with a verdict, a chart and a table with a row per point. The sweep must have at
// least one setting, and each point at least one value, since the first of each is read without a
// check. An empty list of points is allowed.
std::string sweep_html(const std::string& label, const SweepResult& sweep) {
  LineChart chart;
  chart.id = "chart-sweep";
  chart.title = "Our side's win rate against " + sweep.settings[0].field + " (95% band)";
  chart.x_title =
      sweep.settings[0].table + "/" + sweep.settings[0].record + "/" + sweep.settings[0].field;
  chart.percent = true;
  chart.levels = {0.5};
  LineSeries our{"our side wins", "#4878a8", {}, {}, {}, {}, {}, true};
  std::string rows;
  std::size_t k = 0;
  for (const SweepPoint& p : sweep.points) {
    const BatchResult& r = p.result;
    const double n = static_cast<double>(std::max<std::uint64_t>(1, r.battles));
    const double rate = static_cast<double>(r.wins_our) / n;
    const Interval ci = wilson95(r.wins_our, r.battles);
    our.x.push_back(p.values[0]);
    our.y.push_back(rate);
    our.low.push_back(ci.low);
    our.high.push_back(ci.high);
    std::string values;
    for (double v : p.values)
      append_listed(values, ", ", number_text(v));
    rows += "<tr data-key=\"p" + std::to_string(k++) + "\"><th scope=\"row\">" +
            html_escape(values) + "</th><td>" + std::to_string(r.wins_our) + "</td><td>" +
            std::to_string(r.battles) + "</td><td>" + percent_text(rate) + "</td><td>" +
            percent_text(ci.low) + "</td><td>" + percent_text(ci.high) + "</td><td>" +
            fixed(r.ticks_sum / n, 1) + "</td></tr>";
  }
  // The axis around the band and 50%, in steps of 10%.
  double lo = 0.5, hi = 0.5;
  // Starting both ends at 0.5 keeps the 50% line on the chart even when the whole band lies to one
  // side.
  for (std::size_t i = 0; i < our.low.size(); ++i) {
    lo = std::min(lo, our.low[i]);
    hi = std::max(hi, our.high[i]);
  }
  // A band from 0.42 to 0.63 gives an axis from 0.4 to 0.7. The small shift adds a further tenth
  // when an edge falls right on one, so 0.4 goes down to 0.3, within the limits 0 and 1. With no
  // points the axis runs from 0.4 to 0.6 and still has height.
  chart.y_min = std::max(0.0, std::floor(lo * 10 - 1e-9) / 10);
  chart.y_max = std::min(1.0, std::ceil(hi * 10 + 1e-9) / 10);
  chart.series.push_back(our);
  const std::optional<double> cross = crossing50(sweep);
  std::string verdict;
  if (cross) {
    chart.marks.emplace_back(*cross, "50% at " + fixed(*cross, 1));
    verdict = "Our side's win rate crosses 50% at " + sweep.settings[0].field + " = " +
              fixed(*cross, 1) + " (straight between the neighbouring points).";
  } else {
    verdict = "Our side's win rate does not cross 50% over the sweep.";
  }
  std::string settings;
  for (const SweepSetting& s : sweep.settings)
    settings += (settings.empty() ? "" : ", ") + s.text;
  const std::string title = "Sweep: " + sweep.scenario;
  // The seed range is taken from the first point, and is left out when there are no points. The
  // last seed is included: 50 seeds from 100 read as 100 to 149.
  const BatchResult* first = sweep.points.empty() ? nullptr : &sweep.points[0].result;
  std::string out =
      page_head(title) + "<p class=\"meta\">" + html_escape(settings) +
      (first != nullptr ? ", seeds " + std::to_string(first->first_seed) + " to " +
                              std::to_string(first->first_seed + first->seeds - 1)
                        : std::string()) +
      ", from " + html_escape(label) + "</p><p id=\"verdict\" class=\"verdict\">" +
      html_escape(verdict) + "</p>" + draw_lines(chart) +
      "<table id=\"sweep\"><caption>Our side's win rate at each value (95% Wilson interval) "
      "</caption><thead><tr><th scope=\"col\" data-col=\"value\">value</th><th scope=\"col\" "
      "data-col=\"wins\">wins</th><th scope=\"col\" data-col=\"battles\">battles</th><th "
      "scope=\"col\" data-col=\"rate\">rate</th><th scope=\"col\" data-col=\"low\">95% "
      "low</th><th scope=\"col\" data-col=\"high\">95% high</th><th scope=\"col\" "
      "data-col=\"ticks\">mean ticks</th></tr></thead><tbody>" +
      rows + "</tbody></table></body></html>\n";
  return out;
}

}  // namespace battleai::engine
