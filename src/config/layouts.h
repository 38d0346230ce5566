// Record layouts: for every record kind, the one table that says which `conf`
// position (or block element) and which named JSON field fills which member.
// The generic decoder reads only these tables; the accessors by name of hurt
// and effect exec records read the same tables.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "battleai/config/records.h"

namespace battleai::config_internal {

// One position of a positional list. `name` is the accessor name where the
// record kind answers accessors by name.
//
// A slot or key marked `loose` is one that the layer only tests for being a
// given number, or for being a list: a value of any other kind reads as
// absent there (a skill's `t` that is no number is not 1). Elsewhere a value
// of the wrong kind is an error.
template <typename R>
struct Slot {
  int position = 0;  // 1-based
  std::string_view name;
  OptNum R::*num = nullptr;
  NumList R::*list = nullptr;
  NumOrList R::*either = nullptr;
  bool loose = false;
};

template <typename R>
constexpr Slot<R> num(int position, OptNum R::*m, std::string_view name = {}) {
  return {position, name, m, nullptr, nullptr};
}
template <typename R>
constexpr Slot<R> list(int position, NumList R::*m, std::string_view name = {}) {
  return {position, name, nullptr, m, nullptr};
}
template <typename R>
constexpr Slot<R> either(int position, NumOrList R::*m, std::string_view name = {}) {
  return {position, name, nullptr, nullptr, m};
}
// A number or a list; any other kind reads as absent.
template <typename R>
constexpr Slot<R> loose_either(int position, NumOrList R::*m) {
  return {position, {}, nullptr, nullptr, m, true};
}

// How a named JSON field is decoded when its member pointer alone cannot say.
enum class Special : std::uint8_t {
  kNone,
  kConf,  // the positional `conf` list, by the layout's `conf` table
  kArr,   // the summon property `arr` list
  kExec,  // an effect exec's flat `exec` list, cut into inner effects
};

// One named field of a record object.
template <typename R>
struct Key {
  std::string_view key;
  OptNum R::*num = nullptr;
  NumList R::*list = nullptr;
  NumOrList R::*either = nullptr;
  NumLists R::*lists = nullptr;
  Special special = Special::kNone;
  bool loose = false;
};

template <typename R>
constexpr Key<R> conf_key() {
  return {"conf", nullptr, nullptr, nullptr, nullptr, Special::kConf};
}
template <typename R>
constexpr Key<R> num_key(std::string_view key, OptNum R::*m) {
  return {key, m};
}
template <typename R>
constexpr Key<R> list_key(std::string_view key, NumList R::*m) {
  return {key, nullptr, m};
}
template <typename R>
constexpr Key<R> lists_key(std::string_view key, NumLists R::*m) {
  return {key, nullptr, nullptr, nullptr, m};
}
// A number where any other kind reads as absent.
template <typename R>
constexpr Key<R> loose_num_key(std::string_view key, OptNum R::*m) {
  return {key, m, nullptr, nullptr, nullptr, Special::kNone, true};
}
// A list where any other kind reads as absent (its elements must be numbers).
template <typename R>
constexpr Key<R> loose_list_key(std::string_view key, NumList R::*m) {
  return {key, nullptr, m, nullptr, nullptr, Special::kNone, true};
}

// Positions above this are never read.
inline constexpr std::size_t kMaxPosition = 63;

// Position -> index into a slot table (-1: not read), for O(1) dispatch.
template <typename R, std::size_t N>
constexpr std::array<std::int8_t, kMaxPosition + 1> position_index(
    const std::array<Slot<R>, N>& slots) {
  std::array<std::int8_t, kMaxPosition + 1> index{};
  index.fill(-1);
  for (std::size_t i = 0; i < N; ++i)
    index[slots[i].position] = static_cast<std::int8_t>(i);
  return index;
}

template <typename R>
struct Layout;

template <>
struct Layout<SkillRecord> {
  using R = SkillRecord;
  static constexpr auto conf = std::to_array<Slot<R>>({
      num(4, &R::ultraenergy),
      num(5, &R::energycost),
      num(9, &R::freezetime),
      num(10, &R::castcondition),
      either(11, &R::castparams),
      num(12, &R::searchtype),
      num(14, &R::range),
      num(16, &R::interruptbyultra),
      list(17, &R::ignorelist),
      num(18, &R::breakwhenenter),
  });
  static constexpr auto keys = std::to_array<Key<R>>({
      conf_key<R>(),
      loose_num_key("t", &R::t),
      list_key("exe", &R::exe),
  });
};

template <>
struct Layout<CharacterRecord> {
  using R = CharacterRecord;
  static constexpr std::array<Slot<R>, 0> conf{};
  static constexpr auto keys = std::to_array<Key<R>>({
      list_key("sk", &R::sk),
      list_key("jxj", &R::jxj),
      list_key("seq", &R::seq),
      list_key("seq2", &R::seq2),
      loose_list_key("label", &R::label),
  });
};

template <>
struct Layout<HurtRecord> {
  using R = HurtRecord;
  static constexpr auto conf = std::to_array<Slot<R>>({
      num(6, &R::duration, "duration"),
      num(7, &R::freq, "freq"),
      num(8, &R::type, "type"),
      num(9, &R::prop, "prop"),
      num(10, &R::baseapfactor, "baseapfactor"),
      num(11, &R::apbonus, "apbonus"),
      num(12, &R::baseextrahurt, "baseextrahurt"),
      num(13, &R::extrahurtbonus, "extrahurtbonus"),
      num(14, &R::hitexeccondition, "hitexeccondition"),
      num(15, &R::hitexecparam, "hitexecparam"),
      num(16, &R::hitexec1),
      num(17, &R::hitexec2),
      num(18, &R::hitexec3),
      num(19, &R::hitstunp, "hitstunp"),
      num(20, &R::hitspecialeffect, "hitspecialeffect"),
      num(21, &R::hitaudio, "hitaudio"),
      num(27, &R::energygain),
      num(30, &R::deadtype, "deadtype"),
      num(31, &R::dtrate, "dtrate"),
      num(32, &R::accuinterval, "accuinterval"),
      num(33, &R::accuattaddperinterval, "accuattaddperinterval"),
      list(40, &R::hitdeadexecids, "hitdeadexecids"),
      num(41, &R::hitlevelup, "hitlevelup"),
      loose_either(42, &R::morehitexecs),
  });
  static constexpr auto keys = std::to_array<Key<R>>({conf_key<R>()});
};

template <>
struct Layout<EffectExecRecord> {
  using R = EffectExecRecord;
  static constexpr auto conf = std::to_array<Slot<R>>({
      num(1, &R::target, "target"),
      num(6, &R::period, "period"),
      num(9, &R::noultra),
      num(11, &R::ifreact, "ifreact"),
      either(16, &R::altskill),
  });
  static constexpr auto keys = std::to_array<Key<R>>({
      conf_key<R>(),
      Key<R>{"exec", nullptr, nullptr, nullptr, nullptr, Special::kExec},
      lists_key("param", &R::param),
      lists_key("tok", &R::tok),
  });
};

// Elements of one 19-element block of an effect exec's `exec`.
template <>
struct Layout<InnerEffectRecord> {
  using R = InnerEffectRecord;
  static constexpr std::size_t kBlock = 19;
  static constexpr auto conf = std::to_array<Slot<R>>({
      num(1, &R::ID),
      num(2, &R::type),
      num(3, &R::label),
      num(5, &R::changetype),
      num(6, &R::targetattribute),
      num(7, &R::valuebase),
      num(8, &R::changevalue),
      num(9, &R::levelup),
      num(10, &R::limitonoff),
      num(11, &R::limitvallowerbase),
      num(12, &R::limitvallowergrowth),
      num(13, &R::limitvalupperbase),
      num(14, &R::limitvaluppergrowth),
      num(16, &R::exitclear),
      num(17, &R::interval),
      num(19, &R::hurttype),
  });
};

template <>
struct Layout<SummonExecRecord> {
  using R = SummonExecRecord;
  static constexpr auto conf = std::to_array<Slot<R>>({
      num(7, &R::conf7_),
      num(8, &R::conf8_),
      num(9, &R::conf9_),
  });
  static constexpr auto keys = std::to_array<Key<R>>({
      conf_key<R>(),
      list_key("exec", &R::exec),
  });
  // `group` of a per-record mode record, from conf 7, 8 and 9 (null reads 0).
  static SummonGroup group(const R& r) {
    return {r.conf7_.value_or(0), r.conf8_.value_or(0), r.conf9_.value_or(0)};
  }
};

// Elements of one 14-element block of a summon exec's `exec`.
template <>
struct Layout<InnerSummonRecord> {
  using R = InnerSummonRecord;
  static constexpr std::size_t kBlock = 14;
  static constexpr auto conf = std::to_array<Slot<R>>({
      num(1, &R::type),
      num(2, &R::rate),
      num(3, &R::interval),
      num(4, &R::summonnum),
      num(5, &R::maxsummonnum),
      num(6, &R::onesample),
      num(7, &R::summonid),
      num(8, &R::showsummoninterval),
  });
};

template <>
struct Layout<SummonPropRecord> {
  using R = SummonPropRecord;
  static constexpr auto conf = std::to_array<Slot<R>>({
      num(22, &R::hurtpercent),
      num(28, &R::otherside),
  });
  static constexpr auto keys = std::to_array<Key<R>>({
      conf_key<R>(),
      num_key("inherit", &R::inherit),
      num_key("inheritP", &R::inheritP),
      Key<R>{"arr", nullptr, nullptr, nullptr, nullptr, Special::kArr},
  });
};

template <>
struct Layout<ProjectileRecord> {
  using R = ProjectileRecord;
  static constexpr auto conf = std::to_array<Slot<R>>({
      num(2, &R::throwtype),
      num(14, &R::energyexec),
  });
  static constexpr auto keys = std::to_array<Key<R>>({conf_key<R>()});
};

template <>
struct Layout<TalentLevelRecord> {
  using R = TalentLevelRecord;
  static constexpr std::array<Slot<R>, 0> conf{};
  static constexpr auto keys = std::to_array<Key<R>>({
      list_key("special_condition", &R::special_condition),
  });
};

template <>
struct Layout<SystemConfig> {
  using R = SystemConfig;
  static constexpr std::array<Slot<R>, 0> conf{};
  static constexpr auto keys = std::to_array<Key<R>>({
      num_key("max_energy", &R::max_energy),
      num_key("get_energy", &R::get_energy),
  });
};

// The position index of each record kind's `conf` table.
template <typename R>
inline constexpr auto kPositionIndex = position_index(Layout<R>::conf);

// Reads a record's field named by its accessor through the layout table.
template <typename R>
NumOrList field_by_name(const R& r, std::string_view name, bool& found) {
  for (const auto& s : Layout<R>::conf) {
    if (s.name.empty() || s.name != name) continue;
    found = true;
    if (s.num) {
      const OptNum& v = r.*s.num;
      return v ? NumOrList::of_number(*v) : NumOrList();
    }
    if (s.list) return (r.*s.list).present() ? NumOrList::of_list(r.*s.list) : NumOrList();
    return r.*s.either;
  }
  found = false;
  return {};
}

}  // namespace battleai::config_internal
