// The scene logic maps' step, one tick a benchmark iteration (pre-step,
// step and late step at one time, 100 ms apart), beside a flat-array
// yardstick doing the same walks or count-downs and writing the same
// events into one vector.
//
// BM_MoveablerStep: 1,000 units walking 64-cell paths at 100 ms a cell on
// a plain 128 x 128 grid, each with its facing from the grid; a unit that
// arrives is stopped the next tick and sent a new path the tick after
// (so some units register and leave every tick). BM_CountDownStep: 1,000
// count-downs of 10 s, each set again the tick after it finishes.
// Counters: ns a tick, the yardstick's, their ratio (`x_flat`), events
// heard a tick, and the allocations of one whole tick once the pools are
// warm (`allocs`; the target is 0).

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "bench/support/allocation_counter.h"
#include "map/home_base_logic.h"
#include "map/map_logic_events.h"
#include "map/stage_base_logic.h"
#include "map_data/map_basic_data.h"
#include "map_data/testing/basic_block_builder.h"

namespace {

constexpr int32_t kLogicBenchSide = 128;
constexpr int32_t kLogicBenchPath = 64;
constexpr int32_t kLogicBenchSpeedMS = 100;
constexpr int64_t kLogicBenchTickMS = 100;
constexpr int32_t kLogicBenchCountDownMS = 10000;
constexpr int kLogicBenchWarmTicks = 400;

std::shared_ptr<MapBasicData> LogicBenchGrid() {
  MapTesting::BasicBlockBuilder builder(kLogicBenchSide, kLogicBenchSide);
  builder.Layer("BlockLayer", 0, 3);
  const std::vector<uint8_t> bytes = builder.Build();
  return MapBasicData::LoadSync(bytes, "PlayerStage");
}

// The first cell of unit `id`'s path: along one row, in one half of it.
int32_t LogicBenchPathStart(int64_t id) {
  return static_cast<int32_t>(id % kLogicBenchSide) * kLogicBenchSide +
         static_cast<int32_t>(id / kLogicBenchSide % 2) * kLogicBenchPath;
}

// The map tick's three calls at one time.
void LogicBenchTick(AMapBaseLogic& logic, int64_t time) {
  logic.PerUpdate(time);
  logic.Update(time);
  logic.LateUpdate(time);
}

// Times `tick` and `flat` in turn once an iteration, after warm-up ticks,
// and writes the counters.
template <class Tick, class Flat>
void LogicBenchMeasure(benchmark::State& state, Tick&& tick, Flat&& flat) {
  for (int i = 0; i < kLogicBenchWarmTicks; ++i) {
    tick();
    flat();
  }
  double tickSeconds = 0, flatSeconds = 0;
  int64_t allocations = 0, heard = 0, flatHeard = 0;
  for (auto _ : state) {
    const int64_t before = bench::AllocationCount();
    const auto t0 = std::chrono::steady_clock::now();
    heard += tick();
    const auto t1 = std::chrono::steady_clock::now();
    allocations += bench::AllocationCount() - before;
    flatHeard += flat();
    const auto t2 = std::chrono::steady_clock::now();
    tickSeconds += std::chrono::duration<double>(t1 - t0).count();
    flatSeconds += std::chrono::duration<double>(t2 - t1).count();
  }
  const double n = static_cast<double>(state.iterations());
  if (n == 0) return;
  state.counters["ns_tick"] = tickSeconds * 1e9 / n;
  state.counters["flat_ns_tick"] = flatSeconds * 1e9 / n;
  state.counters["x_flat"] = flatSeconds > 0 ? tickSeconds / flatSeconds : 0;
  state.counters["events"] = static_cast<double>(heard) / n;
  state.counters["flat_events"] = static_cast<double>(flatHeard) / n;
  state.counters["allocs"] = static_cast<double>(allocations) / n;
}

// ---- moving units ----

// The scene map's side: hears the events, returns them to their pools,
// stops arrived units a tick later and sends them a new path the tick
// after that.
class MoveBenchScene {
 public:
  explicit MoveBenchScene(int32_t units)
      : logic(std::make_shared<HomeBaseLogic>([] { return 57; })) {
    logic->InitMap(LogicBenchGrid());
    logic->SetEventDispatch([this](const std::shared_ptr<MapB2MBaseEvent>& event) { Hear(event); });
    logic->EnterMap();
    for (int64_t id = 0; id < units; ++id)
      SendPath(id, static_cast<int32_t>(id % (kLogicBenchPath - 1)));
    finished.reserve(static_cast<size_t>(units));
    stopped.reserve(static_cast<size_t>(units));
  }

  int64_t Tick() {
    for (const int64_t id : stopped) SendPath(id, 0);
    stopped.clear();
    for (const int64_t id : finished) {
      std::shared_ptr<M2BSetUnitStopEvent> stop = M2BSetUnitStopEvent::Get();
      stop->Set(id);
      logic->RecvMapEvent(std::move(stop));
    }
    std::swap(stopped, finished);
    heard = 0;
    time += kLogicBenchTickMS;
    LogicBenchTick(*logic, time);
    return heard;
  }

 private:
  void SendPath(int64_t id, int32_t startAt) {
    ListInt cells = ListIntPool::Instance().Get();
    const int32_t first = LogicBenchPathStart(id);
    for (int32_t i = 0; i < kLogicBenchPath; ++i) cells->Add(first + i);
    std::shared_ptr<M2BSetUnitMovePathEvent> event = M2BSetUnitMovePathEvent::Get();
    event->Set(id, std::move(cells), first + startAt, kLogicBenchSpeedMS, true);
    logic->RecvMapEvent(std::move(event));
  }
  void Hear(const std::shared_ptr<MapB2MBaseEvent>& event) {
    ++heard;
    if (event->Key == B2MUnitMoveToFinalEvent::kKey)
      finished.push_back(static_cast<const B2MUnitMoveToFinalEvent&>(*event).unitId);
    PutB2MEvent(event);
  }

  std::shared_ptr<HomeBaseLogic> logic;
  std::vector<int64_t> finished, stopped;
  int64_t time = 0;
  int64_t heard = 0;
};

// The same walks over flat arrays: one division a unit, its facing from
// the grid, the events written into one vector and read back.
class MoveBenchFlat {
 public:
  explicit MoveBenchFlat(int32_t units) : basic(LogicBenchGrid()) {
    for (int64_t id = 0; id < units; ++id) {
      Walk w;
      w.id = id;
      for (int32_t i = 0; i < kLogicBenchPath; ++i) w.path.push_back(LogicBenchPathStart(id) + i);
      w.start = w.current = static_cast<int32_t>(id % (kLogicBenchPath - 1));
      walks.push_back(std::move(w));
    }
    events.reserve(walks.size() * 3);
  }

  int64_t Tick() {
    time += kLogicBenchTickMS;
    events.clear();
    for (Walk& w : walks) {
      if (w.startMS < 0) {  // (re)starting
        w.startMS = time;
        w.current = w.start;
        Push(w, 1, w.current);
        continue;
      }
      const int64_t target = w.start + (time - w.startMS) / kLogicBenchSpeedMS;
      const int32_t end = static_cast<int32_t>(std::min<int64_t>(kLogicBenchPath - 1, target));
      for (int32_t a = w.current + 1; a <= end; ++a) {
        w.current = a;
        Push(w, 2, a);
      }
      if (end == kLogicBenchPath - 1) {
        events.push_back({w.id, w.path.back(), -1, 3});
        w.startMS = -1;
        w.start = 0;
      }
    }
    int64_t sum = 0;
    for (const Event& e : events) sum += e.id + e.current + e.next + e.kind;
    benchmark::DoNotOptimize(sum);
    return static_cast<int64_t>(events.size());
  }

 private:
  struct Walk {
    int64_t id = 0;
    std::vector<int32_t> path;
    int32_t start = 0, current = 0;
    int64_t startMS = -1;
  };
  struct Event {
    int64_t id;
    int32_t current, next, kind;
  };
  void Push(const Walk& w, int32_t kind, int32_t at) {
    const int32_t next = std::min(at + 1, kLogicBenchPath - 1);
    const int32_t cell = w.path[static_cast<size_t>(at)],
                  nextCell = w.path[static_cast<size_t>(next)];
    const auto facing = static_cast<int32_t>(basic->GetForce(cell, nextCell));
    events.push_back({w.id, cell, nextCell, kind * 16 + facing});
  }

  std::shared_ptr<MapBasicData> basic;
  std::vector<Walk> walks;
  std::vector<Event> events;
  int64_t time = 0;
};

// ---- count-downs ----

// The scene map's side: reads each notice and sets a finished count-down
// again the tick after.
class CountDownBenchScene {
 public:
  explicit CountDownBenchScene(int32_t count)
      : logic(std::make_shared<StageBaseLogic>([] { return 57; })) {
    logic->InitMap(LogicBenchGrid());
    logic->SetEventDispatch(
        [this](const std::shared_ptr<MapB2MBaseEvent>& event) { Hear(*event); });
    logic->EnterMap();
    for (int64_t key = 0; key < count; ++key)
      Send(key, -(key * kLogicBenchTickMS) % kLogicBenchCountDownMS);
    finished.reserve(static_cast<size_t>(count));
  }

  int64_t Tick() {
    for (const int32_t key : finished) Send(key, time);
    finished.clear();
    heard = 0;
    time += kLogicBenchTickMS;
    LogicBenchTick(*logic, time);
    return heard;
  }

 private:
  void Send(int64_t key, int64_t startMS) {
    std::shared_ptr<M2BSetCountDownEvent> event = M2BSetCountDownEvent::Get();
    event->Set(key, 1, key, startMS, kLogicBenchCountDownMS);
    logic->RecvMapEvent(std::move(event));
  }
  void Hear(const MapB2MBaseEvent& event) {
    if (event.Key != B2MCoundDownNotifyEvent::kKey) return;
    const auto& notice = static_cast<const B2MCoundDownNotifyEvent&>(event);
    float sum = 0;
    for (const auto& entry : notice.Starts)
      sum += entry->progress + static_cast<float>(entry->ramainMS);
    for (const auto& entry : notice.Runnings)
      sum += entry->progress + static_cast<float>(entry->ramainMS);
    benchmark::DoNotOptimize(sum);
    for (const int32_t key : notice.Finals) finished.push_back(key);
    heard +=
        static_cast<int64_t>(notice.Starts.size() + notice.Runnings.size() + notice.Finals.size());
  }

  std::shared_ptr<StageBaseLogic> logic;
  std::vector<int32_t> finished;
  int64_t time = 0;
  int64_t heard = 0;
};

// The same count-downs over flat arrays, their entries written into
// vectors and read back.
class CountDownBenchFlat {
 public:
  explicit CountDownBenchFlat(int32_t count) {
    for (int32_t key = 0; key < count; ++key)
      downs.push_back(
          {key, -(static_cast<int64_t>(key) * kLogicBenchTickMS) % kLogicBenchCountDownMS});
    runnings.reserve(downs.size());
    finals.reserve(downs.size());
  }

  int64_t Tick() {
    time += kLogicBenchTickMS;
    runnings.clear();
    finals.clear();
    for (Down& d : downs) {
      const int64_t pass = time - d.startMS;
      if (pass > kLogicBenchCountDownMS) {
        finals.push_back(d.key);
        d.startMS = time;  // set again
        continue;
      }
      runnings.push_back({d.key, static_cast<float>(pass) / kLogicBenchCountDownMS,
                          static_cast<int32_t>(kLogicBenchCountDownMS - pass)});
    }
    float sum = 0;
    for (const Entry& e : runnings) sum += e.progress + static_cast<float>(e.remain);
    benchmark::DoNotOptimize(sum);
    return static_cast<int64_t>(runnings.size() + finals.size());
  }

 private:
  struct Down {
    int32_t key;
    int64_t startMS;
  };
  struct Entry {
    int32_t key;
    float progress;
    int32_t remain;
  };
  std::vector<Down> downs;
  std::vector<Entry> runnings;
  std::vector<int32_t> finals;
  int64_t time = 0;
};

// A scene and its yardstick over state.range(0) units or count-downs.
template <class Scene, class Flat>
void LogicBenchRun(benchmark::State& state) {
  const auto count = static_cast<int32_t>(state.range(0));
  Scene scene(count);
  Flat flat(count);
  LogicBenchMeasure(
      state, [&] { return scene.Tick(); }, [&] { return flat.Tick(); });
}

void BM_MoveablerStep(benchmark::State& state) {
  LogicBenchRun<MoveBenchScene, MoveBenchFlat>(state);
}
void BM_CountDownStep(benchmark::State& state) {
  LogicBenchRun<CountDownBenchScene, CountDownBenchFlat>(state);
}

}  // namespace

BENCHMARK(BM_MoveablerStep)->Arg(1000);
BENCHMARK(BM_CountDownStep)->Arg(1000);

BENCHMARK_MAIN();
