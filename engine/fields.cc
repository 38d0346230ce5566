// The table of configuration field names.
#include "battleai/engine/fields.h"

namespace battleai::engine {

namespace {

struct Field {
  std::string_view table;
  int position;
  std::string_view name;
};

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
constexpr std::string_view kInnerEffect[] = {
    "ID",          "type",       "label",     "",           "changetype",
    "targetattribute", "valuebase", "changevalue", "levelup", "limitonoff",
    "limitvallowerbase", "limitvallowergrowth", "limitvalupperbase", "limitvaluppergrowth", "",
    "exitclear",   "interval",   "",          "hurttype"};

}  // namespace

std::string_view conf_field_name(std::string_view table, int position) {
  for (const Field& f : kFields) {
    if (f.table == table && f.position == position) return f.name;
  }
  return {};
}

int conf_field_position(std::string_view table, std::string_view name) {
  for (const Field& f : kFields) {
    if (f.table == table && f.name == name) return f.position;
  }
  return 0;
}

std::string field_label(std::string_view table, std::string_view key, int position) {
  std::string out = std::string(key) + " " + std::to_string(position);
  std::string_view name;
  if (key == "conf") name = conf_field_name(table, position);
  if (key == "exec" && table == "_skill_effect" && position >= 1) {
    const int block = (position - 1) / 19;
    name = kInnerEffect[(position - 1) % 19];
    if (!name.empty())
      return out + " (inner effect " + std::to_string(block + 1) + " " + std::string(name) + ")";
  }
  return name.empty() ? out : out + " " + std::string(name);
}

}  // namespace battleai::engine
