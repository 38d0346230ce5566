// ScratchLists: scratch lists for the search path. A search borrows a list for
// as long as it needs it and gives it back, cleared, when the lease ends.
// Lists keep their capacity between searches, so once the pool has grown to
// the deepest nesting the battle reaches, borrowing allocates nothing.
//
// Searches nest: a search function asks effects and the host, which may run
// another search before the outer one is done. Every search therefore takes
// its own lists from the pool instead of sharing fixed member buffers; a
// nested search simply borrows more of them.
#pragma once

#include <memory>
#include <utility>
#include <vector>

#include "battleai/targets/searchparams.h"

namespace battleai {

class ScratchLists {
 public:
  // One borrowed list, empty when borrowed, returned when the lease ends.
  class Lease {
   public:
    Lease(const Lease&) = delete;
    Lease& operator=(const Lease&) = delete;
    Lease(Lease&& other) noexcept : pool_(other.pool_), list_(std::move(other.list_)) {}
    Lease& operator=(Lease&&) = delete;
    ~Lease() {
      if (list_) pool_->give_back(std::move(list_));
    }

    TargetList& list() { return *list_; }
    TargetList& operator*() { return *list_; }
    TargetList* operator->() { return list_.get(); }

   private:
    friend class ScratchLists;
    Lease(ScratchLists* pool, std::unique_ptr<TargetList> list)
        : pool_(pool), list_(std::move(list)) {}
    ScratchLists* pool_;
    std::unique_ptr<TargetList> list_;
  };

  ScratchLists() = default;
  ScratchLists(const ScratchLists&) = delete;
  ScratchLists& operator=(const ScratchLists&) = delete;

  Lease borrow() {
    if (free_.empty()) return Lease(this, std::make_unique<TargetList>());
    std::unique_ptr<TargetList> list = std::move(free_.back());
    free_.pop_back();
    return Lease(this, std::move(list));
  }

 private:
  void give_back(std::unique_ptr<TargetList> list) {
    list->clear();
    free_.push_back(std::move(list));
  }

  std::vector<std::unique_ptr<TargetList>> free_;
};

}  // namespace battleai
