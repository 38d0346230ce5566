// Writes the fuzzers' seed corpora from a configuration folder.
//
//   make_fuzz_seeds <config folder/> <out folder>
//
// <out>/fuzz_config_file gets one seed per table (table byte + file text),
// <out>/fuzz_config_record one seed per record of the record tables (kind
// byte + the record's JSON).
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>

#include <simdjson.h>

#include "battleai/config/configdata.h"

namespace {

using battleai::kConfigTables;

void write(const std::filesystem::path& path, char first, std::string_view text) {
  std::ofstream out(path, std::ios::binary);
  out.put(first);
  out.write(text.data(), static_cast<std::streamsize>(text.size()));
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: make_fuzz_seeds <config folder/> <out folder>\n");
    return 2;
  }
  const std::string folder = argv[1];
  const std::filesystem::path files = std::filesystem::path(argv[2]) / "fuzz_config_file";
  const std::filesystem::path records = std::filesystem::path(argv[2]) / "fuzz_config_record";
  std::filesystem::create_directories(files);
  std::filesystem::create_directories(records);
  simdjson::ondemand::parser parser;
  for (std::size_t i = 0; i < kConfigTables.size(); ++i) {
    const std::string table(kConfigTables[i]);
    std::ifstream in(folder + "/" + table + ".txt", std::ios::binary);
    if (!in) {
      std::fprintf(stderr, "make_fuzz_seeds: cannot read %s\n", table.c_str());
      return 1;
    }
    std::stringstream text;
    text << in.rdbuf();
    write(files / table, static_cast<char>(i), text.str());
    const int kind = battleai::record_kind_of_table(table);
    if (kind == 0) continue;
    // The record fuzzer maps byte b to kind b % 8 + 1.
    simdjson::padded_string padded(text.str());
    simdjson::ondemand::document doc = parser.iterate(padded);
    for (auto field : doc.get_object()) {
      const std::string key(std::string_view(field.unescaped_key()));
      simdjson::ondemand::value v = field.value();
      std::string_view json;
      if (v.type() == simdjson::ondemand::json_type::array) {
        json = simdjson::ondemand::array(v.get_array()).raw_json();
      } else {
        json = simdjson::ondemand::object(v.get_object()).raw_json();
      }
      write(records / (table + "_" + key), static_cast<char>(kind - 1), json);
    }
  }
  return 0;
}
