// The hurt helper's leased scratch lists.
#pragma once

#include <array>
#include <cstddef>

#include "battleai/host/objects.h"
#include "battleai/hurt/hurthelper.h"
#include "common/leasedlists.h"

namespace battleai {

struct HurtHelper::Scratch {
  // Copies of talent lists walked while executing.
  LeasedLists<IdLevel> talents{kScratchLists, kScratchPerCharacter};
  // Candidates of the random follow-up pick.
  LeasedLists<double> execs{kScratchLists, kScratchPerCharacter};
  // Friends walked by a share, and its share targets.
  LeasedLists<Character*> characters{kScratchLists, kScratchCharacters};

  // The characters whose fatal-hurt transfer is carrying a hurt right now,
  // outermost first. A transfer never hands a hurt to one of them.
  static constexpr std::size_t kMaxTransferChain = 16;
  std::array<Character*, kMaxTransferChain> transferchain{};
  std::size_t transferdepth = 0;
  // Resisted rebounds being dealt, one inside the other. A host removes
  // effect 211 before its rebound is dealt, so this stays at 2 or less; the
  // bound stops a host that keeps answering after the removal.
  static constexpr int kMaxResistChain = 8;
  int resistdepth = 0;
};

}  // namespace battleai
