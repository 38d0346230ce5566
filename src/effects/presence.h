// Effect presence: the sets of effect numbers a host that offers them
// (AiEffectCaster::offers_effect_presence) hands out per character, used to
// skip the effect questions whose answer can only be the neutral one.
//
// The sets are used only inside a span (Span), a stretch of the layer's
// code in which every call other than the questions and the reads the
// effect service's contract names runs under a Pause: a facade's calls
// (effects/facades.h) pause by themselves. A set is asked for a character
// the first time a question needs it and kept (two characters at a time)
// until the next paused call has returned. Outside spans, and for a host
// that does not offer presence, every question is asked as before.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "battleai/host/services.h"

namespace battleai {

class EffectPresence {
 public:
  explicit EffectPresence(AiEffectCaster& host) : host_(host) {}

  // False only when the question about `effect` on `character` can only get
  // the neutral answer (inside a span, from the host's set).
  bool may(Character* character, int effect) {
    if (!active_ || character == nullptr) return true;
    if (effect < EffectSet::kFirst || effect > EffectSet::kLast) return true;
    for (std::size_t i = 0; i < count_; ++i) {
      if (cache_[i].character == character) return cache_[i].set.contains(effect);
    }
    const EffectSet set = host_.get_present_effects(character);
    Entry& slot = count_ < cache_.size() ? cache_[count_++] : cache_[next_++ % cache_.size()];
    slot = {character, set};
    return set.contains(effect);
  }

  // A call that can change effects has returned: sets are asked again.
  void changed() {
    count_ = 0;
    ++epoch_;
  }

  // Attribute `attr` of `character`: inside a span, for a host that offers
  // presence, read once and kept until a call that can change it (a
  // paused call) has been made.
  double attr(Character* character, int attr) {
    if (!active_) return character->get_attr(attr);
    for (const Read& r : reads_) {
      if (r.character == character && r.attr == attr && r.epoch == epoch_) return r.value;
    }
    const double value = character->get_attr(attr);
    reads_[next_read_++ % reads_.size()] = {character, attr, epoch_, value};
    return value;
  }

  // Uses the host's sets, if it offers them, until the span ends; the state
  // outside it comes back then.
  class Span {
   public:
    explicit Span(EffectPresence& p) : p_(p), was_(p.active_) {
      if (!p_.asked_) {
        p_.offered_ = p_.host_.offers_effect_presence();
        p_.asked_ = true;
      }
      p_.active_ = p_.offered_;
      p_.changed();
    }
    ~Span() {
      p_.active_ = was_;
      p_.changed();
    }
    Span(const Span&) = delete;
    Span& operator=(const Span&) = delete;

   private:
    EffectPresence& p_;
    bool was_;
  };

  // Around a call that can change effects or run other layer code: no set
  // is used while it runs (a span it opens has its own), and sets are asked
  // again after it.
  class Pause {
   public:
    explicit Pause(EffectPresence& p) : p_(p), was_(p.active_) {
      p_.active_ = false;
      p_.changed();
    }
    ~Pause() {
      p_.active_ = was_;
      p_.changed();
    }
    Pause(const Pause&) = delete;
    Pause& operator=(const Pause&) = delete;

   private:
    EffectPresence& p_;
    bool was_;
  };

  // Around a question of the effect service that the contract says changes
  // no effects nor attributes: no set is used while it runs, and the sets
  // and the attributes read stay after it.
  class Quiet {
   public:
    explicit Quiet(EffectPresence& p) : p_(p), was_(p.active_) { p_.active_ = false; }
    ~Quiet() { p_.active_ = was_; }
    Quiet(const Quiet&) = delete;
    Quiet& operator=(const Quiet&) = delete;

   private:
    EffectPresence& p_;
    bool was_;
  };

  // Whether the host offers presence (asked once, at the first span).
  bool offered() const { return asked_ && offered_; }

 private:
  struct Entry {
    Character* character = nullptr;
    EffectSet set;
  };
  AiEffectCaster& host_;
  bool asked_ = false;
  bool offered_ = false;
  bool active_ = false;
  std::array<Entry, 2> cache_{};
  std::size_t count_ = 0;
  std::size_t next_ = 0;
  struct Read {
    Character* character = nullptr;
    int attr = -1;
    std::uint64_t epoch = 0;
    double value = 0;
  };
  std::uint64_t epoch_ = 1;  // a Read of an older epoch is stale
  std::array<Read, 8> reads_{};
  std::size_t next_read_ = 0;
};

}  // namespace battleai
