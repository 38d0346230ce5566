// verify: replays the battle of an event log and compares the events.
#include "battleai/engine/verify.h"

#include <simdjson.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string_view>
#include <system_error>
#include <vector>

#include "battleai/engine/battle.h"
#include "battleai/engine/scenario.h"
#include "battleai/engine/source.h"
#include "battleai/engine/trace.h"

namespace battleai::engine {

namespace {

// Compares the replayed events with the logged lines as they come.
class Comparer final : public TraceSink {
 public:
  explicit Comparer(const std::vector<std::string_view>& lines) : lines_(lines) {}
  void record(const Event& e) override {
    if (!result.agree) return;
    const std::string line = EventLog::format(e);
    const std::size_t at = next_++;
    if (at >= lines_.size() || line != lines_[at]) {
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

// The fields of a flat JSON object line, as key and value text, in order.
std::vector<std::pair<std::string, std::string>> fields_of(const std::string& line) {
  std::vector<std::pair<std::string, std::string>> out;
  simdjson::dom::parser parser;
  simdjson::dom::object object;
  if (parser.parse(line).get(object) != simdjson::SUCCESS) return out;
  for (const auto field : object)
    out.emplace_back(std::string(field.key), simdjson::minify(field.value));
  return out;
}

std::vector<FieldDifference> differences(const std::string& logged, const std::string& replayed) {
  const auto a = fields_of(logged);
  const auto b = fields_of(replayed);
  auto find = [](const auto& list, const std::string& key) -> const std::string* {
    for (const auto& [k, v] : list) {
      if (k == key) return &v;
    }
    return nullptr;
  };
  std::vector<FieldDifference> out;
  for (const auto& [key, value] : b) {
    const std::string* other = find(a, key);
    if (other == nullptr || *other != value) out.push_back({key, other ? *other : "", value});
  }
  for (const auto& [key, value] : a) {
    if (find(b, key) == nullptr) out.push_back({key, value, ""});
  }
  return out;
}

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

// The scenario file a log names, checked: a regular file, inside `root`
// when one is given.
std::string readable_scenario(const std::string& log, const std::string& path,
                              const std::string& root) {
  const std::string where = log + ": line 1: scenario: ";
  if (path.empty()) throw ScenarioError(where + "empty");
  if (path.find('\0') != std::string::npos) throw ScenarioError(where + "holds a zero byte");
  if (!root.empty() && !inside(root, path))
    throw ScenarioError(where + path + " lies outside " + root);
  std::error_code error;
  if (!std::filesystem::is_regular_file(path, error))
    throw ScenarioError(where + path + " is not a readable file");
  return path;
}

}  // namespace

std::string log_header(const std::string& scenario_path, std::uint64_t seed) {
  std::string path = std::filesystem::absolute(scenario_path).lexically_normal().string();
  std::string escaped;
  for (char c : path) {
    if (c == '"' || c == '\\') escaped += '\\';
    escaped += c;
  }
  return "{\"event\":\"battle\",\"scenario\":\"" + escaped + "\",\"seed\":" + std::to_string(seed) +
         "}";
}

std::string log_header(const Scenario& scenario, std::uint64_t seed) {
  const ScenarioSource source = scenario_source(scenario);
  std::string header = log_header(scenario.path, seed);
  header.pop_back();  // the closing brace
  return header + ",\"scenario_hash\":\"" + DigestSink::hex(source.hash) + "\",\"config_hash\":\"" +
         DigestSink::hex(source.config_hash) + "\"}";
}

VerifyResult verify_log_text(const std::string& name, std::string_view text,
                             const VerifyOptions& options) {
  const std::vector<std::string_view> all = split_lines(text);
  if (all.empty()) throw ScenarioError(name + ": empty log");
  simdjson::dom::parser parser;
  simdjson::dom::element root;
  std::string_view event, scenario_path;
  std::uint64_t seed = 0;
  if (parser.parse(all[0].data(), all[0].size()).get(root) || root["event"].get(event) ||
      event != "battle" || root["scenario"].get(scenario_path) || root["seed"].get(seed)) {
    throw ScenarioError(name + ": line 1: not a battle header (write the log with simulate --log)");
  }
  const std::string path = readable_scenario(name, std::string(scenario_path), options.root);
  const std::vector<std::string_view> lines(all.begin() + 1, all.end());

  const Scenario scenario = load_scenario(path);
  if (!options.root.empty() && !inside(options.root, scenario.configfolder)) {
    throw ScenarioError(name + ": line 1: scenario: " + path +
                        " names a configuration folder outside " + options.root);
  }
  bool config_changed = false;
  std::string_view logged_hash;
  if (root["scenario_hash"].get(logged_hash) == simdjson::SUCCESS) {
    const ScenarioSource source = scenario_source(scenario);
    std::uint64_t hash = 0;
    if (!parse_hex64(logged_hash, hash))
      throw ScenarioError(name + ": line 1: scenario_hash: expected 16 hex digits");
    if (hash != source.hash) {
      throw ScenarioError(name + ": " + path + " changed since the log was written (hash " +
                          std::string(logged_hash) + ", now " + DigestSink::hex(source.hash) + ")");
    }
    std::string_view logged_config;
    std::uint64_t config = 0;
    if (root["config_hash"].get(logged_config) == simdjson::SUCCESS &&
        parse_hex64(logged_config, config))
      config_changed = config != source.config_hash;
  }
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
  if (!r.agree && !r.logged.empty() && !r.replayed.empty())
    r.differences = differences(r.logged, r.replayed);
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

}  // namespace battleai::engine
