// BetterList::Add beside std::vector::push_back of the same ints, both on
// a fresh container per round (growth included) and on a reused one
// (Clear keeps the capacity in both). The ratio benchmarks time the two in
// turn and print `add_ratio` (BetterList time / vector time).

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <vector>

#include "game_utils/better_list.h"

namespace {

using BetterListBenchClock = std::chrono::steady_clock;

int32_t BetterListFreshRound(int32_t n) {
  BetterList<int32_t> list;
  for (int32_t i = 0; i < n; ++i) list.Add(i);
  // Handing out the data pointer keeps the compiler from dropping the adds, whose stored values
  // nobody reads.
  benchmark::DoNotOptimize(list.buffer->data());
  return list.size;
}

int32_t VectorFreshRound(int32_t n) {
  std::vector<int32_t> items;
  // No reserve here, so the vector pays for its regrowth just as the list does.
  for (int32_t i = 0; i < n; ++i) items.push_back(i);
  benchmark::DoNotOptimize(items.data());
  return static_cast<int32_t>(items.size());
}

int32_t BetterListReusedRound(BetterList<int32_t>& list, int32_t n) {
  // Clearing has to come first: the caller keeps the list between rounds, and without it each
  // round would add n more items and go on growing the buffer.
  list.Clear();
  for (int32_t i = 0; i < n; ++i) list.Add(i);
  benchmark::DoNotOptimize(list.buffer->data());
  return list.size;
}

int32_t VectorReusedRound(std::vector<int32_t>& items, int32_t n) {
  items.clear();
  for (int32_t i = 0; i < n; ++i) items.push_back(i);
  benchmark::DoNotOptimize(items.data());
  return static_cast<int32_t>(items.size());
}

void BM_BetterListAddFresh(benchmark::State& state) {
  const auto n = static_cast<int32_t>(state.range(0));
  for (auto _ : state) benchmark::DoNotOptimize(BetterListFreshRound(n));
  // Counts single adds: 50 iterations at n = 1000 report 50,000 items, which makes the rates
  // comparable across sizes.
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_BetterListAddFresh)->Arg(100)->Arg(1000)->Arg(100000);

void BM_VectorPushBackFresh(benchmark::State& state) {
  const auto n = static_cast<int32_t>(state.range(0));
  for (auto _ : state) benchmark::DoNotOptimize(VectorFreshRound(n));
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_VectorPushBackFresh)->Arg(100)->Arg(1000)->Arg(100000);

void BM_BetterListAddReused(benchmark::State& state) {
  const auto n = static_cast<int32_t>(state.range(0));
  // Declared outside the loop so its capacity survives. Only the first round has to grow it; later
  // ones refill the same storage.
  BetterList<int32_t> list;
  for (auto _ : state) benchmark::DoNotOptimize(BetterListReusedRound(list, n));
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_BetterListAddReused)->Arg(1000);

void BM_VectorPushBackReused(benchmark::State& state) {
  const auto n = static_cast<int32_t>(state.range(0));
  // Lives across iterations like the list above, so the two reused benchmarks measure the same
  // situation.
  std::vector<int32_t> items;
  for (auto _ : state) benchmark::DoNotOptimize(VectorReusedRound(items, n));
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_VectorPushBackReused)->Arg(1000);

// Both rounds in turn, so drift of the machine affects them alike.
template <class ListRound, class VectorRound>
void BetterListBenchRatio(benchmark::State& state, ListRound listRound, VectorRound vectorRound) {
  // Value-initialised to zero, since the loop only ever adds to them.
  BetterListBenchClock::duration list{}, vector{};
  for (auto _ : state) {
    const BetterListBenchClock::time_point t0 = BetterListBenchClock::now();
    benchmark::DoNotOptimize(listRound());
    // One reading ends the list round and starts the vector round, so no time falls between the
    // two.
    const BetterListBenchClock::time_point t1 = BetterListBenchClock::now();
    benchmark::DoNotOptimize(vectorRound());
    const BetterListBenchClock::time_point t2 = BetterListBenchClock::now();
    list += t1 - t0;
    vector += t2 - t1;
  }
  // A ratio of sums over all iterations, not a mean of ratios, so one odd round weighs little. A
  // list total of 30 ms against 20 ms for the vector gives 1.5.
  state.counters["add_ratio"] = static_cast<double>(list.count()) / static_cast<double>(vector.count());
  // Each iteration does n adds in both containers, hence the 2. Reading range(0) here means that a
  // benchmark using this helper must be registered with an Arg.
  state.SetItemsProcessed(state.iterations() * state.range(0) * 2);
}

void BM_AddVsPushBackFresh(benchmark::State& state) {
  const auto n = static_cast<int32_t>(state.range(0));
  // Both containers are created inside their rounds, so construction, growth and release all fall
  // between the clock readings.
  BetterListBenchRatio(state, [n] { return BetterListFreshRound(n); }, [n] { return VectorFreshRound(n); });
}
BENCHMARK(BM_AddVsPushBackFresh)->Arg(100)->Arg(1000)->Arg(100000);

void BM_AddVsPushBackReused(benchmark::State& state) {
  const auto n = static_cast<int32_t>(state.range(0));
  BetterList<int32_t> list;
  std::vector<int32_t> items;
  // The lambdas hold references to list and items, which outlive the call, so each round finds the
  // capacity left by the one before.
  BetterListBenchRatio(state, [&] { return BetterListReusedRound(list, n); },
                       [&] { return VectorReusedRound(items, n); });
}
BENCHMARK(BM_AddVsPushBackReused)->Arg(1000)->Arg(100000);

}  // namespace

BENCHMARK_MAIN();
