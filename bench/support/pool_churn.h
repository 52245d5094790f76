#pragma once

// The three benchmarks of a pool's churn against its direct yardstick:
// the pool alone, the yardstick alone and both in turn within each
// iteration (so load on the machine hits both), the last printing
// `pool_ratio`, pool time over yardstick time. World makes a fresh
// world; its PoolChurn and DirectChurn each run `items` operations and
// return how many made nothing. Each is warmed once first.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <string>

namespace bench {

template <class World, int64_t items>
void PoolChurnAlone(benchmark::State& state) {
  World world;
  world.PoolChurn();
  for (auto _ : state)
    if (world.PoolChurn() != 0) state.SkipWithError("an operation made nothing");
  state.SetItemsProcessed(state.iterations() * items);
}

template <class World, int64_t items>
void DirectChurnAlone(benchmark::State& state) {
  World world;
  world.DirectChurn();
  for (auto _ : state)
    if (world.DirectChurn() != 0) state.SkipWithError("an operation made nothing");
  state.SetItemsProcessed(state.iterations() * items);
}

template <class World, int64_t items>
void PoolVsDirectChurn(benchmark::State& state) {
  using Clock = std::chrono::steady_clock;
  World world;
  world.PoolChurn();
  world.DirectChurn();
  Clock::duration pooled{}, direct{};
  for (auto _ : state) {
    const auto t0 = Clock::now();
    const int a = world.PoolChurn();
    const auto t1 = Clock::now();
    const int b = world.DirectChurn();
    const auto t2 = Clock::now();
    if (a + b != 0) state.SkipWithError("an operation made nothing");
    pooled += t1 - t0;
    direct += t2 - t1;
  }
  state.counters["pool_ratio"] =
      direct.count() == 0 ? 0.0 : static_cast<double>(pooled.count()) / static_cast<double>(direct.count());
  state.SetItemsProcessed(state.iterations() * items * 2);
}

// Registers the three as <prefix>Pool, <prefix>Direct and
// <prefix>PoolVsDirect, in milliseconds; returns 0, for a static's
// initialiser.
template <class World, int64_t items>
int RegisterPoolChurn(const std::string& prefix) {
  benchmark::RegisterBenchmark((prefix + "Pool").c_str(), PoolChurnAlone<World, items>)
      ->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark((prefix + "Direct").c_str(), DirectChurnAlone<World, items>)
      ->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark((prefix + "PoolVsDirect").c_str(), PoolVsDirectChurn<World, items>)
      ->Unit(benchmark::kMillisecond);
  return 0;
}

}  // namespace bench
