// The timers on the zone's hot path: TimeTaskQueue::Update with 1,000 tasks
// stepped at 33 ms, and TimeExpire/TimeInterval updates. Compare with the
// 33 ms frame budget; "allocs" counts heap allocations per update (target:
// 0 once warm).

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <new>
#include <vector>

#include "base/time/multi_time_line.h"
#include "base/time/time_expire.h"
#include "base/time/time_interval.h"
#include "base/time/time_pools.h"
#include "base/time/time_task_queue.h"

#include "bench/support/allocation_counter.h"

namespace {

using namespace CommonLang;

constexpr int32_t kStepMs = 33;

// A zone-like mix: periodic tasks of several intervals and one-shot delays
// that are re-added when they fire, so tasks keep cycling through the pool.
void BM_TimeTaskQueueUpdate(benchmark::State& state) {
  const int tasks = static_cast<int>(state.range(0));
  struct Zone {
    TimeTaskQueue queue;
    int64_t fired = 0;
  } zone;
  // Handlers capture one pointer, as zone handlers do, so they fit in the
  // handler's own storage and copying them allocates nothing.
  Zone* z = &zone;
  const TickHandler count = [z](TimeTaskMS&) { ++z->fired; };
  const TickHandler refire = [z](TimeTaskMS& t) {
    ++z->fired;
    z->queue.AddTimeDelayMS(t.DelayTimeMS, t.Handler);
  };
  for (int i = 0; i < tasks; ++i) {
    if (i % 4 == 0) {
      zone.queue.AddTimeDelayMS(100 + i % 7 * 50, refire);
    } else {
      zone.queue.AddTimePeriodicMS(100 + i % 13 * 33, count);
    }
  }
  TimeTaskQueue& queue = zone.queue;
  for (int i = 0; i < 200; ++i) queue.Update(kStepMs);  // warm the pool and scratch lists
  const int64_t before = bench::AllocationCount();
  for (auto _ : state) queue.Update(kStepMs);
  const int64_t allocations = bench::AllocationCount() - before;
  benchmark::DoNotOptimize(zone.fired);
  state.SetItemsProcessed(state.iterations());
  state.counters["allocs"] = benchmark::Counter(static_cast<double>(allocations) /
                                                static_cast<double>(state.iterations()));
}
BENCHMARK(BM_TimeTaskQueueUpdate)->Arg(1000);

void BM_TimeExpireUpdate(benchmark::State& state) {
  std::vector<TimeExpire<int32_t>> timers;
  for (int i = 0; i < 1000; ++i) timers.emplace_back(1000 + i * 37);
  for (auto _ : state) {
    int32_t ended = 0;
    for (auto& t : timers) {
      if (t.Update(kStepMs)) {
        ++ended;
        t.Reset();
      }
    }
    benchmark::DoNotOptimize(ended);
  }
  state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_TimeExpireUpdate);

void BM_TimeIntervalUpdate(benchmark::State& state) {
  std::vector<TimeInterval<int32_t>> timers;
  for (int i = 0; i < 1000; ++i) timers.emplace_back(100 + i % 50 * 20);
  for (auto _ : state) {
    int32_t fired = 0;
    for (auto& t : timers) fired += t.Update(kStepMs) ? 1 : 0;
    benchmark::DoNotOptimize(fired);
  }
  state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_TimeIntervalUpdate);

// Time lines whose countdowns run out and are re-added, cycling through
// IntTimeExpirePool::TimePool.
void BM_MultiTimeLineUpdate(benchmark::State& state) {
  std::vector<MultiTimeLine> lines(100);
  for (size_t i = 0; i < lines.size(); ++i) {
    for (int k = 0; k < 3; ++k) lines[i].Add(200 + static_cast<int32_t>(i % 9) * 100 + k * 50);
  }
  int64_t before = 0;
  int64_t iteration = 0;
  for (auto _ : state) {
    if (++iteration == 100) before = bench::AllocationCount();
    for (auto& line : lines) {
      line.Update(kStepMs);
      if (line.Times().size() < 3) line.Add(300);
    }
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(lines.size()));
  if (iteration > 100) {
    state.counters["allocs"] = benchmark::Counter(
        static_cast<double>(bench::AllocationCount() - before) / static_cast<double>(iteration - 100));
  }
}
BENCHMARK(BM_MultiTimeLineUpdate);

}  // namespace

BENCHMARK_MAIN();
