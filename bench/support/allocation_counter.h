#pragma once

// Counts calls of the global operator new on each thread, for benchmarks
// that report allocations per operation. Include it from exactly one
// source file of a benchmark binary: it replaces the global allocation
// functions.

#include <cstdint>
#include <cstdlib>
#include <new>

namespace bench {

inline thread_local int64_t tAllocations = 0;

// The calls of operator new made on this thread so far.
inline int64_t AllocationCount() { return tAllocations; }

}  // namespace bench

// GCC cannot see that the replaced new and delete pair with malloc and
// free once both are inlined, and warns.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif

void* operator new(std::size_t size) {
  ++bench::tAllocations;
  if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
