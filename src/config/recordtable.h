// Storage of decoded records: the pool that holds their lists and the table
// that finds a record by identifier.
#pragma once

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <span>
#include <type_traits>
#include <utility>
#include <vector>

#include "battleai/config/values.h"
#include "common/fpconv.h"

namespace battleai {

// Holds lists of T written one at a time. A finished list never moves, so
// records keep plain views of it; the pool frees everything when destroyed.
template <typename T>
class ListPool {
 public:
  ListPool() = default;
  ListPool(ListPool&& other) noexcept { *this = std::move(other); }
  ListPool& operator=(ListPool&& other) noexcept {
    blocks_ = std::move(other.blocks_);
    block_ = std::exchange(other.block_, nullptr);
    start_ = std::exchange(other.start_, 0);
    used_ = std::exchange(other.used_, 0);
    capacity_ = std::exchange(other.capacity_, 0);
    other.blocks_.clear();
    return *this;
  }
  ListPool(const ListPool&) = delete;
  ListPool& operator=(const ListPool&) = delete;

  // Starts a list; at most one list of a pool is open at a time.
  void begin() { start_ = used_; }
  void push(const T& v) {
    if (used_ == capacity_) grow();
    block_[used_++] = v;
  }
  // The open list's elements, still writable (e.g. to sort them).
  std::span<T> open() { return {block_ + start_, used_ - start_}; }
  // Keeps only the first `n` elements of the open list.
  void truncate(std::size_t n) { used_ = start_ + n; }
  // Closes the open list and returns its elements.
  std::span<const T> finish() { return {block_ + start_, used_ - start_}; }
  // Drops every list (only for owners that no longer hand out views).
  void clear() {
    if (blocks_.size() > 1) blocks_.erase(blocks_.begin(), blocks_.end() - 1);
    start_ = used_ = 0;
  }

 private:
  // Blocks start small, so that a few records (one per-record lookup, a
  // small table) cost little, and double up to kBlock.
  static constexpr std::size_t kFirstBlock = 256;
  static constexpr std::size_t kBlock = std::size_t{1} << 16;

  // Moves the open list into a fresh block large enough to keep growing.
  void grow() {
    const std::size_t open = used_ - start_;
    const std::size_t next = std::clamp(capacity_ * 2, kFirstBlock, kBlock);
    const std::size_t capacity = std::max(next, open * 4);
    auto block = std::make_unique_for_overwrite<T[]>(capacity);
    std::copy(block_ + start_, block_ + used_, block.get());
    if (start_ == 0 && !blocks_.empty()) blocks_.pop_back();  // held only the open list
    block_ = block.get();
    blocks_.push_back(std::move(block));
    start_ = 0;
    used_ = open;
    capacity_ = capacity;
  }

  std::vector<std::unique_ptr<T[]>> blocks_;
  T* block_ = nullptr;
  std::size_t start_ = 0;
  std::size_t used_ = 0;
  std::size_t capacity_ = 0;
};

// The hash of a record identifier: equal ids hash alike (-0 and 0 are one
// id), and it is the same on every platform. Whole identifiers hash to
// themselves with their high bits folded in, so that runs of consecutive ids
// land in consecutive slots and strided ids still spread; others hash by
// their bits.
inline std::uint64_t whole_id_hash(std::uint64_t k) {
  return k ^ (k >> 7) ^ (k >> 17);
}
inline std::uint64_t bits_id_hash(double id) {
  std::uint64_t x = std::bit_cast<std::uint64_t>(id == 0 ? 0.0 : id);
  x ^= x >> 33;
  x *= 0xff51afd7ed558ccdULL;
  x ^= x >> 33;
  return x;
}
inline std::uint64_t id_hash(double id) {
  std::int64_t k = 0;
  if (truncate_below_2p53(id, k) && static_cast<double>(k) == id) {
    return whole_id_hash(static_cast<std::uint64_t>(k));
  }
  return bits_id_hash(id);
}

// id_hash as the hasher of a standard container keyed by identifier.
struct IdHash {
  std::size_t operator()(double id) const noexcept { return static_cast<std::size_t>(id_hash(id)); }
};

// Maps record identifiers (whole or not) to small indexes. Open addressing
// over id_hash with linear probing at most half full; a lookup costs one
// hash and a short probe. Lookups are inline: record lookups run many times
// a tick.
class IdIndex {
 public:
  static constexpr std::uint32_t kNone = UINT32_MAX;

  // Stores `index` under `id` and returns the index stored before, or kNone.
  std::uint32_t insert(double id, std::uint32_t index);
  std::uint32_t find(double id) const { return find_hashed(id, id_hash(id)); }
  // The index of floor(id), the floor taken on the way (for ids that are
  // floored before their lookup).
  std::uint32_t find_floor(double id) const {
    // Below 2^53 the floor is the truncation: one conversion gives the key
    // and its hash.
    std::int64_t k = 0;
    if (truncate_below_2p53(id, k)) {
      return find_hashed(static_cast<double>(k), whole_id_hash(static_cast<std::uint64_t>(k)));
    }
    return find(std::floor(id));
  }
  void reserve(std::size_t count);

 private:
  struct Slot {
    double id = 0;
    std::uint32_t index = kNone;
  };
  std::uint32_t find_hashed(double id, std::uint64_t hash) const {
    const Slot* slots = slots_.data();
    if (slots == nullptr) return kNone;
    std::size_t i = static_cast<std::size_t>(hash) & mask_;
    while (slots[i].index != kNone && !(slots[i].id == id))
      i = (i + 1) & mask_;
    return slots[i].index;
  }
  std::size_t probe(double id) const;

  std::vector<Slot> slots_;
  std::size_t mask_ = 0;  // slots_.size() - 1: the size is a power of 2
  std::size_t count_ = 0;
};

// The records of one table, in the order the file gives them (a later
// duplicate identifier replaces the earlier record in place). Records are
// stored in fixed chunks, so filing one never moves the others.
template <typename R>
class RecordTable {
  static_assert(std::is_trivially_destructible_v<R>, "records hold views, never owners");

 public:
  RecordTable() = default;
  RecordTable(RecordTable&&) noexcept = default;
  RecordTable& operator=(RecordTable&&) noexcept = default;

  const R* find(double id) const { return at(index_.find(id)); }
  // The record of floor(id).
  const R* find_floor(double id) const { return at(index_.find_floor(id)); }
  std::size_t size() const { return size_; }
  const R& operator[](std::size_t i) const { return slot(i); }
  template <typename F>
  void for_each(F&& f) const {
    for (std::size_t i = 0; i < size_; ++i)
      f(slot(i));
  }

  // Decoding writes the next record in place: start() gives it, commit()
  // files it under its id (a duplicate id replaces the earlier record) or
  // abandon() drops it.
  R& start() {
    if (size_ == chunks_.size() * kChunk) {
      chunks_.push_back(std::make_unique_for_overwrite<Chunk>());
    }
    return *new (&slot(size_++)) R();
  }
  // Drops the record start() gave, unfiled.
  void abandon() { --size_; }
  void commit() {
    const auto last = static_cast<std::uint32_t>(size_ - 1);
    const std::uint32_t before = index_.insert(slot(last).id, last);
    if (before == IdIndex::kNone) return;
    index_.insert(slot(last).id, before);
    slot(before) = slot(last);
    --size_;
  }

 private:
  static constexpr std::size_t kChunk = 256;
  struct Chunk {
    alignas(R) std::byte bytes[kChunk * sizeof(R)];
  };
  const R* at(std::uint32_t i) const { return i == IdIndex::kNone ? nullptr : &slot(i); }
  R& slot(std::size_t i) const {
    return std::launder(reinterpret_cast<R*>(chunks_[i / kChunk]->bytes))[i % kChunk];
  }

  std::vector<std::unique_ptr<Chunk>> chunks_;
  std::size_t size_ = 0;
  IdIndex index_;
};

}  // namespace battleai
