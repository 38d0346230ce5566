// Effect presence: the sets of effect numbers a host that offers them
// (AiEffectCaster::offers_effect_presence) keeps per character, used to
// skip the effect questions whose answer can only be the neutral one, and
// the read-once rule for the attributes and talent lists read in a hurt.
//
// Both hold only inside a span (Span, opened by executehurt). A character's
// set is asked for the first time a question about it needs it and kept
// until the outermost span ends: the host keeps the set current at that
// address for as long, so the membership test is a bit test on it. The
// reads are kept only while nothing that can change them has been called:
// a Pause (around every call that may change effects or run other layer
// code; a facade's calls pause by themselves) forgets them, a Quiet (around
// the checks the host's contract says change nothing) keeps them. Outside
// spans, and for a host that does not offer presence, every question is
// asked and every value read as before.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "battleai/datadefs/attrtype.h"
#include "battleai/host/objects.h"
#include "battleai/host/services.h"

namespace battleai {

class EffectPresence {
 public:
  explicit EffectPresence(AiEffectCaster& host) : host_(host) {}
  EffectPresence(const EffectPresence&) = delete;
  EffectPresence& operator=(const EffectPresence&) = delete;

  // False only when the question about `effect` on `character` can only get
  // the neutral answer (inside a span, from the host's set).
  bool may(Character* character, int effect) {
    if (depth_ == 0 || character == nullptr) return true;
    if (effect < EffectSet::kFirst || effect > EffectSet::kLast) return true;
    const EffectSet* set = set_of(character);
    return set == nullptr || set->contains(effect);
  }
  // The same for a question about two characters: false only when the
  // number is in neither set.
  bool may(Character* a, Character* b, int effect) { return may(a, effect) || may(b, effect); }

  // Attribute `attr` of `character`: inside a span and outside pauses, read
  // once and kept until a call that can change it (a paused call).
  double attr(Character* character, int attr) {
    if (!reading_ || attr < 0 || attr >= AttrType::ATTR_CNT) return character->get_attr(attr);
    Entry& e = entry(character);
    const std::uint64_t bit = std::uint64_t{1} << attr;
    if ((e.read & bit) != 0) return e.attrs[static_cast<std::size_t>(attr)];
    const double value = character->get_attr(attr);
    e.read |= bit;
    e.attrs[static_cast<std::size_t>(attr)] = value;
    return value;
  }

  // Whether `character`'s talent list is known to be empty (read empty
  // since the last call that can change it); Talents notes a read.
  bool no_talents(Character* character) {
    if (!reading_) return false;
    Entry& e = entry(character);
    return e.talents_empty && e.epoch == epoch_;
  }
  void note_talents(Character* character, bool empty) {
    if (!reading_) return;
    entry(character).talents_empty = empty;
  }

  // Uses the host's sets, if it offers them, until the span ends, and the
  // read-once rule outside pauses. Spans nest (a hurt inside a hurt); the
  // sets are kept until the outermost ends.
  class Span {
   public:
    explicit Span(EffectPresence& p) : p_(p), was_(p.reading_), active_(p.offered()) {
      if (!active_) return;
      ++p_.depth_;
      p_.reading_ = true;
      ++p_.epoch_;
    }
    ~Span() {
      if (!active_) return;
      p_.reading_ = was_;
      ++p_.epoch_;
      if (--p_.depth_ == 0) p_.count_ = 0;
    }
    Span(const Span&) = delete;
    Span& operator=(const Span&) = delete;

   private:
    EffectPresence& p_;
    bool was_;
    bool active_;
  };

  // Around a call that can change effects or attributes, or run other
  // layer code: nothing read before it is used after it, nor while it runs
  // (a span it opens has its own reads).
  class Pause {
   public:
    explicit Pause(EffectPresence& p) : p_(p), was_(p.reading_) {
      p_.reading_ = false;
      ++p_.epoch_;
    }
    ~Pause() {
      p_.reading_ = was_;
      ++p_.epoch_;
    }
    Pause(const Pause&) = delete;
    Pause& operator=(const Pause&) = delete;

   private:
    EffectPresence& p_;
    bool was_;
  };

  // Around a check of the effect service that the contract says changes
  // no effects nor attributes: the reads stay after it.
  class Quiet {
   public:
    explicit Quiet(EffectPresence&) {}
    Quiet(const Quiet&) = delete;
    Quiet& operator=(const Quiet&) = delete;
  };

  // Whether the host offers presence (asked once, at the first span).
  bool offered() {
    if (!asked_) {
      offered_ = host_.offers_effect_presence();
      asked_ = true;
    }
    return offered_;
  }

 private:
  // What is kept of one character: its set (once asked) and its reads of
  // the current epoch.
  struct Entry {
    Character* character = nullptr;
    const EffectSet* set = nullptr;
    bool set_asked = false;
    bool talents_empty = false;
    std::uint64_t epoch = 0;
    std::uint64_t read = 0;  // attributes read, by bit
    std::array<double, AttrType::ATTR_CNT> attrs{};
  };
  static_assert(AttrType::ATTR_CNT <= 64, "the read bits are one word");

  // The entry of `character`, made (its reads forgotten) when it has none
  // or its reads are of an older epoch.
  Entry& entry(Character* character) {
    Entry* e = find(character);
    if (e == nullptr) {
      e = &cache_[count_ < cache_.size() ? count_++ : next_++ % cache_.size()];
      *e = Entry{};
      e->character = character;
    }
    if (e->epoch != epoch_) {
      e->epoch = epoch_;
      e->read = 0;
      e->talents_empty = false;
    }
    return *e;
  }
  Entry* find(Character* character) {
    for (std::size_t i = 0; i < count_; ++i) {
      if (cache_[i].character == character) return &cache_[i];
    }
    return nullptr;
  }
  const EffectSet* set_of(Character* character) {
    Entry* e = find(character);
    if (e != nullptr && e->set_asked) return e->set;
    const EffectSet* set = host_.get_present_effects(character);
    if (e == nullptr) {
      e = &cache_[count_ < cache_.size() ? count_++ : next_++ % cache_.size()];
      *e = Entry{};
      e->character = character;
    }
    e->set = set;
    e->set_asked = true;
    return set;
  }

  AiEffectCaster& host_;
  bool asked_ = false;
  bool offered_ = false;
  int depth_ = 0;         // spans open
  bool reading_ = false;  // reads are kept
  std::uint64_t epoch_ = 1;
  std::array<Entry, 4> cache_{};
  std::size_t count_ = 0;
  std::size_t next_ = 0;
};

}  // namespace battleai
