// InnerEffectLists: leased copies of the host's inner effect lists.
//
// A list that the host hands out is valid only until the layer's next call
// into the host. A loop that calls the host (to run an execution, read a
// value, change inner data, ...) therefore walks a copy: copy() borrows a
// list from the pool, fills it with the host's list and gives it back,
// cleared, when the lease ends. Lists keep their capacity, so once the pool
// has grown to the deepest nesting a battle reaches, copying allocates
// nothing. Loops nest (an execution may run another effect's loop), so every
// loop takes its own lease.
#pragma once

#include <memory>
#include <utility>
#include <vector>

#include "battleai/host/objects.h"

namespace battleai {

class InnerEffectLists {
 public:
  using List = std::vector<InnerEffect*>;

  // One borrowed list, returned to the pool when the lease ends.
  class Lease {
   public:
    Lease(const Lease&) = delete;
    Lease& operator=(const Lease&) = delete;
    Lease(Lease&& other) noexcept : pool_(other.pool_), list_(std::move(other.list_)) {}
    Lease& operator=(Lease&&) = delete;
    ~Lease() {
      if (list_) pool_->give_back(std::move(list_));
    }

    bool empty() const { return list_->empty(); }
    List::const_iterator begin() const { return list_->begin(); }
    List::const_iterator end() const { return list_->end(); }

   private:
    friend class InnerEffectLists;
    Lease(InnerEffectLists* pool, std::unique_ptr<List> list)
        : pool_(pool), list_(std::move(list)) {}
    InnerEffectLists* pool_;
    std::unique_ptr<List> list_;
  };

  InnerEffectLists() = default;
  InnerEffectLists(const InnerEffectLists&) = delete;
  InnerEffectLists& operator=(const InnerEffectLists&) = delete;

  // A copy of `hostlist`, valid for as long as the lease lives.
  Lease copy(InnerEffectList hostlist) {
    std::unique_ptr<List> list;
    if (free_.empty()) {
      list = std::make_unique<List>();
    } else {
      list = std::move(free_.back());
      free_.pop_back();
    }
    list->assign(hostlist.begin(), hostlist.end());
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
