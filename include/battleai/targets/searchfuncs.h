// The search functions by real search type. Each takes the search parameter
// record, appends the characters it finds to `out` (which the caller passes
// empty) and answers true, or answers false for "nothing", nil, which
// callers treat as an empty result. Type 0 is built in; the catalog of
// further types fills more rows of the same table.
#pragma once

#include "battleai/targets/searchparams.h"

namespace battleai {

class TargetHelper;

using SearchFunc = bool (*)(TargetHelper& helper, SearchParams& params, TargetList& out);

// The search function of a real search type, or nullptr when the type has
// none (every type that is not a whole number with a row of the table).
SearchFunc find_searchfunc(double realtype);

// Type 0: the source alone.
bool target0(TargetHelper& helper, SearchParams& params, TargetList& out);

}  // namespace battleai
