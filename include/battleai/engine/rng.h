// Rng: the battle's one random generator. Every draw of a battle comes from
// here, through the two draw operations the layer calls; the mapping from
// the generator's integers to the numbers the layer sees is written out
// below, with integer arithmetic only, so that every compiler and standard
// library gives the same battle for the same seed.
//
// - State: xoshiro256** (Blackman and Vigna), its four words filled from
//   the 64-bit seed by four steps of splitmix64.
// - below(n), n >= 1: the high 64 bits of the 128-bit product next() * n,
//   a whole number from 0 to n - 1 (no rejection step; the bias is below
//   n / 2^64).
// - percent(): below(100), a whole number from 0 to 99, as a double. The
//   layer compares it with percentages: "draw < p" holds for p percent of
//   the draws when p is a whole number.
#pragma once

#include <cstdint>

namespace battleai::engine {

class Rng {
 public:
  explicit Rng(std::uint64_t seed) { reseed(seed); }

  void reseed(std::uint64_t seed) {
    for (std::uint64_t& word : s_) {
      seed += 0x9E3779B97F4A7C15ULL;
      std::uint64_t z = seed;
      z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
      z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
      word = z ^ (z >> 31);
    }
  }

  std::uint64_t next() {
    const std::uint64_t result = rotl(s_[1] * 5, 7) * 9;
    const std::uint64_t t = s_[1] << 17;
    s_[2] ^= s_[0];
    s_[3] ^= s_[1];
    s_[1] ^= s_[2];
    s_[0] ^= s_[3];
    s_[2] ^= t;
    s_[3] = rotl(s_[3], 45);
    return result;
  }

  // A whole number from 0 to n - 1; n must be at least 1.
  std::uint64_t below(std::uint64_t n) { return mulhi(next(), n); }

  // A whole number from 0 to 99.
  double percent() { return static_cast<double>(below(100)); }

 private:
  static std::uint64_t rotl(std::uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }
  // High 64 bits of a * b: by a 128-bit integer type where the compiler
  // has one, else by halves (the same exact number either way).
  static std::uint64_t mulhi(std::uint64_t a, std::uint64_t b) {
#ifdef __SIZEOF_INT128__
    __extension__ typedef unsigned __int128 Wide;
    return static_cast<std::uint64_t>((static_cast<Wide>(a) * b) >> 64);
#else
    const std::uint64_t a_lo = a & 0xFFFFFFFFULL, a_hi = a >> 32;
    const std::uint64_t b_lo = b & 0xFFFFFFFFULL, b_hi = b >> 32;
    const std::uint64_t lo_lo = a_lo * b_lo;
    const std::uint64_t hi_lo = a_hi * b_lo;
    const std::uint64_t lo_hi = a_lo * b_hi;
    const std::uint64_t hi_hi = a_hi * b_hi;
    const std::uint64_t cross = (lo_lo >> 32) + (hi_lo & 0xFFFFFFFFULL) + lo_hi;
    return hi_hi + (hi_lo >> 32) + (cross >> 32);
#endif
  }

  std::uint64_t s_[4];
};

}  // namespace battleai::engine
