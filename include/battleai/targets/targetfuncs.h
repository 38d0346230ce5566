// Target functions that search types share: the highest stored combat
// power among candidates, and the random search types.
#pragma once

#include "battleai/host/objects.h"
#include "battleai/targets/searchparams.h"
#include "battleai/targets/searchtype.h"

namespace battleai {

class Layer;

// Appends to `out` the living, attackable candidate with the highest stored
// combat power (character value "combatpower") and answers true, or answers
// false (nil) when there is none. Ties go to the earlier candidate; a
// candidate without a stored combat power is passed over.
bool get_highestcombatpowercharacter(Layer& layer, const TargetList& characterlist,
                                     const SearchParams& params, TargetList& out);

// istargettyperandom(realtype) is in searchtype.h.

}  // namespace battleai
