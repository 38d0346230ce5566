// The hurt helper's leased scratch lists.
#pragma once

#include "battleai/host/objects.h"
#include "battleai/hurt/hurthelper.h"
#include "hurt/leasedlists.h"

namespace battleai {

struct HurtHelper::Scratch {
  LeasedLists<IdLevel> talents;  // copies of talent lists walked while executing
  LeasedLists<double> execs;     // candidates of the random follow-up pick
};

}  // namespace battleai
