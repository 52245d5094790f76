// The UI texts that timers and labels refresh every second or frame, each
// beside fmt::format of the same digits (and the same words, held as
// constants): the unit countdown, the clock countdown, grouped and short
// amounts, file sizes. The *_VsFmt benchmarks time both in turn and print
// `fmt_ratio` (ours over fmt's); the target is 2 or below. The countdown
// and the short forms include the language hook's answer, as in the game.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <string>

#include <fmt/format.h>

#include "game_utils/format_tools.h"
#include "game_utils/ports/config_tools_hooks.h"

namespace {

using FormatBenchClock = std::chrono::steady_clock;

constexpr int kFormatBenchCalls = 1000;

// The language table as a hook, the way the config layer answers it.
void FormatBenchInstallLanguage() {
  ConfigToolsHooks::GetLanguageValue = [](int32_t id) -> std::string {
    switch (id) {
      case FormatTools::kLangDay:
        return "d";
      case FormatTools::kLangHour:
        return "h";
      case FormatTools::kLangMinute:
        return "m";
      case FormatTools::kLangSecond:
        return "s";
      case FormatTools::kLangTenThousand:
        return "W";
      default:
        return "";
    }
  };
}

// Seconds left on a timer that is some hours out, one per call.
int64_t FormatBenchSeconds(int i) {
  return 3 * 3600 + 7 * 60 + i;
}

void CountdownRound() {
  for (int i = 0; i < kFormatBenchCalls; ++i)
    benchmark::DoNotOptimize(FormatTools::SetCountdown(FormatBenchSeconds(i)));
}
void CountdownFmtRound() {
  for (int i = 0; i < kFormatBenchCalls; ++i) {
    const int64_t t = FormatBenchSeconds(i);
    benchmark::DoNotOptimize(fmt::format("{}h{}m", t / 3600, t % 3600 / 60));
  }
}

void Clock1Round() {
  for (int i = 0; i < kFormatBenchCalls; ++i)
    benchmark::DoNotOptimize(FormatTools::SetCountdown_1(FormatBenchSeconds(i)));
}
void Clock1FmtRound() {
  for (int i = 0; i < kFormatBenchCalls; ++i) {
    const int64_t t = FormatBenchSeconds(i);
    benchmark::DoNotOptimize(fmt::format("{:02}:{:02}:{:02}", t / 3600, t % 3600 / 60, t % 60));
  }
}

// Amounts of seven digits, grouped ("1,234,567") against their plain digits.
int64_t FormatBenchAmount(int i) {
  return 1234567 + int64_t{i} * 7919;
}

void GroupedRound() {
  for (int i = 0; i < kFormatBenchCalls; ++i)
    benchmark::DoNotOptimize(FormatTools::formatNumValue(FormatBenchAmount(i), false));
}
void GroupedFmtRound() {
  for (int i = 0; i < kFormatBenchCalls; ++i)
    benchmark::DoNotOptimize(fmt::format("{}", FormatBenchAmount(i)));
}

void ShortRound() {
  for (int i = 0; i < kFormatBenchCalls; ++i)
    benchmark::DoNotOptimize(FormatTools::formatNumValue(FormatBenchAmount(i), true));
}
void ShortFmtRound() {
  for (int i = 0; i < kFormatBenchCalls; ++i) {
    const int64_t v = FormatBenchAmount(i);
    benchmark::DoNotOptimize(fmt::format("{}.{}W", v / 10000, v % 10000 / 1000));
  }
}

int64_t FormatBenchBytes(int i) {
  return 3 * FormatTools::ByteSize_M + int64_t{i} * 4099;
}

void FileSizeRound() {
  for (int i = 0; i < kFormatBenchCalls; ++i)
    benchmark::DoNotOptimize(FormatTools::FormateFileSize(FormatBenchBytes(i)));
}
void FileSizeFmtRound() {
  for (int i = 0; i < kFormatBenchCalls; ++i)
    benchmark::DoNotOptimize(
        fmt::format("{:.2f}M", static_cast<double>(FormatBenchBytes(i)) / 1048576.0));
}

// Times `ours` and `theirs` in turn; reports ours over theirs.
template <void (*Ours)(), void (*Theirs)()>
void FormatBenchRatio(benchmark::State& state) {
  FormatBenchInstallLanguage();
  FormatBenchClock::duration ours{}, theirs{};
  for (auto _ : state) {
    const FormatBenchClock::time_point t0 = FormatBenchClock::now();
    Ours();
    const FormatBenchClock::time_point t1 = FormatBenchClock::now();
    Theirs();
    const FormatBenchClock::time_point t2 = FormatBenchClock::now();
    ours += t1 - t0;
    theirs += t2 - t1;
  }
  state.counters["fmt_ratio"] =
      static_cast<double>(ours.count()) / static_cast<double>(theirs.count());
  state.counters["ns_per_call"] =
      static_cast<double>(std::chrono::duration_cast<std::chrono::nanoseconds>(ours).count()) /
      static_cast<double>(state.iterations() * kFormatBenchCalls);
  state.SetItemsProcessed(state.iterations() * kFormatBenchCalls * 2);
  ConfigToolsHooks::GetLanguageValue = nullptr;
}

void BM_SetCountdown_VsFmt(benchmark::State& state) {
  FormatBenchRatio<CountdownRound, CountdownFmtRound>(state);
}
BENCHMARK(BM_SetCountdown_VsFmt);

void BM_SetCountdown_1_VsFmt(benchmark::State& state) {
  FormatBenchRatio<Clock1Round, Clock1FmtRound>(state);
}
BENCHMARK(BM_SetCountdown_1_VsFmt);

void BM_formatNumValue_Grouped_VsFmt(benchmark::State& state) {
  FormatBenchRatio<GroupedRound, GroupedFmtRound>(state);
}
BENCHMARK(BM_formatNumValue_Grouped_VsFmt);

void BM_formatNumValue_Short_VsFmt(benchmark::State& state) {
  FormatBenchRatio<ShortRound, ShortFmtRound>(state);
}
BENCHMARK(BM_formatNumValue_Short_VsFmt);

void BM_FormateFileSize_VsFmt(benchmark::State& state) {
  FormatBenchRatio<FileSizeRound, FileSizeFmtRound>(state);
}
BENCHMARK(BM_FormateFileSize_VsFmt);

}  // namespace

BENCHMARK_MAIN();
