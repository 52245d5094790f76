// A levelled log line below the notice level, the form called on every
// path of the client (the socket reader's included), beside an empty call
// that the compiler may not inline or drop: the suppressed line should cost
// about one call. The ratio benchmark times both in turn and prints
// `suppressed_ratio`. A written line (to an engine log nobody listens to)
// is shown for scale.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>

#include "game_utils/fun.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kCallsPerRound = 1000;

[[gnu::noinline]] void FunBenchEmptyCall(int32_t level, const char* text, int32_t value) {
  asm volatile("" : : "r"(level), "r"(text), "r"(value));
}

// Both rounds pass a fresh value each call, so neither carries a chain
// through memory from one call to the next.
void SuppressedRound() {
  for (int32_t i = 0; i < kCallsPerRound; ++i) {
    int32_t value = i;
    benchmark::DoNotOptimize(value);
    Fun::OutputLog(3, "frame", value);
  }
}

void EmptyCallRound() {
  for (int32_t i = 0; i < kCallsPerRound; ++i) {
    int32_t value = i;
    benchmark::DoNotOptimize(value);
    FunBenchEmptyCall(3, "frame", value);
  }
}

void BM_SuppressedOutputLog(benchmark::State& state) {
  Fun::NoticeLv = 4;
  for (auto _ : state) SuppressedRound();
  state.SetItemsProcessed(state.iterations() * kCallsPerRound);
}
BENCHMARK(BM_SuppressedOutputLog);

void BM_EmptyNonInlinedCall(benchmark::State& state) {
  for (auto _ : state) EmptyCallRound();
  state.SetItemsProcessed(state.iterations() * kCallsPerRound);
}
BENCHMARK(BM_EmptyNonInlinedCall);

void BM_SuppressedVsEmptyCall(benchmark::State& state) {
  Fun::NoticeLv = 4;
  Clock::duration suppressed{}, empty{};
  for (auto _ : state) {
    const Clock::time_point t0 = Clock::now();
    SuppressedRound();
    const Clock::time_point t1 = Clock::now();
    EmptyCallRound();
    const Clock::time_point t2 = Clock::now();
    suppressed += t1 - t0;
    empty += t2 - t1;
  }
  state.counters["suppressed_ratio"] =
      static_cast<double>(suppressed.count()) / static_cast<double>(empty.count());
  state.SetItemsProcessed(state.iterations() * kCallsPerRound * 2);
}
BENCHMARK(BM_SuppressedVsEmptyCall);

void BM_WrittenOutputLog(benchmark::State& state) {
  Fun::NoticeLv = 0;
  int32_t value = 0;
  for (auto _ : state) {
    Fun::OutputLog(3, "frame", value);
    ++value;
  }
  Fun::NoticeLv = 4;
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_WrittenOutputLog);

}  // namespace

BENCHMARK_MAIN();
