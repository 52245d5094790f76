#pragma once

// The measuring loop of the route benchmarks: a search and its A*
// yardstick timed in turn, once a benchmark iteration, after a few untimed
// warm-up runs, with the counters both benchmarks print.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>

// Counts allocations, so a binary that includes this includes no other
// file of allocation_counter.h's kind.
#include "bench/support/allocation_counter.h"

namespace bench {

inline constexpr int kRouteBenchWarmUps = 3;

// One search's outcome, as both sides report it.
struct RouteBenchRun {
  bool found = false;
  int32_t expansions = 0;
};

// Times `search` and `astar` in turn, once a benchmark iteration, after a
// few untimed warm-up runs, and writes the counters.
template <class Search, class AStar>
inline void RouteBenchMeasure(benchmark::State& state, Search&& search, AStar&& astar, int32_t yieldEvery = 0) {
  RouteBenchRun s, a;
  for (int i = 0; i < kRouteBenchWarmUps; ++i) {
    s = search();
    a = astar();
  }
  if (s.found != a.found) {
    state.SkipWithError("the search and the A* disagree on whether a route exists");
    return;
  }
  double searchSeconds = 0, astarSeconds = 0;
  int64_t allocations = 0;
  for (auto _ : state) {
    const int64_t before = bench::AllocationCount();
    const auto t0 = std::chrono::steady_clock::now();
    s = search();
    const auto t1 = std::chrono::steady_clock::now();
    allocations += bench::AllocationCount() - before;
    a = astar();
    const auto t2 = std::chrono::steady_clock::now();
    searchSeconds += std::chrono::duration<double>(t1 - t0).count();
    astarSeconds += std::chrono::duration<double>(t2 - t1).count();
  }
  const double n = static_cast<double>(state.iterations());
  if (n == 0) return;
  const double searchNs = searchSeconds * 1e9 / n / std::max(s.expansions, 1);
  const double astarNs = astarSeconds * 1e9 / n / std::max(a.expansions, 1);
  state.counters["found"] = s.found ? 1 : 0;
  state.counters["expansions"] = s.expansions;
  state.counters["ns_per_exp"] = searchNs;
  state.counters["astar_expansions"] = a.expansions;
  state.counters["astar_ns_per_exp"] = astarNs;
  state.counters["x_astar"] = astarNs > 0 ? searchNs / astarNs : 0;
  state.counters["allocs"] = static_cast<double>(allocations) / n;
  if (yieldEvery > 0) state.counters["frames"] = (s.expansions + yieldEvery - 1) / yieldEvery;
}

}  // namespace bench
