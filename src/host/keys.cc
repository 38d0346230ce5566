// Lookup of a fixed key by its text, for keys built at run time.
#include "battleai/host/keys.h"

#include <algorithm>
#include <array>
#include <stdexcept>
#include <string_view>

namespace battleai {

namespace {

struct TextId {
  std::string_view text;
  int id;
};

// The fixed keys sorted by text, built at compile time.
constexpr std::array<TextId, kFixedKeyCount> SortedKeys() {
  std::array<TextId, kFixedKeyCount> out{};
  for (int i = 0; i < kFixedKeyCount; ++i)
    out[static_cast<std::size_t>(i)] = {kFixedKeyTexts[static_cast<std::size_t>(i)], i};
  std::sort(out.begin(), out.end(),
            [](const TextId& a, const TextId& b) { return a.text < b.text; });
  return out;
}

constexpr std::array<TextId, kFixedKeyCount> kSortedKeys = SortedKeys();

constexpr bool TextsUnique() {
  for (std::size_t i = 1; i < kSortedKeys.size(); ++i)
    if (kSortedKeys[i - 1].text == kSortedKeys[i].text) return false;
  return true;
}
static_assert(TextsUnique(), "two fixed keys share one text");

}  // namespace

int FixedKeyIdOf(std::string_view text) {
  // clang-format off
  const auto it = std::lower_bound(
      kSortedKeys.begin(), kSortedKeys.end(), text,
      [](const TextId& entry, std::string_view t) { return entry.text < t; });
  // clang-format on
  if (it == kSortedKeys.end() || it->text != text) return kRuntimeKeyId;
  return it->id;
}

std::uint32_t KeyTextSize(std::size_t size) {
  if (size > UINT32_MAX) throw std::length_error("a key's text is 2^32 characters or longer");
  return static_cast<std::uint32_t>(size);
}

}  // namespace battleai
