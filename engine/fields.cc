// The table of configuration field names.
#include "battleai/engine/fields.h"

#include <simdjson.h>

#include <fstream>
#include <sstream>

#include "battleai/engine/numbertext.h"
#include "battleai/skills/execid.h"

namespace battleai::engine {

namespace {

// Gives names to positions in the configuration's record arrays and checks a configuration folder
// for suspicious values. One constant table serves both lookups, from position to name and back,
// by a linear scan. field_label builds on the name lookup and adds the arithmetic for the repeated
// blocks of an effect exec. design_warnings reads three table files from the folder, runs one
// check per record and words its messages through field_label, so a renamed field changes there
// too. Nothing is kept between calls.
struct Field {
  std::string_view table;
  // Counted from 1: conf_number subtracts one before it reads the array.
  int position;
  std::string_view name;
};

// Both lookups stop at the first match, so a new row needs a position and a name not yet used in
// its table, or it would never be found.
constexpr Field kFields[] = {
    {"_skill_list", 4, "ultraenergy"},
    {"_skill_list", 5, "energycost"},
    {"_skill_list", 9, "freezetime"},
    {"_skill_list", 10, "castcondition"},
    {"_skill_list", 11, "castparams"},
    {"_skill_list", 12, "searchtype"},
    {"_skill_list", 14, "range"},
    {"_skill_list", 16, "interruptbyultra"},
    {"_skill_list", 17, "ignorelist"},
    {"_skill_list", 18, "breakwhenenter"},
    {"_skill_hurt", 6, "duration"},
    {"_skill_hurt", 7, "freq"},
    {"_skill_hurt", 8, "type"},
    {"_skill_hurt", 9, "prop"},
    {"_skill_hurt", 10, "baseapfactor"},
    {"_skill_hurt", 11, "apbonus"},
    {"_skill_hurt", 12, "baseextrahurt"},
    {"_skill_hurt", 13, "extrahurtbonus"},
    {"_skill_hurt", 14, "hitexeccondition"},
    {"_skill_hurt", 15, "hitexecparam"},
    {"_skill_hurt", 16, "hitexec1"},
    {"_skill_hurt", 17, "hitexec2"},
    {"_skill_hurt", 18, "hitexec3"},
    {"_skill_hurt", 19, "hitstunp"},
    {"_skill_hurt", 20, "hitspecialeffect"},
    {"_skill_hurt", 21, "hitaudio"},
    {"_skill_hurt", 27, "energygain"},
    {"_skill_hurt", 30, "deadtype"},
    {"_skill_hurt", 31, "dtrate"},
    {"_skill_hurt", 32, "accuinterval"},
    {"_skill_hurt", 33, "accuattaddperinterval"},
    {"_skill_hurt", 40, "hitdeadexecids"},
    {"_skill_hurt", 41, "hitlevelup"},
    {"_skill_hurt", 42, "morehitexecs"},
    {"_skill_effect", 1, "target"},
    {"_skill_effect", 6, "period"},
    {"_skill_effect", 9, "noultra"},
    {"_skill_effect", 11, "ifreact"},
    {"_skill_effect", 16, "altskill"},
    {"_skill_projectile", 2, "throwtype"},
    {"_skill_projectile", 14, "energyexec"},
    {"_skill_summon", 7, "groupid"},
    {"_skill_summon", 8, "groupweight"},
    {"_skill_summon", 9, "groupmax"},
    {"_skill_summon_attr", 22, "hurtpercent"},
    {"_skill_summon_attr", 28, "otherside"},
};

// Elements of one 19-element inner effect block of an effect exec's `exec`.
constexpr std::string_view kInnerEffect[] = {"ID",
                                             "type",
                                             "label",
                                             "",
                                             "changetype",
                                             "targetattribute",
                                             "valuebase",
                                             "changevalue",
                                             "levelup",
                                             "limitonoff",
                                             "limitvallowerbase",
                                             "limitvallowergrowth",
                                             "limitvalupperbase",
                                             "limitvaluppergrowth",
                                             "",
                                             "exitclear",
                                             "interval",
                                             "",
                                             "hurttype"};

}  // namespace

// The view points into the constant table and stays valid for the whole run. An unknown position
// gives an empty view.
std::string_view conf_field_name(std::string_view table, int position) {
  for (const Field& f : kFields) {
    if (f.table == table && f.position == position) return f.name;
  }
  return {};
}

// Returns 0 for an unknown name, which cannot be mistaken for a field, since positions start at 1.
int conf_field_position(std::string_view table, std::string_view name) {
  for (const Field& f : kFields) {
    if (f.table == table && f.name == name) return f.position;
  }
  return 0;
}

// For example "_skill_hurt", "conf", 10 gives "conf 10 baseapfactor"; a position without a name
// gives just "conf 10".
std::string field_label(std::string_view table, std::string_view key, int position) {
  std::string out = std::string(key) + " " + std::to_string(position);
  std::string_view name;
  if (key == "conf") name = conf_field_name(table, position);
  // The lower bound matters: position 0 would give a remainder of -1 and an index before the start
  // of kInnerEffect.
  if (key == "exec" && table == "_skill_effect" && position >= 1) {
    // Position 27 gives 26 / 19 = 1 and 26 % 19 = 7, so the label reads "exec 27 (inner effect 2
    // changevalue)".
    const int block = (position - 1) / 19;
    name = kInnerEffect[(position - 1) % 19];
    // Elements with an empty name, such as position 4, fall through to the plain label "exec 4".
    if (!name.empty())
      return out + " (inner effect " + std::to_string(block + 1) + " " + std::string(name) + ")";
  }
  return name.empty() ? out : out + " " + std::string(name);
}

namespace {

// The classes accepted here have to stay in step with those spelled out in the `_skill_list`
// message below.
bool any_exec_class(double id) {
  return is_hurtexec(id) || is_moveexec(id) || is_projectileexec(id) || is_effectexec(id) ||
         exec_in_class(id, 60000) || exec_in_class(id, 70000);
}

// The number at `position` of the record's `conf`, if there is one.
bool conf_number(simdjson::dom::element record, int position, double& value) {
  simdjson::dom::array conf;
  // A record without a `conf` array or too short for the position counts as having no number, so
  // the checks pass over it silently.
  if (record["conf"].get(conf) || position < 1 || static_cast<std::size_t>(position) > conf.size())
    return false;
  return conf.at(static_cast<std::size_t>(position - 1)).get(value) == simdjson::SUCCESS;
}

}  // namespace

// The folder is joined to the file name as it stands, so it must end with a separator. Warnings
// come out by table, then in record order.
std::vector<std::string> design_warnings(const std::string& folder) {
  std::vector<std::string> out;
  const auto each_record = [&](const std::string& table, auto&& check) {
    std::ifstream in(folder + table + ".txt", std::ios::binary);
    // A file that cannot be opened or parsed is skipped without a message, so an empty result does
    // not prove that the tables were read.
    if (!in) return;
    std::ostringstream text;
    text << in.rdbuf();
    // The parser owns the parsed document: the records passed to `check` are valid only until this
    // lambda returns, and the checks keep nothing but strings they build.
    simdjson::dom::parser parser;
    simdjson::dom::object root;
    if (parser.parse(text.str()).get(root)) return;
    for (const auto entry : root) {
      const std::string at = table + ".txt: record " + std::string(entry.key) + ": ";
      check(at, entry.value);
    }
  };
  const auto field = [](const char* table, int position) {
    return field_label(table, "conf", position);
  };
  each_record("_skill_hurt", [&](const std::string& at, simdjson::dom::element r) {
    for (int position : {10, 11, 12, 13}) {
      double v = 0;
      if (conf_number(r, position, v) && v < 0)
        out.push_back(at + field("_skill_hurt", position) + ": " + number_text(v) +
                      " is negative; the hurt formula expects 0 or more");
    }
    double condition = 0, v = 0;
    // Position 15 is taken as a chance only where position 14 holds 2; under other conditions it
    // is not looked at.
    if (conf_number(r, 14, condition) && condition == 2 && conf_number(r, 15, v) && v > 100)
      out.push_back(at + field("_skill_hurt", 15) + ": a chance of " + number_text(v) +
                    " (above 100) for hit exec condition 2");
    if (conf_number(r, 31, v) && v > 100)
      out.push_back(at + field("_skill_hurt", 31) + ": a chance of " + number_text(v) +
                    " (above 100) for the dead type");
  });
  each_record("_skill_projectile", [&](const std::string& at, simdjson::dom::element r) {
    double v = 0;
    // Zero is let through without a warning, as in the exe check below.
    if (conf_number(r, 14, v) && v != 0 && !is_hurtexec(v))
      out.push_back(at + field("_skill_projectile", 14) + ": " + number_text(v) +
                    " is not a hurt exec id (20000-29999, 200000-299999)");
  });
  each_record("_skill_list", [&](const std::string& at, simdjson::dom::element r) {
    simdjson::dom::array exe;
    if (r["exe"].get(exe)) return;
    // Only the first element of each group of four is checked as an exec id: indexes 0, 4, 8,
    // reported as exe 1, 5, 9.
    for (std::size_t i = 0; i < exe.size(); i += 4) {
      double v = 0;
      if (exe.at(i).get(v) == simdjson::SUCCESS && v != 0 && !any_exec_class(v))
        out.push_back(at + "exe " + std::to_string(i + 1) + ": " + number_text(v) +
                      " is an exec id of no class (hurt, move, projectile, effect, summon, mark)");
    }
  });
  return out;
}

}  // namespace battleai::engine
