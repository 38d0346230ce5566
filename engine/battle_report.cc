// The page of one battle, from its event log: hit points over the ticks,
// hurt and heals dealt over time, and the events with the draws that
// decided them.
#include <simdjson.h>

#include <algorithm>
#include <map>
#include <sstream>

#include "battleai/datadefs/teamside.h"
#include "battleai/engine/numbertext.h"
#include "battleai/engine/report.h"
#include "battleai/engine/scenario.h"
#include "report_svg.h"

namespace battleai::engine {

namespace {

// One character as the log shows it.
struct Seen {
  double myid = 0;
  std::string name;
  int side = 0;
  // Zero means the maximum isn't known yet. It comes from the scenario or the summoned unit, or
  // grows with the hit points seen in hurt events.
  double hptop = 0;
  std::vector<std::pair<double, double>> hp;     // (tick, hit points after)
  // Running totals, not single amounts: hurts of 30 and then 20 are stored as 30 and 50, so the
  // chart can plot them as they are.
  std::vector<std::pair<double, double>> dealt;  // (tick, hurt dealt so far)
  std::vector<std::pair<double, double>> healed;
  double hurt = 0, heals = 0;
  // Negative means alive at the end of the log. Zero can't serve for that, since it is a valid
  // tick.
  double died = -1;
  std::vector<double> ultras;
};

// One listed event and the draws made since the one before.
struct Listed {
  double tick = 0;
  std::string what;
  std::string draws;
};

// A missing field and one that isn't a number both give 0, so callers can't tell them from a real
// 0 and test ids with "> 0".
double num(simdjson::dom::element line, const char* field) {
  double v = 0;
  return line[field].get(v) == simdjson::SUCCESS ? v : 0;
}

// The text is copied because the view points into the parser's own buffer, which the next parse
// reuses.
std::string text_of(simdjson::dom::element line, const char* field) {
  std::string_view v;
  return line[field].get(v) == simdjson::SUCCESS ? std::string(v) : std::string();
}

// Creates the character on first mention, so an id that only turns up in the log still gets a
// table row. The reference stays valid through later inserts, as std::map doesn't move its
// elements; callers hold two at once.
Seen& seen(std::map<double, Seen>& all, double myid) {
  Seen& s = all[myid];
  s.myid = myid;
  return s;
}

// Looks up without inserting, so naming an unknown id adds no character. Id 7 without a name reads
// "myid (7)".
std::string name_of(const std::map<double, Seen>& all, double myid) {
  const auto it = all.find(myid);
  const std::string name = it != all.end() && !it->second.name.empty() ? it->second.name : "myid";
  return name + " (" + number_text(myid) + ")";
}

std::string td(const std::string& text) {
  return "<td>" + html_escape(text) + "</td>";
}

}  // namespace

std::string battle_report_html(const std::string& label, const std::string& log) {
  std::map<double, Seen> all;
  std::vector<Listed> listed;
  std::string pending_draws, scenario_name = label;
  std::uint64_t seed = 0;
  double ticks = 0;
  int winner = 0;
  std::map<double, std::string> skill_names;
  UnitTable units;
  // One parser serves the whole log. An element is only valid until the next parse, so everything
  // kept from a line must be copied out of it first.
  simdjson::dom::parser parser;
  std::istringstream in(log);
  std::string text;
  // Blank lines are counted too, so the number in an error matches the line in the log.
  std::size_t number = 0;
  while (std::getline(in, text)) {
    ++number;
    if (text.empty()) continue;
    simdjson::dom::element line;
    // get returns an error code, where nonzero is failure. That is tested first because the
    // element isn't set when parsing failed.
    if (parser.parse(text).get(line) || !line.is_object())
      throw ScenarioError(label + ": line " + std::to_string(number) +
                          ": not an event (JSON object)");
    const std::string event = text_of(line, "event");
    const double tick = num(line, "tick");
    if (event == "battle") {
      // The characters of the scenario, where it can still be read.
      seed = static_cast<std::uint64_t>(num(line, "seed"));
      // Loading comes before any assignment, so when it throws, the label stays as the title, the
      // unit table stays empty and no half-filled characters remain.
      try {
        const Scenario s = load_scenario(text_of(line, "scenario"));
        scenario_name = s.name;
        units = s.units;
        // Ids are given by position, our side first and then the enemy: with five on each side,
        // ours are 1 to 5 and the enemies 6 to 10. They must agree with the ids in the log's
        // events.
        double myid = 1;
        for (const auto* side : {&s.our, &s.enemy}) {
          for (const CharacterSpec& c : *side) {
            Seen& e = seen(all, myid++);
            e.name = c.name;
            e.side = side == &s.our ? kOur : kEnemy;
            e.hptop = c.attrs.value[AttrType::HPTop];
            // The curve starts at tick 0 from the HP the scenario sets, or from full hit points
            // when it sets none.
            e.hp.emplace_back(0, c.attrs.set[AttrType::HP] ? c.attrs.value[AttrType::HP] : e.hptop);
          }
        }
      } catch (const std::exception&) {
        // Without the scenario the characters are named by myid.
      }
      continue;
    }
    if (number == 1) throw ScenarioError(label + ": not an event log (no header line)");
    if (event == "draw") {
      const std::string hook = text_of(line, "hook");
      // Skipped before it reaches the pending text, so it isn't shown as a draw behind the next
      // event.
      if (hook == "order") continue;  // a tick's direction
      // Draws pile up here until an event is listed, which takes them all and clears the text.
      // Events that aren't listed, such as an ultra without a skill, leave them for the next one.
      pending_draws += (pending_draws.empty() ? "" : "; ") + hook + " for " +
                       name_of(all, num(line, "character")) + ": " +
                       number_text(num(line, "value")) + " of " + number_text(num(line, "n"));
    } else if (event == "hurt") {
      const double source = num(line, "source"), target = num(line, "target");
      const double lost = num(line, "lost"), left = num(line, "left");
      Seen& t = seen(all, target);
      // Without a known start, the value before this first change is worked out from it: 30 lost
      // with 70 left gives 100 at tick 0. A heal has a negative loss, so -20 with 100 left gives
      // 80.
      if (t.hp.empty()) t.hp.emplace_back(0, left + lost);
      t.hp.emplace_back(tick, left);
      if (t.hptop < left) t.hptop = left;
      // No source reads as 0. Such hurt still changes the target's curve but is credited to
      // nobody.
      if (source > 0) {
        Seen& s = seen(all, source);
        if (lost > 0) {
          s.hurt += lost;
          s.dealt.emplace_back(tick, s.hurt);
        } else if (lost < 0) {
          // The loss is negative here, so subtracting it raises the total: -20 adds 20.
          s.heals -= lost;
          s.healed.emplace_back(tick, s.heals);
        }
      }
      const double hit = num(line, "hit");
      std::string what = name_of(all, source) + (lost < 0 ? " heals " : " hurts ") +
                         name_of(all, target) + " by " + number_text(lost < 0 ? -lost : lost) +
                         (hit == 100001 ? " (critical)"
                          : hit == 0    ? " (nothing landed)"
                                        : "") +
                         ", " + number_text(left) + " left";
      const double exec = num(line, "hurt");
      const auto named = units.exec_names.find(exec);
      what += exec > 0 ? ", exec " + number_text(exec) +
                             (named != units.exec_names.end() ? " " + named->second : "")
                       : ", an inner effect";
      listed.push_back({tick, what, pending_draws});
      pending_draws.clear();
    } else if (event == "death") {
      Seen& c = seen(all, num(line, "character"));
      // Only the first death is kept for the chart and table, though each death event is listed.
      if (c.died < 0) c.died = tick;
      listed.push_back(
          {tick,
           name_of(all, c.myid) + " dies" +
               (num(line, "killer") > 0 ? ", killed by " + name_of(all, num(line, "killer")) : ""),
           pending_draws});
      pending_draws.clear();
    } else if (event == "ultra" && num(line, "skill") > 0) {
      Seen& c = seen(all, num(line, "character"));
      c.ultras.push_back(tick);
      const double skill = num(line, "skill");
      const auto named = units.skill_names.find(skill);
      listed.push_back({tick,
                        name_of(all, c.myid) + " casts its ultra " +
                            (named != units.skill_names.end() ? named->second + " " : "") + "(" +
                            number_text(skill) + ")",
                        pending_draws});
      pending_draws.clear();
    } else if (event == "summon") {
      const double summoner = num(line, "summoner");
      Seen& s = seen(all, num(line, "summon"));
      // Filled in only while the name is empty, so a later event for the same id keeps the first
      // name and side.
      if (s.name.empty()) {
        const Unit* unit = units.find(num(line, "summonid"));
        s.name = unit != nullptr && !unit->name.empty() ? unit->name : "summon";
        s.side = seen(all, summoner).side;
        if (unit != nullptr && unit->attrs.set[AttrType::HPTop])
          s.hptop = unit->attrs.value[AttrType::HPTop];
      }
      // A summoned character's curve begins at the tick it appears, not at 0, and only if its
      // maximum is known.
      if (s.hp.empty() && s.hptop > 0) s.hp.emplace_back(tick, s.hptop);
      listed.push_back({tick,
                        name_of(all, summoner) +
                            (num(line, "asleep") > 0 ? " puts to sleep " : " summons ") +
                            name_of(all, s.myid),
                        pending_draws});
      pending_draws.clear();
    } else if (event == "end") {
      ticks = num(line, "ticks");
      winner = static_cast<int>(num(line, "winner"));
    }
  }
  // A header alone is enough when its scenario could be loaded, since that fills the characters.
  if (all.empty() && listed.empty()) throw ScenarioError(label + ": no events");

  LineChart hp{"chart-hp", "Hit points over the ticks (x: death, dot: ultra)",
               "tick",     0,
               1,          true,
               320,        {},
               {},         {}};
  LineChart dealt{
      "chart-dealt", "Hurt dealt so far, per character", "tick", 0, 1, false, 220, {}, {}, {}};
  LineChart healed{
      "chart-healed", "Heals given so far, per character", "tick", 0, 1, false, 160, {}, {}, {}};
  std::size_t i = 0;
  double top_hurt = 0, top_heal = 0;
  std::string rows;
  for (const auto& [myid, c] : all) {
    const std::string colour = series_colour(i++, all.size());
    const std::string name = (c.side == kOur     ? "our "
                              : c.side == kEnemy ? "enemy "
                                                 : "") +
                             (c.name.empty() ? "myid" : c.name) + " " + number_text(myid);
    // Curves are drawn as shares of the maximum; 1 stands in for an unknown one to avoid dividing
    // by zero.
    const double top = c.hptop > 0 ? c.hptop : 1;
    LineSeries s{name, colour, {}, {}, {}, {}, {}, false};
    double last = c.hp.empty() ? top : c.hp.front().second;
    // Each change after the first adds two points at its tick. With a maximum of 100, (0, 100) and
    // (5, 70) become (0, 1), (5, 1), (5, 0.7), a vertical drop instead of a slope.
    for (const auto& [t, v] : c.hp) {
      if (!s.x.empty()) {  // a step: the old value up to the tick
        s.x.push_back(t);
        s.y.push_back(last / top);
      }
      s.x.push_back(t);
      s.y.push_back(v / top);
      last = v;
    }
    // The last value is held flat until death, or until the end of the battle for survivors.
    const double end = c.died >= 0 ? c.died : ticks;
    if (!s.x.empty() && end > s.x.back()) {
      s.x.push_back(end);
      s.y.push_back(last / top);
    }
    if (c.died >= 0)
      s.marks.push_back({c.died, 0, name + " dies at tick " + number_text(c.died), 'x'});
    for (double u : c.ultras) {
      double at = c.hp.empty() ? 1 : c.hp.front().second / top;
      // Finds the height for the dot: the last value at or before the cast. This relies on the
      // points being in tick order, and a change in the same tick counts.
      for (const auto& [t, v] : c.hp) {
        if (t <= u) at = v / top;
      }
      s.marks.push_back({u, at, name + " casts its ultra at tick " + number_text(u), 'o'});
    }
    hp.series.push_back(s);
    // Starts the line at (0, 0) and carries the final total to the last tick, so characters who
    // stop early still span the chart.
    const auto cumulative = [&](const std::vector<std::pair<double, double>>& points) {
      LineSeries out{name, colour, {0}, {0}, {}, {}, {}, false};
      for (const auto& [t, v] : points) {
        out.x.push_back(t);
        out.y.push_back(v);
      }
      out.x.push_back(ticks);
      out.y.push_back(out.y.back());
      return out;
    };
    if (c.hurt > 0) dealt.series.push_back(cumulative(c.dealt));
    if (c.heals > 0) healed.series.push_back(cumulative(c.healed));
    top_hurt = std::max(top_hurt, c.hurt);
    top_heal = std::max(top_heal, c.heals);
    std::string ultras;
    for (double u : c.ultras)
      ultras += (ultras.empty() ? "" : " ") + number_text(u);
    rows += "<tr data-key=\"c" + number_text(myid) + "\"><th scope=\"row\">" + html_escape(name) +
            "</th>" + td(number_text(c.hptop)) + td(number_text(c.hurt)) +
            td(number_text(c.heals)) + td(c.died >= 0 ? number_text(c.died) : "-") + td(ultras) +
            "</tr>";
  }
  hp.y_max = 1.05;
  // Leaves 5% of room above the highest total: 200 gives 210. The fallback of 1 keeps the axis
  // from having no height when nobody dealt hurt.
  dealt.y_max = top_hurt > 0 ? top_hurt * 1.05 : 1;
  healed.y_max = top_heal > 0 ? top_heal * 1.05 : 1;

  std::string events;
  std::size_t k = 0;
  // Row keys use the position in the list, as several events can share a tick. The "e" prefix
  // keeps them apart from the "c" keys of the characters.
  for (const Listed& e : listed)
    events += "<tr data-key=\"e" + std::to_string(k++) + "\"><th scope=\"row\">" +
              number_text(e.tick) + "</th>" + td(e.what) + td(e.draws) + "</tr>";

  const std::string title = "Battle: " + scenario_name + ", seed " + std::to_string(seed);
  return page_head(title) + "<p class=\"meta\">From " + html_escape(label) + "</p>" +
         "<p id=\"verdict\" class=\"verdict\">" +
         html_escape(std::string(winner == kOur     ? "Our side"
                                 : winner == kEnemy ? "The enemy side"
                                                    : "Nobody") +
                     " won after " + number_text(ticks) + " ticks.") +
         "</p>" + draw_lines(hp) + draw_lines(dealt) +
         (healed.series.empty() ? "" : draw_lines(healed)) +
         "<section id=\"tables\"><h2>Tables</h2><details><summary>Per character, and every hurt, "
         "heal, death, ultra and summon with its draws (open)</summary><table "
         "id=\"battle-characters\"><caption>Per "
         "character</caption><thead><tr><th scope=\"col\" data-col=\"character\">character</th>"
         "<th scope=\"col\" data-col=\"hptop\">HPTop</th><th scope=\"col\" "
         "data-col=\"hurt\">hurt dealt</th><th scope=\"col\" data-col=\"heals\">heals "
         "given</th><th scope=\"col\" data-col=\"died\">died at tick</th><th scope=\"col\" "
         "data-col=\"ultras\">ultras at ticks</th></tr></thead><tbody>" +
         rows +
         "</tbody></table><table id=\"battle-events\"><caption>Hurts, heals, deaths, ultras and "
         "summons, each with the draws made since the one before (hook, for whom, value of "
         "n)</caption><thead><tr><th scope=\"col\" data-col=\"tick\">tick</th><th scope=\"col\" "
         "data-col=\"event\">event</th><th scope=\"col\" data-col=\"draws\">draws</th></tr>"
         "</thead><tbody>" +
         events + "</tbody></table></details></section></body></html>\n";
}

}  // namespace battleai::engine
