// The search steps between decoding a search type and returning the search
// function's result, for a given lookup of search type rows. The target
// helper runs them over the catalog; tests run them over rows of their own.
#pragma once

#include "battleai/targets/searchparams.h"
#include "targets/searchcatalog.h"

namespace battleai {

class TargetHelper;

using SearchTypeLookup = const SearchTypeRow* (*)(double realtype);

// `TargetHelper::search` with the row of each real type taken from `lookup`.
bool dispatch_search(TargetHelper& helper, SearchParams& params, SearchTypeLookup lookup,
                     TargetList& out);

}  // namespace battleai
