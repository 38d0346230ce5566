// TargetType: the names of the real search types 0 to 63 and 99, from the
// catalog of search types (searchtypelist.h). Types 64 to 67 have search
// functions but no name.
#pragma once

#include <string_view>

namespace battleai {

enum TargetType : int {
#define BATTLEAI_SEARCHTYPE(type, name, candidates, selector, single, random) name = type,
#define BATTLEAI_SEARCHTYPE_UNNAMED(type, candidates, selector, single, random)
#include "battleai/targets/searchtypelist.h"
#undef BATTLEAI_SEARCHTYPE
#undef BATTLEAI_SEARCHTYPE_UNNAMED
};

// The enumerator name of a real search type ("TargetEnemyRandom" for 7), or
// an empty view for a type without a name.
constexpr std::string_view targettype_name(double realtype) {
#define BATTLEAI_SEARCHTYPE(type, name, candidates, selector, single, random) \
  if (realtype == type) return #name;
#define BATTLEAI_SEARCHTYPE_UNNAMED(type, candidates, selector, single, random)
#include "battleai/targets/searchtypelist.h"
#undef BATTLEAI_SEARCHTYPE
#undef BATTLEAI_SEARCHTYPE_UNNAMED
  return {};
}

}  // namespace battleai
