#pragma once

// The counters of the whole-battle benchmarks: battles run, and how many
// times faster than real time their zone steps went.

#include <benchmark/benchmark.h>

#include <cstdint>

namespace tolvane::bench {

// The zone's fixed step.
constexpr double kBattleStepMS = 33.0;

inline void BattleCounters(benchmark::State& state, int64_t battles, int64_t steps) {
  state.SetItemsProcessed(battles);
  state.counters["x_real_time"] =
      benchmark::Counter(static_cast<double>(steps) * kBattleStepMS / 1000.0, benchmark::Counter::kIsRate);
}

}  // namespace tolvane::bench
