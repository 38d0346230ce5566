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

// Every number of EffectSet's range: the set of a character outside spans,
// or of one whose host set is nullptr.
inline constexpr EffectSet kEveryEffectNumber = EffectSet::all();

class EffectPresence {
 public:
  explicit EffectPresence(AiEffectCaster& host) : host_(host) {}
  EffectPresence(const EffectPresence&) = delete;
  EffectPresence& operator=(const EffectPresence&) = delete;

  // False only when the question about `effect` on `character` can only get
  // the neutral answer (inside a span, from the host's set).
  // (Outside spans, as always without the host's sets, this is one test;
  // a character not among the first two kept is found out of line.)
  bool may(Character* character, int effect) {
    if (depth_ == 0) return true;
    const EffectSet* set = nullptr;
    if (set_who_[0] == character) {
      set = sets_[0];
    } else if (set_who_[1] == character) {
      set = sets_[1];
    } else {
      if (character == nullptr) return true;
      set = other_set(character);
    }
    return set == nullptr || set->may_hold(effect);
  }
  // False only when no question about any of `numbers` (all within the
  // range of EffectSet) on `character` can get an answer but the neutral
  // one: one test for a run of questions with no paused call among them.
  bool may_any(Character* character, const EffectSet& numbers) {
    if (depth_ == 0 || character == nullptr) return true;
    const EffectSet* set = set_of(character);
    return set == nullptr || set->intersects(numbers);
  }
  // The same for a question about two characters: false only when the
  // number is in neither set.
  bool may(Character* a, Character* b, int effect) { return may(a, effect) || may(b, effect); }

  // The questions of a stage about one character: may<N>() is false only
  // when the question about effect N (a number within the range of
  // EffectSet, checked when compiling) can only get the neutral answer.
  // The character's set is asked for at the first question, where that
  // question alone would ask for it, and kept at hand: each question after
  // it is a test of one bit of the host's live set. Outside spans every
  // question is asked.
  class Questions {
   public:
    Questions(EffectPresence& p, Character* character)
        : p_(p),
          character_(character),
          set_(p.depth_ == 0 || character == nullptr ? &kEveryEffectNumber : nullptr) {}
    Questions(const Questions&) = delete;
    Questions& operator=(const Questions&) = delete;

    template <int kEffect>
    bool may() {
      static_assert(kEffect >= EffectSet::kFirst && kEffect <= EffectSet::kLast,
                    "a number outside the set's range is always asked");
      if (set_ == nullptr) [[unlikely]] fetch();  // once a stage, kept apart
      return set_->contains(kEffect);
    }

   private:
    void fetch() {
      set_ = p_.set_of(character_);
      if (set_ == nullptr) set_ = &kEveryEffectNumber;
    }

    EffectPresence& p_;
    Character* character_;
    const EffectSet* set_;  // nullptr: not asked for yet
  };

  // Attribute `attr` of `character`: inside a span and outside pauses, read
  // once and kept until a call that can change it (a paused call).
  double attr(Character* character, int attr) {
    if (!reading_ || attr < 0 || attr >= AttrType::ATTR_CNT) return character->get_attr(attr);
    Reads& r = reads(character);
    const std::uint64_t bit = std::uint64_t{1} << attr;
    if ((r.read & bit) != 0) return r.attrs[static_cast<std::size_t>(attr)];
    const double value = character->get_attr(attr);
    r.read |= bit;
    r.attrs[static_cast<std::size_t>(attr)] = value;
    return value;
  }

  // Whether `character`'s talent list is known to be empty (read empty
  // since the last call that can change it); run_talents notes a read.
  bool no_talents(Character* character) { return reading_ && reads(character).no_talents; }
  void note_talents(Character* character, bool empty) {
    if (reading_) reads(character).no_talents = empty;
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
      p_.changed();
    }
    ~Span() {
      if (!active_) return;
      p_.reading_ = was_;
      p_.changed();
      if (--p_.depth_ == 0) p_.forget();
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
    // Nothing is kept while paused, so what was read before is forgotten
    // at the start; a span opened inside forgets its own reads as it ends.
    explicit Pause(EffectPresence& p) : p_(p), was_(p.reading_) {
      p_.reading_ = false;
      p_.changed();
    }
    ~Pause() { p_.reading_ = was_; }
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
  static constexpr std::size_t kKept = 4;  // characters kept at a time
  // The reads of one character since the last change.
  struct Reads {
    Character* who = nullptr;
    std::uint64_t read = 0;  // attributes read, by bit
    bool no_talents = false;
    std::array<double, AttrType::ATTR_CNT> attrs{};
  };
  static_assert(AttrType::ATTR_CNT <= 64, "the read bits are one word");

  const EffectSet* set_of(Character* character) {
    // The source and the target of a hurt are the first two.
    if (set_who_[0] == character) return sets_[0];
    if (set_who_[1] == character) return sets_[1];
    return other_set(character);
  }
  [[gnu::noinline]] const EffectSet* other_set(Character* character) {
    for (std::size_t i = 2; i < set_count_; ++i) {
      if (set_who_[i] == character) return sets_[i];
    }
    return ask_set(character);
  }
  // The outermost span has ended: nobody is kept.
  void forget() {
    set_who_ = {};
    for (std::size_t i = 0; i < read_count_; ++i)
      reads_[i].who = nullptr;
    set_count_ = read_count_ = 0;
  }
  // Something may have changed the values: the reads are forgotten.
  void changed() {
    for (std::size_t i = 0; i < read_count_; ++i) {
      reads_[i].read = 0;
      reads_[i].no_talents = false;
    }
  }
  // Asks the host for the set of a character not kept yet.
  const EffectSet* ask_set(Character* character) {
    const EffectSet* set = host_.get_present_effects(character);
    const std::size_t i = set_count_ < kKept ? set_count_++ : 2 + set_next_++ % (kKept - 2);
    set_who_[i] = character;
    sets_[i] = set;
    return set;
  }
  // The reads of `character` (none yet for a character not kept).
  // (The source and the target of a hurt are the first two.)
  Reads& reads(Character* character) {
    if (reads_[0].who == character) return reads_[0];
    if (reads_[1].who == character) return reads_[1];
    return other_reads(character);
  }
  [[gnu::noinline]] Reads& other_reads(Character* character) {
    for (std::size_t i = 2; i < read_count_; ++i) {
      if (reads_[i].who == character) return reads_[i];
    }
    const std::size_t i = read_count_ < kKept ? read_count_++ : 2 + read_next_++ % (kKept - 2);
    Reads& r = reads_[i];
    r.who = character;
    r.read = 0;
    r.no_talents = false;
    return r;
  }

  AiEffectCaster& host_;
  bool asked_ = false;
  bool offered_ = false;
  int depth_ = 0;         // spans open
  bool reading_ = false;  // reads are kept
  // The sets asked in the outermost span, by character.
  std::array<Character*, kKept> set_who_{};
  std::array<const EffectSet*, kKept> sets_{};
  std::size_t set_count_ = 0;
  std::size_t set_next_ = 0;
  // The reads, by character.
  std::array<Reads, kKept> reads_{};
  std::size_t read_count_ = 0;
  std::size_t read_next_ = 0;
};

}  // namespace battleai
