// Faults the host sees. A host built without exceptions cannot catch the
// layer's AssertionError or ConfigError; it sets BootOptions::fault_handler
// and calls the layer's entries through guarded(): a fault inside the entry
// is caught inside the library, handed to the handler (kind and message),
// and guarded() returns the neutral answer the host passes (the entry's
// do-nothing answer). Without a handler, faults propagate as exceptions.
//
// This header compiles without exceptions. The callable runs inside the
// library's catch: it should only call the entry (a fault unwinds through
// it, and a translation unit built without exceptions runs no destructors
// of its own on the way).
#pragma once

#include <functional>
#include <string_view>

namespace battleai {

class Layer;

enum class FaultKind {
  kAssertion,  // AssertionError: a programming fault the layer asserts against
  kConfig,     // ConfigError: bad configuration met while running
  kOther,      // any other exception
};

using FaultHandler = std::function<void(FaultKind kind, std::string_view message)>;

namespace fault_internal {
// Runs fn(ctx) under the layer's fault handler: true when it returned, false
// when a fault was handed to the handler. Defined in the library.
bool run_guarded(const Layer& layer, void (*fn)(void*), void* ctx);
}  // namespace fault_internal

// Calls f() (which calls one layer entry) and answers what it returns, or
// `neutral` after a fault went to the layer's handler.
template <typename R, typename F>
R guarded(const Layer& layer, R neutral, F&& f) {
  R out = neutral;
  auto call = [&out, &f] { out = f(); };
  using Call = decltype(call);
  const bool ran = fault_internal::run_guarded(
      layer, [](void* ctx) { (*static_cast<Call*>(ctx))(); }, &call);
  return ran ? out : neutral;
}

// The same for an entry that answers nothing; false after a fault.
template <typename F>
bool guarded(const Layer& layer, F&& f) {
  auto call = [&f] { f(); };
  using Call = decltype(call);
  return fault_internal::run_guarded(
      layer, [](void* ctx) { (*static_cast<Call*>(ctx))(); }, &call);
}

}  // namespace battleai
