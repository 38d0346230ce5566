// Decoding of configuration JSON into typed records: whole table files in one
// pass over the ondemand stream, and single per-record answers of the host.
// Every failure raises ConfigError naming the file (or record kind and id)
// and, where known, the record, field, position and byte offset.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <simdjson.h>

#include "config/configtables.h"

namespace battleai::config_internal {

// What the decoding of one record needs on the side: the flat `exec` list of
// an effect exec (cut into its inner effects, not kept) and the names of the
// fields the layer does not decode.
struct DecodeScratch {
  std::vector<double> exec;
  std::vector<std::string_view> otherfields;
};

// Reads a table file's whole text; nullopt when it cannot be read.
using TableReader = std::function<std::optional<std::string>(const std::string& path)>;

// Reads and decodes the tables of the mode (all eleven, or the three small
// ones in per-record mode) from `folder`, in load order.
//
// Without `problems` the first fault raises ConfigError. With `problems`
// the load goes on: a record holding a value of the wrong kind is reported
// and left out (a fighting parameter record reads as having no `p`), and a
// file that cannot be read or decoded is reported and its table left as far
// as it got; one message per fault, in load order. `warnings`, when given,
// gets one line per table key that is not an identifier (its record is left
// out either way).
std::unique_ptr<ConfigData> load_config(const std::string& folder, bool per_record,
                                        const TableReader& read,
                                        std::vector<std::string>* problems = nullptr,
                                        std::vector<std::string>* warnings = nullptr);

// Decodes table `table` (an index into kConfigTables) from `text` into
// `data`. `text` gets padding appended. `path` names the file in errors.
// `problems` and `warnings` as for load_config; a fault that stops the file
// still raises.
void decode_table(std::size_t table, const std::string& path, std::string& text,
                  simdjson::ondemand::parser& parser, ConfigData& data,
                  std::vector<std::string>* problems = nullptr,
                  std::vector<std::string>* warnings = nullptr);

// Decodes single records of the host's per-record answers. Owns one parser
// and one padded buffer, reused for every record.
class RecordParser {
 public:
  RecordParser();
  ~RecordParser();
  RecordParser(const RecordParser&) = delete;
  RecordParser& operator=(const RecordParser&) = delete;

  // Decodes `json`, the record `id` of `kind`, with the derived fields of
  // per-record mode. Lists go to `pools`.
  template <typename R>
  R decode(RecordKind kind, double id, std::string_view json, ConfigPools& pools);

 private:
  const char* pad(std::string_view json);

  simdjson::ondemand::parser parser_;
  std::unique_ptr<char[]> buffer_;
  std::size_t capacity_ = 0;
  DecodeScratch scratch_;
};

}  // namespace battleai::config_internal
