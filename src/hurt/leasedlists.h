// LeasedLists: a pool of scratch vectors. A caller borrows one for as long as
// it needs it; the lease gives it back, cleared, when it ends. Vectors keep
// their capacity, so once the pool has grown to the deepest nesting the
// battle reaches, borrowing allocates nothing. Nested calls (a talent that
// deals a hurt that runs talents) simply borrow more.
#pragma once

#include <memory>
#include <utility>
#include <vector>

namespace battleai {

template <typename T>
class LeasedLists {
 public:
  class Lease {
   public:
    Lease(const Lease&) = delete;
    Lease& operator=(const Lease&) = delete;
    ~Lease() { pool_->give_back(std::move(list_)); }
    std::vector<T>& list() { return *list_; }

   private:
    friend class LeasedLists;
    Lease(LeasedLists* pool, std::unique_ptr<std::vector<T>> list)
        : pool_(pool), list_(std::move(list)) {}
    LeasedLists* pool_;
    std::unique_ptr<std::vector<T>> list_;
  };

  Lease borrow() {
    if (free_.empty()) return Lease(this, std::make_unique<std::vector<T>>());
    std::unique_ptr<std::vector<T>> list = std::move(free_.back());
    free_.pop_back();
    return Lease(this, std::move(list));
  }

 private:
  void give_back(std::unique_ptr<std::vector<T>> list) {
    list->clear();
    free_.push_back(std::move(list));
  }

  std::vector<std::unique_ptr<std::vector<T>>> free_;
};

}  // namespace battleai
