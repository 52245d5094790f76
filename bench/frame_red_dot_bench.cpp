// A red-dot answer delivered to 500 listeners, beside a plain loop over
// the same 500 callbacks.
//
// BM_RedDotTrigger: GameRedDotModule::OnTrigger(5, true) with 500
// UIRedDotListenerComp listeners on UI objects, each listing dot type 5
// with a native callback that counts; the module walks its listener table
// and each listener checks its types before calling back.
// BM_RedDotPlainLoop: the yardstick: the same 500 callbacks called in a
// loop over a vector.
// BM_RedDotTriggerRatio: both in turn within each iteration, printing
// `x_plain` (trigger time / plain-loop time; the target is at most 2).

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "frame/coroutine_mgr.h"
#include "frame/frame_components.h"
#include "frame/game_module_mgr.h"
#include "frame/game_red_dot_module.h"
#include "frame/ui_red_dot_listener_comp.h"
#include "platform/engine/runtime.h"

namespace {

constexpr int kRedDotBenchListeners = 500;
using RedDotBenchClock = std::chrono::steady_clock;

struct RedDotBenchWorld {
  RedDotBenchWorld() {
    RegisterFrameComponents(runtime.Registry());
    auto root = runtime.CreateObject("GameRoot");
    root->AddComponent<CoroutineMgr>();
    modules = root->AddComponent<GameModuleMgr>().Get();
    modules->AddGameModule(GameModuleTypeEnum::RedDot);
    dots = modules->GameRedDotModule();
    for (int i = 0; i < kRedDotBenchListeners; ++i) {
      auto object = runtime.CreateUIObject("Dot" + std::to_string(i));
      UIRedDotListenerComp* listener = UIRedDotListenerComp::AddRedDotListenerComp(object.Get(), "dot" + std::to_string(i));
      listener->RegistRedDot(3);
      listener->RegistRedDot(5);
      listener->RegistOnRedDotEnableHandler([this](int32_t, bool on) { heard += on ? 1 : 0; });
      plain.emplace_back([this](int32_t, bool on) { heard += on ? 1 : 0; });
    }
  }
  void Trigger() { dots->OnTrigger(5, true); }
  void Plain() {
    for (const auto& call : plain) call(5, true);
  }

  Platform::Engine::Runtime runtime;
  GameModuleMgr* modules = nullptr;
  std::shared_ptr<GameRedDotModule> dots;
  std::vector<std::function<void(int32_t, bool)>> plain;
  int64_t heard = 0;
};

void BM_RedDotTrigger(benchmark::State& state) {
  RedDotBenchWorld world;
  for (auto _ : state) world.Trigger();
  if (world.heard != static_cast<int64_t>(state.iterations()) * kRedDotBenchListeners)
    state.SkipWithError("a listener missed the answer");
}
BENCHMARK(BM_RedDotTrigger);

void BM_RedDotPlainLoop(benchmark::State& state) {
  RedDotBenchWorld world;
  for (auto _ : state) world.Plain();
  benchmark::DoNotOptimize(world.heard);
}
BENCHMARK(BM_RedDotPlainLoop);

void BM_RedDotTriggerRatio(benchmark::State& state) {
  RedDotBenchWorld world;
  RedDotBenchClock::duration trigger{};
  RedDotBenchClock::duration plain{};
  for (auto _ : state) {
    const auto t0 = RedDotBenchClock::now();
    world.Trigger();
    const auto t1 = RedDotBenchClock::now();
    world.Plain();
    trigger += t1 - t0;
    plain += RedDotBenchClock::now() - t1;
  }
  state.counters["x_plain"] = static_cast<double>(trigger.count()) / static_cast<double>(plain.count());
}
BENCHMARK(BM_RedDotTriggerRatio);

}  // namespace
BENCHMARK_MAIN();
