// Search types. A skill's encoded search type carries, besides its real
// type, three flags as offsets: 10000 ignores the can-be-attacked state,
// 2000 excludes summons and searches again with them when that finds
// nothing, 1000 excludes summons. The tables of single-target and random
// real types are built at compile time from the catalog of search types
// (searchtypelist.h).
#pragma once

#include <array>
#include <cstddef>
#include <string>

namespace battleai {

// The decoded form of an encoded search type.
struct SearchTypeInfo {
  double realtype = 0;
  bool is_excludesummon = false;
  bool is_ignore_canbeattack = false;
  bool is_searchagain_ifexcludesummon = false;
};

// Decodes an encoded search type. The value is not floored: a fractional
// type keeps its fraction in `realtype`. The 2000 offset takes away only one
// thousand, so that the 1000 test after it also sets `is_excludesummon`.
constexpr SearchTypeInfo get_realsearchtype(double search_type) {
  SearchTypeInfo info;
  double rest = search_type;
  if (rest >= 10000) {
    info.is_ignore_canbeattack = true;
    rest -= 10000;
  }
  if (rest >= 2000) {
    info.is_searchagain_ifexcludesummon = true;
    rest -= 1000;
  }
  if (rest >= 1000) {
    info.is_excludesummon = true;
    rest -= 1000;
  }
  info.realtype = rest;
  return info;
}

namespace searchtype_detail {

// Highest real search type that has a search function (99); every table
// indexed by real type has one slot more.
inline constexpr int kTypeSlots = 100;

struct TypeFlags {
  int type;
  bool single;
  bool random;
};

// The flag columns of the catalog (S and R marks).
inline constexpr TypeFlags kTypeFlags[] = {
#define BATTLEAI_SEARCHTYPE(type, name, candidates, selector, single, random) \
  {type, #single[0] == 'S', #random[0] == 'R'},
#define BATTLEAI_SEARCHTYPE_UNNAMED(type, candidates, selector, single, random) \
  {type, #single[0] == 'S', #random[0] == 'R'},
#include "battleai/targets/searchtypelist.h"
#undef BATTLEAI_SEARCHTYPE
#undef BATTLEAI_SEARCHTYPE_UNNAMED
};

constexpr std::array<bool, kTypeSlots> make_typeset(bool TypeFlags::*flag) {
  std::array<bool, kTypeSlots> set{};
  for (const TypeFlags& row : kTypeFlags)
    set[static_cast<std::size_t>(row.type)] = row.*flag;
  return set;
}

inline constexpr std::array<bool, kTypeSlots> kSingleTargetSet = make_typeset(&TypeFlags::single);
inline constexpr std::array<bool, kTypeSlots> kRandomSet = make_typeset(&TypeFlags::random);

// The table slot of a real type, or -1 when the type is not a whole number
// from 0 to 99.
constexpr int type_slot(double realtype) {
  if (!(realtype >= 0 && realtype < kTypeSlots)) return -1;
  const int slot = static_cast<int>(realtype);
  return static_cast<double>(slot) == realtype ? slot : -1;
}

constexpr bool in_typeset(const std::array<bool, kTypeSlots>& set, double realtype) {
  const int slot = type_slot(realtype);
  return slot >= 0 && set[static_cast<std::size_t>(slot)];
}

}  // namespace searchtype_detail

// Whether a real search type picks a single target.
constexpr bool is_singletargettype(double realtype) {
  return searchtype_detail::in_typeset(searchtype_detail::kSingleTargetSet, realtype);
}

// Whether the real type of an encoded search type picks a single target.
constexpr bool is_targettypeforsingle(double search_type) {
  return is_singletargettype(get_realsearchtype(search_type).realtype);
}

// Whether a real search type picks its target at random.
constexpr bool istargettyperandom(double realtype) {
  return searchtype_detail::in_typeset(searchtype_detail::kRandomSet, realtype);
}

// Whether the search function of a real type measures from the stationary
// position that skill execution records before each search (36 to 39).
bool is_stationarysearchtype(double realtype);

// Whether the search function of a real type keeps to the host's first-found
// target of the running skill (26).
bool is_firstfoundsearchtype(double realtype);

// A number as the assertion messages print it: the shortest decimal text
// without an exponent that reads back as the same value (68, not 68.0;
// 12007.5; 100000, not 1e+05).
std::string shortest_decimal(double value);

}  // namespace battleai
