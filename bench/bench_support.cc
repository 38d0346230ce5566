#include "bench_support.h"

#include "allocation_sides.h"

#include <cstdlib>
#include <new>

namespace {

// Counted by the replaced operator new below, per thread: threads of a
// batch benchmark that allocate do not contend for one counter.
thread_local long long t_allocations = 0;

}  // namespace

// The replacements pair malloc with free; GCC takes free in a replaced
// operator delete for a mismatch with operator new.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif

void* operator new(std::size_t size) {
  t_allocations += 1;
  battleai::bench::note_allocation();
  if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
  return operator new(size);
}
void operator delete(void* p) noexcept {
  std::free(p);
}
void operator delete[](void* p) noexcept {
  std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
  std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
  std::free(p);
}

namespace battleai::bench {

long long allocations() {
  return t_allocations;
}

BootOptions SampleBootOptions(const HostServices& host, Console& console) {
  BootOptions options;
  options.platform = "SERVER";
  options.mainfilepath = "/srv/battleai/ai/main.mod";
  options.host = host;
  options.console = &console;
  options.configfolder = BATTLEAI_EXAMPLES_DIR;
  return options;
}

}  // namespace battleai::bench
