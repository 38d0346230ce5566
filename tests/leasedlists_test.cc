// The layer's scratch list pools: lists come ready with their capacity, so
// that borrowing and filling them during a battle allocates nothing, and
// nested callers never share a list.
#include "common/leasedlists.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <vector>

namespace battleai {
namespace {

TEST(LeasedListsTest, ListsReadyAndBeyondComeWithTheirCapacity) {
  constexpr std::size_t kReady = 3;
  constexpr std::size_t kCapacity = 40;
  LeasedLists<int> pool(kReady, kCapacity);
  // Nested deeper than the lists made: the later ones get the same room.
  std::vector<LeasedLists<int>::Lease> leases;
  std::vector<const std::vector<int>*> seen;
  for (std::size_t depth = 0; depth < kReady + 2; ++depth) {
    leases.push_back(pool.borrow());
    LeasedLists<int>::Lease& lease = leases.back();
    EXPECT_TRUE(lease.empty());
    EXPECT_GE(lease->capacity(), kCapacity) << "depth " << depth;
    for (const auto* other : seen)
      EXPECT_NE(other, &lease.list()) << "two callers share a list at depth " << depth;
    seen.push_back(&lease.list());
    // Filling up to the capacity keeps the storage in place.
    const int* storage = lease->data();
    for (std::size_t i = 0; i < kCapacity; ++i)
      lease->push_back(static_cast<int>(i));
    EXPECT_EQ(storage, lease->data()) << "depth " << depth;
  }
}

TEST(LeasedListsTest, ListComesBackClearedWithWhatItGrewTo) {
  LeasedLists<int> pool(1, 4);
  const std::vector<int>* list = nullptr;
  {
    LeasedLists<int>::Lease lease = pool.borrow();
    list = &lease.list();
    for (int i = 0; i < 100; ++i)
      lease->push_back(i);
  }
  LeasedLists<int>::Lease again = pool.borrow();
  EXPECT_EQ(list, &again.list());
  EXPECT_TRUE(again.empty());
  EXPECT_GE(again->capacity(), 100u);
}

// Room made while a list is out on lease reaches that list when it comes
// back; lists made later get it too.
TEST(LeasedListsTest, RoomReachesListsFreeOutAndLater) {
  LeasedLists<int> pool(2, 4);
  const std::vector<int>* out = nullptr;
  {
    LeasedLists<int>::Lease lease = pool.borrow();
    out = &lease.list();
    pool.make_room(5);  // grows to twice the capacity at the least
  }
  std::vector<LeasedLists<int>::Lease> leases;
  bool saw_out = false;
  for (int i = 0; i < 4; ++i) {
    leases.push_back(pool.borrow());
    EXPECT_GE(leases.back()->capacity(), 8u) << "list " << i;
    saw_out = saw_out || &leases.back().list() == out;
  }
  EXPECT_TRUE(saw_out);
  pool.make_room(100);
  leases.clear();
  for (int i = 0; i < 4; ++i) {
    leases.push_back(pool.borrow());
    EXPECT_GE(leases.back()->capacity(), 100u) << "list " << i;
  }
}

TEST(LeasedListsTest, MovedLeaseGivesItsListBackOnce) {
  LeasedLists<int> pool(0, 8);
  {
    LeasedLists<int>::Lease first = pool.borrow();
    first->push_back(1);
    LeasedLists<int>::Lease moved = std::move(first);
    EXPECT_EQ(1u, moved->size());
  }
  LeasedLists<int>::Lease a = pool.borrow();
  LeasedLists<int>::Lease b = pool.borrow();
  EXPECT_NE(&a.list(), &b.list());
  EXPECT_TRUE(a.empty());
  EXPECT_TRUE(b.empty());
}

// A copy of a host list holds its elements after the host's list has gone
// (the host reuses its storage): in place up to N elements, in a leased
// list beyond, which goes back to the pool with the copy.
TEST(LeasedListsTest, ListCopyOutlivesTheListItCopies) {
  LeasedLists<int> pool(1, 4);
  for (const std::size_t size : {std::size_t{0}, std::size_t{1}, std::size_t{4}, std::size_t{5},
                                 std::size_t{40}}) {
    SCOPED_TRACE(size);
    std::vector<int> host(size);
    for (std::size_t i = 0; i < size; ++i)
      host[i] = static_cast<int>(i) + 1;
    const int* held = nullptr;
    {
      const ListCopy<int, 4> copy(pool, host);
      std::fill(host.begin(), host.end(), -1);
      ASSERT_EQ(copy.items().size(), size);
      int want = 1;
      for (int v : copy)
        EXPECT_EQ(v, want++);
      held = copy.items().data();
    }
    // The pool's one list: the copy's own storage when it was leased.
    LeasedLists<int>::Lease again = pool.borrow();
    EXPECT_TRUE(again.empty());
    EXPECT_EQ(again.list().data() == held, size > 4);
  }
}

}  // namespace
}  // namespace battleai
