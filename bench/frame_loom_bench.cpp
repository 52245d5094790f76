// The main-thread dispatcher's drain: 10,000 actions queued by four
// producer threads, then run by the dispatcher's update (one engine frame),
// beside a yardstick that does the same with a plain mutex-guarded vector
// swapped out in one drain. Per-action time is the items rate; the ratio
// benchmark times both in turn within each iteration and prints
// `drain_ratio` (drain only) and `queue_drain_ratio` (queueing by the four
// producers plus the drain). `allocs_per_drain` counts the main thread's
// allocations in a drain (the dispatcher's: its whole engine frame).

#include <benchmark/benchmark.h>

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "bench/support/allocation_counter.h"
#include "game_utils/loom.h"
#include "platform/engine/runtime.h"

namespace {

constexpr int kProducers = 4;
constexpr int kActions = 10000;
constexpr int kEach = kActions / kProducers;
constexpr float kFrame = 1.0f / 32;

using Clock = std::chrono::steady_clock;

// Four threads kept for the whole run, so each round pays for a wake-up,
// not for starting threads.
class ProducerCrew {
 public:
  ProducerCrew() {
    for (int i = 0; i < kProducers; ++i) mThreads.emplace_back([this] { Loop(); });
  }
  ~ProducerCrew() {
    {
      std::lock_guard<std::mutex> guard(mLock);
      mStop = true;
      ++mRound;
    }
    mWake.notify_all();
    for (std::thread& t : mThreads) t.join();
  }
  ProducerCrew(const ProducerCrew&) = delete;
  ProducerCrew& operator=(const ProducerCrew&) = delete;

  // Runs `job` once on each producer and waits for all four.
  void Run(const std::function<void()>& job) {
    std::unique_lock<std::mutex> guard(mLock);
    mJob = &job;
    mBusy = kProducers;
    ++mRound;
    mWake.notify_all();
    mDone.wait(guard, [this] { return mBusy == 0; });
  }

 private:
  void Loop() {
    uint64_t seen = 0;
    std::unique_lock<std::mutex> guard(mLock);
    for (;;) {
      mWake.wait(guard, [&] { return mRound != seen; });
      seen = mRound;
      if (mStop) return;
      const std::function<void()>* job = mJob;
      guard.unlock();
      (*job)();
      guard.lock();
      if (--mBusy == 0) mDone.notify_one();
    }
  }

  std::mutex mLock;
  std::condition_variable mWake;
  std::condition_variable mDone;
  const std::function<void()>* mJob = nullptr;
  uint64_t mRound = 0;
  int mBusy = 0;
  bool mStop = false;
  std::vector<std::thread> mThreads;
};

// The yardstick: a mutex-guarded vector, swapped out and run in one drain.
class SwapQueue {
 public:
  void Push(std::function<void()> action) {
    std::lock_guard<std::mutex> guard(mLock);
    mPending.push_back(std::move(action));
  }
  void Drain() {
    {
      std::lock_guard<std::mutex> guard(mLock);
      mBatch.clear();
      mBatch.swap(mPending);
    }
    for (const std::function<void()>& action : mBatch) action();
    mBatch.clear();
  }

 private:
  std::mutex mLock;
  std::vector<std::function<void()>> mPending;
  std::vector<std::function<void()>> mBatch;
};

// A running engine with its dispatcher started.
struct LoomBench {
  LoomBench() {
    Loom::ResetForTests();
    Loom::Current();
    engine->Step(kFrame);
  }
  ~LoomBench() {
    engine.reset();
    Loom::ResetForTests();
  }
  LoomBench(const LoomBench&) = delete;
  LoomBench& operator=(const LoomBench&) = delete;

  // Each producer queues its share.
  void Queue() { crew.Run(queueShare); }
  void Drain() { engine->Step(kFrame); }

  std::unique_ptr<Platform::Engine::Runtime> engine =
      std::make_unique<Platform::Engine::Runtime>();
  ProducerCrew crew;
  int64_t ran = 0;
  std::function<void()> queueShare = [this] {
    int64_t* counter = &ran;
    for (int i = 0; i < kEach; ++i) Loom::QueueOnMainThread([counter] { ++*counter; });
  };
};

struct SwapBench {
  void Queue() { crew.Run(queueShare); }
  void Drain() { queue.Drain(); }

  ProducerCrew crew;
  SwapQueue queue;
  int64_t ran = 0;
  std::function<void()> queueShare = [this] {
    int64_t* counter = &ran;
    for (int i = 0; i < kEach; ++i) queue.Push([counter] { ++*counter; });
  };
};

// The drain alone; the queueing before it is not timed.
template <class Bench>
void BM_Drain(benchmark::State& state) {
  Bench b;
  int64_t allocations = 0;
  for (auto _ : state) {
    state.PauseTiming();
    b.Queue();
    const int64_t before = bench::AllocationCount();
    state.ResumeTiming();
    b.Drain();
    allocations += bench::AllocationCount() - before;
  }
  if (b.ran != state.iterations() * kActions) state.SkipWithError("actions lost");
  state.SetItemsProcessed(state.iterations() * kActions);
  state.counters["allocs_per_drain"] =
      static_cast<double>(allocations) / static_cast<double>(state.iterations());
}
BENCHMARK_TEMPLATE(BM_Drain, LoomBench)->Unit(benchmark::kMicrosecond);
BENCHMARK_TEMPLATE(BM_Drain, SwapBench)->Unit(benchmark::kMicrosecond);

// The four producers' queueing and the drain.
template <class Bench>
void BM_QueueAndDrain(benchmark::State& state) {
  Bench b;
  for (auto _ : state) {
    b.Queue();
    b.Drain();
  }
  state.SetItemsProcessed(state.iterations() * kActions);
}
BENCHMARK_TEMPLATE(BM_QueueAndDrain, LoomBench)->Unit(benchmark::kMicrosecond);
BENCHMARK_TEMPLATE(BM_QueueAndDrain, SwapBench)->Unit(benchmark::kMicrosecond);

// Both in turn within each iteration, so load on the machine hits both.
void BM_LoomVsSwapQueue(benchmark::State& state) {
  LoomBench loom;
  SwapBench swap;
  Clock::duration loomDrain{}, swapDrain{}, loomAll{}, swapAll{};
  for (auto _ : state) {
    const Clock::time_point t0 = Clock::now();
    loom.Queue();
    const Clock::time_point t1 = Clock::now();
    loom.Drain();
    const Clock::time_point t2 = Clock::now();
    swap.Queue();
    const Clock::time_point t3 = Clock::now();
    swap.Drain();
    const Clock::time_point t4 = Clock::now();
    loomDrain += t2 - t1;
    loomAll += t2 - t0;
    swapDrain += t4 - t3;
    swapAll += t4 - t2;
  }
  const auto ratio = [](Clock::duration a, Clock::duration b) {
    return static_cast<double>(a.count()) / static_cast<double>(b.count());
  };
  state.counters["drain_ratio"] = ratio(loomDrain, swapDrain);
  state.counters["queue_drain_ratio"] = ratio(loomAll, swapAll);
  state.SetItemsProcessed(state.iterations() * kActions * 2);
}
BENCHMARK(BM_LoomVsSwapQueue)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
