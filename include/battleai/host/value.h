// Value: the dynamic value held by named values, data slots and inner effect
// data of host objects. It is nil, a boolean, a number or a character.
#pragma once

#include <cstddef>
#include <type_traits>
#include <variant>

namespace battleai {

class Character;

class Value {
 public:
  Value() = default;  // nil
  Value(bool b) : v_(b) {}
  Value(double d) : v_(d) {}
  Value(int i) : v_(static_cast<double>(i)) {}
  Value(long long i) : v_(static_cast<double>(i)) {}
  Value(Character* c) : v_(c) {}
  Value(std::nullptr_t) {}
  // A string or any pointer other than a character's would silently become
  // true through the bool constructor; they are not values.
  Value(const char*) = delete;
  template <typename T>
  requires(!std::is_convertible_v<T*, Character*>) Value(T*)
  = delete;

  static Value Nil() { return Value(); }

  bool is_nil() const { return std::holds_alternative<std::monostate>(v_); }
  bool is_bool() const { return std::holds_alternative<bool>(v_); }
  bool is_number() const { return std::holds_alternative<double>(v_); }
  bool is_character() const { return std::holds_alternative<Character*>(v_); }

  // Truthiness as the scripting host knows it: only nil and false are false.
  bool truthy() const {
    if (is_nil()) return false;
    if (is_bool()) return std::get<bool>(v_);
    return true;
  }

  bool as_bool() const { return is_bool() && std::get<bool>(v_); }
  // The number, or `fallback` when the value is not a number.
  double as_number(double fallback = 0) const {
    return is_number() ? std::get<double>(v_) : fallback;
  }
  // The character, or nullptr when the value is not a character.
  Character* as_character() const { return is_character() ? std::get<Character*>(v_) : nullptr; }

  bool operator==(const Value& o) const = default;

 private:
  std::variant<std::monostate, bool, double, Character*> v_;
};

}  // namespace battleai
