// Reading scenarios and units tables.
#include "battleai/engine/scenario.h"
#include "battleai/platform.h"
#include "jsontext.h"

#include <simdjson.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <initializer_list>
#include <optional>
#include <set>

namespace battleai::engine {

namespace {

// Attribute names: the first names of AttrType, then the second names of
// the values that have two.
struct AttrName {
  std::string_view name;
  int attr;
};

// Row order matters: attr_name returns the first row whose value matches, so where two rows share
// a value the earlier name is the one printed, while attr_of_name accepts both.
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

// Numbers beyond 2^53 are no longer exact whole numbers, and products of a
// few of them could overflow; every number of a scenario or units table
// stays within it.
constexpr double kMaxNumber = 9007199254740992.0;
// A tick limit beyond this would play for days of battle time (a hang in
// every practical sense).
constexpr double kMaxTickLimit = 10000000;
// Objects and lists nested deeper than this are refused (the parser's own
// limit).
constexpr std::size_t kMaxDepth = simdjson::DEFAULT_MAX_DEPTH;

// Decimal text: whole numbers within 2^53 in full, others shortest (a
// number may be any value a double holds).
std::string number_text(double v) {
  // 32 bytes hold both forms, which is why the error code goes unchecked: a whole number within
  // 2^53 takes at most 16 digits and a sign, the shortest form of a double at most 24 characters.
  char text[32];
  // Plain to_chars picks whichever notation is shorter, so a limit of 10000000 would print as
  // "1e+07"; asking for fixed notation keeps whole numbers readable. NaN and infinity fail the
  // test and take the other branch.
  const bool whole = std::fabs(v) <= kMaxNumber && v == std::floor(v);
  const auto written = whole ? std::to_chars(text, text + sizeof text, v, std::chars_format::fixed)
                             : std::to_chars(text, text + sizeof text, v);
  // to_chars writes no terminating zero, so the end pointer sets the length.
  return std::string(text, written.ptr);
}

// A regular file's text (not a folder, a FIFO or a device), at most
// `max_bytes` long.
std::optional<std::string> read_text(const std::string& path, std::uint64_t max_bytes) {
  return read_regular_file(path, max_bytes);
}

// How deep the lists and objects of `text` nest (outside texts), and the
// offset of the first bracket past kMaxDepth.
struct Nesting {
  std::size_t depth = 0;
  std::optional<std::size_t> too_deep_at;
};

// One pass over text that may be malformed, called after a parse has failed, so it has to cope
// with unbalanced brackets and unclosed texts. For [{"a":"]"}] it returns depth 2: the bracket
// inside the text does not count.
Nesting nesting(const std::string& text) {
  Nesting n;
  std::size_t depth = 0;
  bool in_text = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (in_text) {
      if (c == '\\') {
        // Skips the escaped character, so \" does not end the text. A backslash at the very end
        // moves i past the size, which the loop condition handles.
        i += 1;
      } else if (c == '"') {
        in_text = false;
      }
    } else if (c == '"') {
      in_text = true;
    } else if (c == '[' || c == '{') {
      depth += 1;
      n.depth = std::max(n.depth, depth);
      // Only the first bracket over the limit is kept, since that is the place the error message
      // names.
      if (depth > kMaxDepth && !n.too_deep_at) n.too_deep_at = i;
    } else if ((c == ']' || c == '}') && depth > 0) {
      // A stray closing bracket at depth 0 is ignored by the condition above; the unsigned counter
      // would otherwise wrap to a huge depth.
      depth -= 1;
    }
  }
  return n;
}

// Walks a document with the ondemand parser, which can tell where it
// stopped; false at the first fault. The document nests less deeply than
// the parser allows.
bool walk(simdjson::ondemand::value value) {
  namespace od = simdjson::ondemand;
  od::json_type type;
  // The type is told from the start of the value alone, so the cases below still read the value
  // itself to bring out faults within it.
  if (value.type().get(type)) return false;
  switch (type) {
    case od::json_type::array: {
      od::array list;
      if (value.get_array().get(list)) return false;
      for (auto item : list) {
        od::value element;
        // Returning at once on a fault matters: nothing more is read, so the parser's position
        // stays where fault_place will ask for it.
        if (std::move(item).get(element) || !walk(element)) return false;
      }
      return true;
    }
    case od::json_type::object: {
      od::object object;
      if (value.get_object().get(object)) return false;
      for (auto item : object) {
        od::field field;
        std::string_view key;
        // The ondemand parser moves forward only, so the key has to be taken before the value; the
        // || chain keeps that order and stops at the first failure.
        if (std::move(item).get(field) || field.unescaped_key().get(key) || !walk(field.value()))
          return false;
      }
      return true;
    }
    case od::json_type::number: {
      double number = 0;
      // The number itself is dropped; converting it is what shows whether it is well formed.
      // Strings and booleans below are read for the same reason.
      return value.get_double().get(number) == simdjson::SUCCESS;
    }
    case od::json_type::string: {
      std::string_view text;
      return value.get_string().get(text) == simdjson::SUCCESS;
    }
    case od::json_type::boolean: {
      bool flag = false;
      return value.get_bool().get(flag) == simdjson::SUCCESS;
    }
    case od::json_type::null:
      return true;
  }
  return false;
}

// " at line L, column C" of `offset` in `text`.
std::string place_of(const std::string& text, std::size_t offset) {
  std::size_t line = 1;
  std::size_t line_start = 0;
  for (std::size_t i = 0; i < offset && i < text.size(); ++i) {
    if (text[i] == '\n') {
      line += 1;
      line_start = i + 1;
    }
  }
  return " at line " + std::to_string(line) + ", column " + std::to_string(offset - line_start + 1);
}

// The place of the fault `error` in a text the parser refused, or "" where
// no place can be named (a fault found before any value is read).
std::string fault_place(const std::string& text, simdjson::error_code error) {
  namespace od = simdjson::ondemand;
  // Only a refused text gets here, so the cost of a scan and a second parse falls on the error
  // path alone. An empty result leaves the message without a place.
  const Nesting n = nesting(text);
  // For a text nested too deeply the bracket found by the scan is the answer, and the recursive
  // walk is not needed.
  if (error == simdjson::DEPTH_ERROR && n.too_deep_at) return place_of(text, *n.too_deep_at);
  if (n.depth + 2 >= kMaxDepth) return "";  // deeper than the walk may go
  // The ondemand parser reads beyond the end of the text and needs the padding. This copy has to
  // outlive `doc` and all values taken from it, and the location below points into it, not into
  // `text`.
  const simdjson::padded_string padded(text);
  od::parser parser;
  od::document doc;
  if (parser.iterate(padded).get(doc)) return "";
  od::value root;
  // A walk that ends without a fault means this second reading did not meet the one that was
  // reported, so no place is claimed.
  if (doc.get_value().get(root) == simdjson::SUCCESS && walk(root)) return "";
  const char* at = nullptr;
  // The pointer is checked against the copy before the subtraction. One past the last character is
  // accepted, so a text that breaks off early can be reported at its end.
  if (doc.current_location().get(at) || at < padded.data() || at > padded.data() + text.size())
    return "";
  return place_of(text, static_cast<std::size_t>(at - padded.data()));
}

// Reads the fields of one JSON file, naming the file and the field in
// every error.
class Reader {
 public:
  explicit Reader(std::string file) : file_(std::move(file)) {}

  // Every refusal in this class ends here, and [[noreturn]] lets callers use a value right after
  // the check. An empty `field` drops that part: "a.json: empty file" against "a.json: our[0].id:
  // missing".
  [[noreturn]] void fail(const std::string& field, const std::string& what) const {
    throw ScenarioError(file_ + ": " + (field.empty() ? "" : field + ": ") + what);
  }

  // The element returned points into memory owned by `parser`, so the caller has to keep that
  // parser alive, and not parse with it again, while it uses the element.
  simdjson::dom::element parse(simdjson::dom::parser& parser, const std::string& text) const {
    // Text of nothing but JSON whitespace gets a message of its own instead of a parser error.
    if (text.find_first_not_of(" \t\r\n") == std::string::npos) fail("", "empty file");
    simdjson::dom::element root;
    const auto error = parser.parse(text).get(root);
    if (error) {
      fail("", "not valid JSON" + fault_place(text, error) + ": " + simdjson::error_message(error));
    }
    if (!root.is_object()) fail("", "expected an object at the top");
    return root;
  }

  // No value means the field is absent. A field written as null is present, so it reaches the type
  // checks and is refused rather than replaced by a default.
  static std::optional<simdjson::dom::element> field(simdjson::dom::element object,
                                                     std::string_view name) {
    simdjson::dom::element value;
    if (object[name].get(value)) return std::nullopt;
    return value;
  }

  // Refuses a field that is not one of `known` (a misspelt field would be
  // left unread) and a field given twice (only one would be read).
  void fields(simdjson::dom::element object, const std::string& at,
              std::initializer_list<std::string_view> known) const {
    // The views point into the parser's memory, which outlives this call, so no key needs copying.
    std::set<std::string_view> seen;
    // `this->` is needed because the parameter `object` hides the method of that name.
    for (const auto entry : this->object(object, at)) {
      const std::string name =
          at.empty() ? std::string(entry.key) : at + "." + std::string(entry.key);
      bool is_known = false;
      for (std::string_view k : known)
        is_known = is_known || k == entry.key;
      if (!is_known) {
        std::string list;
        for (std::string_view k : known) append_listed(list, ", ", k);
        fail(name, "not a field here (the fields are " + list + ")");
      }
      if (!seen.insert(entry.key).second) fail(name, "given twice");
    }
  }

  // Whole numbers in the file are converted to double as well, so 5 and 5.0 read alike. Both ends
  // of the range, -2^53 and 2^53, are accepted.
  double number(simdjson::dom::element value, const std::string& field) const {
    double v = 0;
    if (value.get(v)) fail(field, "expected a number");
    if (!std::isfinite(v)) fail(field, "expected a finite number");
    if (std::fabs(v) > kMaxNumber)
      fail(field, "expected a number within -2^53 and 2^53, not " + number_text(v));
    return v;
  }

  double number_or(simdjson::dom::element object, std::string_view name, const std::string& field,
                   double fallback) const {
    const auto value = Reader::field(object, name);
    // The fallback stands in only for an absent field; one of the wrong type or out of range still
    // fails. The `Reader::` above is needed because the parameter `field` hides the method.
    return value ? number(*value, field) : fallback;
  }

  // Both bounds are inclusive, and 3.0 passes as 3. With bounds 1 and 10000000, both 0 and 2.5 get
  // the "at least 1" message, while 20000000 gets "at most 10000000".
  double whole(simdjson::dom::element value, const std::string& field, double low,
               double high = kMaxNumber) const {
    double v = 0;
    if (value.get(v)) fail(field, "expected a number");
    if (!std::isfinite(v) || v != std::floor(v) || v < low)
      fail(field, "expected a whole number of at least " + number_text(low));
    if (v > high) fail(field, "expected a whole number of at most " + number_text(high));
    return v;
  }

  // Nothing is converted: 1 or "true" in quotes is refused.
  bool flag(simdjson::dom::element value, const std::string& field) const {
    bool v = false;
    if (value.get(v)) fail(field, "expected true or false");
    return v;
  }

  std::string text(simdjson::dom::element value, const std::string& field) const {
    std::string_view v;
    if (value.get(v)) fail(field, "expected a text");
    // Copies the text out of the parser's memory, so the result may outlive the parser.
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

  // Attribute overrides by name. ID, Lv, X and Y come from the id, level,
  // x and y fields, which would replace them unseen.
  void attrs(simdjson::dom::element value, const std::string& field, AttrSet& out) const {
    // Repeats are found by the key as written, before its value is stored.
    std::set<std::string_view> seen;
    for (const auto entry : object(value, field)) {
      const std::string name(entry.key);
      // -1 marks an unknown name, so it has to be refused before the value is used to store
      // anything.
      const int attr = attr_of_name(name);
      if (attr < 0) fail(field + "." + name, "not an attribute name");
      if (attr == AttrType::ID || attr == AttrType::Lv || attr == AttrType::X ||
          attr == AttrType::Y) {
        fail(field + "." + name, "set by the id, level, x and y fields, not by attrs");
      }
      if (!seen.insert(entry.key).second) fail(field + "." + name, "given twice");
      out.put(attr, number(entry.value, field + "." + name));
    }
  }

  const std::string& file() const { return file_; }

 private:
  std::string file_;
};

// Starting hit points of a unit or character: HPTop above 0, HP (HPTop
// unless given) above 0 and not above HPTop.
void check_hit_points(const Reader& reader, const std::string& at, const AttrSet& attrs) {
  // Call this on the final attributes, after overrides. If a unit has HPTop 1000 and HP 1000 and a
  // character sets only HPTop to 500, the inherited HP is above the new top and the character is
  // refused.
  const double top = attrs.value[AttrType::HPTop];
  if (!attrs.set[AttrType::HPTop] || !(top > 0)) {
    reader.fail(at + ".attrs.HPTop",
                "expected HPTop above 0 (a character starts with HPTop hit points)");
  }
  if (!attrs.set[AttrType::HP]) return;
  const double hp = attrs.value[AttrType::HP];
  if (!(hp > 0) || hp > top) {
    reader.fail(at + ".attrs.HP",
                "expected hit points above 0 and at most HPTop (" + number_text(top) + ")");
  }
}

// Names by id: { "2014": "Piercing Shot", ... }.
void read_names(const Reader& reader, simdjson::dom::element root, std::string_view field,
                std::map<double, std::string>& out) {
  // The whole table is optional; when it is absent `out` stays as it was.
  const auto names = Reader::field(root, field);
  if (!names) return;
  for (const auto entry : reader.object(*names, std::string(field))) {
    const std::string at = std::string(field) + "." + std::string(entry.key);
    double id = 0;
    const std::string key(entry.key);
    // The key must be used up entirely: "12a" parses as 12 but leaves r.ptr at the "a" and is
    // refused. The range checks also turn away "nan" and "inf", which from_chars accepts.
    const auto r = std::from_chars(key.data(), key.data() + key.size(), id);
    if (key.empty() || r.ec != std::errc() || r.ptr != key.data() + key.size() || !(id >= 1) ||
        id != std::floor(id) || id > kMaxNumber)
      reader.fail(at, "expected a whole number of at least 1 as the key");
    // Repeats are found by number, not by spelling, so "2014" and "2014.0" clash.
    if (!out.emplace(id, reader.text(entry.value, at)).second) reader.fail(at, "given twice");
  }
}

// Fails by throwing ScenarioError at the first fault, so a caller never gets a partly filled
// table. "units" is required, "skills" and "execs" are not.
UnitTable load_units(const std::string& path, std::uint64_t max_bytes) {
  Reader reader(path);
  const std::optional<std::string> text = read_text(path, max_bytes);
  if (!text) reader.fail("", "cannot be read (the units table of the configuration)");
  // Has to live until the last read_names call below, since `root` refers to its memory; what goes
  // into the table is copied out.
  simdjson::dom::parser parser;
  const simdjson::dom::element root = reader.parse(parser, *text);
  reader.fields(root, "", {"units", "skills", "execs"});
  const auto units = Reader::field(root, "units");
  if (!units) reader.fail("units", "missing");
  UnitTable table;
  std::size_t i = 0;
  for (const simdjson::dom::element row : reader.array(*units, "units")) {
    const std::string at = "units[" + std::to_string(i++) + "]";
    if (!row.is_object()) reader.fail(at, "expected an object");
    reader.fields(row, at, {"id", "name", "level", "sex", "attrs"});
    Unit unit;
    const auto id = Reader::field(row, "id");
    if (!id) reader.fail(at + ".id", "missing");
    unit.id = reader.whole(*id, at + ".id", 1);
    if (const auto name = Reader::field(row, "name")) unit.name = reader.text(*name, at + ".name");
    if (const auto level = Reader::field(row, "level"))
      unit.level = reader.whole(*level, at + ".level", 1);
    if (const auto sex = Reader::field(row, "sex")) unit.sex = reader.whole(*sex, at + ".sex", 0);
    if (const auto attrs = Reader::field(row, "attrs"))
      reader.attrs(*attrs, at + ".attrs", unit.attrs);
    check_hit_points(reader, at, unit.attrs);
    // Checked first because emplace would keep the earlier row and drop this one without a word.
    // Ids are whole numbers within 2^53, so comparing them as doubles is exact.
    if (table.units.count(unit.id) > 0) reader.fail(at + ".id", "a second unit of this id");
    table.units.emplace(unit.id, std::move(unit));
  }
  read_names(reader, root, "skills", table.skill_names);
  read_names(reader, root, "execs", table.exec_names);
  return table;
}

// Builds each character from its unit's row and then lays the scenario's own fields over it, so
// the units table has to be loaded first.
std::vector<CharacterSpec> read_side(const Reader& reader, simdjson::dom::element root,
                                     std::string_view side, const UnitTable& units) {
  const std::string name(side);
  const bool enemy = side == "enemy";
  const auto list = Reader::field(root, side);
  if (!list) reader.fail(name, "missing");
  std::vector<CharacterSpec> out;
  std::size_t i = 0;
  for (const simdjson::dom::element row : reader.array(*list, name)) {
    const std::string at = name + "[" + std::to_string(i++) + "]";
    if (!row.is_object()) reader.fail(at, "expected an object");
    reader.fields(row, at, {"id", "level", "x", "y", "cluster", "juexinglevel", "attrs"});
    CharacterSpec spec;
    const auto id = Reader::field(row, "id");
    if (!id) reader.fail(at + ".id", "missing");
    spec.id = reader.whole(*id, at + ".id", 1);
    const Unit* unit = units.find(spec.id);
    if (unit == nullptr)
      reader.fail(at + ".id", "no unit " + number_text(spec.id) + " in the units table");
    // These copies come before the optional fields are read; done later they would undo the
    // overrides. The table itself is not changed, so two characters of one unit can differ.
    spec.name = unit->name;
    spec.attrs = unit->attrs;
    spec.level = unit->level;
    if (const auto level = Reader::field(row, "level"))
      spec.level = reader.whole(*level, at + ".level", 1);
    spec.x = reader.number_or(row, "x", at + ".x", 0);
    spec.y = reader.number_or(row, "y", at + ".y", 0);
    if (const auto cluster = Reader::field(row, "cluster")) {
      spec.cluster = reader.whole(*cluster, at + ".cluster", 1);
      // Our side walks on from cluster to cluster; only the enemy's
      // characters wait in a wave of their own.
      if (!enemy && spec.cluster != 1)
        reader.fail(at + ".cluster", "our side fights in every cluster; only enemies have a wave");
    }
    if (const auto level = Reader::field(row, "juexinglevel"))
      spec.juexinglevel = reader.whole(*level, at + ".juexinglevel", 0);
    if (const auto attrs = Reader::field(row, "attrs"))
      reader.attrs(*attrs, at + ".attrs", spec.attrs);
    // Repeats the check made on the unit, because the overrides may have changed HPTop or HP.
    check_hit_points(reader, at, spec.attrs);
    out.push_back(std::move(spec));
  }
  if (out.empty()) reader.fail(name, "needs at least one character");
  if (enemy) {
    // The battle moves to the next cluster when a wave is beaten: a wave
    // without characters would be passed at once, and one far beyond the
    // others never reached.
    std::set<double> waves;
    // The set sorts the cluster numbers and merges equal ones, so the order of the characters in
    // the file does not matter.
    for (const CharacterSpec& spec : out)
      waves.insert(spec.cluster);
    // Clusters 1, 1 and 3 become {1, 3}: 1 matches, `expected` rises to 2, and 3 is refused with a
    // message naming clusters 2 and 3.
    double expected = 1;
    for (const double wave : waves) {
      if (wave != expected) {
        reader.fail(name, "no character in cluster " + number_text(expected) +
                              ", but one in cluster " + number_text(wave) +
                              " (waves run 1, 2, ... without a gap)");
      }
      expected += 1;
    }
  }
  return out;
}

}  // namespace

// The pointer refers to the entry inside the table and is valid no longer than that entry; null
// means no such unit.
const Unit* UnitTable::find(double id) const {
  const auto it = units.find(id);
  return it == units.end() ? nullptr : &it->second;
}

// The match is exact, including case: "Speed" and "SPEED" are separate rows, and "speed" gives -1.
int attr_of_name(std::string_view name) {
  for (const AttrName& n : kAttrNames) {
    if (n.name == name) return n.attr;
  }
  return -1;
}

// The view refers to a string literal, so it stays valid for the whole run. A value without a row
// gives an empty view.
std::string_view attr_name(int attr) {
  for (const AttrName& n : kAttrNames) {
    if (n.attr == attr) return n.name;
  }
  return {};
}

// `path` is not opened here: it names the file in errors, supplies the default name and anchors a
// relative "config". The JSON itself comes from `text`.
Scenario parse_scenario(const std::string& path, const std::string& text,
                        const std::string& configfolder, std::uint64_t max_file_bytes) {
  Reader reader(path);
  simdjson::dom::parser parser;
  const simdjson::dom::element root = reader.parse(parser, text);
  reader.fields(
      root, "",
      {"name", "config", "seed", "tick_limit", "ultra_policy", "legacy_results", "our", "enemy"});

  Scenario s;
  s.path = path;
  const std::filesystem::path file(path);
  // The default name is the file name without folder and extension: "runs/duel.json" gives "duel".
  s.name = file.stem().string();
  if (const auto name = Reader::field(root, "name")) s.name = reader.text(*name, "name");

  const auto config = Reader::field(root, "config");
  // Required even when `configfolder` is given and takes its place.
  if (!config) reader.fail("config", "missing (the configuration folder)");
  const std::string config_text = reader.text(*config, "config");
  // A path ends at its first zero byte for the file system: the rest would
  // be read past unseen.
  if (config_text.find('\0') != std::string::npos) reader.fail("config", "holds a zero byte");
  // "config" is relative to the scenario's own folder, not the working directory; an absolute one
  // replaces that folder. For "runs/duel.json" and "../cfg" the result below is "cfg/". A given
  // `configfolder` is used as it stands.
  std::filesystem::path folder =
      configfolder.empty() ? file.parent_path() / config_text : std::filesystem::path(configfolder);
  std::string resolved = folder.lexically_normal().string();
  // An empty path, as from an empty "config" beside a scenario path without a folder, means the
  // current folder. This has to come before back(), which must not be called on an empty string.
  if (resolved.empty()) resolved = ".";
  // The slash is needed because "units.json" is appended as plain text further down.
  if (resolved.back() != '/') resolved += '/';
  // With an error code, a folder that cannot be examined gives false and ends in the messages
  // below, not in a filesystem exception.
  std::error_code ec;
  if (!std::filesystem::is_directory(resolved, ec)) {
    // The message blames the argument when the folder came from there, since the scenario's
    // "config" field played no part.
    if (!configfolder.empty()) throw ScenarioError(configfolder + ": not a folder");
    reader.fail("config", "no folder " + resolved);
  }
  s.configfolder = resolved;

  const auto seed = Reader::field(root, "seed");
  if (seed) {
    // Read as an unsigned 64-bit integer, not through whole(), so seeds above 2^53 keep every
    // digit. Negative numbers and ones written with a fraction are refused.
    std::uint64_t v = 0;
    if (seed->get(v)) reader.fail("seed", "expected a whole number of at least 0");
    s.seed = v;
  }
  if (const auto limit = Reader::field(root, "tick_limit"))
    s.tick_limit = reader.whole(*limit, "tick_limit", 1, kMaxTickLimit);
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
  if (const auto legacy = Reader::field(root, "legacy_results")) {
    s.legacy_results = reader.flag(*legacy, "legacy_results");
  }
  // Comes before both sides, which look up every character's id in this table. Faults in it are
  // reported under the path of units.json, not the scenario's.
  s.units = load_units(resolved + "units.json", max_file_bytes);
  s.our = read_side(reader, root, "our", s.units);
  s.enemy = read_side(reader, root, "enemy", s.units);
  return s;
}

// The size limit applies to the scenario and to units.json separately, not to their sum.
Scenario load_scenario(const std::string& path, const std::string& configfolder,
                       std::uint64_t max_file_bytes) {
  const std::optional<std::string> text = read_text(path, max_file_bytes);
  if (!text) throw ScenarioError(path + ": cannot be read");
  return parse_scenario(path, *text, configfolder, max_file_bytes);
}

}  // namespace battleai::engine
