// One delivery pass of the event bus: 1,000 queued events over 100 listener
// groups of 5 keys each, drawn from 20 keys, so every event is heard by 25
// groups (25,000 handler calls a pass). Only the pass is timed; the raises
// before it are not. Beside it, the yardstick: the same deliveries over
// plain vectors (linear key scan, direct call), and an empty pass.
// allocs_per_pass counts calls of operator new inside the timed pass; the
// pooled snapshot should make it 0 once warm.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "base/binding/dyn.h"
#include "frame/game_event_manager.h"
#include "platform/engine/runtime.h"

#include "bench/support/allocation_counter.h"

namespace {

constexpr int kBusGroups = 100;
constexpr int kBusKeysPerGroup = 5;
constexpr int kBusKeys = 20;
constexpr int kBusEventsPerPass = 1000;

int64_t gBusHeard = 0;

std::vector<std::string> BusKeys() {
  std::vector<std::string> keys;
  for (int k = 0; k < kBusKeys; ++k) keys.push_back("Event" + std::to_string(k));
  return keys;
}

// Group g listens to keys g, g+4, g+8, g+12 and g+16 (mod 20).
int BusKeyOf(int group, int slot) {
  return (group + slot * (kBusKeys / kBusKeysPerGroup)) % kBusKeys;
}

// A runtime with the bus and its 100 groups.
struct BusBenchRig {
  BusBenchRig() {
    GameEventManager::RegisterType(engine.Registry());
    bus = engine.CreateObject("EventBus")->AddComponent<GameEventManager>().Get();
    for (int g = 0; g < kBusGroups; ++g)
      for (int s = 0; s < kBusKeysPerGroup; ++s)
        GameEventManager::RegistEvent(
            keys[BusKeyOf(g, s)], "Group" + std::to_string(g),
            [](const std::string&, const GameEventManager::EventArgs&) { ++gBusHeard; });
    bus->DispatchEvents();  // the groups join
  }
  void Raise() {
    for (int e = 0; e < kBusEventsPerPass; ++e)
      GameEventManager::CallEvent(keys[e % kBusKeys], false, args);
  }

  Platform::Engine::Runtime engine;
  GameEventManager* bus = nullptr;
  const std::vector<std::string> keys = BusKeys();
  const GameEventManager::EventArgs args = CommonLang::New<CommonLang::Array<CommonLang::Dyn>>(0);
};

void ReportPass(benchmark::State& state, int64_t allocations, int64_t heard) {
  const double passes = static_cast<double>(state.iterations());
  state.counters["allocs_per_pass"] = passes == 0 ? 0.0 : static_cast<double>(allocations) / passes;
  state.counters["heard_per_pass"] = passes == 0 ? 0.0 : static_cast<double>(heard) / passes;
}

void BM_EventBusPass(benchmark::State& state) {
  BusBenchRig rig;
  rig.Raise();  // warm: the queue, batch and pooled list reach their size
  rig.bus->DispatchEvents();
  int64_t allocations = 0;
  const int64_t heard = gBusHeard;
  for (auto _ : state) {
    state.PauseTiming();
    rig.Raise();
    const int64_t before = bench::AllocationCount();
    state.ResumeTiming();
    rig.bus->DispatchEvents();
    state.PauseTiming();
    allocations += bench::AllocationCount() - before;
    state.ResumeTiming();
  }
  ReportPass(state, allocations, gBusHeard - heard);
}
BENCHMARK(BM_EventBusPass)->Unit(benchmark::kMicrosecond);

void BM_EventBusEmptyPass(benchmark::State& state) {
  BusBenchRig rig;
  const int64_t before = bench::AllocationCount();
  for (auto _ : state) rig.bus->DispatchEvents();
  ReportPass(state, bench::AllocationCount() - before, 0);
}
BENCHMARK(BM_EventBusEmptyPass);

// The same deliveries with nothing but vectors: each group scans its five
// keys and calls the handler directly.
void BM_EventBusPassYardstick(benchmark::State& state) {
  using Handler = std::function<void(const std::string&, const GameEventManager::EventArgs&)>;
  struct PlainGroup {
    std::vector<std::pair<std::string, Handler>> entries;
  };
  const std::vector<std::string> keys = BusKeys();
  std::vector<PlainGroup> groups(kBusGroups);
  for (int g = 0; g < kBusGroups; ++g)
    for (int s = 0; s < kBusKeysPerGroup; ++s)
      groups[static_cast<size_t>(g)].entries.emplace_back(
          keys[BusKeyOf(g, s)],
          [](const std::string&, const GameEventManager::EventArgs&) { ++gBusHeard; });
  std::vector<GameEventManager::EventData> batch;
  const GameEventManager::EventArgs args = CommonLang::New<CommonLang::Array<CommonLang::Dyn>>(0);
  for (int e = 0; e < kBusEventsPerPass; ++e)
    batch.push_back({keys[static_cast<size_t>(e % kBusKeys)], args});
  const int64_t heard = gBusHeard;
  const int64_t before = bench::AllocationCount();
  for (auto _ : state) {
    for (const GameEventManager::EventData& event : batch)
      for (const PlainGroup& group : groups)
        for (const auto& [key, handler] : group.entries)
          if (key == event.key) {
            handler(event.key, event.parames);
            break;
          }
    benchmark::ClobberMemory();
  }
  ReportPass(state, bench::AllocationCount() - before, gBusHeard - heard);
}
BENCHMARK(BM_EventBusPassYardstick)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
