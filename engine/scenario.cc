// Reading scenarios and units tables.
#include "battleai/engine/scenario.h"

#include <simdjson.h>

#include <charconv>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>

namespace battleai::engine {

namespace {

// Attribute names: the first names of AttrType, then the second names of
// the values that have two.
struct AttrName {
  std::string_view name;
  int attr;
};

constexpr AttrName kAttrNames[] = {
    {"ID", AttrType::ID},
    {"HPTop", AttrType::HPTop},
    {"Lv", AttrType::Lv},
    {"X", AttrType::X},
    {"Y", AttrType::Y},
    {"Z", AttrType::Z},
    {"PHY", AttrType::PHY},
    {"AGILE", AttrType::AGILE},
    {"INT", AttrType::INT},
    {"ACCURATE", AttrType::ACCURATE},
    {"SPIRIT", AttrType::SPIRIT},
    {"HP", AttrType::HP},
    {"Energy", AttrType::Energy},
    {"Speed", AttrType::Speed},
    {"BAPower", AttrType::BAPower},
    {"MAPower", AttrType::MAPower},
    {"BACrit", AttrType::BACrit},
    {"MACrit", AttrType::MACrit},
    {"BACritM", AttrType::BACritM},
    {"MACritM", AttrType::MACritM},
    {"BAHit", AttrType::BAHit},
    {"MAHit", AttrType::MAHit},
    {"BARepel", AttrType::BARepel},
    {"MARepel", AttrType::MARepel},
    {"BABreak", AttrType::BABreak},
    {"MABreak", AttrType::MABreak},
    {"BADodge", AttrType::BADodge},
    {"MADodge", AttrType::MADodge},
    {"HPAdd1", AttrType::HPAdd1},
    {"HPAdd2", AttrType::HPAdd2},
    {"ENAdd1", AttrType::ENAdd1},
    {"HPAdd3", AttrType::HPAdd3},
    {"AInterval", AttrType::AInterval},
    {"AIDist", AttrType::AIDist},
    {"BACritResist", AttrType::BACritResist},
    {"MACritResist", AttrType::MACritResist},
    {"BACritMAdd", AttrType::BACritMAdd},
    {"MACritMAdd", AttrType::MACritMAdd},
    {"ENG", AttrType::ENG},
    {"SPEED", AttrType::SPEED},
    {"PHY_AT", AttrType::PHY_AT},
    {"MAG_AT", AttrType::MAG_AT},
    {"PHY_CRIT", AttrType::PHY_CRIT},
    {"MAG_CRIT", AttrType::MAG_CRIT},
    {"PHY_CRIT_MUL", AttrType::PHY_CRIT_MUL},
    {"MAG_CRIT_MUL", AttrType::MAG_CRIT_MUL},
    {"PHY_HIT", AttrType::PHY_HIT},
    {"MAG_HIT", AttrType::MAG_HIT},
    {"PHY_DE", AttrType::PHY_DE},
    {"MAG_DE", AttrType::MAG_DE},
    {"PHY_PE", AttrType::PHY_PE},
    {"MAG_PE", AttrType::MAG_PE},
    {"DODGE_RATE", AttrType::DODGE_RATE},
    {"RESIST_RATE", AttrType::RESIST_RATE},
    {"BLOOD_SUCK", AttrType::BLOOD_SUCK},
    {"HP_RECOVER", AttrType::HP_RECOVER},
    {"ENG_RECOVER", AttrType::ENG_RECOVER},
    {"CURE", AttrType::CURE},
    {"ATT_INTER", AttrType::ATT_INTER},
    {"AT_DIST", AttrType::AT_DIST},
    {"PHY_CRIT_RISIST", AttrType::PHY_CRIT_RISIST},
    {"MAG_CRIT_RISIST", AttrType::MAG_CRIT_RISIST},
    {"PHY_CRIT_MUL_ADD", AttrType::PHY_CRIT_MUL_ADD},
    {"MAG_CRIT_MUL_ADD", AttrType::MAG_CRIT_MUL_ADD},
};

std::optional<std::string> read_text(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Reads the fields of one JSON file, naming the file and the field in
// every error.
class Reader {
 public:
  explicit Reader(std::string file) : file_(std::move(file)) {}

  [[noreturn]] void fail(const std::string& field, const std::string& what) const {
    throw ScenarioError(file_ + ": " + (field.empty() ? "" : field + ": ") + what);
  }

  simdjson::dom::element parse(simdjson::dom::parser& parser, const std::string& text) const {
    simdjson::dom::element root;
    const auto error = parser.parse(text).get(root);
    if (error) fail("", std::string("not valid JSON: ") + simdjson::error_message(error));
    if (!root.is_object()) fail("", "expected an object at the top");
    return root;
  }

  static std::optional<simdjson::dom::element> field(simdjson::dom::element object,
                                                     std::string_view name) {
    simdjson::dom::element value;
    if (object[name].get(value)) return std::nullopt;
    return value;
  }

  double number(simdjson::dom::element value, const std::string& field) const {
    double v = 0;
    if (value.get(v)) fail(field, "expected a number");
    if (!std::isfinite(v)) fail(field, "expected a finite number");
    return v;
  }

  double number_or(simdjson::dom::element object, std::string_view name, const std::string& field,
                   double fallback) const {
    const auto value = Reader::field(object, name);
    return value ? number(*value, field) : fallback;
  }

  double whole(simdjson::dom::element value, const std::string& field, double low) const {
    const double v = number(value, field);
    if (v != std::floor(v) || v < low)
      fail(field, "expected a whole number of at least " + std::to_string(static_cast<long>(low)));
    return v;
  }

  std::string text(simdjson::dom::element value, const std::string& field) const {
    std::string_view v;
    if (value.get(v)) fail(field, "expected a text");
    return std::string(v);
  }

  simdjson::dom::array array(simdjson::dom::element value, const std::string& field) const {
    simdjson::dom::array a;
    if (value.get(a)) fail(field, "expected a list");
    return a;
  }

  simdjson::dom::object object(simdjson::dom::element value, const std::string& field) const {
    simdjson::dom::object o;
    if (value.get(o)) fail(field, "expected an object");
    return o;
  }

  void attrs(simdjson::dom::element value, const std::string& field, AttrSet& out) const {
    for (const auto entry : object(value, field)) {
      const std::string name(entry.key);
      const int attr = attr_of_name(name);
      if (attr < 0) fail(field + "." + name, "not an attribute name");
      out.put(attr, number(entry.value, field + "." + name));
    }
  }

  const std::string& file() const { return file_; }

 private:
  std::string file_;
};

UnitTable load_units(const std::string& path) {
  Reader reader(path);
  const std::optional<std::string> text = read_text(path);
  if (!text) reader.fail("", "cannot be read (the units table of the configuration)");
  simdjson::dom::parser parser;
  const simdjson::dom::element root = reader.parse(parser, *text);
  const auto units = Reader::field(root, "units");
  if (!units) reader.fail("units", "missing");
  UnitTable table;
  std::size_t i = 0;
  for (const simdjson::dom::element row : reader.array(*units, "units")) {
    const std::string at = "units[" + std::to_string(i++) + "]";
    if (!row.is_object()) reader.fail(at, "expected an object");
    Unit unit;
    const auto id = Reader::field(row, "id");
    if (!id) reader.fail(at + ".id", "missing");
    unit.id = reader.whole(*id, at + ".id", 1);
    if (const auto name = Reader::field(row, "name")) unit.name = reader.text(*name, at + ".name");
    unit.level = reader.number_or(row, "level", at + ".level", 1);
    unit.sex = reader.number_or(row, "sex", at + ".sex", 0);
    if (const auto attrs = Reader::field(row, "attrs"))
      reader.attrs(*attrs, at + ".attrs", unit.attrs);
    if (table.units.count(unit.id) > 0) reader.fail(at + ".id", "a second unit of this id");
    table.units.emplace(unit.id, std::move(unit));
  }
  return table;
}

std::vector<CharacterSpec> read_side(const Reader& reader, simdjson::dom::element root,
                                     std::string_view side, const UnitTable& units) {
  const std::string name(side);
  const auto list = Reader::field(root, side);
  if (!list) reader.fail(name, "missing");
  std::vector<CharacterSpec> out;
  std::size_t i = 0;
  for (const simdjson::dom::element row : reader.array(*list, name)) {
    const std::string at = name + "[" + std::to_string(i++) + "]";
    if (!row.is_object()) reader.fail(at, "expected an object");
    CharacterSpec spec;
    const auto id = Reader::field(row, "id");
    if (!id) reader.fail(at + ".id", "missing");
    spec.id = reader.whole(*id, at + ".id", 1);
    const Unit* unit = units.find(spec.id);
    if (unit == nullptr) {
      // Shortest decimal text: an id may be any whole number a double holds.
      char text[32];
      const auto written = std::to_chars(text, text + sizeof text, spec.id);
      reader.fail(at + ".id", "no unit " + std::string(text, written.ptr) + " in the units table");
    }
    spec.name = unit->name;
    spec.attrs = unit->attrs;
    spec.level = unit->level;
    if (const auto level = Reader::field(row, "level"))
      spec.level = reader.whole(*level, at + ".level", 1);
    spec.x = reader.number_or(row, "x", at + ".x", 0);
    spec.y = reader.number_or(row, "y", at + ".y", 0);
    if (const auto cluster = Reader::field(row, "cluster"))
      spec.cluster = reader.whole(*cluster, at + ".cluster", 1);
    if (const auto level = Reader::field(row, "juexinglevel"))
      spec.juexinglevel = reader.whole(*level, at + ".juexinglevel", 0);
    if (const auto attrs = Reader::field(row, "attrs"))
      reader.attrs(*attrs, at + ".attrs", spec.attrs);
    out.push_back(std::move(spec));
  }
  if (out.empty()) reader.fail(name, "needs at least one character");
  return out;
}

}  // namespace

const Unit* UnitTable::find(double id) const {
  const auto it = units.find(id);
  return it == units.end() ? nullptr : &it->second;
}

int attr_of_name(std::string_view name) {
  for (const AttrName& n : kAttrNames) {
    if (n.name == name) return n.attr;
  }
  return -1;
}

std::string_view attr_name(int attr) {
  for (const AttrName& n : kAttrNames) {
    if (n.attr == attr) return n.name;
  }
  return {};
}

Scenario parse_scenario(const std::string& path, const std::string& text) {
  Reader reader(path);
  simdjson::dom::parser parser;
  const simdjson::dom::element root = reader.parse(parser, text);

  Scenario s;
  s.path = path;
  const std::filesystem::path file(path);
  s.name = file.stem().string();
  if (const auto name = Reader::field(root, "name")) s.name = reader.text(*name, "name");

  const auto config = Reader::field(root, "config");
  if (!config) reader.fail("config", "missing (the configuration folder)");
  std::filesystem::path folder = file.parent_path() / reader.text(*config, "config");
  std::string resolved = folder.lexically_normal().string();
  if (resolved.empty()) resolved = ".";
  if (resolved.back() != '/') resolved += '/';
  if (!std::filesystem::is_directory(resolved)) reader.fail("config", "no folder " + resolved);
  s.configfolder = resolved;

  const auto seed = Reader::field(root, "seed");
  if (seed) {
    std::uint64_t v = 0;
    if (seed->get(v)) reader.fail("seed", "expected a whole number of at least 0");
    s.seed = v;
  }
  if (const auto limit = Reader::field(root, "tick_limit"))
    s.tick_limit = reader.whole(*limit, "tick_limit", 1);
  if (const auto policy = Reader::field(root, "ultra_policy")) {
    const std::string p = reader.text(*policy, "ultra_policy");
    if (p == "ready") {
      s.ultra_policy = UltraPolicy::kReady;
    } else if (p == "never") {
      s.ultra_policy = UltraPolicy::kNever;
    } else {
      reader.fail("ultra_policy", "expected \"ready\" or \"never\", not \"" + p + "\"");
    }
  }
  s.units = load_units(resolved + "units.json");
  s.our = read_side(reader, root, "our", s.units);
  s.enemy = read_side(reader, root, "enemy", s.units);
  return s;
}

Scenario load_scenario(const std::string& path) {
  const std::optional<std::string> text = read_text(path);
  if (!text) throw ScenarioError(path + ": cannot be read");
  return parse_scenario(path, *text);
}

}  // namespace battleai::engine
