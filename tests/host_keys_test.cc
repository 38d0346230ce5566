// Keys of the host's named stores and the Value type: what a host relies on
// when it keeps fixed keys by id and run-time keys by text.
#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>

#include "battleai/host/keys.h"
#include "battleai/host/objects.h"
#include "battleai/host/value.h"

namespace battleai {
namespace {

// A literal or a pointer must not silently become a key or a true value.
static_assert(!std::is_convertible_v<const char*, Key>);
static_assert(!std::is_constructible_v<Key, const char*>);
static_assert(std::is_constructible_v<Key, std::string_view>);
static_assert(!std::is_convertible_v<std::string_view, Key>);
static_assert(!std::is_constructible_v<Value, const char*>);
static_assert(!std::is_constructible_v<Value, int*>);
static_assert(!std::is_constructible_v<Value, InnerEffect*>);
static_assert(std::is_constructible_v<Value, Character*>);
static_assert(std::is_constructible_v<Value, bool>);
static_assert(keys::repeatskill.text() == "repeatskill");
static_assert(keys::repeatskill.is_fixed());
// Two registers wide and trivially copied, so that a key passed by value
// travels in registers.
static_assert(std::is_trivially_copyable_v<Key>);
static_assert(sizeof(void*) != 8 || sizeof(Key) == 16);

TEST(HostKeysTest, FixedKeysAreDenseAndNamedByTheirText) {
  std::set<std::string_view> texts;
  for (int id = 0; id < kFixedKeyCount; ++id) {
    const Key key(static_cast<KeyId>(id));
    EXPECT_EQ(key.id(), id);
    EXPECT_TRUE(texts.insert(key.text()).second) << key.text();
    // Looking the text up finds the same id.
    EXPECT_EQ(FixedKeyIdOf(key.text()), id) << key.text();
  }
  EXPECT_EQ(keys::currentrepeatskillid.text(), "currentrepeatskillid");
  EXPECT_EQ(keys::fakesummoneff_notsummon.text(), "fakesummoneff_notsummon");
}

// A run-time key is its fixed key when the texts are equal, so one text has
// one id; any other text is a run-time key.
TEST(HostKeysTest, RuntimeKeysTakeTheFixedIdOfTheirText) {
  const std::string built = std::string("repeat") + "skill";
  const Key same(built);
  EXPECT_EQ(same.id(), keys::repeatskill.id());
  EXPECT_TRUE(same == keys::repeatskill);

  const std::string numbered = "eff" + std::to_string(300);
  const Key runtime(numbered);
  EXPECT_FALSE(runtime.is_fixed());
  EXPECT_EQ(runtime.id(), kRuntimeKeyId);
  EXPECT_EQ(runtime.text(), "eff300");
  EXPECT_FALSE(runtime == keys::eff299);

  for (std::string_view text : {"", "repeatskil", "repeatskilll", "REPEATSKILL", "zzz"})
    EXPECT_EQ(Key(text).id(), kRuntimeKeyId) << text;
}

// A key's text length is held in 32 bits: longer texts are refused.
TEST(HostKeysTest, KeyTextsUpTo32BitsLong) {
  EXPECT_EQ(KeyTextSize(0), 0u);
  EXPECT_EQ(KeyTextSize(UINT32_MAX), UINT32_MAX);
  if constexpr (sizeof(std::size_t) > 4) {
    EXPECT_THROW(KeyTextSize(std::size_t{UINT32_MAX} + 1), std::length_error);
  }
}

}  // namespace
}  // namespace battleai
