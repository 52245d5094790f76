// Whole bundled five-against-five battles (ten units) stepped through the
// battle control at time scale 1, 2 and 3, drawn by the battle views (render
// units with their skeletons advanced every step, bars, buff icons, fly
// words, the sound component, the feature darkening), against the
// yardstick: the same battles through the same control with the recording
// view. Both run on one engine in this binary. Items are battles.
//
//   BattleView_Recording/S: the recording view at time scale S.
//   BattleView_Drawn/S: the battle views at time scale S.
//   BattleView_DrawnOverRecording/S: each seed run both ways in turn on one
//   thread, each battle timed by the thread's CPU clock. Counter
//   drawn_over_recording: the drawn battles' time over the recording ones'
//   (goal at most 1.5).

#include <benchmark/benchmark.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <stdexcept>

#include "app/cli/battle_flow_command.h"
#include "bench/support/bundled_battle.h"
#include "bench/support/battle_counters.h"
#include "bench/support/thread_clock.h"
#include "tolvane_paths.h"

namespace {

std::unique_ptr<tolvane::BattleFlowEngine> gEngine;

tolvane::BattleFlowEngine& Engine() {
  if (gEngine == nullptr) {
    gEngine = std::make_unique<tolvane::BattleFlowEngine>();
    gEngine->ReadyDrawnViews(std::filesystem::path(TOLVANE_TESTDATA) / "battle" / "game");
  }
  return *gEngine;
}

// One battle; returns its zone steps.
int64_t Run(int64_t seed, float speed, bool drawn) {
  const auto& data = tolvane::bench::BundledBattleData();
  tolvane::BattleFlowOptions options;
  options.seed = seed;
  options.speed = speed;
  options.drawn = drawn;
  const auto out = tolvane::RunBattleFlow(Engine(), data, options);
  if (!out.finished || out.result == "none") throw std::runtime_error("the battle did not end");
  return out.steps;
}

void BattleView_Recording(benchmark::State& state) {
  const auto speed = static_cast<float>(state.range(0));
  int64_t battles = 0, steps = 0;
  for (auto _ : state) steps += Run(battles++ % 12, speed, false);
  tolvane::bench::BattleCounters(state, battles, steps);
}
BENCHMARK(BattleView_Recording)->Arg(1)->Arg(2)->Arg(3)->Unit(benchmark::kMillisecond);

void BattleView_Drawn(benchmark::State& state) {
  const auto speed = static_cast<float>(state.range(0));
  int64_t battles = 0, steps = 0;
  for (auto _ : state) steps += Run(battles++ % 12, speed, true);
  tolvane::bench::BattleCounters(state, battles, steps);
}
BENCHMARK(BattleView_Drawn)->Arg(1)->Arg(2)->Arg(3)->Unit(benchmark::kMillisecond);

void BattleView_DrawnOverRecording(benchmark::State& state) {
  const auto speed = static_cast<float>(state.range(0));
  int64_t battles = 0;
  double drawnSeconds = 0, recordingSeconds = 0;
  for (auto _ : state) {
    const int64_t seed = battles % 12;
    const double t0 = tolvane::bench::ThreadSeconds();
    Run(seed, speed, false);
    const double t1 = tolvane::bench::ThreadSeconds();
    Run(seed, speed, true);
    drawnSeconds += tolvane::bench::ThreadSeconds() - t1;
    recordingSeconds += t1 - t0;
    ++battles;
  }
  state.SetItemsProcessed(2 * battles);
  if (drawnSeconds > 0 && recordingSeconds > 0)
    state.counters["drawn_over_recording"] = drawnSeconds / recordingSeconds;
}
BENCHMARK(BattleView_DrawnOverRecording)->Arg(1)->Arg(2)->Arg(3)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  gEngine.reset();
  benchmark::Shutdown();
  return 0;
}
