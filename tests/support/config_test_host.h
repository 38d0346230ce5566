// Test doubles for the configuration store: a console that keeps its lines,
// a file reader over a map, and an aicontext that serves files and
// per-record JSON from maps and records every request.
#pragma once

#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <simdjson.h>

#include "battleai/config/configstore.h"
#include "battleai/platform.h"
#include "support/null_host.h"

namespace battleai::testing {

inline constexpr const char* kSampleFolder = BATTLEAI_EXAMPLES_DIR;
inline constexpr const char* kFolder = "cfg/";

class LinesConsole : public Console {
 public:
  void print(std::string_view line) override { lines.emplace_back(line); }
  std::vector<std::string> lines;
};

using FileMap = std::map<std::string, std::string>;

class MapFileReader : public FileReader {
 public:
  std::optional<std::string> read_file(const std::string& path) override {
    reads.push_back(path);
    auto it = files.find(path);
    return it == files.end() ? std::nullopt : std::optional<std::string>(it->second);
  }
  FileMap files;
  std::vector<std::string> reads;
};

// The eleven sample tables, keyed by their path under `folder`.
inline FileMap sample_files(const std::string& folder = kFolder) {
  FileMap files;
  for (std::string_view table : kConfigTables) {
    std::ifstream in(std::string(kSampleFolder) + std::string(table) + ".txt");
    std::stringstream text;
    text << in.rdbuf();
    files[folder + std::string(table) + ".txt"] = text.str();
  }
  return files;
}

// Record kind code of a record table, as the host's per-record service uses it.
inline int kind_of_table(std::string_view table) {
  return record_kind_of_table(table);
}

using RecordKey = std::pair<int, double>;
using RecordMap = std::map<RecordKey, std::string>;

// Every record of the sample record tables as the JSON text the host would
// hand out for it.
inline RecordMap sample_records() {
  RecordMap records;
  simdjson::ondemand::parser parser;
  for (const auto& [path, text] : sample_files()) {
    const std::string table = path.substr(std::string(kFolder).size(), path.size() - 4 - 4);
    const int kind = kind_of_table(table);
    if (kind == 0) continue;
    simdjson::padded_string padded(text);
    simdjson::ondemand::document doc = parser.iterate(padded);
    for (auto field : doc.get_object()) {
      const std::string_view key = field.unescaped_key();
      simdjson::ondemand::value v = field.value();
      std::string_view json;
      if (v.type() == simdjson::ondemand::json_type::array) {
        simdjson::ondemand::array a = v.get_array();
        json = a.raw_json();
      } else {
        simdjson::ondemand::object o = v.get_object();
        json = o.raw_json();
      }
      records[{kind, std::stod(std::string(key))}] = std::string(json);
    }
  }
  return records;
}

// An aicontext serving files and per-record JSON from maps.
class ConfigHost : public NullAiContext {
 public:
  bool offers_configdata_json() const override { return per_record; }
  std::optional<std::string_view> get_configdata_json(int kind, double id) override {
    asks.emplace_back(kind, id);
    auto it = records.find({kind, id});
    if (it == records.end()) return std::nullopt;
    return std::string_view(it->second);
  }
  std::optional<std::string> get_string_from_file(const std::string& path) override {
    file_reads.push_back(path);
    auto it = files.find(path);
    return it == files.end() ? std::nullopt : std::optional<std::string>(it->second);
  }

  bool per_record = false;
  FileMap files;
  RecordMap records;
  std::vector<RecordKey> asks;
  std::vector<std::string> file_reads;
};

// A store over the test doubles. The doubles are filled with the samples:
// the reader and the host's files with the eleven tables, the host's
// records with every sample record.
struct StoreRig {
  explicit StoreRig(bool per_record = false, std::string platform = "SERVER") {
    reader.files = sample_files();
    host.files = reader.files;
    host.records = sample_records();
    host.per_record = per_record;
    store = std::make_unique<ConfigStore>(std::move(platform), console, reader, host);
  }
  ConfigStore& preload() {
    store->preload_allconfigdata(kFolder);
    return *store;
  }

  LinesConsole console;
  MapFileReader reader;
  ConfigHost host;
  std::unique_ptr<ConfigStore> store;
};

}  // namespace battleai::testing
