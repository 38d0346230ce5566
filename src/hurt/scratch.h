// The hurt helper's leased scratch lists.
#pragma once

#include <array>
#include <cstddef>

#include "battleai/host/objects.h"
#include "battleai/hurt/hurthelper.h"
#include "common/leasedlists.h"
#include "hurt/standins.h"

namespace battleai {

struct HurtHelper::Scratch {
  // Copies of talent lists walked while executing.
  LeasedLists<IdLevel> talents{kScratchLists, kScratchPerCharacter};
  // Candidates of the random follow-up pick.
  LeasedLists<double> execs{kScratchLists, kScratchPerCharacter};
  // Friends walked by a share, and its share targets.
  LeasedLists<Character*> characters{kScratchLists, kScratchCharacters};
  // Stages that a test has replaced (hurt/standins.h).
  internal::HurtStandIns standins;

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

  // One chain: an entry of the hurt pipeline (executehurt, hurttarget,
  // healtarget, characterdeadbyhurt, checkandexecutetalent) with every call
  // nested in it, through the host or not. The chain takes at most
  // kMaxChainSteps steps that start further hurts: a shared part dealt to a
  // friend, a follow-up execution (hit executions, death follow-ups,
  // talents). Past the cap a part stays with the character sharing it and an
  // execution is not run. Without it, friends sharing onto each other deal
  // a number of parts that grows with the amount, and a hurt whose hit
  // execution is itself (on a target it cannot hurt) never ends.
  static constexpr int kMaxChainSteps = 256;
  int chainentries = 0;  // entries on the stack
  int chainsteps = 0;    // steps the chain has taken
  // Takes one step of the chain, or answers false when it has taken its
  // last.
  bool take_step() {
    if (chainsteps >= kMaxChainSteps) return false;
    ++chainsteps;
    return true;
  }
  // Marks an entry for the span of the call; the outermost starts a chain.
  class Entry {
   public:
    explicit Entry(Scratch& s) : s_(s) {
      if (s_.chainentries++ == 0) s_.chainsteps = 0;
    }
    ~Entry() { --s_.chainentries; }
    Entry(const Entry&) = delete;
    Entry& operator=(const Entry&) = delete;

   private:
    Scratch& s_;
  };
};

}  // namespace battleai
