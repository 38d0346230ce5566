// The hurt helper's leased scratch lists, and the guards that end hurts
// which start further hurts without end.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>

#include "battleai/config/configdatahelper.h"
#include "battleai/host/objects.h"
#include "battleai/layer.h"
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

  // What the guards below have seen (HurtHelper::guard_stats()).
  HurtGuardStats stats;

  // The hurt record of the innermost executehurt running, so that its hurt
  // on target and the one-time test need not look it up again (a record
  // lives as long as the configuration).
  double record_id = 0;
  const HurtRecord* record = nullptr;
  // The record of `hurtid`: the running one's, else from the store.
  const HurtRecord* hurtrecord(Layer& layer, double hurtid) const {
    if (record != nullptr && hurtid == record_id) return record;
    return layer.g_datahelper().get_hurtdata(hurtid);
  }
  // Makes `record` of `hurtid` the running one while it lives.
  class Running {
   public:
    Running(Scratch& s, double hurtid, const HurtRecord* record)
        : s_(s), id_(s.record_id), record_(s.record) {
      s_.record_id = hurtid;
      s_.record = record;
    }
    ~Running() {
      s_.record_id = id_;
      s_.record = record_;
    }
    Running(const Running&) = delete;
    Running& operator=(const Running&) = delete;

   private:
    Scratch& s_;
    double id_;
    const HurtRecord* record_;
  };

  // --- Shares.
  //
  // A share of amount a gives each share target floor(a / (n + 1)) for n
  // targets, or 1 when that is below 1, while the remainder lasts. So:
  // - a part of an amount a of 2 or more is at most a / 2, and an amount
  //   below 2 yields at most a part of 1, which yields none (its remainder
  //   is 0): shared parts nest at most floor(log2 a) + 1 deep;
  // - the parts dealt from a sum to less than a (the loop goes on only while
  //   a minus the parts dealt is above 0), and all of them are whole, so at
  //   most ceil(a) - 1; each part, shared on, deals at most its own amount
  //   minus 1 again, and by induction a share of a deals at most ceil(a) - 1
  //   parts in all, however many characters share.
  // The two limits below therefore never change a share of an amount below
  // 2^63 (nesting) or up to 2^24 + 1 (parts: 16,777,217, more than ten
  // million), whatever the number of sharers. Only hurts that do not halve
  // reach them: a host whose effect 179 raises the parts, and hurts dealt
  // inside the parts (rebounds, death follow-ups) that are shared again,
  // which count against the same tree. Past either limit the rest stays with
  // the character sharing it.
  static constexpr int kMaxShareDepth = 64;
  static constexpr std::uint64_t kMaxShareParts = std::uint64_t{1} << 24;
  int sharedepth = 0;            // parts being dealt, one inside the other
  std::uint64_t shareparts = 0;  // parts dealt by the outermost share running
  // Starts a share; the outermost starts a new tree of parts.
  void start_share() {
    if (sharedepth == 0) shareparts = 0;
  }
  // Takes one part, or answers false when a limit refuses it.
  bool take_sharepart() {
    if (sharedepth == kMaxShareDepth || shareparts == kMaxShareParts) {
      ++stats.share_trips;
      return false;
    }
    ++shareparts;
    stats.share_parts = std::max(stats.share_parts, shareparts);
    return true;
  }
  // Marks a part being dealt for the span of its hurt.
  class SharePart {
   public:
    explicit SharePart(Scratch& s) : s_(s) {
      ++s_.sharedepth;
      s_.stats.share_depth =
          std::max(s_.stats.share_depth, static_cast<std::uint64_t>(s_.sharedepth));
    }
    ~SharePart() { --s_.sharedepth; }
    SharePart(const SharePart&) = delete;
    SharePart& operator=(const SharePart&) = delete;

   private:
    Scratch& s_;
  };

  // --- Follow-up executions: hit executions (with the hit's special effect
  // and audio), death follow-ups and talent executions, which start further
  // hurts through the host.
  //
  // A follow-up whose exec id is already running as a follow-up further out
  // is a re-entry: a hurt whose hit execution is itself, or leads back to
  // it, a talent whose execution hurts its owner again. A chain (below)
  // allows kMaxReentries of them; past that a re-entry is not run. Follow-ups
  // that are not re-entries are never refused by it: without re-entry every
  // path of nested follow-ups names distinct exec ids, so the configuration
  // bounds them. Follow-ups nest at most kMaxFollowupDepth deep, to keep
  // the stack (a level takes about 1 KB of it in a release build, several
  // with sanitizers): deeper nesting needs 256 follow-ups each started by
  // the last, as in a line of more than 256 characters each felled by the
  // death follow-up of the one before, or a hurt that re-enters itself on a
  // target that falls only after 256 nested hits.
  static constexpr std::size_t kMaxFollowupDepth = 256;
  static constexpr std::uint64_t kMaxReentries = 4096;
  std::array<double, kMaxFollowupDepth> followups{};  // running, outermost first
  std::size_t followupdepth = 0;
  std::uint64_t reentries = 0;  // re-entries in the chain running

  // Marks follow-up `execid` for the span of its execution, unless a limit
  // refuses it (runs() false).
  class Followup {
   public:
    Followup(Scratch& s, double execid) : s_(s), runs_(s.enter_followup(execid)) {}
    ~Followup() {
      if (runs_) --s_.followupdepth;
    }
    Followup(const Followup&) = delete;
    Followup& operator=(const Followup&) = delete;
    bool runs() const { return runs_; }

   private:
    Scratch& s_;
    bool runs_;
  };
  bool enter_followup(double execid) {
    const auto running = followups.begin() + static_cast<std::ptrdiff_t>(followupdepth);
    const bool reentry = std::find(followups.begin(), running, execid) != running;
    if (followupdepth == kMaxFollowupDepth || (reentry && reentries == kMaxReentries)) {
      ++stats.followup_trips;
      return false;
    }
    if (reentry) {
      ++reentries;
      stats.reentries = std::max(stats.reentries, reentries);
    }
    followups[followupdepth++] = execid;
    stats.followup_depth =
        std::max(stats.followup_depth, static_cast<std::uint64_t>(followupdepth));
    return true;
  }

  // One chain: an entry of the hurt pipeline (executehurt, hurttarget,
  // healtarget, characterdeadbyhurt, checkandexecutetalent) with every call
  // nested in it, through the host or not.
  int chainentries = 0;  // entries on the stack
  // Marks an entry for the span of the call; the outermost starts a chain.
  class Entry {
   public:
    explicit Entry(Scratch& s) : s_(s) {
      if (s_.chainentries++ == 0) s_.reentries = 0;
    }
    ~Entry() { --s_.chainentries; }
    Entry(const Entry&) = delete;
    Entry& operator=(const Entry&) = delete;

   private:
    Scratch& s_;
  };

  // --- Transfers: the fatal-hurt transfers carrying a hurt right now,
  // outermost first, each with the record it carries. A transfer never hands
  // a hurt back to a character that is passing that very hurt on, so a ring
  // of transfers ends within one lap. A hurt made inside the carried one (a
  // shared part, a rebound) is another record and may go anywhere: shares
  // halve and rebounds are not rebounded, so those end as well. Transfers
  // nest at most kMaxTransferDepth deep, to keep the stack: one hurt passes
  // at most once through each character, so only a battle whose transfers
  // carry hurts nested inside each other through more than 64 passers
  // reaches it.
  struct Passing {
    Character* transfer = nullptr;     // the character passing the hurt on
    const HurtParam* param = nullptr;  // the hurt it passes
  };
  static constexpr std::size_t kMaxTransferDepth = 64;
  std::array<Passing, kMaxTransferDepth> transfers{};
  std::size_t transferdepth = 0;

  // Resisted rebounds being dealt, one inside the other. A host removes
  // effect 211 before its rebound is dealt, so this stays at 2 or less; the
  // bound stops a host that keeps answering after the removal.
  static constexpr int kMaxResistChain = 8;
  int resistdepth = 0;
};

}  // namespace battleai
