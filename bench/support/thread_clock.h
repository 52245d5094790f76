#pragma once

// The calling thread's CPU clock, for benchmarks that time two runs of the
// same work side by side on one thread.

#include <ctime>

namespace tolvane::bench {

// CPU seconds the calling thread has used.
inline double ThreadSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

}  // namespace tolvane::bench
