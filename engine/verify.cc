// verify: replays the battle of an event log and compares the events.
#include "battleai/engine/verify.h"

#include <simdjson.h>

#include <bit>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <set>
#include <sstream>
#include <string_view>
#include <system_error>
#include <vector>

#include "battleai/engine/battle.h"
#include "battleai/engine/numbertext.h"
#include "battleai/engine/scenario.h"
#include "battleai/engine/source.h"
#include "battleai/engine/trace.h"
#include "jsontext.h"

namespace battleai::engine {

namespace {

// One field of an event line: its key, its value's JSON text as the line
// spells it, and for a number its double (read from that text, so that a
// negative zero and whole numbers beyond 64 bits keep their value).
struct LineField {
  std::string key;
  std::string text;
  bool is_number = false;
  double number = 0;
};

// The same value: numbers as doubles, bit for bit (1e+05 and 100000 agree,
// 0 and -0 do not); anything else by its text.
bool same_value(const LineField& a, const LineField& b) {
  if (a.is_number != b.is_number) return false;
  if (!a.is_number) return a.text == b.text;
  return std::bit_cast<std::uint64_t>(a.number) == std::bit_cast<std::uint64_t>(b.number);
}

std::string_view trimmed(std::string_view text) {
  while (!text.empty() &&
         (text.back() == ' ' || text.back() == '\t' || text.back() == '\n' || text.back() == '\r'))
    text.remove_suffix(1);
  return text;
}

// The fields of the JSON object `line`, in order; nullopt when it is not
// one.
std::optional<std::vector<LineField>> fields_of(std::string_view line) {
  simdjson::dom::parser checker;  // the whole line, strictly
  simdjson::dom::element whole;
  if (checker.parse(line.data(), line.size()).get(whole) || !whole.is_object()) return std::nullopt;
  simdjson::ondemand::parser parser;
  const simdjson::padded_string padded(line);
  simdjson::ondemand::document doc;
  simdjson::ondemand::object object;
  if (parser.iterate(padded).get(doc) || doc.get_object().get(object)) return std::nullopt;
  std::vector<LineField> out;
  for (auto entry : object) {
    if (entry.error()) return std::nullopt;
    simdjson::ondemand::field field = std::move(entry).value_unsafe();
    std::string_view key;
    if (field.unescaped_key().get(key)) return std::nullopt;
    simdjson::ondemand::value value = field.value();
    simdjson::ondemand::json_type type;
    if (value.type().get(type)) return std::nullopt;
    LineField f;
    f.key = std::string(key);
    std::string_view raw = value.raw_json_token();
    if (type == simdjson::ondemand::json_type::array) {
      simdjson::ondemand::array array;
      if (value.get_array().get(array) || array.raw_json().get(raw)) return std::nullopt;
    } else if (type == simdjson::ondemand::json_type::object) {
      simdjson::ondemand::object inner;
      if (value.get_object().get(inner) || inner.raw_json().get(raw)) return std::nullopt;
    }
    f.text = std::string(trimmed(raw));
    if (type == simdjson::ondemand::json_type::number) {
      const char* end = f.text.data() + f.text.size();
      const std::from_chars_result r = std::from_chars(f.text.data(), end, f.number);
      f.is_number = r.ec == std::errc() && r.ptr == end;
    }
    out.push_back(std::move(f));
  }
  return out;
}

const LineField* find_field(const std::vector<LineField>& list, std::string_view key) {
  for (const LineField& f : list) {
    if (f.key == key) return &f;
  }
  return nullptr;
}

// The fields that differ between two event lines, by value: those of the
// replayed line in its order (with the logged value, or "" when the logged
// line lacks the field), then those only the logged line has, and a field
// the logged line gives twice. Empty when the lines hold the same fields
// with the same values, in whatever order and spelling; nullopt when either
// line is not a JSON object.
std::optional<std::vector<FieldDifference>> differences(std::string_view logged,
                                                        std::string_view replayed) {
  const std::optional<std::vector<LineField>> a = fields_of(logged);
  const std::optional<std::vector<LineField>> b = fields_of(replayed);
  if (!a || !b) return std::nullopt;
  std::vector<FieldDifference> out;
  for (const LineField& f : *b) {
    const LineField* other = find_field(*a, f.key);
    if (other == nullptr || !same_value(*other, f))
      out.push_back({f.key, other != nullptr ? other->text : "", f.text});
  }
  for (std::size_t i = 0; i < a->size(); ++i) {
    const LineField& f = (*a)[i];
    const LineField* first = find_field(*a, f.key);
    if (first != &f) {
      const LineField* other = find_field(*b, f.key);
      out.push_back({f.key, f.text, other != nullptr ? other->text : ""});
    } else if (find_field(*b, f.key) == nullptr) {
      out.push_back({f.key, f.text, ""});
    }
  }
  return out;
}

// Whether a logged line holds the replayed event: the same text, or the
// same fields with the same values (a log written with other spellings of
// its numbers, such as 1e+05 for 100000, still agrees).
bool same_event(std::string_view logged, const std::string& replayed) {
  if (logged == replayed) return true;
  const std::optional<std::vector<FieldDifference>> d = differences(logged, replayed);
  return d && d->empty();
}

// Compares the replayed events with the logged lines as they come.
class Comparer final : public TraceSink {
 public:
  explicit Comparer(const std::vector<std::string_view>& lines) : lines_(lines) {}
  void record(const Event& e) override {
    if (!result.agree) return;
    const std::string line = EventLog::format(e);
    const std::size_t at = next_++;
    if (at >= lines_.size() || !same_event(lines_[at], line)) {
      result.agree = false;
      result.line = at + 2;  // after the header, counted from 1
      result.tick = e.tick;
      result.character = e.actor;
      result.event = std::string(event_kind_name(e.kind));
      result.logged = at < lines_.size() ? std::string(lines_[at]) : "";
      result.replayed = line;
      return;
    }
    result.events += 1;
  }
  void finish() {
    if (result.agree && next_ < lines_.size()) {
      result.agree = false;
      result.line = next_ + 2;
      result.logged = std::string(lines_[next_]);
      result.event = "end of the replay";
    }
  }
  VerifyResult result;

 private:
  const std::vector<std::string_view>& lines_;
  std::size_t next_ = 0;
};

// The lines of `text` as std::getline reads them from a file: each ends at
// a '\n' (not kept); a last line without one counts when not empty.
std::vector<std::string_view> split_lines(std::string_view text) {
  std::vector<std::string_view> lines;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    lines.push_back(text.substr(0, end));
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
  return lines;
}

std::string json_number(double v) {
  std::string out;
  append_json_number_text(out, v);
  return out;
}

// The folder of the log `log_path`, absolute.
std::filesystem::path log_folder(const std::string& log_path) {
  std::error_code ec;
  std::filesystem::path folder = std::filesystem::absolute(log_path, ec).parent_path();
  return folder.lexically_normal();
}

// `path` relative to the folder of `log_path`; absolute when `log_path` is
// empty or no relative path leads there.
std::string relative_to_log(const std::string& path, const std::string& log_path) {
  std::error_code ec;
  const std::filesystem::path absolute = std::filesystem::absolute(path, ec).lexically_normal();
  if (log_path.empty() || ec) return absolute.string();
  const std::filesystem::path relative = absolute.lexically_relative(log_folder(log_path));
  return relative.empty() ? absolute.string() : relative.string();
}

// A path the header gives: as it stands when absolute, else from the log's
// folder.
std::string from_log(const std::string& path, const std::string& log_path) {
  if (std::filesystem::path(path).is_absolute()) return path;
  return (log_folder(log_path) / path).lexically_normal().string();
}

// `path` with symbolic links resolved and without "." and "..", or "" when
// it cannot be resolved.
std::string resolved(const std::string& path) {
  std::error_code error;
  const std::filesystem::path p = std::filesystem::weakly_canonical(path, error);
  return error ? std::string() : p.string();
}

// Whether `path` lies in the folder `root`, both resolved.
bool inside(const std::string& root, const std::string& path) {
  std::string folder = resolved(root);
  const std::string file = resolved(path);
  if (folder.empty() || file.empty()) return false;
  if (folder.back() != '/') folder += '/';
  return file.compare(0, folder.size(), folder) == 0 || file + "/" == folder;
}

// The scenario file `given` (as the log names it, from the log's folder, or
// as the caller gives it when `log` is empty), checked: a regular file,
// inside `root` when one is given.
std::string readable_scenario(const std::string& where, const std::string& given,
                              const std::string& log, const std::string& root) {
  if (given.empty()) throw ScenarioError(where + "empty");
  if (given.find('\0') != std::string::npos) throw ScenarioError(where + "holds a zero byte");
  const std::string path = log.empty() ? given : from_log(given, log);
  if (!root.empty() && !inside(root, path))
    throw ScenarioError(where + path + " lies outside " + root);
  std::error_code error;
  if (!std::filesystem::is_regular_file(path, error))
    throw ScenarioError(where + path + " is not a readable file");
  return path;
}

// The configuration folder the scenario file `path` names ("config", from
// the file's folder), or "" when the file does not say (load_scenario then
// says what is wrong).
std::string named_config(const std::string& path) {
  std::error_code ec;
  constexpr std::uintmax_t kLargest = 64u << 20;  // far beyond any scenario
  if (std::filesystem::file_size(path, ec) > kLargest || ec) return "";
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  simdjson::dom::parser parser;
  simdjson::dom::element root;
  std::string_view config;
  if (!in || parser.parse(text.str()).get(root) || root["config"].get(config) ||
      config.find('\0') != std::string_view::npos)
    return "";
  return (std::filesystem::path(path).parent_path() / std::string(config))
      .lexically_normal()
      .string();
}

// Whether `name` is the log name of an event kind.
bool is_event_kind(std::string_view name) {
  for (int k = 0; k <= static_cast<int>(EventKind::kEnd); ++k) {
    if (event_kind_name(static_cast<EventKind>(k)) == name) return true;
  }
  return false;
}

// Refuses a logged line that no battle writes, naming its line (counted
// from 1, the header); a line the replay only wrote differently is left to
// the comparison. `last` tells a line the log ends in without a newline.
void check_event_line(const std::string& name, std::uint64_t number, std::string_view line,
                      bool last) {
  const std::string where = name + ": line " + std::to_string(number) + ": ";
  if (line.empty()) throw ScenarioError(where + "an empty line");
  if (line.back() == '\r')
    throw ScenarioError(where + "ends in a carriage return (the log was rewritten with CRLF)");
  simdjson::dom::parser parser;
  simdjson::dom::object object;
  if (const auto error = parser.parse(line.data(), line.size()).get(object)) {
    if (last) throw ScenarioError(where + "truncated: the log ends inside this line");
    throw ScenarioError(where + "not an event line (" + simdjson::error_message(error) + ")");
  }
  std::string_view event;
  if (object["event"].get(event)) throw ScenarioError(where + "event: expected a text");
  if (event == "battle") throw ScenarioError(where + "a second battle header (two logs in one?)");
  if (!is_event_kind(event))
    throw ScenarioError(where + "unknown event \"" + std::string(event) + "\"");
  double tick = 0;
  if (object["tick"].get(tick)) throw ScenarioError(where + "tick: expected a number");
}

// A hash of the header, if given: 16 hex digits.
std::optional<std::uint64_t> header_hash(const std::string& name, simdjson::dom::element root,
                                         std::string_view field) {
  simdjson::dom::element value;
  if (root[field].get(value)) return std::nullopt;  // an older log
  std::string_view text;
  std::uint64_t hash = 0;
  if (value.get(text) || !parse_hex64(text, hash))
    throw ScenarioError(name + ": line 1: " + std::string(field) + ": expected 16 hex digits");
  return hash;
}

}  // namespace

std::string log_header(const std::string& scenario_path, std::uint64_t seed) {
  const std::string path = std::filesystem::absolute(scenario_path).lexically_normal().string();
  return "{\"event\":\"battle\",\"scenario\":" + json_string(path) +
         ",\"seed\":" + std::to_string(seed) + "}";
}

std::string log_header(const Scenario& scenario, std::uint64_t seed, const std::string& log_path) {
  const ScenarioSource source = scenario_source(scenario);
  std::string header =
      "{\"event\":\"battle\",\"scenario\":" + json_string(relative_to_log(scenario.path, log_path));
  if (!log_path.empty()) {
    std::string config = relative_to_log(scenario.configfolder, log_path);
    if (config.empty() || config.back() != '/') config += '/';
    header += ",\"config\":" + json_string(config);
  }
  return header + ",\"seed\":" + std::to_string(seed) + ",\"scenario_hash\":\"" +
         DigestSink::hex(source.hash) + "\",\"config_hash\":\"" +
         DigestSink::hex(source.config_hash) +
         "\",\"legacy_results\":" + (scenario.legacy_results ? "true" : "false") + "}";
}

VerifyResult verify_log_text(const std::string& name, std::string_view text,
                             const VerifyOptions& options) {
  const std::vector<std::string_view> all = split_lines(text);
  if (all.empty()) throw ScenarioError(name + ": empty log");
  simdjson::dom::parser parser;
  simdjson::dom::element root;
  std::string_view event, scenario_path;
  std::uint64_t seed = 0;
  const std::string head = name + ": line 1: not a battle header";
  simdjson::dom::object fields;
  if (parser.parse(all[0].data(), all[0].size()).get(root) || root.get(fields) ||
      root["event"].get(event) || event != "battle") {
    throw ScenarioError(head + " (write the log with simulate --log)");
  }
  std::set<std::string_view> seen;
  for (const auto field : fields) {
    if (!seen.insert(field.key).second)
      throw ScenarioError(head + ": " + std::string(field.key) + " given twice");
  }
  if (root["scenario"].get(scenario_path))
    throw ScenarioError(head + ": scenario: expected a text");
  std::string_view config_path;  // absent in older logs
  if (root["config"].error() != simdjson::NO_SUCH_FIELD && root["config"].get(config_path))
    throw ScenarioError(head + ": config: expected a text");
  if (root["seed"].get(seed))
    throw ScenarioError(head + ": seed: expected a whole number of at least 0");
  const std::optional<std::uint64_t> logged_hash = header_hash(name, root, "scenario_hash");
  const std::optional<std::uint64_t> logged_config = header_hash(name, root, "config_hash");
  std::optional<bool> logged_legacy;
  if (root["legacy_results"].error() != simdjson::NO_SUCH_FIELD) {
    bool legacy = false;
    if (root["legacy_results"].get(legacy))
      throw ScenarioError(head + ": legacy_results: expected true or false");
    logged_legacy = legacy;
  }
  // The log's own paths are confined to the root; those given instead are
  // the caller's.
  const std::string path =
      !options.scenario.empty()
          ? readable_scenario("scenario: ", options.scenario, "", "")
          : readable_scenario(name + ": line 1: scenario: ", std::string(scenario_path), name,
                              options.root);
  std::string configfolder = options.configfolder;
  if (configfolder.empty() && !config_path.empty()) {
    if (config_path.find('\0') != std::string_view::npos)
      throw ScenarioError(name + ": line 1: config: holds a zero byte");
    configfolder = from_log(std::string(config_path), name);
    if (!options.root.empty() && !inside(options.root, configfolder))
      throw ScenarioError(name + ": line 1: config: " + configfolder + " lies outside " +
                          options.root);
  }
  const std::vector<std::string_view> lines(all.begin() + 1, all.end());
  // Everything the log names is checked against the root before any of it
  // is read: the configuration folder (the header's, or for older logs the
  // one the scenario names) and each file of it, which may be a link that
  // leads out.
  if (!options.root.empty() && options.configfolder.empty()) {
    const std::string folder = !configfolder.empty() ? configfolder : named_config(path);
    if (!folder.empty() && !inside(options.root, folder))
      throw ScenarioError(name + ": line 1: scenario: " + path +
                          " names a configuration folder outside " + options.root);
    for (const std::string& file : config_files()) {
      const std::string at = (std::filesystem::path(folder) / file).string();
      std::error_code ec;
      if (!folder.empty() && std::filesystem::exists(at, ec) && !inside(options.root, at))
        throw ScenarioError(name + ": line 1: " + at + " lies outside " + options.root);
    }
  }

  // The scenario's own faults, named as the log reaches them.
  Scenario scenario = [&] {
    try {
      return load_scenario(path, configfolder);
    } catch (const ScenarioError& e) {
      throw ScenarioError(name + ": line 1: scenario: " + e.what());
    }
  }();
  if (!options.root.empty() && options.configfolder.empty() &&
      !inside(options.root, scenario.configfolder))
    throw ScenarioError(name + ": line 1: scenario: " + path +
                        " names a configuration folder outside " + options.root);
  bool config_changed = false;
  if (logged_hash) {
    const ScenarioSource source = scenario_source(scenario);
    if (*logged_hash != source.hash) {
      throw ScenarioError(name + ": " + path + " changed since the log was written (hash " +
                          DigestSink::hex(*logged_hash) + ", now " + DigestSink::hex(source.hash) +
                          ")");
    }
    if (logged_config) config_changed = *logged_config != source.config_hash;
  }
  // The replay runs in the results mode the log was written in.
  if (logged_legacy) scenario.legacy_results = *logged_legacy;
  Comparer comparer(lines);
  BattleOptions battle_options;
  battle_options.seed = seed;
  battle_options.trace = &comparer;
  battle_options.config = options.config;
  Battle battle(scenario, battle_options);
  // Past the first difference nothing more is compared.
  while (comparer.result.agree && battle.step()) {
  }
  comparer.finish();
  comparer.result.config_changed = config_changed;
  VerifyResult& r = comparer.result;
  // A logged line that no battle writes is a damaged log, not a battle that
  // went another way.
  if (!r.agree && r.line >= 2 && r.line - 2 < lines.size()) {
    const std::size_t at = static_cast<std::size_t>(r.line - 2);
    check_event_line(name, r.line, lines[at], at + 1 == lines.size() && !text.ends_with('\n'));
  }
  if (!r.agree && !r.logged.empty() && !r.replayed.empty())
    r.differences = differences(r.logged, r.replayed).value_or(std::vector<FieldDifference>{});
  return comparer.result;
}

VerifyResult verify_log(const std::string& log_path, const VerifyOptions& options) {
  std::error_code error;
  if (!std::filesystem::is_regular_file(log_path, error))
    throw ScenarioError(log_path + ": cannot be read");
  std::ifstream in(log_path, std::ios::binary);
  if (!in) throw ScenarioError(log_path + ": cannot be read");
  std::ostringstream text;
  text << in.rdbuf();
  return verify_log_text(log_path, text.str(), options);
}

std::string verdict_json(const std::string& log, const VerifyResult& r) {
  std::string out = std::string("{\"verdict\":\"") + (r.agree ? "agree" : "differ") +
                    "\",\"log\":" + json_string(log) + ",\"events\":" + std::to_string(r.events) +
                    ",\"config_changed\":" + (r.config_changed ? "true" : "false");
  if (!r.agree) {
    out += ",\"line\":" + std::to_string(r.line) + ",\"tick\":" + json_number(r.tick) +
           ",\"character\":" + json_number(r.character) + ",\"event\":" + json_string(r.event) +
           ",\"logged\":" + json_string(r.logged) + ",\"replayed\":" + json_string(r.replayed) +
           ",\"differences\":[";
    for (std::size_t i = 0; i < r.differences.size(); ++i) {
      const FieldDifference& d = r.differences[i];
      out += (i > 0 ? ",{\"field\":" : "{\"field\":") + json_string(d.field) +
             ",\"logged\":" + json_string(d.logged) + ",\"replayed\":" + json_string(d.replayed) +
             "}";
    }
    out += "]";
  }
  return out + "}";
}

std::string error_json(const std::string& log, const std::string& message) {
  return "{\"verdict\":\"error\",\"log\":" + json_string(log) +
         ",\"message\":" + json_string(message) + "}";
}

}  // namespace battleai::engine
