// Generator of a large configuration with the record shapes of the real
// tables (positional `conf` lists with nested lists, `exe` groups, 57-element
// effect blocks, summon blocks, level lists), for load benchmarks and for
// checking the command-line tools on realistic sizes. Deterministic: the same
// scale always writes the same bytes.
#pragma once

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace battleai::bench {

// Builds each table as JSON text in memory, record by record, and saves it as one file. A record
// method appends one JSON value to the caller's string; table() wraps such values in a keyed
// object, while nearest() takes them bare. The random choices come from one generator state that
// every draw advances, so the order of calls is part of the output: a draw added or moved in one
// record changes whatever is generated after it. For repeatable files, call write() first on a
// fresh object, and the one_* methods after it.
class ConfigGenerator {
 public:
  explicit ConfigGenerator(double scale) : scale_(scale) {}

  // Writes the eleven tables into `folder` (created if needed); returns the
  // total number of bytes written.
  std::size_t write(const std::filesystem::path& folder) {
    std::filesystem::create_directories(folder);
    std::size_t bytes = 0;
    bytes += emit(folder, "_system_config", system_config());
    // The first table to draw numbers; the system configuration before it and the list after it
    // are fixed text and leave the state alone.
    bytes += emit(folder, "_fighting_parameter", fighting_parameters());
    bytes +=
        emit(folder, "_convert_fp_list", R"([[1,10],[6,200],[7,200],[8,200],[14,150],[0,500]])");
    // Identifiers run upwards from the second argument. At scale 1 the skills take 1000 to 31000,
    // which covers the 1000 to 30999 that characters refer to; at smaller scales many references
    // name absent records.
    bytes += emit(folder, "_character_list", table(count(8000), 100, &ConfigGenerator::character));
    bytes += emit(folder, "_skill_list", table(count(30000), 1000, &ConfigGenerator::skill));
    bytes += emit(folder, "_skill_hurt", table(count(60000), 20000, &ConfigGenerator::hurt));
    bytes +=
        emit(folder, "_domineer_site_list_hash", table(count(4000), 800, &ConfigGenerator::talent));
    bytes += emit(folder, "_skill_effect", table(count(40000), 50000, &ConfigGenerator::effect));
    bytes += emit(folder, "_skill_summon", table(count(6000), 60000, &ConfigGenerator::summon));
    bytes +=
        emit(folder, "_skill_summon_attr", table(count(6000), 7000, &ConfigGenerator::summonprop));
    bytes +=
        emit(folder, "_skill_projectile", table(count(12000), 40000, &ConfigGenerator::projectile));
    return bytes;
  }

  // A record as a host would hand it out, for per-record decode timing: of
  // the first 64 records of the kind, the one whose JSON length is nearest
  // to `bytes`.
  std::string one_hurt(std::size_t bytes) { return nearest(&ConfigGenerator::hurt, 20000, bytes); }
  std::string one_skill(std::size_t bytes) { return nearest(&ConfigGenerator::skill, 1000, bytes); }
  std::string one_effect(std::size_t bytes) {
    return nearest(&ConfigGenerator::effect, 50000, bytes);
  }

 private:
  using RecordFn = void (ConfigGenerator::*)(std::string&, std::uint64_t);

  // Works through the same record methods as the tables but without the key in front. It draws
  // from the current state, so its records are not copies of those written under the same
  // identifiers.
  std::string nearest(RecordFn fn, std::uint64_t first_id, std::size_t bytes) {
    std::string best;
    for (std::uint64_t i = 0; i < 64; ++i) {
      std::string one;
      (this->*fn)(one, first_id + i);
      // The sizes are unsigned, so the larger is made the minuend; a plain difference would wrap
      // for records shorter than the target.
      const auto distance = [bytes](const std::string& s) {
        return s.size() > bytes ? s.size() - bytes : bytes - s.size();
      };
      // The strict comparison keeps the earliest record on a tie. With a target of 250, a length
      // of 262 (12 off) replaces 231 (19 off).
      if (best.empty() || distance(one) < distance(best)) best = std::move(one);
    }
    return best;
  }

  // Truncates, then adds one, so that even scale 0 gives every table a record: 8000 at scale 0.001
  // becomes 9, and at scale 1 it becomes 8001. The scale must not be negative, since the product
  // is converted to an unsigned type.
  std::size_t count(std::size_t base) const {
    return static_cast<std::size_t>(static_cast<double>(base) * scale_) + 1;
  }

  static std::size_t emit(const std::filesystem::path& folder, const char* table,
                          const std::string& text) {
    // Binary mode keeps line ends untranslated, so the file size agrees with the returned text
    // size. An existing file of that name is replaced.
    std::ofstream out(folder / (std::string(table) + ".txt"), std::ios::binary);
    out << text;
    return text.size();
  }

  // A record table: one record per line, keyed by decimal identifiers.
  std::string table(std::size_t n, std::uint64_t first_id, RecordFn fn) {
    std::string out = "{\n";
    for (std::size_t i = 0; i < n; ++i) {
      const std::uint64_t id = first_id + i;
      out += "\"" + std::to_string(id) + "\":";
      (this->*fn)(out, id);
      // JSON allows no trailing comma, so the last record gets a bare newline.
      out += i + 1 < n ? ",\n" : "\n";
    }
    out += "}\n";
    return out;
  }

  // Deterministic draws (64-bit LCG, upper bits).
  std::uint64_t next() {
    // The multiplication wraps modulo 2^64 by design. The low bits of such a generator repeat with
    // very short periods, so the shift keeps the upper 31; without it, below(2) would simply
    // alternate.
    state_ = state_ * 6364136223846793005ULL + 1442695040888963407ULL;
    return state_ >> 33;
  }
  // Gives 0 to n - 1; n must not be zero.
  std::uint64_t below(std::uint64_t n) { return next() % n; }

  // A number as configuration exports write them: mostly small integers,
  // some zeros, some negatives, now and then a decimal.
  void number(std::string& out) {
    // One draw picks the kind: 35% zero, 45% below 1000, 8% below 100000, 5% negative and 7%
    // decimal.
    const std::uint64_t r = below(100);
    char buf[32];
    if (r < 35) {
      out += '0';
      return;
    }
    if (r < 80) {
      std::snprintf(buf, sizeof buf, "%llu", static_cast<unsigned long long>(below(1000)));
    } else if (r < 88) {
      std::snprintf(buf, sizeof buf, "%llu", static_cast<unsigned long long>(below(100000)));
    } else if (r < 93) {
      // Adding 1 gives -1 to -500 and rules out "-0".
      std::snprintf(buf, sizeof buf, "-%llu", static_cast<unsigned long long>(below(500) + 1));
    } else {
      // The fraction is padded to two digits, so 7 and 5 give 7.05, not 7.5.
      std::snprintf(buf, sizeof buf, "%llu.%02llu", static_cast<unsigned long long>(below(100)),
                    static_cast<unsigned long long>(below(100)));
    }
    out += buf;
  }
  // The upper end is exclusive: lo 20000 with span 10000 gives 20000 to 29999.
  void id(std::string& out, std::uint64_t lo, std::uint64_t span) {
    out += std::to_string(lo + below(span));
  }
  void numbers(std::string& out, std::size_t n) {
    out += '[';
    for (std::size_t i = 0; i < n; ++i) {
      if (i) out += ',';
      number(out);
    }
    out += ']';
  }
  void ids(std::string& out, std::size_t n, std::uint64_t lo, std::uint64_t span) {
    out += '[';
    for (std::size_t i = 0; i < n; ++i) {
      if (i) out += ',';
      id(out, lo, span);
    }
    out += ']';
  }

  void skill(std::string& out, std::uint64_t sid) {
    // Repeating an entry weights it: 0 holds 4 of the 18 places, the others one each.
    constexpr int kConditions[] = {0, 0, 0, 0, 2, 3, 6, 7, 9, 11, 12, 13, 15, 16, 17, 18, 19, 20};
    const int cond = kConditions[below(sizeof kConditions / sizeof kConditions[0])];
    out += "{\"conf\":[" + std::to_string(sid);
    for (int pos = 2; pos <= 18; ++pos) {
      out += ',';
      if (pos == 10) {
        out += std::to_string(cond);
      } else if (pos == 11) {
        // Condition 6 takes either a plain number or a list here, so a reader meets both forms;
        // the other conditions get a list of one to four numbers.
        if (cond == 6 && below(2)) {
          out += std::to_string(below(100));
        } else {
          numbers(out, 1 + below(4));
        }
      } else if (pos == 17) {
        ids(out, below(3), 100, 300);
      } else {
        number(out);
      }
    }
    out += "],\"exe\":[";
    const std::size_t groups = 1 + below(4);
    // Groups are not nested: each adds four numbers to one flat list, so three groups make 12
    // elements.
    for (std::size_t g = 0; g < groups; ++g) {
      if (g) out += ',';
      id(out, 20000, 10000);
      out += ",0,";
      out += std::to_string(below(30));
      out += cond == 20 && g > 0 ? ",2" : ",0";
    }
    out += ']';
    if (below(3) == 0) out += ",\"t\":1";
    out += '}';
  }

  void character(std::string& out, std::uint64_t) {
    out += "{\"sk\":";
    ids(out, 5, 1000, 30000);
    out += ",\"jxj\":";
    ids(out, 9, 1000, 30000);
    out += ",\"seq\":";
    numbers(out, 2 + below(6));
    if (below(2)) {
      out += ",\"seq2\":";
      numbers(out, 2);
    }
    out += ",\"label\":";
    ids(out, below(3), 1, 20);
    out += ",\"name\":\"hero\"}";
  }

  // Positions count from 1, the identifier being the first, so the list has 42 elements.
  void hurt(std::string& out, std::uint64_t hid) {
    out += "{\"conf\":[" + std::to_string(hid);
    for (int pos = 2; pos <= 42; ++pos) {
      out += ',';
      if (pos == 8) {
        out += std::to_string(below(3));
      } else if (pos >= 16 && pos <= 18) {
        out += below(3) ? "0" : std::to_string(50000 + below(10000));
      } else if (pos == 40) {
        ids(out, below(2), 50000, 10000);
      } else if (pos == 42) {
        // The last position varies in type as well as length: a list of up to two identifiers, or
        // a plain 0.
        if (below(2)) {
          ids(out, below(3), 30000, 30000);
        } else {
          out += '0';
        }
      } else {
        number(out);
      }
    }
    out += "]}";
  }

  void effect(std::string& out, std::uint64_t) {
    out += "{\"conf\":";
    numbers(out, 15);
    // Overwrites the closing bracket that numbers() has just written, reopening the list for a
    // 16th element, which is 0 three times in four and otherwise a nested pair.
    out.back() = ',';
    out += below(4) ? "0]" : "[1,1003]]";
    out += ",\"exec\":[";
    for (int block = 0; block < 3; ++block) {
      for (int e = 1; e <= 19; ++e) {
        if (block || e > 1) out += ',';
        if (e == 1) {
          // The first block's leading element is never 0, while in the second and third blocks it
          // is 0 about half the time.
          out += block && below(2) ? std::to_string(0) : std::to_string(100 + below(400));
        } else {
          number(out);
        }
      }
    }
    out += "],\"param\":[";
    for (int i = 0; i < 3; ++i) {
      if (i) out += ',';
      numbers(out, below(5));
    }
    out += "],\"tok\":[";
    for (int i = 0; i < 3; ++i) {
      if (i) out += ',';
      ids(out, below(2), 20000, 10000);
    }
    out += "]}";
  }

  void summon(std::string& out, std::uint64_t sid) {
    out += "{\"conf\":[" + std::to_string(sid);
    // Half the records leave out the last position, so readers must accept both lengths;
    // summonprop() does the same with 27 and 28.
    const int positions = below(2) ? 9 : 8;
    for (int pos = 2; pos <= positions; ++pos) {
      out += ',';
      number(out);
    }
    out += "],\"exec\":[";
    for (int e = 0; e < 42; ++e) {
      if (e) out += ',';
      // The 42 elements are three runs of 14, and the seventh of each (indexes 6, 20 and 34) is an
      // identifier from the range where _skill_summon_attr starts.
      if (e % 14 == 6) {
        id(out, 7000, 6000);
      } else {
        number(out);
      }
    }
    out += "]}";
  }

  void summonprop(std::string& out, std::uint64_t pid) {
    out += "{\"conf\":[" + std::to_string(pid);
    const int positions = below(2) ? 28 : 27;
    for (int pos = 2; pos <= positions; ++pos) {
      out += ',';
      out += pos == 28 ? std::to_string(below(2)) : "0";
    }
    out += "],\"inherit\":" + std::to_string(below(10000));
    out += ",\"inheritP\":" + std::to_string(below(200));
    // Five elements: three zeros, a list of zero to two triples, and a closing pair.
    out += ",\"arr\":[0,0,0,[";
    const std::size_t special = below(3);
    for (std::size_t i = 0; i < special; ++i) {
      if (i) out += ',';
      out += "[" + std::to_string(1 + below(37)) + "," + std::to_string(below(5000)) + "," +
             std::to_string(below(100)) + "]";
    }
    out += "],[" + std::to_string(1 + below(3)) + "," + std::to_string(9000 + below(100)) + "]]}";
  }

  void projectile(std::string& out, std::uint64_t pid) {
    out += "{\"conf\":[" + std::to_string(pid) + "," + std::to_string(below(10));
    for (int pos = 3; pos <= 13; ++pos) {
      out += ',';
      number(out);
    }
    out += "," + std::to_string(20000 + below(10000)) + "]}";
  }

  // Unlike the other records, this one is a bare array, with one to ten levels numbered from 0.
  void talent(std::string& out, std::uint64_t) {
    out += '[';
    const std::size_t levels = 1 + below(10);
    for (std::size_t l = 0; l < levels; ++l) {
      if (l) out += ',';
      out += "{\"special_condition\":[" + std::to_string(below(7)) + ",0," +
             std::to_string(50000 + below(10000)) + "],\"lv\":" + std::to_string(l) + "}";
    }
    out += ']';
  }

  static std::string system_config() { return R"({"max_energy":100,"get_energy":20})"; }

  std::string fighting_parameters() {
    std::string out = "[";
    for (int i = 0; i < 10; ++i) {
      if (i) out += ',';
      out += "{\"p\":";
      numbers(out, 8);
      out += '}';
    }
    return out + "]";
  }

  double scale_;
  // A fixed seed, so every new generator starts the same sequence.
  std::uint64_t state_ = 0x9e3779b97f4a7c15ULL;
};

}  // namespace battleai::bench
