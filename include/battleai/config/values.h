// Value types of decoded configuration records. Every number is a double; a
// field the record does not hold is "absent", which the types keep apart from
// 0 and from an empty list. Lists are views into storage owned by whoever
// decoded the record (the loaded data or a per-record cache), so copying a
// record or a list never copies numbers.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace battleai {

// Raises std::bad_optional_access (out of line: the headers also compile
// without exceptions).
[[noreturn]] void raise_absent_number();

// A number that may be absent (missing field, missing position or JSON null).
// It reads like std::optional<double> (has_value, value_or, *, ==; an absent
// number equals no number) but takes 8 bytes: absence is kept as a NaN that
// no JSON text can produce. It has no ordering: compare value_or(...) so that
// the reader says what absence means.
class OptNum {
 public:
  constexpr OptNum() = default;
  constexpr OptNum(std::nullopt_t) {}
  constexpr OptNum(double v) : v_(v) {}

  constexpr bool has_value() const { return std::bit_cast<std::uint64_t>(v_) != kAbsentBits; }
  constexpr explicit operator bool() const { return has_value(); }
  // The number; only valid when has_value().
  constexpr double operator*() const { return v_; }
  constexpr double value_or(double fallback) const { return has_value() ? v_ : fallback; }
  double value() const {
    if (!has_value()) raise_absent_number();
    return v_;
  }

  friend constexpr bool operator==(OptNum a, std::nullopt_t) { return !a.has_value(); }
  friend constexpr bool operator==(OptNum a, double b) { return a.has_value() && a.v_ == b; }
  friend constexpr bool operator==(OptNum a, OptNum b) {
    return a.has_value() == b.has_value() && (!a.has_value() || a.v_ == b.v_);
  }

 private:
  static constexpr std::uint64_t kAbsentBits = 0x7ff8dead0000beefULL;
  double v_ = std::bit_cast<double>(kAbsentBits);
};

// A list that may be absent. Positions passed to pos() count from 1, as the
// configuration counts them; operator[] counts from 0.
template <typename T>
class ConfList {
 public:
  constexpr ConfList() = default;
  explicit constexpr ConfList(std::span<const T> items)
      : data_(items.data()), size_(static_cast<std::uint32_t>(items.size())), present_(true) {}

  bool present() const { return present_; }
  std::size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  const T& operator[](std::size_t i) const { return data_[i]; }
  std::span<const T> items() const { return {data_, size_}; }
  const T* begin() const { return data_; }
  const T* end() const { return data_ + size_; }

  // Element at 1-based position `n`, or nullptr past the end.
  const T* pos(std::size_t n) const { return n >= 1 && n <= size_ ? data_ + (n - 1) : nullptr; }

 private:
  const T* data_ = nullptr;
  std::uint32_t size_ = 0;
  bool present_ = false;
};

// A list of numbers.
class NumList : public ConfList<double> {
 public:
  using ConfList<double>::ConfList;
  // Number at 1-based position `n`, absent past the end.
  OptNum num(std::size_t n) const {
    const double* p = pos(n);
    return p ? OptNum(*p) : std::nullopt;
  }
};

// A list of number lists (e.g. `param`, `tok`, the conversion pairs).
using NumLists = ConfList<NumList>;

// A field that holds a number or a list of numbers (e.g. skill cast
// parameters, hurt `conf` position 42), or nothing.
class NumOrList {
 public:
  constexpr NumOrList() = default;
  static NumOrList of_number(double v) { return NumOrList(v); }
  static NumOrList of_list(NumList l) { return NumOrList(l); }

  bool present() const { return kind_ != Kind::kAbsent; }
  bool is_number() const { return kind_ == Kind::kNumber; }
  bool is_list() const { return kind_ == Kind::kList; }
  // The number; 0 unless is_number().
  double number() const { return number_; }
  // The list; absent unless is_list().
  const NumList& list() const { return list_; }
  // The number itself, or element 1 of the list; absent for an empty list.
  OptNum first() const { return is_number() ? OptNum(number_) : list_.num(1); }

 private:
  enum class Kind : std::uint8_t { kAbsent, kNumber, kList };
  explicit NumOrList(double v) : kind_(Kind::kNumber), number_(v) {}
  explicit NumOrList(NumList l) : kind_(Kind::kList), list_(l) {}

  Kind kind_ = Kind::kAbsent;
  double number_ = 0;
  NumList list_;
};

// A record field read by its name (the accessors by name of hurt and effect
// exec records): absent, a number, a list of numbers, a list of number
// lists, or "other": a field the record holds whose value is read only
// through the record's typed members (`conf`, `innereffs`) or not at all (a
// field the layer does not decode). It reads like NumOrList.
class FieldValue {
 public:
  FieldValue() = default;
  FieldValue(const NumOrList& v) : value_(v) {}  // implicit: a number or a list
  static FieldValue of_lists(const NumLists& l) {
    FieldValue f;
    f.lists_ = l;
    f.kind_ = Kind::kLists;
    return f;
  }
  static FieldValue of_other() {
    FieldValue f;
    f.kind_ = Kind::kOther;
    return f;
  }

  bool present() const { return kind_ != Kind::kValue || value_.present(); }
  bool is_number() const { return kind_ == Kind::kValue && value_.is_number(); }
  bool is_list() const { return kind_ == Kind::kValue && value_.is_list(); }
  bool is_lists() const { return kind_ == Kind::kLists; }
  bool is_other() const { return kind_ == Kind::kOther; }
  // As NumOrList: 0 unless is_number(); absent unless is_list().
  double number() const { return value_.number(); }
  const NumList& list() const { return value_.list(); }
  OptNum first() const { return value_.first(); }
  // The lists; absent unless is_lists().
  const NumLists& lists() const { return lists_; }

 private:
  enum class Kind : std::uint8_t { kValue, kLists, kOther };
  Kind kind_ = Kind::kValue;
  NumOrList value_;
  NumLists lists_;
};

}  // namespace battleai
