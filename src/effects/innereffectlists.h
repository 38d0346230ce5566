// InnerEffectLists: leased copies of the host's inner effect lists.
//
// A list that the host hands out is valid only until the layer's next call
// into the host. A loop that calls the host (to run an execution, read a
// value, change inner data, ...) therefore walks a copy: copy() borrows a
// list from the pool (common/leasedlists.h), fills it with the host's list
// and gives it back, cleared, when the lease ends. Once the pool has grown to
// the deepest nesting a battle reaches, copying allocates nothing. Loops nest
// (an execution may run another effect's loop), so every loop takes its own
// lease.
#pragma once

#include "battleai/host/objects.h"
#include "common/leasedlists.h"

namespace battleai {

// A class rather than an alias, so that public headers can declare it.
class InnerEffectLists : public LeasedLists<InnerEffect*> {
 public:
  InnerEffectLists() : LeasedLists(kScratchLists, kScratchPerCharacter) {}

  // A copy of `hostlist`, valid for as long as the lease lives.
  Lease copy(InnerEffectList hostlist) {
    Lease lease = borrow();
    lease->assign(hostlist.begin(), hostlist.end());
    return lease;
  }
};

}  // namespace battleai
