// The list churn of the test host and the Recorder operations that use it.
#include <gtest/gtest.h>

#include "support/test_host.h"

#include <algorithm>
#include <limits>
#include <string>

namespace battleai::testing {

namespace {

#if defined(__SANITIZE_ADDRESS__)
// With AddressSanitizer, retired storage is really freed, so a read through an old view is
// reported as a use after free.
constexpr bool kFreeRetired = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kFreeRetired = true;
#else
constexpr bool kFreeRetired = false;
#endif
#else
// Without the sanitizer, retired storage is kept, so an old view reads the stale marks instead of
// freed memory.
constexpr bool kFreeRetired = false;
#endif

constexpr double kStaleNumber = -987654321;

}  // namespace

// ---------------------------------------------------------------------------
// Recorder's side

CharacterList Recorder::HandOut(const std::vector<Character*>& items) const {
  ListChurn* churn = log_->list_churn();
  return churn != nullptr && churn->enabled() ? churn->hand_out(items) : CharacterList(items);
}
InnerEffectList Recorder::HandOut(const std::vector<InnerEffect*>& items) const {
  ListChurn* churn = log_->list_churn();
  return churn != nullptr && churn->enabled() ? churn->hand_out(items) : InnerEffectList(items);
}
// Without an enabled churn the span views `items` itself, so it lives only as long as that
// vector's storage and shows its later changes.
std::span<const IdLevel> Recorder::HandOut(const std::vector<IdLevel>& items) const {
  ListChurn* churn = log_->list_churn();
  return churn != nullptr && churn->enabled() ? churn->hand_out(items)
                                              : std::span<const IdLevel>(items);
}
std::span<const double> Recorder::HandOut(const std::vector<double>& items) const {
  ListChurn* churn = log_->list_churn();
  return churn != nullptr && churn->enabled() ? churn->hand_out(items)
                                              : std::span<const double>(items);
}

std::string_view Recorder::HandOut(const std::string& text) const {
  ListChurn* churn = log_->list_churn();
  return churn != nullptr && churn->enabled() ? churn->hand_out(text) : std::string_view(text);
}

// Mode kEveryCall retires whatever `changing` says; kChanges does so only when it is true. In
// other modes the lists handed out stay live.
void Recorder::RetireLists(bool changing) const {
  ListChurn* churn = log_->list_churn();
  if (churn == nullptr) return;
  const ListChurn::Mode mode = churn->mode();
  if (mode == ListChurn::Mode::kEveryCall || (changing && mode == ListChurn::Mode::kChanges))
    churn->retire();
}

// `what` completes the sentence after "was", so pass a participle such as "read".
void Recorder::FailStale(const std::string& what) const {
  FailLoudly("stale host list: an entry of a list that a changing host call had retired was " +
             what + "; copy the list before a loop that calls the host");
}

// ---------------------------------------------------------------------------
// ListChurn

ListChurn::ListChurn(CallLog& log)
    : stale_character_(std::make_unique<TestCharacter>(log, kStaleNumber, 0)),
      stale_innereffect_(std::make_unique<TestInnerEffect>(log)) {
  // retire() writes these two objects into every pointer entry, so a kept old list leads to a live
  // object marked stale, not to a dangling pointer. Both live as long as the churn.
  stale_character_->stale_ = true;
  stale_innereffect_->stale_ = true;
}

ListChurn::~ListChurn() = default;

bool ListChurn::frees_retired() {
  return kFreeRetired;
}

Character* ListChurn::stale_character() const {
  return stale_character_.get();
}
InnerEffect* ListChurn::stale_innereffect() const {
  return stale_innereffect_.get();
}

template <typename T>
std::span<const T> ListChurn::hand_out_into(Pile<T>& pile, const std::vector<T>& items) {
  // An empty list adds nothing to the pile and is never counted in `retired_`.
  if (items.empty()) return {};
  // Each copy is a heap vector of its own: when `live` grows, only the owning pointers move, and
  // spans handed out earlier stay valid.
  pile.live.push_back(std::make_unique<std::vector<T>>(items));
  return std::span<const T>(*pile.live.back());
}

CharacterList ListChurn::hand_out(const std::vector<Character*>& items) {
  return hand_out_into(characters_, items);
}
InnerEffectList ListChurn::hand_out(const std::vector<InnerEffect*>& items) {
  return hand_out_into(innereffects_, items);
}
std::span<const IdLevel> ListChurn::hand_out(const std::vector<IdLevel>& items) {
  return hand_out_into(idlevels_, items);
}
std::span<const double> ListChurn::hand_out(const std::vector<double>& items) {
  return hand_out_into(numbers_, items);
}

// The string sits inside a heap vector of one element, so even a short text stored within the
// string object keeps its address. Unlike an empty list, an empty text is kept and counted.
std::string_view ListChurn::hand_out(const std::string& text) {
  texts_.live.push_back(std::make_unique<std::vector<std::string>>(1, text));
  return std::string_view(texts_.live.back()->front());
}

template <typename T, typename Fill>
void ListChurn::retire_pile(Pile<T>& pile, const Fill& fill) {
  for (auto& list : pile.live) {
    // Filling in place keeps the length, so an old span over kept storage stays within bounds.
    std::fill(list->begin(), list->end(), fill);
    ++retired_;
    // Moving the pointer leaves the vector where it was, so old spans now show `fill`.
    if (!kFreeRetired) pile.dead.push_back(std::move(list));
  }
  pile.live.clear();  // frees what was not kept
}

void ListChurn::retire() {
  retire_pile(characters_, stale_character());
  retire_pile(innereffects_, stale_innereffect());
  retire_pile(idlevels_, IdLevel{kStaleNumber, kStaleNumber});
  retire_pile(numbers_, kStaleNumber);
  // Same length, so that a parser reading a stale view reads garbage, not
  // past its end.
  for (auto& texts : texts_.live) {
    for (std::string& text : *texts) {
      // The mark repeats every 7 characters: a text of 10 becomes "#stale##st".
      for (std::size_t i = 0; i < text.size(); ++i)
        text[i] = "#stale#"[i % 7];
    }
    ++retired_;
    if (!kFreeRetired) texts_.dead.push_back(std::move(texts));
  }
  // Frees the texts, or drops just the emptied pointers if they were moved to `dead`.
  texts_.live.clear();
}

}  // namespace battleai::testing
