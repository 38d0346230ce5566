// The table of search functions by real search type, built at compile time
// from its rows. A type without a row has no search function.
#include "battleai/targets/searchfuncs.h"

#include <array>

namespace battleai {

namespace {

struct SearchFuncRow {
  int type;
  SearchFunc func;
};

// One row per real search type that has a search function.
constexpr SearchFuncRow kSearchFuncRows[] = {
    {0, &target0},
};

using SearchFuncTable = std::array<SearchFunc, searchtype_detail::kTypeSlots>;

constexpr SearchFuncTable make_searchfunctable() {
  SearchFuncTable table{};
  for (const SearchFuncRow& row : kSearchFuncRows)
    table[row.type] = row.func;
  return table;
}

constexpr SearchFuncTable kSearchFuncs = make_searchfunctable();

}  // namespace

SearchFunc find_searchfunc(double realtype) {
  const int slot = searchtype_detail::type_slot(realtype);
  return slot >= 0 ? kSearchFuncs[slot] : nullptr;
}

bool target0(TargetHelper&, SearchParams& params, TargetList& out) {
  out.push_back(params.source);
  return true;
}

}  // namespace battleai
