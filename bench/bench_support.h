// What the benchmark programs share: a count of the program's heap
// allocations, a console that drops every line, and the boot options of a
// server layer on the sample configuration.
//
// A program that links bench_support.cc has its global operator new and
// delete replaced by ones that count every allocation, per thread; a
// benchmark reads the count before and after its timed loop (see
// AllocationMeter), and may ask which side made them (allocation_sides.h).
#pragma once

#include <benchmark/benchmark.h>

#include <string_view>

#include "battleai/boot/boot.h"
#include "battleai/platform.h"

namespace battleai::bench {

// Heap allocations made by this thread so far.
long long allocations();

// Bytes of the heap blocks this thread holds now (made through operator
// new, at the sizes the C library gives them), and whether they are
// counted at all (glibc tells a block's size; elsewhere they stay 0).
long long live_bytes();
bool counts_bytes();

// Counts the allocations from its construction on.
class AllocationMeter {
 public:
  AllocationMeter() : start_(allocations()) {}

  // Allocations since construction per iteration of `state`'s timed loop.
  double per_iteration(const benchmark::State& state) const {
    return static_cast<double>(allocations() - start_) / static_cast<double>(state.iterations());
  }

 private:
  long long start_;
};

class QuietConsole : public Console {
 public:
  void print(std::string_view) override {}
};

// Options that boot a server layer over `host` on the sample configuration,
// printing on `console` (which must outlive the layer).
BootOptions SampleBootOptions(const HostServices& host, Console& console);

}  // namespace battleai::bench
