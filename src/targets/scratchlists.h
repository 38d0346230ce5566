// ScratchLists: scratch target lists for the search path (a pool of leased
// lists; see common/leasedlists.h). A search borrows a list for as long as it
// needs it; a nested search simply borrows more.
#pragma once

#include "battleai/targets/searchparams.h"
#include "common/leasedlists.h"

namespace battleai {

// A class rather than an alias, so that public headers can declare it.
class ScratchLists : public LeasedLists<TargetList::value_type> {
 public:
  ScratchLists() : LeasedLists(kScratchLists, kScratchCharacters) {}
};

// A copy of a host list of characters (a side, a search's answer), held in
// place up to a battle of 32 a side.
using CharacterCopy = ListCopy<TargetList::value_type, 32>;

}  // namespace battleai
