// Keys of the named stores of host objects: a character's named values
// (get_val / set_val, counters included) and tags (has_tag, add_tag,
// erase_tag, get_tag, set_tag), and an inner effect's inner data
// (get_innerdata, set_innerdata, has_innerdata).
//
// Every key the layer uses with a fixed text is a constant of the one list
// below, named exactly as its text (keys::repeatskill is "repeatskill").
// Its id is dense: 0 <= id() < kFixedKeyCount, in list order, so a host may
// keep the values of fixed keys in a flat array sized kFixedKeyCount and
// index it by id(), and keep only run-time keys by text. Ids are stable
// within one build of the layer; a host that keeps them across builds (it
// should not need to) must compare texts.
//
// A key built at run time (a tag with a number in it) is made from its text
// with the explicit constructor; a string literal never turns into a key by
// itself. A run-time key whose text equals the text of a fixed key IS that
// fixed key: the constructor looks the text up and takes the fixed id, so one
// text always has one id and a host never keeps one value in two places.
// Any other run-time key has id() == kRuntimeKeyId.
//
// A key does not own its text. The text of a fixed key is static; the text of
// a run-time key is valid for the call that receives the key: a host that
// keeps a run-time key copies its text.
//
// To add a key: add one row to BATTLEAI_HOST_KEYS (order is free, the text
// must be a valid identifier and unique).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace battleai {

// X(name): one key whose text is "name". Grouped by the store that uses it.
// clang-format off
#define BATTLEAI_HOST_KEYS(X)                                                            \
  /* Character values. */                                                                \
  X(actioncausermyid)                                                                    \
  X(attacker)                                                                            \
  X(canultraskill)                                                                       \
  X(clusternum)                                                                          \
  X(combatpower)                                                                         \
  X(currentenergyskillid)                                                                \
  X(currentenergyskilltick)                                                              \
  X(currentrepeatskillid)                                                                \
  X(currentrepeatskillmaxrepeattick)                                                     \
  X(currentrepeatskilltick)                                                              \
  X(firstroundconfirm26target)                                                           \
  X(flagfirstfound26target)                                                              \
  X(ifultralock)                                                                         \
  X(juexinglevel)                                                                        \
  X(mattackconfirmedtarget)                                                              \
  X(stationarydirection)                                                                 \
  X(stationaryx)                                                                         \
  X(stationaryy)                                                                         \
  X(summonpropid)                                                                        \
  X(teamside)                                                                            \
  X(tranversallastpicktick)                                                              \
  /* Character counters under index keys. */                                             \
  X(cannotbefoundbyteamrelativetypecnt)                                                  \
  X(innereffectdebuffcount)                                                              \
  X(innereffectprotectcount)                                                             \
  /* Character tags. */                                                                  \
  X(attacknobrokenwhenenter)                                                             \
  X(attacknotinterrupt)                                                                  \
  X(besuppressed)                                                                        \
  X(deadattacking)                                                                       \
  X(eff299)                                                                              \
  X(energyskill)                                                                         \
  X(energyskillfirstround)                                                               \
  X(exitattackbyforceattack)                                                             \
  X(extendrepeatoncrit)                                                                  \
  X(fakesummoneff_notsummon)                                                             \
  X(fakesummoneff_summon)                                                                \
  X(foskeffcnt)                                                                          \
  X(hurtresultstack)                                                                     \
  X(lastonetimehurt)                                                                     \
  X(misseff263withorigin)                                                                \
  X(nocdattack)                                                                          \
  X(nointerruptbyultra)                                                                  \
  X(repeatattacking)                                                                     \
  X(repeatskill)                                                                         \
  X(repeatskillending)                                                                   \
  X(repeatskillfirstbasicround)                                                          \
  X(repeatskillfirstround)                                                               \
  X(repeatskillinterrupt)                                                                \
  X(repeatskillnointerrupt)                                                              \
  X(repeatskillnotinterruptbeforeending)                                                 \
  X(revived)                                                                             \
  X(skonbegin)                                                                           \
  X(summonincharm253)                                                                    \
  X(summonkilled)                                                                        \
  X(ultraskill)                                                                          \
  X(unactionable)                                                                        \
  /* Inner data of inner effects. */                                                     \
  X(actype)                                                                              \
  X(attridx)                                                                             \
  X(c)                                                                                   \
  X(cid)                                                                                 \
  X(ct)                                                                                  \
  X(d)                                                                                   \
  X(exitclear)                                                                           \
  X(fv0)                                                                                 \
  X(fv1)                                                                                 \
  X(ht)                                                                                  \
  X(isbroken)                                                                            \
  X(label)                                                                               \
  X(lhigh)                                                                               \
  X(llow)                                                                                \
  X(lon)                                                                                 \
  X(mid)                                                                                 \
  X(rc)                                                                                  \
  X(realchangeval)                                                                       \
  X(tick)                                                                                \
  X(totaltick)                                                                           \
  X(trigger)                                                                             \
  X(ts)                                                                                  \
  X(tv)                                                                                  \
  X(vt)                                                                                  \
  X(x)
// clang-format on

// Dense ids of the fixed keys, in list order.
enum class KeyId : std::uint16_t {
#define BATTLEAI_KEY_ID(name) name,
  BATTLEAI_HOST_KEYS(BATTLEAI_KEY_ID)
#undef BATTLEAI_KEY_ID
};

// How many fixed keys there are: every fixed key's id is below this.
inline constexpr int kFixedKeyCount = 0
#define BATTLEAI_KEY_COUNT(name) +1
    BATTLEAI_HOST_KEYS(BATTLEAI_KEY_COUNT)
#undef BATTLEAI_KEY_COUNT
    ;

// The id of a run-time key that is not a fixed key.
inline constexpr int kRuntimeKeyId = -1;

// The texts of the fixed keys, by id.
inline constexpr std::array<std::string_view, kFixedKeyCount> kFixedKeyTexts = {
#define BATTLEAI_KEY_TEXT(name) std::string_view(#name),
    BATTLEAI_HOST_KEYS(BATTLEAI_KEY_TEXT)
#undef BATTLEAI_KEY_TEXT
};

// The id of the fixed key of text `text`, or kRuntimeKeyId.
int FixedKeyIdOf(std::string_view text);
// The length of a run-time key's text; raises std::length_error from 2^32
// characters on.
std::uint32_t KeyTextSize(std::size_t size);

// A key of a named store: its text and, for a fixed key, its dense id.
// Sixteen bytes, trivially copied: passed by value, a key travels in two
// registers on the usual 64-bit calling conventions (x86-64 System V,
// AArch64), which every host call with a key pays for.
class Key {
 public:
  // The fixed key `id`.
  constexpr explicit Key(KeyId id)
      : text_(kFixedKeyTexts[static_cast<std::size_t>(id)].data()),
        size_(static_cast<std::uint32_t>(kFixedKeyTexts[static_cast<std::size_t>(id)].size())),
        id_(static_cast<int>(id)) {}
  // A key built at run time; the fixed key when `text` is a fixed key's text.
  // Raises std::length_error for a text of 2^32 characters or more.
  explicit Key(std::string_view text)
      : text_(text.data()), size_(KeyTextSize(text.size())), id_(FixedKeyIdOf(text)) {}
  // Not from a bare pointer or literal by accident: say Key(std::string_view(...)).
  Key(const char*) = delete;

  constexpr std::string_view text() const { return std::string_view(text_, size_); }
  // 0 to kFixedKeyCount - 1 for a fixed key, kRuntimeKeyId otherwise.
  constexpr int id() const { return id_; }
  constexpr bool is_fixed() const { return id_ != kRuntimeKeyId; }

  // Keys are equal when their texts are (and so their ids).
  friend constexpr bool operator==(const Key& a, const Key& b) { return a.text() == b.text(); }

 private:
  const char* text_;
  std::uint32_t size_;
  std::int32_t id_;
};
static_assert(sizeof(Key) == 16 || sizeof(void*) != 8, "a key is two registers wide");

// The fixed keys, named as their texts: keys::repeatskill.
namespace keys {
#define BATTLEAI_KEY_CONST(name) inline constexpr Key name{KeyId::name};
BATTLEAI_HOST_KEYS(BATTLEAI_KEY_CONST)
#undef BATTLEAI_KEY_CONST
}  // namespace keys

}  // namespace battleai
