// Comparing two batch results: whether they may be compared, the change of
// each figure with its interval, the verdict in words, and what differs
// between their configuration folders.
#include <simdjson.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "abilities.h"
#include "battleai/datadefs/teamside.h"
#include "battleai/engine/fields.h"
#include "battleai/engine/numbertext.h"
#include "battleai/engine/report.h"
#include "jsontext.h"

namespace battleai::engine {

namespace {

// The two-sided 95% point of the standard normal distribution.
constexpr double kZ = 1.959963984540054;

std::uint64_t wins_of(const BatchResult& r, int side) {
  // Any side other than the two teams means draws; the callers pass 0 for it.
  return side == kOur ? r.wins_our : side == kEnemy ? r.wins_enemy : r.draws;
}

double per(double sum, std::uint64_t n) {
  // No battles gives 0 instead of a division by zero.
  return n > 0 ? sum / static_cast<double>(n) : 0;
}

// Sample variance from a sum and a sum of squares. The values 2 and 4 give sum 6 and squares 20,
// so (20 - 2 × 9) / 1 = 2. Fewer than two values have no spread to measure, and the max removes a
// tiny negative left by rounding.
double variance(double sum, double sq, std::uint64_t n) {
  if (n < 2) return 0;
  const double nn = static_cast<double>(n);
  const double mean = sum / nn;
  return std::max(0.0, (sq - nn * mean * mean) / (nn - 1));
}

// The 95% interval of mean B - mean A (Welch's normal approximation).
Interval mean_change95(double sa, double qa, std::uint64_t na, double sb, double qb,
                       std::uint64_t nb) {
  // sa and qa are the sum and the sum of squares over A's na battles, sb and qb the same for B. A
  // difference of 10 with a standard error of 2 gives about 6.08 to 13.92.
  const double d = per(sb, nb) - per(sa, na);
  const double se = std::sqrt((na > 0 ? variance(sa, qa, na) / static_cast<double>(na) : 0) +
                              (nb > 0 ? variance(sb, qb, nb) / static_cast<double>(nb) : 0));
  return {d - kZ * se, d + kZ * se};
}

// Identifies a character across two results: "c3" for the unit with myid 3, "c3s12" for a summon
// of unit id 12 that carries the same myid. comparison_rows matches A with B by this text.
std::string character_key(const BatchCharacter& c) {
  return "c" + number_text(c.myid) + (c.summon ? "s" + number_text(c.id) : "");
}

// "our Archer", "enemy Blade 7" (a side with two of the unit), "our
// Summoner's Wolf".
std::string who(const BatchResult& r, const BatchCharacter& c) {
  const auto name = [](const BatchCharacter& x) {
    return x.name.empty() ? "unit " + number_text(x.id) : x.name;
  };
  // The owner is the entry that is no summon and has the same myid: the unit itself for a unit,
  // its summoner for a summon.
  const BatchCharacter* owner = nullptr;
  for (const BatchCharacter& o : r.characters) {
    if (!o.summon && o.myid == c.myid) owner = &o;
  }
  std::string out = c.side == kOur ? "our " : "enemy ";
  if (owner == nullptr) return out + name(c);
  // Counts the units on this side with the owner's id, the owner included; above 1 the name alone
  // is ambiguous and myid is added.
  int twins = 0;
  for (const BatchCharacter& o : r.characters)
    twins += !o.summon && o.side == c.side && o.id == owner->id ? 1 : 0;
  out += name(*owner) + (twins > 1 ? " " + number_text(owner->myid) : "");
  return c.summon ? out + "'s " + name(c) : out;
}

const BatchCharacter* find(const BatchResult& r, const std::string& key) {
  for (const BatchCharacter& c : r.characters) {
    if (character_key(c) == key) return &c;
  }
  return nullptr;
}

std::string fixed_text(double v, int decimals) {
  char text[64];
  std::snprintf(text, sizeof text, "%.*f", decimals, v);
  return text;
}

std::string signed_text(double v, int decimals) {
  // A negative number brings its own minus sign; zero is written with a plus.
  return (v >= 0 ? "+" : "") + fixed_text(v, decimals);
}

// Binary mode keeps the bytes as they are on disk, so config_diff compares exact contents. A file
// that cannot be opened gives nullopt, an empty one an empty string.
std::optional<std::string> read_file_text(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Minified text leaves out the spacing between tokens, so a change of layout alone is no
// difference.
std::string json_text(simdjson::dom::element e) {
  return simdjson::minify(e);
}

// The fields of one record that differ.
void diff_record(const std::string& file, const std::string& table, const std::string& id,
                 simdjson::dom::element a, simdjson::dom::element b,
                 std::vector<ConfigChange>& out) {
  simdjson::dom::object oa, ob;
  // get returns an error code that is 0 on success, so this branch is taken when either side is
  // not an object. The two are then compared whole.
  if (a.get(oa) || b.get(ob)) {
    if (json_text(a) != json_text(b))
      out.push_back({file, id, "record", json_text(a), json_text(b)});
    return;
  }
  // The set joins the field names of both records, so a field found in just one is still visited,
  // and the changes come out in name order.
  std::set<std::string> keys;
  for (const auto field : oa)
    keys.insert(std::string(field.key));
  for (const auto field : ob)
    keys.insert(std::string(field.key));
  for (const std::string& key : keys) {
    simdjson::dom::element va, vb;
    const bool ha = oa[key].get(va) == simdjson::SUCCESS;
    const bool hb = ob[key].get(vb) == simdjson::SUCCESS;
    if (!ha || !hb) {
      // An empty text stands for the side that lacks the field.
      out.push_back({file, id, key, ha ? json_text(va) : "", hb ? json_text(vb) : ""});
      continue;
    }
    simdjson::dom::array la, lb;
    if (va.get(la) == simdjson::SUCCESS && vb.get(lb) == simdjson::SUCCESS) {
      // Runs to the longer array, so added and removed elements are reported too. [1,2] against
      // [1,3,4] gives two changes: the second element from 2 to 3, and the third from nothing to
      // 4.
      const std::size_t n = std::max(la.size(), lb.size());
      for (std::size_t i = 0; i < n; ++i) {
        simdjson::dom::element ea, eb;
        const bool ia = i < la.size() && la.at(i).get(ea) == simdjson::SUCCESS;
        const bool ib = i < lb.size() && lb.at(i).get(eb) == simdjson::SUCCESS;
        // JSON text is never empty (an empty string still has its two quotes), so a missing
        // element cannot look equal to a present one.
        const std::string ta = ia ? json_text(ea) : "", tb = ib ? json_text(eb) : "";
        // The label counts elements from 1, hence i + 1.
        if (ta != tb)
          out.push_back({file, id, field_label(table, key, static_cast<int>(i + 1)), ta, tb});
      }
    } else if (json_text(va) != json_text(vb)) {
      out.push_back({file, id, key, json_text(va), json_text(vb)});
    }
  }
}

}  // namespace

// An empty result means the two may be compared; otherwise it is the sentence that tells why not.
std::string comparison_refusal(const ReportSource& a, const ReportSource& b) {
  const BatchResult& ra = a.result;
  const BatchResult& rb = b.result;
  // The names must agree in any case. The hashes are compared only when both are nonzero, so a
  // result with hash 0 is judged by its name alone.
  if (ra.scenario != rb.scenario ||
      (ra.scenario_hash != 0 && rb.scenario_hash != 0 && ra.scenario_hash != rb.scenario_hash)) {
    return a.label + " and " + b.label + " are results of different scenarios (" + ra.scenario +
           " " + DigestSink::hex(ra.scenario_hash) + ", " + rb.scenario + " " +
           DigestSink::hex(rb.scenario_hash) + ")";
  }
  // Two hashes of 0 do not count as the same configuration.
  if (ra.config_hash != 0 && ra.config_hash == rb.config_hash) {
    return a.label + " and " + b.label + " are results of the same configuration (hash " +
           DigestSink::hex(ra.config_hash) + "): there is no change to show";
  }
  return {};
}

// Gives the win shares first, then the duration, then the figures of each skill.
// comparison_verdict finds its rows by these keys and cuts the name out of the wording, so the
// keys and texts must change together with it.
std::vector<ChangeRow> comparison_rows(const BatchResult& a, const BatchResult& b) {
  std::vector<ChangeRow> rows;
  for (int side : {static_cast<int>(kOur), static_cast<int>(kEnemy), 0}) {
    ChangeRow row;
    row.key = side == kOur ? "win:our" : side == kEnemy ? "win:enemy" : "win:none";
    row.what = side == kOur     ? "our side's win rate"
               : side == kEnemy ? "enemy side's win rate"
                                : "share of battles without a winner";
    row.a = per(static_cast<double>(wins_of(a, side)), a.battles);
    row.b = per(static_cast<double>(wins_of(b, side)), b.battles);
    row.has_interval = true;
    // Win shares get their interval from counts of battles; the other rows use sums and squares
    // with mean_change95.
    row.change = difference95(wins_of(a, side), a.battles, wins_of(b, side), b.battles);
    rows.push_back(row);
  }
  {
    ChangeRow row;
    row.key = "duration";
    row.what = "battle duration (ticks)";
    row.a = per(a.ticks_sum, a.battles);
    row.b = per(b.ticks_sum, b.battles);
    row.has_interval = true;
    row.change = mean_change95(a.ticks_sum, a.ticks_sq_sum, a.battles, b.ticks_sum, b.ticks_sq_sum,
                               b.battles);
    rows.push_back(row);
  }
  // Every (character, skill) of either result, A's order first.
  std::vector<std::pair<std::string, double>> abilities;
  // The set only detects repeats; the vector keeps the order in which the abilities were first
  // met.
  std::set<std::pair<std::string, double>> seen;
  for (const BatchResult* r : {&a, &b}) {
    for (const BatchCharacter& c : r->characters) {
      for (const auto& entry : c.skills) {
        if (seen.insert({character_key(c), entry.first}).second)
          abilities.emplace_back(character_key(c), entry.first);
      }
    }
  }
  // Stands in for a character or skill that one result lacks, so the row compares against empty
  // totals. It is declared outside the loop because totals returns references to it.
  const SkillTotals none;
  for (const auto& ability : abilities) {
    const std::string& key = ability.first;
    const double skill = ability.second;
    const BatchCharacter* ca = find(a, key);
    const BatchCharacter* cb = find(b, key);
    // The key came from one of the two results, so cb is not null when ca is.
    const BatchCharacter& named = ca != nullptr ? *ca : *cb;
    const auto totals = [&](const BatchCharacter* c) -> const SkillTotals& {
      if (c == nullptr) return none;
      const auto it = c->skills.find(skill);
      return it != c->skills.end() ? it->second : none;
    };
    const SkillTotals& ta = totals(ca);
    const SkillTotals& tb = totals(cb);
    // The names are looked up in the result that the character was taken from, A when both have
    // it.
    const BatchResult& in = ca != nullptr ? a : b;
    const std::string label = who(in, named) + " \u00b7 " + skill_text(in, skill);
    for (const SkillField& field : kSkillFields) {
      const double sa = ta.sum.*field.member, sb = tb.sum.*field.member;
      // A figure that is zero on both sides would add a row without content.
      if (sa == 0 && sb == 0) continue;
      ChangeRow row;
      row.key = key + ":" + number_text(skill) + ":" + std::string(field.name);
      row.what = label + ": " + std::string(field.name) + " per battle";
      row.a = per(sa, a.battles);
      row.b = per(sb, b.battles);
      row.has_interval = true;
      row.change =
          mean_change95(sa, ta.sq.*field.member, a.battles, sb, tb.sq.*field.member, b.battles);
      rows.push_back(row);
    }
    // A ratio of two sums, given without an interval: 1200 hurt over 4 casts is 300. A side
    // without casts shows 0.
    if (ta.sum.casts > 0 || tb.sum.casts > 0) {
      ChangeRow row;
      row.key = key + ":" + number_text(skill) + ":hurt_per_cast";
      row.what = label + ": hurt per cast";
      row.a = ta.sum.casts > 0 ? ta.sum.hurt / ta.sum.casts : 0;
      row.b = tb.sum.casts > 0 ? tb.sum.hurt / tb.sum.casts : 0;
      rows.push_back(row);
    }
  }
  return rows;
}

std::string comparison_verdict(const ReportSource& a, const ReportSource& b) {
  const std::vector<ChangeRow> rows = comparison_rows(a.result, b.result);
  std::vector<std::string> parts;
  // The hurt changes at 95%, the largest relative change first (three at most).
  std::vector<const ChangeRow*> hurts;
  for (const ChangeRow& r : rows) {
    // The length test keeps size() - 5 from wrapping around. The exact ending leaves out
    // ":hurt_per_cast", and r.a > 0 is needed because the sort and the text below divide by it.
    if (r.flagged() && r.key.size() > 5 && r.key.compare(r.key.size() - 5, 5, ":hurt") == 0 &&
        r.a > 0)
      hurts.push_back(&r);
  }
  std::sort(hurts.begin(), hurts.end(), [](const ChangeRow* x, const ChangeRow* y) {
    // Relative change in either direction: 100 to 40 (0.6) comes before 100 to 150 (0.5).
    return std::fabs(x->b / x->a - 1) > std::fabs(y->b / y->a - 1);
  });
  for (std::size_t i = 0; i < hurts.size() && i < 3; ++i) {
    const ChangeRow& r = *hurts[i];
    const double rel = r.b / r.a - 1;
    // Half the interval's width as a share of A's value: an interval from 10 to 30 on a value of
    // 100 is ±10%.
    const double half = (r.change.high - r.change.low) / 2 / r.a;
    // Takes off the ending that comparison_rows put after the label, leaving the character and
    // skill.
    const std::string name = r.what.substr(0, r.what.rfind(": hurt per battle"));
    parts.push_back(name + " deals " + fixed_text(100 * std::fabs(rel), 0) + "% " +
                    (rel >= 0 ? "more" : "less") + " hurt per battle (\u00b1" +
                    fixed_text(100 * half, 0) + "%)");
  }
  for (const ChangeRow& r : rows) {
    if (r.key != "win:our" && r.key != "win:enemy") continue;
    // Win rates are shares, so their change is given in percentage points: 0.50 to 0.55 reads
    // "+5.0 points".
    const double half = (r.change.high - r.change.low) / 2;
    parts.push_back(std::string(r.key == "win:our" ? "our" : "the enemy") + " side's win rate " +
                    signed_text(100 * (r.b - r.a), 1) + " points (\u00b1" +
                    fixed_text(100 * half, 1) + ")" + (r.flagged() ? "" : ", no clear change"));
    if (r.key == "win:our") break;  // the enemy's is its mirror but for draws
  }
  for (const ChangeRow& r : rows) {
    // A duration of 0 in A cannot be divided by, so no sentence is added. From 400 to 300 ticks
    // rel is -0.25, written as "battles 25% shorter".
    if (r.key != "duration" || r.a <= 0) continue;
    const double rel = r.b / r.a - 1;
    parts.push_back(r.flagged() ? "battles " + fixed_text(100 * std::fabs(rel), 0) + "% " +
                                      (rel < 0 ? "shorter" : "longer")
                                : "no clear change in duration");
  }
  // Goes to the front, where the hurt sentences would have stood.
  if (hurts.empty()) parts.insert(parts.begin(), "no skill's hurt per battle changed at 95%");
  std::string out;
  for (const std::string& p : parts)
    out += (out.empty() ? "" : "; ") + p;
  return printable(out);  // names from the result files, printed on a terminal too
}

// Narrows down in steps: files whose bytes are equal are skipped, then records are matched by id,
// and diff_record lists the fields that differ.
std::vector<ConfigChange> config_diff(const std::string& folder_a, const std::string& folder_b) {
  std::set<std::string> files;
  for (const std::string& folder : {folder_a, folder_b}) {
    // With an error code the iterator does not throw when the folder cannot be opened; the loop
    // has nothing to visit and the test after it raises the error with the folder's name.
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
      const std::string name = entry.path().filename().string();
      if (entry.is_regular_file() && (entry.path().extension() == ".txt" || name == "units.json"))
        files.insert(name);
    }
    if (ec) throw ScenarioError(folder + ": cannot be read");
  }
  std::vector<ConfigChange> out;
  for (const std::string& file : files) {
    const auto ta = read_file_text(std::filesystem::path(folder_a) / file);
    const auto tb = read_file_text(std::filesystem::path(folder_b) / file);
    // A file that can be read in just one folder is reported as a whole, with "(file)" on the side
    // that has it.
    if (!ta || !tb) {
      out.push_back({file, "", "", ta ? "(file)" : "", tb ? "(file)" : ""});
      continue;
    }
    if (*ta == *tb) continue;
    // Each document needs its own parser: the elements point into memory the parser owns, and a
    // second parse with the same one would invalidate the first.
    simdjson::dom::parser pa, pb;
    simdjson::dom::element ra, rb;
    simdjson::dom::object oa, ob;
    if (pa.parse(*ta).get(ra) || pb.parse(*tb).get(rb) || ra.get(oa) || rb.get(ob)) {
      out.push_back({file, "", "(not JSON objects: the text differs)", "", ""});
      continue;
    }
    // The file name without its extension, used by diff_record to label array elements.
    const std::string table = file.substr(0, file.rfind('.'));
    std::set<std::string> ids;
    for (const auto record : oa)
      ids.insert(std::string(record.key));
    for (const auto record : ob)
      ids.insert(std::string(record.key));
    for (const std::string& id : ids) {
      simdjson::dom::element ea, eb;
      const bool ha = oa[id].get(ea) == simdjson::SUCCESS;
      const bool hb = ob[id].get(eb) == simdjson::SUCCESS;
      if (ha && hb) {
        diff_record(file, table, id, ea, eb, out);
      } else {
        // A record that one side lacks is reported whole, with an empty text on that side.
        out.push_back({file, id, "", ha ? json_text(ea) : "", hb ? json_text(eb) : ""});
      }
    }
  }
  return out;
}

// Writes four tables, each file name preceded by prefix. The header texts and the rows are put
// together separately, so a column added to one has to be added at the same place in the other.
void write_csv_tables(const std::string& folder, const BatchResult& r, const std::string& prefix) {
  std::error_code ec;
  // An error here is not raised at once; if the folder is unusable, the first write below throws.
  std::filesystem::create_directories(folder, ec);
  // CSV quoting: the text is wrapped in quotes and each quote inside is doubled, so names may
  // contain commas and quotes.
  const auto quoted = [](const std::string& text) {
    std::string out = "\"";
    for (char c : text) {
      if (c == '"') out += '"';
      out += c;
    }
    return out + "\"";
  };
  const auto write = [&](const std::string& name, const std::string& text) {
    const std::filesystem::path path = std::filesystem::path(folder) / (prefix + name);
    std::ofstream out(path, std::ios::binary);
    out << text;
    // Tested after the output, so a file that could not be opened is caught by the same check.
    if (!out) throw ScenarioError(path.string() + ": cannot be written");
  };
  std::string win = "side,wins,battles,rate,low,high\n";
  for (int side : {static_cast<int>(kOur), static_cast<int>(kEnemy), 0}) {
    const Interval ci = wilson95(wins_of(r, side), r.battles);
    win += std::string(side == kOur     ? "our"
                       : side == kEnemy ? "enemy"
                                        : "none") +
           "," + std::to_string(wins_of(r, side)) + "," + std::to_string(r.battles) + "," +
           number_text(per(static_cast<double>(wins_of(r, side)), r.battles)) + "," +
           number_text(ci.low) + "," + number_text(ci.high) + "\n";
  }
  write("winrate.csv", win);
  std::string durations = "ticks,battles\n";
  for (const auto& [ticks, battles] : r.durations)
    durations += number_text(ticks) + "," + std::to_string(battles) + "\n";
  write("durations.csv", durations);
  std::string characters =
      "key,name,side,summon,count,hurt_dealt,hurt_taken,heals_given,heals_received,kills,ultras,"
      "deaths,mean_alive_ticks\n";
  std::string skills = "key,character,skill,label";
  // The header and the rows loop over the same kSkillFields, which keeps the columns aligned when
  // a field is added.
  for (const SkillField& f : kSkillFields)
    skills += "," + std::string(f.name);
  skills +=
      ",hurt_per_battle,hurt_low,hurt_high,heals_per_battle,heals_low,heals_high,"
      "hurt_per_cast,share_of_side_hurt\n";
  // The side totals need a pass of their own, because the first row written already divides by the
  // full sum. A skill with 500 of its side's 2000 hurt has a share of 0.25.
  std::map<int, double> side_hurt;
  for (const BatchCharacter& c : r.characters) {
    for (const auto& [skill, t] : c.skills)
      side_hurt[c.side] += t.sum.hurt;
  }
  for (const BatchCharacter& c : r.characters) {
    characters += character_key(c) + "," + quoted(c.name) + "," + std::to_string(c.side) + "," +
                  (c.summon ? "1" : "0") + "," + number_text(c.count) + "," +
                  number_text(c.hurt_dealt) + "," + number_text(c.hurt_taken) + "," +
                  number_text(c.heals_given) + "," + number_text(c.heals_received) + "," +
                  number_text(c.kills) + "," + number_text(c.ultras) + "," + number_text(c.deaths) +
                  "," + number_text(c.count > 0 ? c.alive_ticks / c.count : 0) + "\n";
    for (const auto& [skill, t] : c.skills) {
      skills += character_key(c) + "," + quoted(c.name) + "," + number_text(skill) + "," +
                quoted(skill_label(r, skill));
      for (const SkillField& f : kSkillFields)
        skills += "," + number_text(t.sum.*f.member);
      // Intervals of the mean per battle, so they belong to the per-battle columns and not to the
      // sums before them.
      const Interval h = mean95(t.sum.hurt, t.sq.hurt, r.battles);
      const Interval g = mean95(t.sum.heals, t.sq.heals, r.battles);
      // Without casts, or on a side that dealt no hurt, the ratio is written as 0.
      skills += "," + number_text(per(t.sum.hurt, r.battles)) + "," + number_text(h.low) + "," +
                number_text(h.high) + "," + number_text(per(t.sum.heals, r.battles)) + "," +
                number_text(g.low) + "," + number_text(g.high) + "," +
                number_text(t.sum.casts > 0 ? t.sum.hurt / t.sum.casts : 0) + "," +
                number_text(side_hurt[c.side] > 0 ? t.sum.hurt / side_hurt[c.side] : 0) + "\n";
    }
  }
  // Both texts grow in the one loop over the characters, so they are written once it has finished.
  write("characters.csv", characters);
  write("skills.csv", skills);
}

}  // namespace battleai::engine
