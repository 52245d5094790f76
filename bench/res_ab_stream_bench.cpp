// A bundle file read whole and unscrambled through ABStream, beside a plain
// read of the same file, from the page cache, into the same ready buffer
// through the platform stream. Each iteration runs one of each, taking turns
// at going first. Counters: stream_us, plain_us and x_plain, the first over
// the second (target: x_plain <= 1.25). The floor: the plain read followed
// by the pattern alone over the buffer it filled, still in the cache
// (floor_us, the least a read that unscrambles can cost; x_floor, the
// stream over it).
//
//   ResABStreamRead/1:  a 1 MB bundle file
//   ResABStreamRead/16: a 16 MB bundle file
//   ResABStreamPattern/{1,16}: the pattern alone over a buffer in memory,
//   beside a memcpy of the same size (x_memcpy)

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

#include "base/io/file_stream.h"
#include "platform/assets/bundle_container.h"
#include "resources/ab_stream.h"

namespace {

// A scrambled bundle of text entries of 64 KB each, `megabytes` in all,
// written once per size into the temporary folder.
std::filesystem::path ResBenchBundle(int64_t megabytes) {
  const auto path = std::filesystem::temp_directory_path() /
                    ("res_ab_stream_bench_" + std::to_string(getpid()) + "_" + std::to_string(megabytes));
  Platform::Assets::BundleBuilder builder;
  std::string body(64 * 1024, 'x');
  for (int64_t i = 0; i < megabytes * 16; ++i) {
    for (size_t j = 0; j < body.size(); j += 61) body[j] = static_cast<char>('a' + (i + static_cast<int64_t>(j)) % 26);
    builder.AddText("Config/Json/Table" + std::to_string(i), body);
  }
  std::vector<uint8_t> bytes = builder.Build();
  ABStream out(path.string(), CommonLang::FileMode::Create);
  out.Write(bytes, 0, static_cast<int32_t>(bytes.size()));
  return path;
}

double ResBenchUs(std::chrono::steady_clock::time_point from, std::chrono::steady_clock::time_point to) {
  return std::chrono::duration<double, std::micro>(to - from).count();
}

// Reports the mean microseconds of both sides and their ratio, the
// measured side over its yardstick.
void ResBenchRatio(benchmark::State& state, const char* measured, double measuredUs, const char* yardstick,
                   double yardstickUs, const char* ratio) {
  const double n = static_cast<double>(state.iterations());
  if (n <= 0 || yardstickUs <= 0) return;
  state.counters[measured] = measuredUs / n;
  state.counters[yardstick] = yardstickUs / n;
  state.counters[ratio] = measuredUs / yardstickUs;
}

void ResABStreamRead(benchmark::State& state) {
  const auto path = ResBenchBundle(state.range(0));
  const auto size = static_cast<size_t>(std::filesystem::file_size(path));
  // One buffer for both reads, on a cache-line boundary: the kernel's copy
  // into a buffer 16 bytes off a 32-byte boundary runs several times slower
  // on some CPUs, which would hide what the unscrambling costs.
  std::vector<uint8_t> storage(size + 64);
  const std::span<uint8_t> buffer(storage.data() + (-reinterpret_cast<uintptr_t>(storage.data()) % 64), size);
  const auto readStream = [&] {
    ABStream stream(path.string(), CommonLang::FileMode::Open);
    benchmark::DoNotOptimize(stream.Read(buffer, 0, static_cast<int32_t>(size)));
  };
  const auto readPlain = [&] {
    CommonLang::FileStream plain(path.string(), CommonLang::FileMode::Open, CommonLang::FileAccess::Read);
    benchmark::DoNotOptimize(plain.Read(buffer));
  };
  double streamUs = 0;
  double plainUs = 0;
  double floorUs = 0;
  bool streamFirst = true;
  for (auto _ : state) {
    // Each goes first every other time, so neither always finds the
    // caches as the other left them.
    const auto t0 = std::chrono::steady_clock::now();
    streamFirst ? readStream() : readPlain();
    const auto t1 = std::chrono::steady_clock::now();
    streamFirst ? readPlain() : readStream();
    const auto t2 = std::chrono::steady_clock::now();
    benchmark::DoNotOptimize(buffer.data());
    streamUs += ResBenchUs(streamFirst ? t0 : t1, streamFirst ? t1 : t2);
    plainUs += ResBenchUs(streamFirst ? t1 : t0, streamFirst ? t2 : t1);
    streamFirst = !streamFirst;
    // The floor, its pattern timed only over the bytes the read left in
    // the cache (the buffer's last megabyte at most).
    readPlain();
    const size_t hot = std::min(size, size_t{1} << 20);
    const auto t3 = std::chrono::steady_clock::now();
    ABStream::Scramble(buffer.subspan(size - hot));
    const auto t4 = std::chrono::steady_clock::now();
    benchmark::DoNotOptimize(buffer.data());
    floorUs += ResBenchUs(t3, t4) * static_cast<double>(size) / static_cast<double>(hot);
  }
  std::filesystem::remove(path);
  ResBenchRatio(state, "stream_us", streamUs, "plain_us", plainUs, "x_plain");
  const double n = static_cast<double>(state.iterations());
  if (n > 0 && plainUs > 0) {
    state.counters["floor_us"] = (plainUs + floorUs) / n;
    state.counters["x_floor"] = streamUs / (plainUs + floorUs);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(size));
}
BENCHMARK(ResABStreamRead)->Arg(1)->Arg(16)->Unit(benchmark::kMicrosecond);

// The pattern alone over a buffer in memory, beside a memcpy of the same
// size: what the unscrambling costs once the bytes are read.
void ResABStreamPattern(benchmark::State& state) {
  const auto path = std::filesystem::temp_directory_path() / ("res_ab_stream_bench_" + std::to_string(getpid()));
  const size_t size = static_cast<size_t>(state.range(0)) << 20;
  std::vector<uint8_t> buffer(size, 7);
  std::vector<uint8_t> source(size, 9);
  double patternUs = 0;
  double copyUs = 0;
  {
    ABStream stream(path.string(), CommonLang::FileMode::Create);
    for (auto _ : state) {
      const auto t0 = std::chrono::steady_clock::now();
      stream.Scramble(buffer);
      const auto t1 = std::chrono::steady_clock::now();
      std::memcpy(buffer.data(), source.data(), size);
      const auto t2 = std::chrono::steady_clock::now();
      benchmark::DoNotOptimize(buffer.data());
      patternUs += ResBenchUs(t0, t1);
      copyUs += ResBenchUs(t1, t2);
    }
  }
  std::filesystem::remove(path);
  ResBenchRatio(state, "pattern_us", patternUs, "memcpy_us", copyUs, "x_memcpy");
}
BENCHMARK(ResABStreamPattern)->Arg(1)->Arg(16)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
