// A warm pooled list (lend, add one item, dispose) against a fresh shared
// list per call, on one thread and on eight. allocs_per_op counts calls of
// operator new per iteration on the measuring thread; the pool should make
// it 0 once warm.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>

#include "base/lang/list.h"
#include "base/pools/list_object_pool.h"

#include "bench/support/allocation_counter.h"

namespace {

using CommonLang::List;
using CommonLang::ListObjectPool;

void ReportAllocations(benchmark::State& state, int64_t before) {
  const double perOp = state.iterations() == 0 ? 0.0
                                               : static_cast<double>(bench::AllocationCount() - before) /
                                                     static_cast<double>(state.iterations());
  state.counters["allocs_per_op"] = benchmark::Counter(perOp, benchmark::Counter::kAvgThreads);
}

void BM_ListPoolAllocDispose(benchmark::State& state) {
  {  // warm: the pool holds a list with room for the item
    auto warm = ListObjectPool<int32_t>::AllocAutoRelease();
    warm->Add(0);
  }
  const int64_t before = bench::AllocationCount();
  int32_t i = 0;
  for (auto _ : state) {
    auto list = ListObjectPool<int32_t>::AllocAutoRelease();
    list->Add(i++);
    benchmark::DoNotOptimize(list.get());
  }
  ReportAllocations(state, before);
}
BENCHMARK(BM_ListPoolAllocDispose)->Threads(1)->Threads(8)->UseRealTime();

void BM_MakeSharedList(benchmark::State& state) {
  const int64_t before = bench::AllocationCount();
  int32_t i = 0;
  for (auto _ : state) {
    auto list = std::make_shared<List<int32_t>>();
    list->Add(i++);
    benchmark::DoNotOptimize(list.get());
  }
  ReportAllocations(state, before);
}
BENCHMARK(BM_MakeSharedList)->Threads(1)->Threads(8)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
