// Whole bundled formation battles stepped through the battle control (the
// battle host's start path, the keyed routines on the engine frame loop at
// 30 frames a second and time scale 1, the client mirror with display
// wrappers and the recording view), against the yardstick: the same
// battles stepped as shown ones by `tolvane battle --shown`, the zone's
// full tick with its events applied to the client mirror. Items are
// battles.
//
//   BattleFlow_Control: one battle after another through the battle
//   control; x_real_time is battle time (33 ms a zone step) run per second.
//   BattleFlow_ShownYardstick: the yardstick alone.
//   BattleFlow_ControlOverShown: each seed run both ways in turn on one
//   thread, each battle timed by the thread's CPU clock. Counter
//   control_over_shown: the control's time over the yardstick's for the
//   same battles (goal at most 1.25).

#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>

#include "app/cli/battle_flow_command.h"
#include "app/cli/battle_run.h"
#include "bench/support/bundled_battle.h"
#include "bench/support/battle_counters.h"
#include "bench/support/thread_clock.h"

namespace {

const tolvane::BattleData& Data() { return tolvane::bench::BundledBattleData(); }

// One frame loop for the whole binary, as the program has; it goes before
// the battle data and the process-wide parts it uses.
std::unique_ptr<tolvane::BattleFlowEngine> gEngine;

// One battle through the control; returns its zone steps.
int64_t RunControl(int64_t seed) {
  tolvane::BattleFlowOptions options;
  options.seed = seed;
  const auto& data = Data();
  if (gEngine == nullptr) gEngine = std::make_unique<tolvane::BattleFlowEngine>();
  const auto out = tolvane::RunBattleFlow(*gEngine, data, options);
  if (!out.finished || out.result == "none") throw std::runtime_error("the battle through the control did not end");
  return out.steps;
}

// One shown battle with the mirror attached; returns its frames.
int64_t RunShown(int64_t seed) {
  tolvane::BattleRunOptions options;
  options.seed = seed;
  options.shown = true;
  const auto out = tolvane::RunBattle(Data(), options);
  if (out.result == "failed") throw std::runtime_error("shown battle failed: " + out.error);
  return out.frames;
}

void BattleFlow_Control(benchmark::State& state) {
  state.SetLabel("battle control, recording view");
  int64_t battles = 0, steps = 0;
  for (auto _ : state) steps += RunControl(battles++ % 12);
  tolvane::bench::BattleCounters(state, battles, steps);
}
BENCHMARK(BattleFlow_Control)->Unit(benchmark::kMillisecond);

void BattleFlow_ShownYardstick(benchmark::State& state) {
  state.SetLabel("shown, mirror attached");
  int64_t battles = 0, frames = 0;
  for (auto _ : state) frames += RunShown(battles++ % 12);
  tolvane::bench::BattleCounters(state, battles, frames);
}
BENCHMARK(BattleFlow_ShownYardstick)->Unit(benchmark::kMillisecond);

void BattleFlow_ControlOverShown(benchmark::State& state) {
  state.SetLabel("same seeds, both ways");
  int64_t battles = 0;
  double controlSeconds = 0, shownSeconds = 0;
  for (auto _ : state) {
    const int64_t seed = battles % 12;
    const double t0 = tolvane::bench::ThreadSeconds();
    RunControl(seed);
    const double t1 = tolvane::bench::ThreadSeconds();
    RunShown(seed);
    shownSeconds += tolvane::bench::ThreadSeconds() - t1;
    controlSeconds += t1 - t0;
    ++battles;
  }
  state.SetItemsProcessed(2 * battles);
  if (controlSeconds > 0 && shownSeconds > 0) state.counters["control_over_shown"] = controlSeconds / shownSeconds;
}
BENCHMARK(BattleFlow_ControlOverShown)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  gEngine.reset();
  benchmark::Shutdown();
  return 0;
}
