// Seeded corruptions of the sample configuration: whatever the damage, a
// preload either succeeds or raises ConfigError and keeps nothing, and a
// per-record answer either decodes, reads as absent or raises ConfigError.
// Nothing else may escape and nothing may crash (this also runs under the
// address and undefined-behaviour sanitizers).
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "battleai/error.h"
#include "config/configtables.h"
#include "support/config_test_host.h"

namespace battleai::testing {
namespace {

// Damages JSON text in one of a few ways, deterministically from its seed.
class Corrupter {
 public:
  // The same seed and the same sequence of calls give the same damage, so a failing run can be
  // repeated exactly.
  explicit Corrupter(std::uint64_t seed) : rng_(seed) {}

  // One corruption of `text`; `what` says which, for failure messages.
  std::string corrupt(std::string text, std::string& what) {
    // There is no byte to damage in an empty text; it is returned as it is and `what` stays
    // untouched.
    if (text.empty()) return text;
    // Four of the seven draws damage single bytes or the length, two replace a number and one a
    // list. The token cases mostly leave the JSON well formed, so they get past the parser and
    // exercise the decoder.
    switch (below(7)) {
      case 0: {
        // `at` is below the size, so at least one byte is lost; 0 leaves an empty text.
        const std::size_t at = below(text.size());
        what = "truncate at " + std::to_string(at);
        text.resize(at);
        break;
      }
      case 1: {
        const std::size_t at = below(text.size());
        // Flipping one bit always changes the byte, unlike the replacement below, which can draw
        // the byte that is already there.
        text[at] = static_cast<char>(text[at] ^ (1 << below(8)));
        what = "flip a bit of byte " + std::to_string(at);
        break;
      }
      case 2: {
        const std::size_t at = below(text.size());
        text[at] = stray();
        what = "replace byte " + std::to_string(at);
        break;
      }
      case 3: {
        // The + 1 lets the stray byte also land behind the last one.
        const std::size_t at = below(text.size() + 1);
        text.insert(text.begin() + static_cast<std::ptrdiff_t>(at), stray());
        what = "insert at " + std::to_string(at);
        break;
      }
      case 4:
      case 5:
        // The tokens are collected from the text just before the edit. Their offsets hold for one
        // replacement only, since it can change the length.
        replace_token(text, tokens(text, TokenKind::kNumber), what);
        break;
      default:
        replace_token(text, tokens(text, TokenKind::kList), what);
        break;
    }
    return text;
  }

 private:
  // Byte offsets, with `end` one past the last byte of the token.
  struct Token {
    std::size_t begin, end;
  };

  // Takes the remainder directly instead of using a standard distribution, whose results differ
  // between library implementations. An n of 0 gives 0 and avoids a division by zero.
  std::size_t below(std::size_t n) { return n == 0 ? 0 : static_cast<std::size_t>(rng_() % n); }

  char stray() {
    constexpr std::string_view kStrays = "{}[],:\"-.e0 9x\\\n";
    // One draw in four is an arbitrary byte, including NUL and bytes that are not valid UTF-8; the
    // rest are characters with a meaning in JSON.
    if (below(4) == 0) return static_cast<char>(below(256));
    return kStrays[below(kStrays.size())];
  }

  // Replaces one of `tokens` by a value of another kind.
  void replace_token(std::string& text, const std::vector<Token>& tokens, std::string& what) {
    // Some values keep the kind of the token, such as 7 for a number or [] for a list, so the
    // result may still load. 1e999 is valid JSON syntax but too large for a double.
    constexpr std::string_view kValues[] = {"\"x\"", "[1]", "[]",  "{}",    "null",
                                            "true",  "7",   "1.5", "1e999", "[[2],\"y\"]"};
    if (tokens.empty()) return;
    const Token t = tokens[below(tokens.size())];
    const std::string_view value = kValues[below(std::size(kValues))];
    // The description has to be built first, because the replacement overwrites the token it
    // quotes.
    what = "replace " + text.substr(t.begin, t.end - t.begin) + " at " + std::to_string(t.begin) +
           " by " + std::string(value);
    text.replace(t.begin, t.end - t.begin, value);
  }

  enum class TokenKind { kNumber, kList };

  // Number values (not keys), or whole lists from their '[' to the matching
  // ']', of the text; strings are skipped.
  static std::vector<Token> tokens(const std::string& text, TokenKind kind) {
    std::vector<Token> out;
    // Offsets of the brackets not yet closed. Inner lists are finished first: [[1],2] gives the
    // token 1 to 4, then 0 to 7.
    std::vector<std::size_t> open;
    bool in_string = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
      const char c = text[i];
      if (in_string) {
        // Skips the escaped character, so that an escaped quote does not end the string.
        if (c == '\\') ++i;
        if (c == '"') in_string = false;
      } else if (c == '"') {
        in_string = true;
      } else if (kind == TokenKind::kNumber && (c == '-' || (c >= '0' && c <= '9'))) {
        std::size_t end = i;
        while (end < text.size() &&
               std::string_view("+-.eE0123456789").find(text[end]) != std::string_view::npos)
          ++end;
        out.push_back({i, end});
        // Steps back to the last byte of the number, because the loop's own increment moves past
        // it.
        i = end - 1;
      } else if (kind == TokenKind::kList && c == '[') {
        // An opening bracket only waits here; a list that is never closed yields no token, and a
        // closing bracket without a partner is ignored.
        open.push_back(i);
      } else if (kind == TokenKind::kList && c == ']' && !open.empty()) {
        out.push_back({open.back(), i + 1});
        open.pop_back();
      }
    }
    return out;
  }

  // Advances with every draw, so repeated calls to corrupt() on the same text give different
  // damage.
  std::mt19937_64 rng_;
};

// The total itself does not matter; adding up the elements forces each one to be read.
double sum(const NumList& l) {
  double s = 0;
  for (double v : l)
    s += v;
  return s;
}

// Reads every list a record points to, so that a view into freed or foreign
// storage shows under the sanitizers.
double touch(const SkillRecord& r) {
  return sum(r.exe) + sum(r.ignoreeffs) + sum(r.ignorelist) + sum(r.castparams.list());
}
double touch(const CharacterRecord& r) {
  return sum(r.sk) + sum(r.jxj) + sum(r.seq) + sum(r.seq2) + sum(r.label);
}
double touch(const HurtRecord& r) {
  return sum(r.hitexecs) + sum(r.hitdeadexecids) + sum(r.morehitexecs.list());
}
double touch(const EffectExecRecord& r) {
  double s = sum(r.altskill.list());
  for (const NumList& l : r.param)
    s += sum(l);
  for (const NumList& l : r.tok)
    s += sum(l);
  // Entries past the last block are visited too; their empty ID counts as 0 and their absent lists
  // add nothing.
  for (const InnerEffectRecord& e : r.innereffs)
    s += e.ID.value_or(0) + sum(e.params) + sum(e.hitdeadexecids);
  return s;
}
double touch(const SummonExecRecord& r) {
  // Both optionals can be empty, as they are in file mode, so each is tested before it is
  // dereferenced.
  return sum(r.exec) + (r.innersummons ? (*r.innersummons)[0].summonid.value_or(0) : 0) +
         (r.group ? r.group->weight : 0);
}
double touch(const SummonPropRecord& r) {
  double s = sum(r.inheritsetting);
  for (const NumList& l : r.specialinherits)
    s += sum(l);
  return s;
}
double touch(const ProjectileRecord& r) {
  return r.throwtype.value_or(0);
}
double touch(const TalentLevelRecord& r) {
  return sum(r.special_condition);
}
double touch(const TalentRecord& r) {
  double s = 0;
  for (const TalentLevelRecord& level : r.levels)
    s += touch(level);
  return s;
}

// Ordinary name lookup in a template sees only the declarations above it, so the touch() overload
// of a new record type belongs before this point.
template <typename R>
double touch_table(const RecordTable<R>& table) {
  double s = 0;
  table.for_each([&](const R& r) { s += touch(r); });
  return s;
}

// Walks the loaded tables as a whole. A table left out here would still be decoded, but its lists
// would not be read back by the robustness test.
double touch(const ConfigData& d) {
  double s = d.systemconfig.max_energy.value_or(0);
  for (const NumList& p : d.fightingparameters)
    s += sum(p);
  for (const NumList& p : d.convertfplist)
    s += sum(p);
  return s + touch_table(d.characters) + touch_table(d.skills) + touch_table(d.hurts) +
         touch_table(d.talents) + touch_table(d.effects) + touch_table(d.summonexecs) +
         touch_table(d.summonprops) + touch_table(d.projectiles);
}

// The per-record lookup of `kind`; reads the record it finds.
double lookup(ConfigStore& s, int kind, double id) {
  // A null record counts as 0, so an answer that reads as absent ends as an ordinary success and
  // not as a failure.
  const auto read = [](const auto* r) { return r ? touch(*r) : 0.0; };
  switch (static_cast<RecordKind>(kind)) {
    case RecordKind::kCharacter:
      return read(s.get_characterdata(id));
    case RecordKind::kSkill:
      return read(s.get_skilldata(id));
    case RecordKind::kEffect:
      return read(s.get_effectdata(id));
    case RecordKind::kHurt:
      return read(s.get_hurtdata(id));
    case RecordKind::kProjectile:
      return read(s.get_projectiledata(id));
    case RecordKind::kDomineer:
      return read(s.get_baqispecialexec(id, 0));
    case RecordKind::kSummonProp:
      return read(s.get_summonpropdata(id));
    case RecordKind::kSummonExec:
      return read(s.get_summonexecdata(id));
  }
  // Reached when `kind` matches none of the cases, which the cast from int allows.
  return 0;
}
// What one attempt ended in.
enum class Outcome { kLoaded, kConfigError, kOther };

// Runs `f` and sorts its end into an Outcome. ConfigError is the one accepted exception, and its
// handler stands first because handlers are tried in order. `message` is set only for kOther.
template <typename F>
Outcome attempt(F&& f, std::string& message) {
  try {
    f();
    return Outcome::kLoaded;
  } catch (const ConfigError&) {
    return Outcome::kConfigError;
  } catch (const std::exception& e) {
    message = e.what();
  } catch (...) {
    message = "an exception of unknown type";
  }
  return Outcome::kOther;
}

// The sample tables with one of them replaced.
class OverlayReader : public FileReader {
 public:
  // Keeps a reference, not a copy, so the map must outlive the reader.
  explicit OverlayReader(const FileMap& files) : files_(files) {}
  std::optional<std::string> read_file(const std::string& path) override {
    // The replaced path wins over the sample; every other path falls through to the sample tables,
    // and an unknown one reads as a missing file.
    if (path == path_) return text_;
    auto it = files_.find(path);
    return it == files_.end() ? std::nullopt : std::optional<std::string>(it->second);
  }
  void replace(std::string path, std::string text) {
    path_ = std::move(path);
    text_ = std::move(text);
  }
  // Clearing the path is enough: `text_` is kept but no longer matches the table's path.
  void restore() { path_.clear(); }

 private:
  const FileMap& files_;
  std::string path_;
  std::string text_;
};

constexpr int kCorruptionsPerTable = 40;
constexpr int kCorruptionsPerRecord = 8;

TEST(ConfigRobustnessTest, CorruptedTablesLoadOrFailCleanly) {
  const FileMap good = sample_files();
  LinesConsole console;
  OverlayReader reader(good);
  ConfigHost host;
  std::size_t failures = 0;
  for (std::size_t table = 0; table < kConfigTables.size(); ++table) {
    const std::string path = kFolder + std::string(kConfigTables[table]) + ".txt";
    // The three small tables load in both modes; the others in file mode only.
    for (bool per_record : {false, true}) {
      // The tables below index kSmallConfigTables come first in the list. Damage to any other
      // table would go unread by a per-record preload and prove nothing.
      if (per_record && table >= kSmallConfigTables) continue;
      host.per_record = per_record;
      // Every table and mode gets its own seed, for example 2000 and 2500 for table 2, so the
      // damage in one does not depend on how many runs came before it.
      Corrupter corrupter(1000 * table + (per_record ? 500 : 0));
      for (int n = 0; n < kCorruptionsPerTable; ++n) {
        std::string what;
        // Each run starts from the intact text, so it carries a single corruption and `what`
        // describes it fully.
        reader.replace(path, corrupter.corrupt(good.at(path), what));
        // A new store for each run, so that nothing loaded earlier can hide a failure.
        ConfigStore store("SERVER", console, reader, host);
        std::string message;
        const Outcome outcome =
            attempt([&] { touch(store.preload_allconfigdata(kFolder)); }, message);
        ASSERT_NE(outcome, Outcome::kOther) << path << ": " << what << ": " << message;
        // Damage that still leaves a usable table is a valid result; the checks below apply only
        // to a refused one.
        if (outcome == Outcome::kLoaded) continue;
        ++failures;
        // A failed preload must leave no partly filled data behind, neither as a whole nor through
        // a single getter.
        ASSERT_EQ(store.loaded(), nullptr) << path << ": " << what;
        ASSERT_EQ(store.get_systemconfig(), nullptr) << path << ": " << what;
        reader.restore();
        // The same store must load once the table is intact again, which shows that the failure
        // left no lasting state in it.
        ASSERT_EQ(attempt([&] { store.preload_allconfigdata(kFolder); }, message), Outcome::kLoaded)
            << path << ": " << what << ": " << message;
        ASSERT_NE(store.get_systemconfig(), nullptr);
      }
    }
  }
  // Guards the test itself: if the damage were mostly harmless, the checks above would hardly run.
  // The bound is 40 / 4 = 10 refused loads per table on average, and the count must exceed it.
  EXPECT_GT(failures, kConfigTables.size() * kCorruptionsPerTable / 4);
}

TEST(ConfigRobustnessTest, CorruptedPerRecordAnswersDecodeOrFailCleanly) {
  const RecordMap good = sample_records();
  LinesConsole console;
  MapFileReader reader;
  reader.files = sample_files();
  ConfigHost host;
  host.per_record = true;
  host.records = good;
  ConfigStore store("SERVER", console, reader, host);
  // The tables are intact here, so any failure further down comes from a per-record answer.
  store.preload_allconfigdata(kFolder);
  std::size_t failures = 0;
  // Each corrupted answer is served under an id of its own, so that every
  // lookup reaches the decoder; the good answer stays under the record's id.
  double fresh = 1e6;
  // Goes up by one per record, so each record has its own repeatable series of corruptions.
  std::uint64_t seed = 1;
  for (const auto& [key, json] : good) {
    // Plain copies: clang 14 cannot capture structured bindings in lambdas.
    const auto kind = key.first;
    const auto id = key.second;
    Corrupter corrupter(seed++);
    for (int n = 0; n < kCorruptionsPerRecord; ++n) {
      std::string what;
      const double bad = ++fresh;
      // Adds to the host's copy of the records; the loop runs over `good`, which stays unchanged.
      host.records[{kind, bad}] = corrupter.corrupt(json, what);
      std::string message;
      const Outcome outcome = attempt([&] { lookup(store, kind, bad); }, message);
      ASSERT_NE(outcome, Outcome::kOther)
          << "kind " << kind << " id " << id << ": " << what << ": " << message;
      // Only a refused answer is tried again. One that decoded or read as absent is already an
      // accepted end.
      if (outcome == Outcome::kConfigError) {
        ++failures;
        // Nothing was kept: the good answer under the same id now decodes.
        host.records[{kind, bad}] = json;
        // The second lookup uses the same id on purpose: it would fail if the store remembered the
        // earlier error.
        ASSERT_EQ(attempt([&] { lookup(store, kind, bad); }, message), Outcome::kLoaded)
            << "kind " << kind << " id " << id << ": " << what << ": " << message;
      }
    }
    std::string message;
    // Comes after all the damaged answers of this record, to show that they did not disturb the
    // intact one under its own id.
    ASSERT_EQ(attempt([&] { lookup(store, kind, id); }, message), Outcome::kLoaded) << message;
  }
  // As in the table test, at least a quarter of the corruptions must be refused: more than 8 / 4 =
  // 2 per record on average.
  EXPECT_GT(failures, good.size() * kCorruptionsPerRecord / 4);
}

}  // namespace
}  // namespace battleai::testing
