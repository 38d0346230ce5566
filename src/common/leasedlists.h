// LeasedLists: a pool of scratch vectors. A caller borrows one for as long as
// it needs it; the lease gives it back, cleared, when it ends. Vectors keep
// their capacity, so once the pool has grown to the deepest nesting the
// battle reaches, borrowing allocates nothing.
//
// A pool is made with a number of lists ready and the capacity each list
// takes when it is made (LeasedLists(lists, capacity)), and grows that
// capacity when the battle grows (make_room(), called as characters join):
// borrowing and filling then allocate nothing on the hit and tick paths. A
// caller that nests deeper than the lists made gets a new list of the
// pool's capacity; a list filled beyond its capacity grows once and keeps
// what it grew to.
//
// Callers nest (a search asks effects and the host, which may run another
// search; a talent deals a hurt that runs talents), so every caller takes
// its own lease instead of sharing a fixed buffer; a nested caller simply
// borrows more. A pool belongs to one layer and is not shared across
// threads.
#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <span>
#include <utility>
#include <vector>

namespace battleai {

// The sizes the layer's pools are made with: a list of characters holds a
// battle of up to 256 characters (both sides, waves, and summons dead and
// alive: a long battle of summoners runs past a hundred), a list of one
// character's inner effects, talents or pick candidates 16; a pool has 8
// lists ready, more than the searches, hurts and effects of a battle nest.
// Pools of characters grow as more characters join (make_room).
inline constexpr std::size_t kScratchCharacters = 256;
inline constexpr std::size_t kScratchPerCharacter = 16;
inline constexpr std::size_t kScratchLists = 8;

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
    Lease(Lease&& other) noexcept : pool_(other.pool_), list_(std::exchange(other.list_, nullptr)) {}
    Lease& operator=(Lease&&) = delete;
    ~Lease() {
      if (list_) pool_->give_back(list_);
    }

    List& list() { return *list_; }
    List& operator*() { return *list_; }
    List* operator->() { return list_; }

    bool empty() const { return list_->empty(); }
    typename List::const_iterator begin() const { return list_->begin(); }
    typename List::const_iterator end() const { return list_->end(); }

   private:
    friend class LeasedLists;
    Lease(LeasedLists* pool, List* list) : pool_(pool), list_(list) {}
    LeasedLists* pool_;
    List* list_;
  };

  // `lists` lists made now, and every list (these and later ones) made
  // with room for `capacity` elements.
  explicit LeasedLists(std::size_t lists = 0, std::size_t capacity = 0) : capacity_(capacity) {
    for (std::size_t i = 0; i < lists; ++i)
      free_.push_back(make());
  }
  LeasedLists(const LeasedLists&) = delete;
  LeasedLists& operator=(const LeasedLists&) = delete;

  // Room for `count` elements in every list, made now or later, without
  // allocating; capacity grows to twice what it was at the least, so that
  // a pool grows a few times in a battle. A list out on lease now is grown
  // when it comes back.
  void make_room(std::size_t count) {
    if (count <= capacity_) return;
    capacity_ = count > 2 * capacity_ ? count : 2 * capacity_;
    for (List* list : free_)
      list->reserve(capacity_);
  }

  Lease borrow() {
    if (free_.empty()) free_.push_back(make());
    List* list = free_.back();
    free_.pop_back();
    return Lease(this, list);
  }

 private:
  // A new list of the pool's capacity, owned by the pool. The free list
  // keeps room for every list made, so that giving one back does not
  // allocate.
  List* make() {
    made_.push_back(std::make_unique<List>());
    List* list = made_.back().get();
    list->reserve(capacity_);
    if (free_.capacity() < made_.size()) free_.reserve(2 * made_.size());
    return list;
  }

  void give_back(List* list) {
    list->clear();
    if (list->capacity() < capacity_) list->reserve(capacity_);
    free_.push_back(list);
  }

  std::size_t capacity_;
  std::vector<std::unique_ptr<List>> made_;  // every list, out on lease or not
  std::vector<List*> free_;
};

// A copy of a host list taken before a loop that calls the host: held in
// place when it has at most N elements (the common case, which then costs a
// plain copy), in a list leased from `pool` otherwise. Neither allocates once
// the pool has grown. The pool must outlive the copy.
template <typename T, std::size_t N>
class ListCopy {
 public:
  ListCopy(LeasedLists<T>& pool, std::span<const T> from) {
    if (from.size() <= N) {
      T* out = local_;
      for (const T& each : from)
        *out++ = each;
      items_ = {local_, from.size()};
    } else {
      lease_.emplace(pool.borrow());
      (*lease_)->assign(from.begin(), from.end());
      items_ = **lease_;
    }
  }
  ListCopy(const ListCopy&) = delete;
  ListCopy& operator=(const ListCopy&) = delete;

  std::span<const T> items() const { return items_; }
  const T* begin() const { return items_.data(); }
  const T* end() const { return items_.data() + items_.size(); }

 private:
  T local_[N];
  std::optional<typename LeasedLists<T>::Lease> lease_;
  std::span<const T> items_;
};

}  // namespace battleai
