// Per-skill figures of batch results: how they add up and how the result's
// JSON holds them.
#pragma once

#include <simdjson.h>

#include <map>
#include <string>
#include <string_view>

#include "battleai/engine/batch.h"

namespace battleai::engine {

// The figures of SkillFigures, in their JSON order, with their names.
struct SkillField {
  std::string_view name;
  double SkillFigures::*member;
};
inline constexpr SkillField kSkillFields[] = {
    {"casts", &SkillFigures::casts},       {"execs", &SkillFigures::execs},
    {"landings", &SkillFigures::landings}, {"hits", &SkillFigures::hits},
    {"crits", &SkillFigures::crits},       {"misses", &SkillFigures::misses},
    {"dodges", &SkillFigures::dodges},     {"blocked", &SkillFigures::blocked},
    {"hurt", &SkillFigures::hurt},         {"heals", &SkillFigures::heals},
};

void add_figures(SkillFigures& into, const SkillFigures& f);
void add_skill_totals(std::map<double, SkillTotals>& into,
                      const std::map<double, SkillTotals>& from);

// "[[skill, [sums], [squares]], ...]"
void append_skills_json(std::string& out, const std::map<double, SkillTotals>& skills);
// False when `list` is not of that form.
bool read_skills_json(simdjson::dom::element list, std::map<double, SkillTotals>& out);

// "{"skills":[[id,"name"],...],"execs":[...]}"
void append_names_json(std::string& out, const BatchResult& r);
bool read_names_json(simdjson::dom::element names, BatchResult& r);

}  // namespace battleai::engine
