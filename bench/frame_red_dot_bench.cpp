// Two listener broadcasts over 500 listeners, each beside a plain loop over
// the same 500 callbacks.
//
// BM_RedDotTrigger: GameRedDotModule::OnTrigger(5, true) with 500
// UIRedDotListenerComp listeners on UI objects, each listing dot types 3
// and 5 with a native callback that counts; the module walks its listener
// table and each listener checks its types before calling back.
// BM_RedDotPlainLoop: the yardstick: the same 500 callbacks called in a
// loop over a vector, each after the same check of the listed types.
// BM_RedDotTriggerRatio: both in turn within each iteration, printing
// `x_plain` (trigger time / plain-loop time; the target is at most 2).
//
// BM_FuncOpen, BM_FuncPlainLoop, BM_FuncOpenRatio: the same for
// GameFuncModule::OnOpenFunctions({5}) over 500 UIFuncListenerComp
// listeners on UI objects, each registering functions 6 and 5 with a
// counting callback and no element (so the walk, the lookup and the
// callbacks are measured, not the engine's greying and control work),
// begun under an open-state hook that answers open.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "frame/coroutine_mgr.h"
#include "frame/frame_components.h"
#include "frame/game_func_module.h"
#include "frame/game_module_mgr.h"
#include "frame/game_red_dot_module.h"
#include "frame/ui_func_listener_comp.h"
#include "frame/ui_red_dot_listener_comp.h"
#include "game_utils/ports/data_tools.h"
#include "platform/engine/runtime.h"

namespace {

constexpr int kListenerBenchCount = 500;
using ListenerBenchClock = std::chrono::steady_clock;
using ListenerBenchCallback = std::function<void(int32_t, bool)>;

// The engine, the module manager and the yardstick's callbacks.
struct ListenerBenchWorld {
  ListenerBenchWorld() {
    RegisterFrameComponents(runtime.Registry());
    auto root = runtime.CreateObject("GameRoot");
    root->AddComponent<CoroutineMgr>();
    modules = root->AddComponent<GameModuleMgr>().Get();
  }
  ListenerBenchCallback Counter() {
    return [this](int32_t, bool on) { heard += on ? 1 : 0; };
  }
  // Each listener checks that it listens for the id before calling back,
  // so the loops do too, the same way: red-dot listeners test a bit set
  // of their types, function listeners look the id up among theirs.
  struct PlainDotListener {
    uint64_t types;
    ListenerBenchCallback call;
  };
  struct PlainFuncListener {
    std::vector<int32_t> ids;
    ListenerBenchCallback call;
  };
  void AddPlainDots(std::initializer_list<int32_t> types) {
    PlainDotListener entry{0, Counter()};
    for (const int32_t type : types) entry.types |= uint64_t{1} << type;
    plainDots.push_back(std::move(entry));
  }
  void AddPlainFuncs(std::initializer_list<int32_t> ids) {
    plainFuncs.push_back(PlainFuncListener{ids, Counter()});
  }
  void Plain(int32_t id) {
    for (const PlainDotListener& entry : plainDots)
      if ((entry.types >> id & 1u) != 0) entry.call(id, true);
    for (const PlainFuncListener& entry : plainFuncs)
      if (std::find(entry.ids.begin(), entry.ids.end(), id) != entry.ids.end()) entry.call(id, true);
  }

  Platform::Engine::Runtime runtime;
  GameModuleMgr* modules = nullptr;
  std::vector<PlainDotListener> plainDots;
  std::vector<PlainFuncListener> plainFuncs;
  int64_t heard = 0;
};

struct RedDotBenchWorld : ListenerBenchWorld {
  RedDotBenchWorld() {
    modules->AddGameModule(GameModuleTypeEnum::RedDot);
    dots = modules->GameRedDotModule();
    for (int i = 0; i < kListenerBenchCount; ++i) {
      auto object = runtime.CreateUIObject("Dot" + std::to_string(i));
      UIRedDotListenerComp* listener =
          UIRedDotListenerComp::AddRedDotListenerComp(object.Get(), "dot" + std::to_string(i));
      listener->RegistRedDot(3);
      listener->RegistRedDot(5);
      listener->RegistOnRedDotEnableHandler(Counter());
      AddPlainDots({3, 5});
    }
  }
  void Broadcast() { dots->OnTrigger(5, true); }
  void Plain() { ListenerBenchWorld::Plain(5); }

  std::shared_ptr<GameRedDotModule> dots;
};

struct FuncBenchWorld : ListenerBenchWorld {
  FuncBenchWorld() {
    modules->AddGameModule(GameModuleTypeEnum::Func);
    funcs = modules->GameFuncModule();
    DataTools::RegistIsFunctionOpenHandler([](int32_t) { return true; });
    for (int i = 0; i < kListenerBenchCount; ++i) {
      auto object = runtime.CreateUIObject("Panel" + std::to_string(i));
      UIFuncListenerComp* listener =
          UIFuncListenerComp::AddFuncListenerComp(object.Get(), "panel" + std::to_string(i));
      listener->RegistFunc(6, nullptr, Counter());
      listener->RegistFunc(5, nullptr, Counter());
      listener->Begin();
      AddPlainFuncs({6, 5});
    }
    heard = 0;
  }
  ~FuncBenchWorld() { DataTools::ClearIsFunctionOpenHandler(); }
  void Broadcast() { funcs->OnOpenFunctions(ids); }
  void Plain() { ListenerBenchWorld::Plain(5); }

  std::shared_ptr<GameFuncModule> funcs;
  const std::vector<int32_t> ids{5};
};

template <class World>
void ListenerBenchBroadcast(benchmark::State& state) {
  World world;
  for (auto _ : state) world.Broadcast();
  if (world.heard != static_cast<int64_t>(state.iterations()) * kListenerBenchCount)
    state.SkipWithError("a listener missed the broadcast");
}

template <class World>
void ListenerBenchPlain(benchmark::State& state) {
  World world;
  for (auto _ : state) world.Plain();
  benchmark::DoNotOptimize(world.heard);
}

template <class World>
void ListenerBenchRatio(benchmark::State& state) {
  World world;
  ListenerBenchClock::duration broadcast{};
  ListenerBenchClock::duration plain{};
  for (auto _ : state) {
    const auto t0 = ListenerBenchClock::now();
    world.Broadcast();
    const auto t1 = ListenerBenchClock::now();
    world.Plain();
    broadcast += t1 - t0;
    plain += ListenerBenchClock::now() - t1;
  }
  benchmark::DoNotOptimize(world.heard);
  state.counters["x_plain"] =
      static_cast<double>(broadcast.count()) / static_cast<double>(plain.count());
}

void BM_RedDotTrigger(benchmark::State& state) { ListenerBenchBroadcast<RedDotBenchWorld>(state); }
BENCHMARK(BM_RedDotTrigger);
void BM_RedDotPlainLoop(benchmark::State& state) { ListenerBenchPlain<RedDotBenchWorld>(state); }
BENCHMARK(BM_RedDotPlainLoop);
void BM_RedDotTriggerRatio(benchmark::State& state) { ListenerBenchRatio<RedDotBenchWorld>(state); }
BENCHMARK(BM_RedDotTriggerRatio);

void BM_FuncOpen(benchmark::State& state) { ListenerBenchBroadcast<FuncBenchWorld>(state); }
BENCHMARK(BM_FuncOpen);
void BM_FuncPlainLoop(benchmark::State& state) { ListenerBenchPlain<FuncBenchWorld>(state); }
BENCHMARK(BM_FuncPlainLoop);
void BM_FuncOpenRatio(benchmark::State& state) { ListenerBenchRatio<FuncBenchWorld>(state); }
BENCHMARK(BM_FuncOpenRatio);

}  // namespace
BENCHMARK_MAIN();
