// A set of effect numbers from 101 to 500, compact (seven words), for the
// optional effect presence of the host's effect service (services.h): a
// host keeps one per character, adding a number when the character's first
// effect of it begins and removing it when its last ends.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace battleai {

class EffectSet {
 public:
  static constexpr int kFirst = 101;
  static constexpr int kLast = 500;

  // Every number of the range.
  static constexpr EffectSet all() {
    EffectSet s;
    for (int n = kFirst; n <= kLast; ++n)
      s.add(n);
    return s;
  }

  // A number outside the range is never added.
  constexpr void add(int effect) {
    if (effect < kFirst || effect > kLast) return;
    const unsigned i = static_cast<unsigned>(effect - kFirst);
    words_[i / 64] |= std::uint64_t{1} << (i % 64);
  }
  // A number outside the range is ignored.
  void remove(int effect) {
    if (effect < kFirst || effect > kLast) return;
    const unsigned i = static_cast<unsigned>(effect - kFirst);
    words_[i / 64] &= ~(std::uint64_t{1} << (i % 64));
  }
  // Whether `effect` is in the set; a number outside the range is not.
  bool contains(int effect) const {
    if (effect < kFirst || effect > kLast) return false;
    const unsigned i = static_cast<unsigned>(effect - kFirst);
    return (words_[i / 64] >> (i % 64)) & 1;
  }
  // Whether a question about `effect` may get an answer other than the
  // neutral one: the number is in the set, or outside the range (asked).
  bool may_hold(int effect) const {
    const unsigned i = static_cast<unsigned>(effect) - static_cast<unsigned>(kFirst);
    if (i > static_cast<unsigned>(kLast - kFirst)) return true;
    return (words_[i / 64] >> (i % 64)) & 1;
  }
  bool empty() const {
    for (std::uint64_t w : words_) {
      if (w != 0) return false;
    }
    return true;
  }
  // Whether the two sets share a number.
  constexpr bool intersects(const EffectSet& other) const {
    for (std::size_t i = 0; i < words_.size(); ++i) {
      if ((words_[i] & other.words_[i]) != 0) return true;
    }
    return false;
  }
  bool operator==(const EffectSet&) const = default;

 private:
  std::array<std::uint64_t, (kLast - kFirst + 1 + 63) / 64> words_{};
};

}  // namespace battleai
