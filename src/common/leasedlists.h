// LeasedLists: a pool of scratch vectors. A caller borrows one for as long as
// it needs it; the lease gives it back, cleared, when it ends. Vectors keep
// their capacity, so once the pool has grown to the deepest nesting the
// battle reaches, borrowing allocates nothing.
//
// Callers nest (a search asks effects and the host, which may run another
// search; a talent deals a hurt that runs talents), so every caller takes
// its own lease instead of sharing a fixed buffer; a nested caller simply
// borrows more. A pool belongs to one layer and is not shared across
// threads.
#pragma once

#include <memory>
#include <utility>
#include <vector>

namespace battleai {

template <typename T>
class LeasedLists {
 public:
  using List = std::vector<T>;

  // One borrowed list, empty when borrowed, returned when the lease ends.
  // The pool must outlive its leases.
  class Lease {
   public:
    Lease(const Lease&) = delete;
    Lease& operator=(const Lease&) = delete;
    Lease(Lease&& other) noexcept : pool_(other.pool_), list_(std::move(other.list_)) {}
    Lease& operator=(Lease&&) = delete;
    ~Lease() {
      if (list_) pool_->give_back(std::move(list_));
    }

    List& list() { return *list_; }
    List& operator*() { return *list_; }
    List* operator->() { return list_.get(); }

    bool empty() const { return list_->empty(); }
    typename List::const_iterator begin() const { return list_->begin(); }
    typename List::const_iterator end() const { return list_->end(); }

   private:
    friend class LeasedLists;
    Lease(LeasedLists* pool, std::unique_ptr<List> list) : pool_(pool), list_(std::move(list)) {}
    LeasedLists* pool_;
    std::unique_ptr<List> list_;
  };

  LeasedLists() = default;
  LeasedLists(const LeasedLists&) = delete;
  LeasedLists& operator=(const LeasedLists&) = delete;

  Lease borrow() {
    if (free_.empty()) return Lease(this, std::make_unique<List>());
    std::unique_ptr<List> list = std::move(free_.back());
    free_.pop_back();
    return Lease(this, std::move(list));
  }

 private:
  void give_back(std::unique_ptr<List> list) {
    list->clear();
    free_.push_back(std::move(list));
  }

  std::vector<std::unique_ptr<List>> free_;
};

}  // namespace battleai
