// The search steps between decoding a search type and returning the search
// function's result, for a given lookup of search functions. The target
// helper runs them over the search function table; tests run them over
// lookups of their own.
#pragma once

#include "battleai/targets/searchfuncs.h"
#include "battleai/targets/searchparams.h"

namespace battleai {

class TargetHelper;

using SearchFuncLookup = SearchFunc (*)(double realtype);

// `TargetHelper::search` with the search function of each real type taken
// from `lookup`.
bool dispatch_search(TargetHelper& helper, SearchParams& params, SearchFuncLookup lookup,
                     TargetList& out);

}  // namespace battleai
