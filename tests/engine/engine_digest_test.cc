// The digest takes every NaN as one bit pattern, whatever sign and payload
// the processor gave it, and tells NaN from every number.
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <limits>

#include "battleai/engine/trace.h"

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

TEST(EngineDigestTest, EveryNaNDigestsAlike) {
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

}  // namespace
}  // namespace battleai::engine
