// The library side of guarded(): the one place where host-facing calls catch
// faults for a host built without exceptions.
#include "battleai/fault.h"

#include <exception>
#include <optional>
#include <string>

#include "battleai/error.h"
#include "battleai/layer.h"

namespace battleai {

namespace fault_internal {

bool run_guarded(const Layer& layer, void (*fn)(void*), void* ctx) {
  const FaultHandler& handler = layer.fault_handler();
  if (!handler) {
    fn(ctx);
    return true;
  }
  try {
    fn(ctx);
    return true;
  } catch (const AssertionError& e) {
    handler(FaultKind::kAssertion, e.what());
  } catch (const ConfigError& e) {
    handler(FaultKind::kConfig, e.what());
  } catch (const std::exception& e) {
    handler(FaultKind::kOther, e.what());
  } catch (...) {
    handler(FaultKind::kOther, "unknown fault");
  }
  return false;
}

}  // namespace fault_internal

void raise_assertion(const char* message) {
  throw AssertionError(message);
}

void raise_unbooted(const char* name) {
  throw AssertionError(std::string("registry entry ") + name + " used before boot created it");
}

void raise_absent_number() {
  throw std::bad_optional_access();
}

}  // namespace battleai
