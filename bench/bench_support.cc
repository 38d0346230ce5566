#include "bench_support.h"

#include "allocation_sides.h"

#include <cstdlib>
#include <new>

#if defined(__GLIBC__)
#include <malloc.h>
#define BATTLEAI_LIVE_BYTES 1
#else
#define BATTLEAI_LIVE_BYTES 0
#endif

namespace {

// Counted by the replaced operator new below, per thread: threads of a
// batch benchmark that allocate do not contend for one counter.
thread_local long long t_allocations = 0;
// Bytes of the blocks this thread holds (their usable sizes), where the C
// library tells a block's size; a block freed by another thread than the
// one that made it is counted on the freeing thread.
thread_local long long t_live_bytes = 0;

void note_free(void* p) {
#if BATTLEAI_LIVE_BYTES
  if (p != nullptr) t_live_bytes -= static_cast<long long>(malloc_usable_size(p));
#else
  (void)p;
#endif
}

}  // namespace

// The replacements pair malloc with free; GCC takes free in a replaced
// operator delete for a mismatch with operator new.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif

void* operator new(std::size_t size) {
  t_allocations += 1;
  battleai::bench::note_allocation();
  if (void* p = std::malloc(size == 0 ? 1 : size)) {
#if BATTLEAI_LIVE_BYTES
    t_live_bytes += static_cast<long long>(malloc_usable_size(p));
#endif
    return p;
  }
  throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
  return operator new(size);
}
void operator delete(void* p) noexcept {
  note_free(p);
  std::free(p);
}
void operator delete[](void* p) noexcept {
  note_free(p);
  std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
  note_free(p);
  std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
  note_free(p);
  std::free(p);
}

namespace battleai::bench {

long long allocations() {
  return t_allocations;
}

long long live_bytes() {
  return t_live_bytes;
}

bool counts_bytes() {
  return BATTLEAI_LIVE_BYTES != 0;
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
