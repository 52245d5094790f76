// HashMap against std::unordered_map on int keys: insert, lookup and
// iterate, at 10^3 and 10^6 entries. Both run in this one binary so their
// ratio can be read from one run.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "base/containers/hash_map.h"

namespace {

using CommonLang::HashMap;

// Keys in a fixed scattered order, the same for every run.
std::vector<int32_t> Keys(int64_t n) {
  std::vector<int32_t> keys(static_cast<size_t>(n));
  uint32_t x = 12345;
  for (auto& k : keys) {
    x = x * 1664525u + 1013904223u;
    // Dropping the low bit keeps the key within int32_t and non-negative. It also lets two
    // different x values give the same key, so a map may hold slightly fewer than n entries.
    k = static_cast<int32_t>(x >> 1);
  }
  return keys;
}

// Declared without a body: a map type lacking its own specialization below fails at link time.
template <class Map>
void Insert(Map& map, const std::vector<int32_t>& keys);
template <>
void Insert(HashMap<int32_t, int32_t>& map, const std::vector<int32_t>& keys) {
  for (int32_t k : keys) map.Put(k, k);
}
template <>
void Insert(std::unordered_map<int32_t, int32_t>& map, const std::vector<int32_t>& keys) {
  for (int32_t k : keys) map[k] = k;
}

template <class Map>
void BM_Insert(benchmark::State& state) {
  const auto keys = Keys(state.range(0));
  for (auto _ : state) {
    // A new map each iteration, with no reserve, so growth from empty and the destructor are both
    // timed.
    Map map;
    Insert(map, keys);
    benchmark::DoNotOptimize(map);
  }
  // Counts keys, not passes: 200 iterations over 1000 keys report 200000 items.
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

template <class Map>
void BM_Lookup(benchmark::State& state) {
  const auto keys = Keys(state.range(0));
  Map map;
  Insert(map, keys);
  for (auto _ : state) {
    // Needs 64 bits: a million keys of up to 2^31 - 1 would overflow an int32_t sum.
    int64_t sum = 0;
    for (int32_t k : keys) {
      // The two maps share no lookup call, so the branch for the other type must be discarded at
      // compile time.
      if constexpr (std::is_same_v<Map, HashMap<int32_t, int32_t>>) {
        sum += map.Get(k);
      } else {
        // Dereferenced without a check against end(), which holds because each key looked up was
        // inserted above. Misses are therefore not measured.
        sum += map.find(k)->second;
      }
    }
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

template <class Map>
void BM_Iterate(benchmark::State& state) {
  const auto keys = Keys(state.range(0));
  Map map;
  // Filled before the loop, so the insertions stay out of the timing.
  Insert(map, keys);
  for (auto _ : state) {
    int64_t sum = 0;
    if constexpr (std::is_same_v<Map, HashMap<int32_t, int32_t>>) {
      for (const auto& e : map) sum += e.Value;
    } else {
      for (const auto& e : map) sum += e.second;
    }
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

using Ours = HashMap<int32_t, int32_t>;
using Std = std::unordered_map<int32_t, int32_t>;

BENCHMARK(BM_Insert<Ours>)->Arg(1000)->Arg(1000000);
BENCHMARK(BM_Insert<Std>)->Arg(1000)->Arg(1000000);
BENCHMARK(BM_Lookup<Ours>)->Arg(1000)->Arg(1000000);
BENCHMARK(BM_Lookup<Std>)->Arg(1000)->Arg(1000000);
BENCHMARK(BM_Iterate<Ours>)->Arg(1000)->Arg(1000000);
BENCHMARK(BM_Iterate<Std>)->Arg(1000)->Arg(1000000);

}  // namespace

BENCHMARK_MAIN();
