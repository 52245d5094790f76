// A warm pooled list (lend, add one item, dispose) against a fresh shared
// list per call, on one thread and on eight. allocs_per_op counts calls of
// operator new per iteration on the measuring thread; the pool should make
// it 0 once warm.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <new>

#include "base/lang/list.h"
#include "base/pools/list_object_pool.h"

namespace {
thread_local int64_t tAllocations = 0;
}  // namespace

// GCC pairs the replaced operator new with free() once both are inlined
// and warns, although they match here by construction.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif

void* operator new(std::size_t size) {
  ++tAllocations;
  if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
  std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
  std::free(p);
}

namespace {

using CommonLang::List;
using CommonLang::ListObjectPool;

void ReportAllocations(benchmark::State& state, int64_t before) {
  const double perOp = state.iterations() == 0 ? 0.0
                                               : static_cast<double>(tAllocations - before) /
                                                     static_cast<double>(state.iterations());
  state.counters["allocs_per_op"] = benchmark::Counter(perOp, benchmark::Counter::kAvgThreads);
}

void BM_ListPoolAllocDispose(benchmark::State& state) {
  {  // warm: the pool holds a list with room for the item
    auto warm = ListObjectPool<int32_t>::AllocAutoRelease();
    warm->Add(0);
  }
  const int64_t before = tAllocations;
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
  const int64_t before = tAllocations;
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
