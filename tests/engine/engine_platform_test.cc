// What processors would answer differently is read one way by the engine:
// every NaN digests alike, and an effect number beyond int reads as its bound.
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <filesystem>
#include <limits>
#include <optional>
#include <string>

#include "battleai/engine/battle.h"
#include "battleai/engine/scenario.h"
#include "battleai/engine/trace.h"
#include "support/scratch.h"

namespace battleai::engine {
namespace {

std::uint64_t digest_of_number(double v) {
  DigestSink sink;
  sink.add_number(v);
  return sink.value();
}

// One event whose every number field is `v`.
std::uint64_t digest_of_event(double v) {
  DigestSink sink;
  Event e;
  e.kind = EventKind::kHurt;
  e.tick = e.actor = e.other = e.id = e.a = e.b = v;
  sink.record(e);
  return sink.value();
}

TEST(EnginePlatformTest, EveryNaNDigestsAlike) {
  const std::uint64_t nans[] = {
      0x7ff8000000000000,  // the quiet NaN ARM makes
      0xfff8000000000000,  // the negative quiet NaN x86 makes (0/0, inf - inf)
      0x7ff0000000000001,  // signalling
      0x7fffffffffffffff,  // largest payload
      0xfff0000000000001,
  };
  const double canonical = std::numeric_limits<double>::quiet_NaN();
  for (std::uint64_t bits : nans) {
    SCOPED_TRACE(bits);
    const double nan = std::bit_cast<double>(bits);
    ASSERT_NE(nan, nan);
    EXPECT_EQ(digest_of_number(nan), digest_of_number(canonical));
    EXPECT_EQ(digest_of_event(nan), digest_of_event(canonical));
  }
  // Numbers keep their own bits: NaN is none of them, and -0 is not 0.
  const double numbers[] = {0.0, -0.0, std::numeric_limits<double>::infinity(),
                            -std::numeric_limits<double>::infinity(),
                            std::numeric_limits<double>::max()};
  for (double v : numbers) {
    SCOPED_TRACE(v);
    EXPECT_NE(digest_of_number(v), digest_of_number(canonical));
    EXPECT_NE(digest_of_event(v), digest_of_event(canonical));
  }
  EXPECT_NE(digest_of_number(0.0), digest_of_number(-0.0));
}

// The effect numbers of the inner effects a battle started from one exec.
class EffectEnters : public TraceSink {
 public:
  explicit EffectEnters(double execid) : execid_(execid) {}
  void record(const Event& e) override {
    if (e.kind == EventKind::kEffectEnter && e.id == execid_) numbers.push_back(e.code);
  }
  std::vector<int> numbers;

 private:
  double execid_;
};

// The duel with the vertigo of effect exec 50101 (skills 2002 and 2004 of
// character 201) given another effect number. x86 turned a number beyond int
// into INT_MIN (no effect), ARM into INT_MAX.
TEST(EnginePlatformTest, AnEffectNumberBeyondIntReadsAsItsBound) {
  namespace fs = std::filesystem;
  constexpr int kMax = std::numeric_limits<int>::max();
  const struct {
    const char* written;
    std::optional<int> runs;  // the number the effects enter with; none: none enter
  } cases[] = {
      {"266", 266},            // as written
      {"3e9", kMax},           // x86 gave INT_MIN
      {"1e300", kMax},         // far beyond
      {"2147483648", kMax},    // one beyond
      {"-3e9", std::nullopt},  // INT_MIN on both: below 1
      {"0.5", std::nullopt},   // floors to 0
  };
  const fs::path dir = scratch_folder("effect_number_beyond_int");
  std::string duel = read_file_text(fs::path(BATTLEAI_BATTLES_DIR) / "duel.json");
  duel.replace(duel.find("../config_battle"), 16, "config");
  write_file_text(dir / "duel.json", duel);
  fs::copy(fs::path(BATTLEAI_BATTLES_DIR) / "../config_battle", dir / "config");
  const std::string effects = read_file_text(dir / "config" / "_skill_effect.txt");
  const std::string vertigo = R"("50101": {"conf":[1,0,0,0,0,30],"exec":[266,)";
  ASSERT_NE(effects.find(vertigo), std::string::npos);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.written);
    std::string text = effects;
    text.replace(text.find(vertigo), vertigo.size(),
                 R"("50101": {"conf":[1,0,0,0,0,30],"exec":[)" + std::string(c.written) + ",");
    write_file_text(dir / "config" / "_skill_effect.txt", text);
    EffectEnters enters(50101);
    BattleOptions options;
    options.trace = &enters;
    Battle battle(load_scenario((dir / "duel.json").string()), options);
    EXPECT_EQ(battle.run().fault, "");
    if (c.runs) {
      ASSERT_FALSE(enters.numbers.empty());
      for (int n : enters.numbers)
        EXPECT_EQ(n, *c.runs);
    } else {
      EXPECT_TRUE(enters.numbers.empty());
    }
  }
}

}  // namespace
}  // namespace battleai::engine
