// Which side of a battle made a heap allocation: the layer or the engine.
//
// An allocation belongs to the side whose code is the innermost frame of
// this project on the call stack when operator new runs: the layer's
// (namespace battleai) or the engine's (battleai::engine). Frames outside
// the project (the standard library, the benchmark program) are passed
// over, and so are inline and template functions (weak symbols): they are
// compiled into their callers' objects, so the function that called them
// decides. A vector of the engine's that grows in a layer search is the
// layer's allocation; a value the engine builds with an inline function
// from the layer's headers is the engine's.
//
// The counting operator new of bench_support.cc asks note_allocation() for
// every allocation; while an AllocationSides lives on a thread, that
// thread's allocations are unwound (backtrace) and looked up in the
// program's own symbol table (read once from /proc/self/exe). Unwinding
// costs microseconds, so only a benchmark that counts allocations turns it
// on, and only around its measured loop. A program without a symbol table
// (stripped), or a system without ELF and glibc's backtrace, attributes
// nothing (available() is false).
//
// Nothing here changes the engine or the layer: the attribution is the
// benchmark program's alone.
#pragma once

namespace battleai::bench {

class AllocationSides {
 public:
  // Starts attributing this thread's allocations; the table of the
  // program's functions is read on first use. One at a time per thread.
  AllocationSides();
  ~AllocationSides();
  AllocationSides(const AllocationSides&) = delete;
  AllocationSides& operator=(const AllocationSides&) = delete;

  // False when this program's functions cannot be told apart.
  static bool available();

  // Allocations of this thread since construction.
  long long layer() const { return layer_; }
  long long engine() const { return engine_; }
  long long other() const { return other_; }  // no frame of the project

 private:
  friend void note_allocation();
  long long layer_ = 0;
  long long engine_ = 0;
  long long other_ = 0;
};

// Called by the counting operator new for every allocation.
void note_allocation();

}  // namespace battleai::bench
