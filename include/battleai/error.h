// Errors raised by the layer.
#pragma once

#include <stdexcept>
#include <string>

namespace battleai {

// A programming fault that the layer asserts against ("innereff id different!",
// "hurtdata method(x) not found!", ...). what() is exactly the message.
class AssertionError : public std::logic_error {
 public:
  explicit AssertionError(const std::string& message) : std::logic_error(message) {}
};

// Bad configuration: a missing table file, malformed JSON, or a record whose
// field has the wrong kind. what() names the file (or the record kind and id
// in per-record mode) and, where known, the record id, field and byte offset.
class ConfigError : public std::runtime_error {
 public:
  explicit ConfigError(const std::string& message) : std::runtime_error(message) {}
};

// Raises AssertionError(message); out of line, so that this header also
// compiles in a host built without exceptions.
[[noreturn]] void raise_assertion(const char* message);

// Raises AssertionError(message) when `condition` is false.
inline void ai_assert(bool condition, const char* message) {
  if (!condition) raise_assertion(message);
}

}  // namespace battleai
