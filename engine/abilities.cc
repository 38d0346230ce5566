// Per-skill figures of batch results.
#include "abilities.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "battleai/engine/numbertext.h"
#include "jsontext.h"

namespace battleai::engine {

namespace {

void append_number(std::string& out, double v) {
  append_json_number_text(out, v);
}

// Writes the figures by position, without their names, in the order of kSkillFields.
// read_figures() takes them back by the same positions, so moving, adding or removing an entry of
// that table changes what results already written mean or whether they can be read.
void append_figures(std::string& out, const SkillFigures& f) {
  out += '[';
  bool first = true;
  for (const SkillField& field : kSkillFields) {
    if (!first) out += ',';
    append_number(out, f.*field.member);
    first = false;
  }
  out += ']';
}

// Needs exactly one number for each entry of kSkillFields. On false `f` may be partly filled, as
// the fields read before the bad one keep their new values.
bool read_figures(simdjson::dom::element e, SkillFigures& f) {
  simdjson::dom::array list;
  if (e.get(list) || list.size() != std::size(kSkillFields)) return false;
  std::size_t i = 0;
  for (simdjson::dom::element v : list) {
    if (v.get(f.*kSkillFields[i++].member)) return false;
  }
  return true;
}

void append_name_list(std::string& out, const std::map<double, std::string>& names) {
  out += '[';
  bool first = true;
  for (const auto& [id, name] : names) {
    out += first ? "[" : ",[";
    append_number(out, id);
    out += ',';
    append_json_string(out, name);
    out += ']';
    first = false;
  }
  out += ']';
}

// An id given twice keeps its last name. On false the pairs before the bad one are already in
// `out`.
bool read_name_list(simdjson::dom::element e, std::map<double, std::string>& out) {
  simdjson::dom::array list;
  if (e.get(list)) return false;
  for (simdjson::dom::element pair : list) {
    simdjson::dom::array p;
    double id = 0;
    std::string_view name;
    // Each get() answers an error code, which counts as true on failure. The length is tested
    // before the two places are read.
    if (pair.get(p) || p.size() != 2 || p.at(0).get(id) || p.at(1).get(name)) return false;
    out[id] = std::string(name);
  }
  return true;
}

}  // namespace

void add_figures(SkillFigures& into, const SkillFigures& f) {
  for (const SkillField& field : kSkillFields)
    into.*field.member += f.*field.member;
}

void add_skill_totals(std::map<double, SkillTotals>& into,
                      const std::map<double, SkillTotals>& from) {
  // Squares are added just like sums: each battle's figures were squared when it was folded, so
  // totals of separate battles add up without a cross term.
  for (const auto& [skill, t] : from) {
    SkillTotals& s = into[skill];
    add_figures(s.sum, t.sum);
    add_figures(s.sq, t.sq);
  }
}

void append_skills_json(std::string& out, const std::map<double, SkillTotals>& skills) {
  out += '[';
  bool first = true;
  for (const auto& [skill, t] : skills) {
    out += first ? "[" : ",[";
    append_number(out, skill);
    out += ',';
    append_figures(out, t.sum);
    out += ',';
    append_figures(out, t.sq);
    out += ']';
    first = false;
  }
  out += ']';
}

// Rows are added to `out`, not assigned, so a skill listed twice gets the sum of both rows. On
// false the rows before the bad one stay added.
bool read_skills_json(simdjson::dom::element list, std::map<double, SkillTotals>& out) {
  simdjson::dom::array rows;
  if (list.get(rows)) return false;
  for (simdjson::dom::element row : rows) {
    simdjson::dom::array triple;
    double skill = 0;
    SkillTotals t;
    simdjson::dom::element sums, squares;
    if (row.get(triple) || triple.size() != 3 || triple.at(0).get(skill) ||
        triple.at(1).get(sums) || triple.at(2).get(squares) || !read_figures(sums, t.sum) ||
        !read_figures(squares, t.sq))
      return false;
    SkillTotals& s = out[skill];
    add_figures(s.sum, t.sum);
    add_figures(s.sq, t.sq);
  }
  return true;
}

void append_names_json(std::string& out, const BatchResult& r) {
  out += "{\"skills\":";
  append_name_list(out, r.skill_names);
  out += ",\"execs\":";
  append_name_list(out, r.exec_names);
  out += '}';
}

bool read_names_json(simdjson::dom::element names, BatchResult& r) {
  simdjson::dom::element skills, execs;
  if (names["skills"].get(skills) || names["execs"].get(execs)) return false;
  return read_name_list(skills, r.skill_names) && read_name_list(execs, r.exec_names);
}

// The mean of n battles with its normal 95% interval, from the sum and the sum of squares alone.
// Battles of 2 and 4 give sum 6 and squares 20: mean 3, variance (20 - 18) / 1 = 2, half width
// 1.96 * sqrt(2 / 2), so about 1.04 to 4.96. Below two battles there is no spread to estimate and
// both ends are the mean.
Interval mean95(double sum, double sq_sum, std::uint64_t n) {
  const double nn = static_cast<double>(n);
  const double mean = n > 0 ? sum / nn : 0;
  if (n < 2) return {mean, mean};
  // For nearly equal figures rounding can leave the difference slightly below 0, and its square
  // root would be NaN.
  const double var = std::max(0.0, (sq_sum - nn * mean * mean) / (nn - 1));
  const double half = 1.959963984540054 * std::sqrt(var / nn);
  return {mean - half, mean + half};
}

std::string skill_text(const BatchResult& r, double skill) {
  if (skill == 0) return "effects";
  const auto name = r.skill_names.find(skill);
  return name != r.skill_names.end() ? name->second + " (" + number_text(skill) + ")"
                                     : "skill " + number_text(skill);
}

std::string skill_label(const BatchResult& r, double skill) {
  if (skill == 0) return "effects";
  std::string unit;
  // Takes the name of the first character, in the order of the list, that used the skill or dealt
  // hurt with it. A skill shared by several units is therefore labelled with one of them.
  for (const BatchCharacter& c : r.characters) {
    if (c.skills.count(skill) > 0 || c.hurt_by_skill.count(skill) > 0) {
      unit = c.name;
      break;
    }
  }
  const auto name = r.skill_names.find(skill);
  std::string label = name != r.skill_names.end() ? name->second + " (" + number_text(skill) + ")"
                                                  : "skill " + number_text(skill);
  return unit.empty() ? label : unit + " \u00b7 " + label;
}

std::string format_abilities(const BatchResult& r) {
  std::string out = "  per skill, per battle (hurt with its 95% interval)\n";
  char line[512];
  // At least 1, so that a result without battles divides by 1 and not by 0.
  const double n = static_cast<double>(std::max<std::uint64_t>(1, r.battles));
  for (const BatchCharacter& c : r.characters) {
    for (const auto& [skill, t] : c.skills) {
      const SkillFigures& f = t.sum;
      // The interval is of the hurt per battle. A battle in which this row did not use the skill
      // added nothing to either sum but is counted in r.battles, so it enters as a battle of 0.
      const Interval ci = mean95(f.hurt, t.sq.hurt, r.battles);
      const std::string who = (c.side == 1 ? "our " : "enemy ") + number_text(c.myid) +
                              (c.summon ? "+" : " ") + printable(skill_label(r, skill));
      std::snprintf(line, sizeof line,
                    "    %-44s casts %6.2f  landings %7.2f  crits %6.2f  misses %5.2f  dodges "
                    "%5.2f  hurt %9.1f (%.1f to %.1f)  heals %8.1f\n",
                    who.c_str(), f.casts / n, f.landings / n, f.crits / n, f.misses / n,
                    f.dodges / n, f.hurt / n, ci.low, ci.high, f.heals / n);
      out += line;
    }
  }
  return out;
}

}  // namespace battleai::engine
