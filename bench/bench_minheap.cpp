// MinHeap against std::priority_queue: 10^5 adds then pops, and removal of
// scattered members.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <functional>
#include <queue>
#include <vector>

#include "base/containers/min_heap.h"

namespace {

// Times MinHeap on one repeatable sequence of pseudo-random costs: filling and draining it, the
// same work on a standard queue, and removing every 97th cost by value. Costs builds the sequence
// before timing starts, and the popped sum goes to DoNotOptimize so that the compiler has to keep
// the work.
std::vector<int32_t> Costs(int64_t n) {
  std::vector<int32_t> v(static_cast<size_t>(n));
  uint32_t x = 777;
  for (auto& c : v) {
    x = x * 1664525u + 1013904223u;
    // Dropping the low 12 bits leaves 20, so costs run from 0 to 1048575 and are never negative;
    // the first is 2307240148 >> 12 = 563291.
    c = static_cast<int32_t>(x >> 12);
  }
  return v;
}

void BM_MinHeapAddPop(benchmark::State& state) {
  const auto costs = Costs(state.range(0));
  CommonLang::MinHeap<int32_t> heap;
  for (auto _ : state) {
    for (int32_t c : costs) heap.Add(c);
    int64_t sum = 0;
    while (heap.Count() > 0) sum += heap.Pop();
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_PriorityQueueAddPop(benchmark::State& state) {
  const auto costs = Costs(state.range(0));
  for (auto _ : state) {
    std::priority_queue<int32_t, std::vector<int32_t>, std::greater<>> heap;
    for (int32_t c : costs) heap.push(c);
    int64_t sum = 0;
    while (!heap.empty()) {
      sum += heap.top();
      heap.pop();
    }
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_MinHeapRemove(benchmark::State& state) {
  const auto costs = Costs(state.range(0));
  for (auto _ : state) {
    CommonLang::MinHeap<int32_t> heap;
    for (int32_t c : costs) heap.Add(c);
    // For 10000 costs this asks for 104 removals, at indexes 0, 97 and so on up to 9991.
    for (size_t i = 0; i < costs.size(); i += 97) heap.Remove(costs[i]);
    benchmark::DoNotOptimize(heap.Count());
  }
}

BENCHMARK(BM_MinHeapAddPop)->Arg(100000);
BENCHMARK(BM_PriorityQueueAddPop)->Arg(100000);
BENCHMARK(BM_MinHeapRemove)->Arg(10000);

}  // namespace

BENCHMARK_MAIN();
