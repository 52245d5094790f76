// Random reads of a map-sized LongBitArray (256 x 256 cells) beside a
// std::vector<bool> of the same size read at the same indexes: the array's
// one range check should cost little (target: ratio at most 1.2). The
// ratio benchmark times both in turn and prints `read_ratio`; writes are
// shown beside their vector<bool> yardstick for scale.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <vector>

#include "game_utils/long_bit_array.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int32_t kBitCols = 256;
// 256 * 256 = 65,536 cells.
constexpr int32_t kBitCount = kBitCols * kBitCols;
constexpr int kBitReads = 4096;

// Fixed-seed indexes and fill pattern, the same for both containers.
struct BitBenchData {
  BitBenchData() : bits(kBitCount, kBitCols), plain(kBitCount) {
    // A xorshift generator. The seed must not be zero, because shifts and xors of zero stay zero
    // and every draw would then be the same.
    uint64_t state = 0x9E3779B97F4A7C15ull;
    const auto next = [&state] {
      state ^= state << 13;
      state ^= state >> 7;
      state ^= state << 17;
      return state;
    };
    for (int32_t i = 0; i < kBitCount; ++i) {
      // True when the two lowest bits are both zero, so about one cell in four is set, some 16,384
      // of the 65,536.
      const bool v = (next() & 3) == 0;
      bits.SetItem(i, v);
      plain[static_cast<size_t>(i)] = v;
    }
    indexes.reserve(kBitReads);
    // The remainder keeps each index within 0 to 65,535, valid for both containers. These draws
    // continue the sequence that filled the cells, and an index may occur twice.
    for (int i = 0; i < kBitReads; ++i) indexes.push_back(static_cast<int32_t>(next() % kBitCount));
  }
  LongBitArray bits;
  std::vector<bool> plain;
  std::vector<int32_t> indexes;
};

// Built once on first use and then only read. The write benchmarks borrow just the indexes and
// fill containers of their own, so the pattern stays the same whatever order the benchmarks run
// in.
const BitBenchData& BitData() {
  static const BitBenchData data;
  return data;
}

int32_t ReadBitArray(const BitBenchData& d) {
  int32_t set = 0;
  // Summing the bits makes the result depend on every read, so none can be dropped. Both
  // containers hold the same pattern, so this and ReadVectorBool return the same count.
  for (const int32_t i : d.indexes) set += d.bits.Item(i) ? 1 : 0;
  return set;
}

int32_t ReadVectorBool(const BitBenchData& d) {
  int32_t set = 0;
  for (const int32_t i : d.indexes) set += d.plain[static_cast<size_t>(i)] ? 1 : 0;
  return set;
}

void BM_LongBitArrayRandomRead(benchmark::State& state) {
  const BitBenchData& d = BitData();
  for (auto _ : state) benchmark::DoNotOptimize(ReadBitArray(d));
  state.SetItemsProcessed(state.iterations() * kBitReads);
}
BENCHMARK(BM_LongBitArrayRandomRead);

void BM_VectorBoolRandomRead(benchmark::State& state) {
  const BitBenchData& d = BitData();
  for (auto _ : state) benchmark::DoNotOptimize(ReadVectorBool(d));
  state.SetItemsProcessed(state.iterations() * kBitReads);
}
BENCHMARK(BM_VectorBoolRandomRead);

void BM_BitArrayVsVectorBoolRead(benchmark::State& state) {
  const BitBenchData& d = BitData();
  // Totals over all iterations; the ratio is taken once, at the end.
  Clock::duration array{}, vector{};
  for (auto _ : state) {
    const Clock::time_point t0 = Clock::now();
    benchmark::DoNotOptimize(ReadBitArray(d));
    const Clock::time_point t1 = Clock::now();
    benchmark::DoNotOptimize(ReadVectorBool(d));
    const Clock::time_point t2 = Clock::now();
    array += t1 - t0;
    vector += t2 - t1;
  }
  state.counters["read_ratio"] =
      static_cast<double>(array.count()) / static_cast<double>(vector.count());
  // Both containers are read in each iteration: 2 * 4096 = 8192 items.
  state.SetItemsProcessed(state.iterations() * kBitReads * 2);
}
BENCHMARK(BM_BitArrayVsVectorBoolRead);

void BM_LongBitArrayRandomWrite(benchmark::State& state) {
  const BitBenchData& d = BitData();
  LongBitArray bits(kBitCount, kBitCols);
  bool v = false;
  for (auto _ : state) {
    for (const int32_t i : d.indexes) bits.SetItem(i, v);
    // Flipping the value makes each pass write the opposite of the last, so from the second pass
    // on the writes really change the cells.
    v = !v;
    // Makes the compiler treat the stored bits as observed, so it can't drop a pass that the next
    // one overwrites.
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * kBitReads);
}
BENCHMARK(BM_LongBitArrayRandomWrite);

void BM_VectorBoolRandomWrite(benchmark::State& state) {
  const BitBenchData& d = BitData();
  // Starts all false, so the first pass, which writes false, changes nothing.
  std::vector<bool> plain(kBitCount);
  bool v = false;
  for (auto _ : state) {
    for (const int32_t i : d.indexes) plain[static_cast<size_t>(i)] = v;
    v = !v;
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * kBitReads);
}
BENCHMARK(BM_VectorBoolRandomWrite);

}  // namespace

BENCHMARK_MAIN();
