// The tween manager's frame step: 1,000 and 10,000 live float tweens
// (out-quad, endless restart loops, each writing its value through a
// setter) advanced one 1/64 s frame per iteration by the headless
// runtime, against a raw tweeny loop stepping the same number of tweens
// with the same ease and a step callback writing the value. The manager
// adds handles, target checks, loops and callbacks on top of tweeny's
// curves; target: at most 2x the raw loop's time per tween.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include <tweeny/tweeny.h>

#include "platform/engine/runtime.h"
#include "platform/engine/tween.h"

namespace {

constexpr float kTweenBenchFrame = 1.0f / 64;

void BM_TweenManagerStep(benchmark::State& state) {
  const auto count = static_cast<size_t>(state.range(0));
  Platform::Engine::Runtime engine;
  std::vector<float> values(count, 0.0f);
  std::vector<Platform::Engine::TweenHandle> tweens;
  tweens.reserve(count);
  for (size_t i = 0; i < count; ++i) {
    float* value = &values[i];
    tweens.push_back(Platform::Engine::Tweens::To([value] { return *value; },
                                                  [value](float v) { *value = v; }, 1.0f, 1.0f));
    tweens.back()->SetLoops(-1);
  }
  engine.Step(kTweenBenchFrame);  // the frame they were made in
  for (auto _ : state) {
    engine.Step(kTweenBenchFrame);
    benchmark::DoNotOptimize(values.data());
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(count));
}
BENCHMARK(BM_TweenManagerStep)->Arg(1000)->Arg(10000);

void BM_RawTweenyStep(benchmark::State& state) {
  const auto count = static_cast<size_t>(state.range(0));
  std::vector<float> values(count, 0.0f);
  std::vector<tweeny::tween<float>> tweens;
  tweens.reserve(count);
  for (size_t i = 0; i < count; ++i) {
    float* value = &values[i];
    tweens.push_back(tweeny::from(0.0f).to(1.0f).during(1000).via(tweeny::easing::quadraticOut));
    tweens.back().onStep([value](float v) {
      *value = v;
      return false;
    });
  }
  constexpr int32_t kStepMs = 16;
  for (auto _ : state) {
    for (tweeny::tween<float>& t : tweens) {
      if (t.progress() >= 1) t.seek(0, true);
      t.step(kStepMs);
    }
    benchmark::DoNotOptimize(values.data());
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(count));
}
BENCHMARK(BM_RawTweenyStep)->Arg(1000)->Arg(10000);

}  // namespace

BENCHMARK_MAIN();
