// One-pass decoding of configuration JSON into typed records.
//
// Records are read straight off the ondemand stream: keys are compared as raw
// views, `conf` positions are dispatched through the layout's position index,
// numbers go into pooled lists, and nothing is built twice. Positions and
// fields that the layer does not read are skipped unseen, whatever they hold;
// a position or field that is read must hold its kind (a number, a list, or
// either, as the layout says) or be null, which reads as absent. A loose
// position or field (one the layer only tests for a number or a list) reads
// any other kind as absent.
#include "config/decoder.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <type_traits>
#include <vector>

#include "battleai/error.h"
#include "common/folders.h"
#include "common/fpconv.h"
#include "config/layouts.h"

namespace battleai::config_internal {

namespace od = simdjson::ondemand;
using simdjson::error_code;
using simdjson::SUCCESS;

namespace {

// A record that holds a value of the wrong kind, raised only while a checking
// load collects its problems: the record is left out and decoding goes on.
class RecordFault : public ConfigError {
 public:
  using ConfigError::ConfigError;
};

// Decimal text of a number as the configuration writes identifiers.
std::string number_text(double v) {
  char buf[32];
  auto r = std::to_chars(buf, buf + sizeof buf, v);
  return std::string(buf, r.ptr);
}

const char* type_name(od::json_type t) {
  switch (t) {
    case od::json_type::array:
      return "a list";
    case od::json_type::object:
      return "an object";
    case od::json_type::number:
      return "a number";
    case od::json_type::string:
      return "a string";
    case od::json_type::boolean:
      return "a boolean";
    case od::json_type::null:
      return "null";
  }
  return "an unknown value";
}

// Carries the position in the JSON text for error messages and turns every
// value it decodes into record members.
class Decoder {
 public:
  // `scratch` holds what one record needs while it is decoded; owners reuse
  // it across records. `problems`, when given, collects faulty records
  // instead of stopping; `warnings`, when given, collects what is read on
  // past (a table key that is not an identifier).
  Decoder(ConfigPools& pools, DecodeScratch& scratch, bool per_record, const char* base,
          const char* end, od::document& doc, std::vector<std::string>* problems = nullptr,
          std::vector<std::string>* warnings = nullptr)
      : pools_(pools),
        exec_(scratch.exec),
        otherfields_(scratch.otherfields),
        per_record_(per_record),
        base_(base),
        end_(end),
        doc_(doc),
        problems_(problems),
        warnings_(warnings) {}

  // Names the source in errors: a table file, or a per-record answer.
  void set_file(std::string_view path) { file_ = path; }
  void set_record(RecordKind kind, double id) {
    kind_ = static_cast<int>(kind);
    id_ = id;
  }

  // The document's root value.
  od::value root() {
    od::value v;
    if (const error_code e = doc_.get_value().get(v)) {
      od::json_type t;
      if (e == simdjson::SCALAR_DOCUMENT_AS_VALUE && doc_.type().get(t) == SUCCESS) {
        fail(std::string("expected an object or a list, found ") + type_name(t), base_);
      }
      malformed(e);
    }
    return v;
  }

  // Fails on anything after the root value.
  void expect_end() {
    const char* at = nullptr;
    if (doc_.current_location().get(at) == SUCCESS) fail("unexpected text after the document", at);
  }

  // A table of records keyed by decimal identifiers.
  template <typename R>
  void table(od::value& v, RecordTable<R>& table) {
    od::object obj;
    if (v.get_object().get(obj) != SUCCESS) wrong_kind(v, "an object");
    for (auto item : obj) {
      od::field f;
      if (const error_code e = std::move(item).get(f)) malformed(e);
      const char* key = f.key().raw();
      double id = 0;
      const auto parsed = std::from_chars(key, end_, id);
      if (parsed.ec != std::errc() || *parsed.ptr != '"') {
        not_an_identifier(key);
        continue;
      }
      record_key_ = key;
      const bool again = warnings_ && table.find(id) != nullptr;
      R& r = table.start();
      try {
        r.id = id;
        value(f.value(), r);
        derive(r);
      } catch (const RecordFault& fault) {
        table.abandon();
        problems_->push_back(fault.what());
        clear_place();
        continue;
      } catch (...) {
        table.abandon();
        throw;
      }
      table.commit();
      if (again) named_again(key, id);
    }
    record_key_ = nullptr;
  }

  // A key that no lookup can name (not a number, or none a double holds,
  // such as "1e400", or one written with escapes): its record is left out,
  // as it always was, and a checking load says so.
  void not_an_identifier(const char* key) {
    if (!warnings_) return;
    warnings_->push_back("configuration file \"" + std::string(file_) + "\": key \"" +
                         key_text(key) +
                         "\": not an identifier (a decimal number a double holds), so its "
                         "record is left out");
  }

  // A record filed under an identifier that an earlier key of the table
  // named already ("101" twice, or "101" and "101.0"): the later replaces
  // the earlier, as it always did, and a checking load says so.
  void named_again(const char* key, double id) {
    warnings_->push_back("configuration file \"" + std::string(file_) + "\": record " +
                         number_text(id) + ": given again (key \"" + key_text(key) +
                         "\"), which replaces the earlier record");
  }

  // A table key as written, escapes and all.
  std::string key_text(const char* key) const {
    const char* close = key;
    while (close < end_ && *close != '"')
      close += *close == '\\' && close + 1 < end_ ? 2 : 1;
    return std::string(key, close);
  }

  // One record value: an object, or a talent's list of levels.
  template <typename R>
  void value(od::value& v, R& r) {
    exec_.clear();  // nothing left over from a record that failed
    otherfields_.clear();
    if constexpr (std::is_same_v<R, TalentRecord>) {
      levels(v, r);
    } else {
      record(v, r);
    }
  }

  // "_fighting_parameter": a list of records, each with a `p` list that is
  // divided by 100 as it is read.
  void fighting_parameters(od::value& v, NumLists& out) {
    od::array a = as_array(v, "a list");
    pools_.lists.begin();
    std::uint32_t i = 0;
    for (auto item : a) {
      od::value x = take(std::move(item));
      record_index_ = ++i;
      od::object obj;
      if (x.get_object().get(obj) != SUCCESS) wrong_kind(x, "an object");
      NumList p;
      try {
        for (auto field_item : obj) {
          od::field f;
          if (const error_code e = std::move(field_item).get(f)) malformed(e);
          if (!f.key().unsafe_is_equal("p")) continue;
          field_ = "p";
          p = numbers(f.value(), true);
          field_ = {};
        }
      } catch (const RecordFault& fault) {
        problems_->push_back(fault.what());
        clear_place();
        p = NumList();
      }
      pools_.lists.push(p);
    }
    record_index_ = 0;
    out = NumLists(pools_.lists.finish());
  }

  void system_config(od::value& v, SystemConfig& r) { record(v, r); }
  // "_convert_fp_list": a list of pairs. Its kind is checked first because
  // the null test of lists() may not be asked of a root value.
  void convert_list(od::value& v, NumLists& out) {
    od::json_type t;
    if (const error_code e = v.type().get(t)) malformed(e);
    if (t != od::json_type::array) wrong_kind(v, "a list");
    out = lists(v);
  }

  // Derived fields, added once a record is decoded.
  void derive(SkillRecord& r) {
    r.castcode = floor_to<int>(r.castcondition.value_or(0));
    const auto list = r.ignorelist.items();
    if (std::adjacent_find(list.begin(), list.end(), std::greater_equal<double>()) == list.end()) {
      r.ignoreeffs = NumList(list);  // already a sorted set: share the list
      return;
    }
    pools_.numbers.begin();
    for (double e : list)
      pools_.numbers.push(e);
    auto open = pools_.numbers.open();
    std::sort(open.begin(), open.end());
    pools_.numbers.truncate(std::unique(open.begin(), open.end()) - open.begin());
    r.ignoreeffs = NumList(pools_.numbers.finish());
  }

  void derive(HurtRecord& r) {
    pools_.numbers.begin();
    pools_.numbers.push(r.hitexec1.value_or(0));
    pools_.numbers.push(r.hitexec2.value_or(0));
    pools_.numbers.push(r.hitexec3.value_or(0));
    if (r.morehitexecs.is_list()) {
      for (double e : r.morehitexecs.list())
        pools_.numbers.push(e);
    }
    r.hitexecs = NumList(pools_.numbers.finish());
  }

  void derive(EffectExecRecord& r) {
    constexpr std::size_t kBlock = Layout<InnerEffectRecord>::kBlock;
    for (std::size_t i = 0; i < r.innereffs.size(); ++i) {
      InnerEffectRecord& e = r.innereffs[i];
      cut_block(std::span<const double>(exec_), kBlock * i, e);
      if (const NumList* p = r.param.pos(i + 1)) e.params = *p;
      if (const NumList* t = r.tok.pos(i + 1)) e.hitdeadexecids = *t;
    }
    exec_.clear();
  }

  void derive(SummonExecRecord& r) {
    if (!per_record_) return;  // file-mode summon records carry no derived fields
    constexpr std::size_t kBlock = Layout<InnerSummonRecord>::kBlock;
    auto& summons = r.innersummons.emplace();
    for (std::size_t i = 0; i < summons.size(); ++i)
      cut_block(r.exec.items(), kBlock * i, summons[i]);
    if (r.conf_size >= 9) r.group = Layout<SummonExecRecord>::group(r);
  }

  template <typename R>
  void derive(R&) {}

  [[noreturn]] void malformed(error_code e) {
    const char* at = nullptr;
    if (doc_.current_location().get(at) != SUCCESS) at = nullptr;
    fail(std::string("malformed JSON (") + simdjson::error_message(e) + ")", at);
  }

  // A text the parser refused before any value was read (an unclosed string,
  // bad characters): the document holds no position to name.
  [[noreturn]] void unreadable(error_code e) {
    fail(std::string("malformed JSON (") + simdjson::error_message(e) + ")", nullptr);
  }

 private:
  od::value take(simdjson::simdjson_result<od::value>&& item) {
    od::value x;
    if (const error_code e = std::move(item).get(x)) malformed(e);
    return x;
  }

  od::array as_array(od::value& v, const char* expected) {
    od::array a;
    if (v.get_array().get(a) != SUCCESS) wrong_kind(v, expected);
    return a;
  }

  bool is_null(od::value& v) {
    bool null = false;
    return v.is_null().get(null) == SUCCESS && null;
  }

  bool is_kind(od::value& v, od::json_type want) {
    od::json_type t;
    if (const error_code e = v.type().get(t)) malformed(e);
    return t == want;
  }

  // Forgets where in a record decoding was, after a faulty record.
  void clear_place() {
    record_element_ = 0;
    field_ = {};
    position_ = 0;
    element_ = 0;
  }

  // A record object, by the layout's named fields.
  template <typename R>
  void record(od::value& v, R& r) {
    od::object obj;
    if (v.get_object().get(obj) != SUCCESS) wrong_kind(v, "an object");
    for (auto item : obj) {
      od::field f;
      if (const error_code e = std::move(item).get(f)) malformed(e);
      const od::raw_json_string key = f.key();
      bool decoded = false;
      for (const Key<R>& k : Layout<R>::keys) {
        if (!key.unsafe_is_equal(k.key)) continue;
        field_ = k.key;
        named(k, f.value(), r);
        field_ = {};
        decoded = true;
        break;
      }
      if constexpr (requires { r.otherfields; }) {
        if (!decoded) note_field(f);
      }
    }
    field_ = {};
    if constexpr (requires { r.otherfields; }) keep_fields(r.otherfields);
  }

  // Remembers the name of a field that the layer does not decode, for the
  // accessors by name.
  void note_field(od::field& f) {
    std::string_view name;
    if (const error_code e = f.unescaped_key().get(name)) malformed(e);
    pools_.chars.begin();
    for (char c : name)
      pools_.chars.push(c);
    const std::span<const char> kept = pools_.chars.finish();
    otherfields_.emplace_back(kept.data(), kept.size());
  }

  void keep_fields(ConfList<std::string_view>& out) {
    if (otherfields_.empty()) return;
    pools_.names.begin();
    for (std::string_view name : otherfields_)
      pools_.names.push(name);
    out = ConfList<std::string_view>(pools_.names.finish());
    otherfields_.clear();
  }

  template <typename R>
  void named(const Key<R>& k, od::value& v, R& r) {
    if (k.loose && !is_kind(v, k.num ? od::json_type::number : od::json_type::array)) return;
    if (k.num) {
      r.*k.num = opt_number(v);
    } else if (k.list) {
      r.*k.list = numbers(v);
    } else if (k.either) {
      r.*k.either = either(v);
    } else if (k.lists) {
      r.*k.lists = lists(v);
    } else if (k.special == Special::kConf) {
      conf(v, r);
    } else if constexpr (std::is_same_v<R, SummonPropRecord>) {
      if (k.special == Special::kArr) arr(v, r);
    } else if constexpr (std::is_same_v<R, EffectExecRecord>) {
      if (k.special == Special::kExec) {
        exec_.clear();
        r.has_exec = each_number(v, [this](double d) { exec_.push_back(d); });
      }
    }
  }

  // The positional `conf` list: each position the layout reads, by index.
  template <typename R>
  void conf(od::value& v, R& r) {
    if constexpr (requires { r.conf_size; }) {
      constexpr const auto& index = kPositionIndex<R>;
      od::array a;
      if (v.get_array().get(a) != SUCCESS) {
        if (is_null(v)) return;
        wrong_kind(v, "a list");
      }
      std::uint32_t pos = 0;
      for (auto item : a) {
        ++pos;
        if (pos > kMaxPosition || index[pos] < 0) {
          if (const error_code e = item.error()) malformed(e);
          continue;
        }
        od::value x = take(std::move(item));
        position_ = pos;
        slot(Layout<R>::conf[index[pos]], x, r);
        position_ = 0;
      }
      r.conf_size = pos;
      if constexpr (requires { r.has_conf; }) r.has_conf = true;
    }
  }

  template <typename R>
  void slot(const Slot<R>& s, od::value& v, R& r) {
    if (s.loose && !is_kind(v, od::json_type::number) && !is_kind(v, od::json_type::array)) {
      return;  // reads as absent
    }
    if (s.num) {
      r.*s.num = opt_number(v);
    } else if (s.list) {
      r.*s.list = numbers(v);
    } else {
      r.*s.either = either(v);
    }
  }

  OptNum opt_number(od::value& v) {
    double d;
    if (v.get_double().get(d) == SUCCESS) [[likely]]
      return d;
    if (is_null(v)) return std::nullopt;
    wrong_kind(v, "a number");
  }

  // Calls `push` with every number of a list; false for null (absent).
  template <typename Push>
  bool each_number(od::value& v, Push push) {
    od::array a;
    if (v.get_array().get(a) != SUCCESS) {
      if (is_null(v)) return false;
      wrong_kind(v, "a list");
    }
    std::uint32_t i = 0;
    for (auto item : a) {
      od::value x = take(std::move(item));
      double d;
      if (x.get_double().get(d) != SUCCESS) [[unlikely]] {
        element_ = i + 1;
        wrong_kind(x, "a number");
      }
      ++i;
      push(d);
    }
    return true;
  }

  NumList numbers(od::value& v, bool percent = false) {
    pools_.numbers.begin();
    const bool present = percent
                             ? each_number(v, [this](double d) { pools_.numbers.push(d / 100); })
                             : each_number(v, [this](double d) { pools_.numbers.push(d); });
    return present ? NumList(pools_.numbers.finish()) : NumList();
  }

  NumOrList either(od::value& v) {
    od::json_type t;
    if (const error_code e = v.type().get(t)) malformed(e);
    if (t == od::json_type::number) return NumOrList::of_number(*opt_number(v));
    if (t == od::json_type::array) return NumOrList::of_list(numbers(v));
    if (t == od::json_type::null) return {};
    wrong_kind(v, "a number or a list");
  }

  // A list of number lists; with `loose`, elements that are not lists read
  // as absent lists.
  NumLists lists(od::value& v, bool loose = false) {
    od::array a;
    if (v.get_array().get(a) != SUCCESS) {
      if (is_null(v)) return {};
      wrong_kind(v, "a list");
    }
    pools_.lists.begin();
    std::uint32_t i = 0;
    for (auto item : a) {
      od::value x = take(std::move(item));
      element_ = ++i;
      od::json_type t;
      if (loose && x.type().get(t) == SUCCESS && t != od::json_type::array) {
        pools_.lists.push(NumList());
        continue;
      }
      pools_.lists.push(numbers(x));
    }
    element_ = 0;
    return NumLists(pools_.lists.finish());
  }

  // Summon property `arr`: element 4 (special inheritances) and element 5
  // (inheritance setting) are read when they are lists.
  void arr(od::value& v, SummonPropRecord& r) {
    od::array a;
    if (v.get_array().get(a) != SUCCESS) {
      if (is_null(v)) return;
      wrong_kind(v, "a list");
    }
    std::uint32_t i = 0;
    for (auto item : a) {
      ++i;
      if (i != 4 && i != 5) {
        if (const error_code e = item.error()) malformed(e);
        continue;
      }
      od::value x = take(std::move(item));
      od::json_type t;
      if (const error_code e = x.type().get(t)) malformed(e);
      if (t != od::json_type::array) continue;
      position_ = i;
      if (i == 4) {
        r.specialinherits = lists(x, true);
      } else {
        r.inheritsetting = numbers(x);
      }
      position_ = 0;
    }
    r.arr_size = i;
  }

  void levels(od::value& v, TalentRecord& r) {
    od::array a = as_array(v, "a list");
    pools_.levels.begin();
    std::uint32_t i = 0;
    for (auto item : a) {
      od::value x = take(std::move(item));
      record_element_ = ++i;
      TalentLevelRecord level;
      record(x, level);
      pools_.levels.push(level);
    }
    record_element_ = 0;
    r.levels = ConfList<TalentLevelRecord>(pools_.levels.finish());
  }

  // Cuts one block of a flat list into a record by the block's layout.
  template <typename B>
  static void cut_block(std::span<const double> from, std::size_t offset, B& block) {
    for (const Slot<B>& s : Layout<B>::conf) {
      const std::size_t i = offset + static_cast<std::size_t>(s.position) - 1;
      if (i < from.size()) block.*s.num = from[i];
    }
  }

  [[noreturn]] void wrong_kind(od::value& v, const char* expected) {
    const char* at = v.raw_json_token().data();
    od::json_type t;
    if (const error_code e = v.type().get(t)) {
      fail(std::string("malformed JSON (") + simdjson::error_message(e) + ")", at);
    }
    if (t == od::json_type::number && std::strcmp(expected, "a number") == 0) {
      fail("malformed number", at);
    }
    fail(std::string("expected ") + expected + ", found " + type_name(t), at, true);
  }

  // Raises ConfigError for `problem` at `at`, naming where decoding was. A
  // `wrong_kind` fault inside a record of a checking load raises RecordFault,
  // after which decoding can go on with the next record.
  [[noreturn]] void fail(const std::string& problem, const char* at, bool wrong_kind = false) {
    std::string m;
    if (kind_ != 0) {
      m = "configuration record kind " + std::to_string(kind_) + " id " + number_text(id_);
    } else {
      m = "configuration file \"" + std::string(file_) + "\"";
    }
    m += ": ";
    if (record_key_) {
      const char* close =
          static_cast<const char*>(std::memchr(record_key_, '"', end_ - record_key_));
      m += "record " + std::string(record_key_, close ? close : record_key_) + ", ";
    }
    if (record_index_) m += "record " + std::to_string(record_index_) + ", ";
    if (record_element_) m += "element " + std::to_string(record_element_) + ", ";
    if (!field_.empty()) {
      m += "field " + std::string(field_);
      if (position_) m += " position " + std::to_string(position_);
      if (element_) m += " element " + std::to_string(element_);
      m += ", ";
    }
    m += problem;
    if (at && at >= base_ && at <= end_) m += " at byte " + std::to_string(at - base_);
    if (wrong_kind && problems_ && (record_key_ || record_index_)) throw RecordFault(m);
    throw ConfigError(m);
  }

  ConfigPools& pools_;
  std::vector<double>& exec_;
  std::vector<std::string_view>& otherfields_;
  const bool per_record_;
  const char* const base_;
  const char* const end_;
  od::document& doc_;
  std::vector<std::string>* const problems_;
  std::vector<std::string>* const warnings_;

  std::string_view file_;
  int kind_ = 0;
  double id_ = 0;
  const char* record_key_ = nullptr;  // raw key of the record being decoded
  std::uint32_t record_index_ = 0;    // 1-based index in a list of records
  std::uint32_t record_element_ = 0;  // 1-based element of a record that is a list
  std::string_view field_;
  std::uint32_t position_ = 0;
  std::uint32_t element_ = 0;
};

// Strips a UTF-8 byte order mark.
std::size_t bom_length(std::string_view text) {
  return text.starts_with("\xEF\xBB\xBF") ? 3 : 0;
}

}  // namespace

void decode_table(std::size_t table, const std::string& path, std::string& text, od::parser& parser,
                  ConfigData& data, std::vector<std::string>* problems,
                  std::vector<std::string>* warnings) {
  const std::size_t length = text.size();
  text.append(simdjson::SIMDJSON_PADDING, ' ');
  const std::size_t skip = bom_length(text);
  const char* base = text.data();
  od::document doc;
  const error_code e = parser.iterate(base + skip, length - skip, text.size() - skip).get(doc);
  DecodeScratch scratch;
  Decoder d(data.pools, scratch, data.per_record, base, base + length, doc, problems, warnings);
  d.set_file(path);
  if (e) d.unreadable(e);
  od::value root = d.root();
  switch (table) {
    case 0:
      d.system_config(root, data.systemconfig);
      break;
    case 1:
      d.fighting_parameters(root, data.fightingparameters);
      break;
    case 2:
      d.convert_list(root, data.convertfplist);
      break;
    case 3:
      d.table(root, data.characters);
      break;
    case 4:
      d.table(root, data.skills);
      break;
    case 5:
      d.table(root, data.hurts);
      break;
    case 6:
      d.table(root, data.talents);
      break;
    case 7:
      d.table(root, data.effects);
      break;
    case 8:
      d.table(root, data.summonexecs);
      break;
    case 9:
      d.table(root, data.summonprops);
      break;
    case 10:
      d.table(root, data.projectiles);
      break;
    default:
      throw AssertionError("unknown configuration table");
  }
  d.expect_end();
  text.resize(length);
}

std::unique_ptr<ConfigData> load_config(const std::string& folder, bool per_record,
                                        const TableReader& read, std::vector<std::string>* problems,
                                        std::vector<std::string>* warnings) {
  auto data = std::make_unique<ConfigData>();
  data->per_record = per_record;
  const std::string base = as_folder(folder);
  od::parser parser;
  const std::size_t count = per_record ? kSmallConfigTables : kConfigTables.size();
  for (std::size_t i = 0; i < count; ++i) {
    const std::string path = base + std::string(kConfigTables[i]) + ".txt";
    try {
      std::optional<std::string> text = read(path);
      if (!text) throw ConfigError("configuration file \"" + path + "\" cannot be read");
      decode_table(i, path, *text, parser, *data, problems, warnings);
    } catch (const ConfigError& e) {
      if (!problems) throw;
      problems->push_back(e.what());
    }
  }
  return data;
}

RecordParser::RecordParser() = default;
RecordParser::~RecordParser() = default;

const char* RecordParser::pad(std::string_view json) {
  const std::size_t need = json.size() + simdjson::SIMDJSON_PADDING;
  if (need > capacity_) {
    capacity_ = std::max<std::size_t>(need, 4096);
    buffer_ = std::make_unique_for_overwrite<char[]>(capacity_);
  }
  std::memcpy(buffer_.get(), json.data(), json.size());
  std::memset(buffer_.get() + json.size(), ' ', simdjson::SIMDJSON_PADDING);
  return buffer_.get();
}

template <typename R>
R RecordParser::decode(RecordKind kind, double id, std::string_view json, ConfigPools& pools) {
  const char* base = pad(json);
  const std::size_t skip = bom_length(json);
  od::document doc;
  const error_code e = parser_.iterate(base + skip, json.size() - skip, capacity_ - skip).get(doc);
  Decoder d(pools, scratch_, true, base, base + json.size(), doc);
  d.set_record(kind, id);
  if (e) d.unreadable(e);
  od::value root = d.root();
  R r;
  r.id = id;
  d.value(root, r);
  d.derive(r);
  d.expect_end();
  return r;
}

template CharacterRecord RecordParser::decode(RecordKind, double, std::string_view, ConfigPools&);
template SkillRecord RecordParser::decode(RecordKind, double, std::string_view, ConfigPools&);
template HurtRecord RecordParser::decode(RecordKind, double, std::string_view, ConfigPools&);
template TalentRecord RecordParser::decode(RecordKind, double, std::string_view, ConfigPools&);
template EffectExecRecord RecordParser::decode(RecordKind, double, std::string_view, ConfigPools&);
template SummonExecRecord RecordParser::decode(RecordKind, double, std::string_view, ConfigPools&);
template SummonPropRecord RecordParser::decode(RecordKind, double, std::string_view, ConfigPools&);
template ProjectileRecord RecordParser::decode(RecordKind, double, std::string_view, ConfigPools&);

}  // namespace battleai::config_internal
