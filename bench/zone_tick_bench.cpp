// Zone ticks per second: one InstanceZone::Update of 33 ms over a scene of
// 10, 100, 1,000 and 4,000 stand-in casters (two sides facing each other,
// each unit casting the fixture's bolt at the nearest enemy once a second),
// so the tick walks units, spells in flight and their hits. Items are
// ticks; the items-per-second column is the yardstick for battle speed,
// and `s_per_object` the tick's time over the objects it walked. A scene
// is rebuilt (outside the timing) after 300 ticks, before the sides thin
// out.
//
// BM_ZoneTouch is the yardstick of the memory alone: after each tick of
// the same scenes (not timed), one read of every cache line of every spell
// and unit, in the tick's walk order. Its `s_per_object` grows with the
// scene as the objects outgrow the caches; the tick's cannot grow less.
//
// BM_ZoneChase is the yardstick of the tick's own reads: after each tick
// (not timed), in the walk's order, the few fields a step reads first, and
// what they point at: a spell's pause flag, its template's motion and its
// target's place; a unit's place and side. No work, no prefetch: the time
// is the chain of loads alone.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>

#include "app/cli/zone_run_units.h"
#include "base/binding/type_registry.h"
#include "zone/data/template_manager.h"
#include "zone/editor/editor_templates.h"
#include "zone/editor/scene_data.h"
#include "zone/editor/unit_data.h"
#include "zone/instance/instance_zone_factory.h"
#include "zone/instance/instance_zone_listener.h"
#include "zone/instance/instance_spell.h"
#include "zone/instance/simple_instance_zone_factory.h"
#include "zone/zone_types.h"
#include "tolvane_paths.h"

namespace {

using namespace CommonAI::Zone;
using CommonLang::New;
using CommonLang::Ref;

constexpr int32_t kIntervalMS = 33;
constexpr int32_t kTicksPerScene = 300;

class DropListener : public Instance::InstanceZoneListener {
 public:
  void onEventHandler(const Ref<Event>&) override { ++events; }
  int64_t events = 0;
};

ZoneEditor::EditorTemplates& Catalogue() {
  static std::unique_ptr<ZoneEditor::EditorTemplates> loader = [] {
    auto& registry = CommonLang::TypeRegistry::Global();
    CommonLang::RegisterCommonLangTypes(registry);
    CommonAI::RegisterZoneTypes(registry);
    TemplateManager::setFactory(Instance::InstanceZoneFactory::Create<Instance::SimpleInstanceZoneFactory>());
    ZoneEditor::EditorTemplates::DEFAULT_LOAD_FROM_BIN = false;
    auto l = std::make_unique<ZoneEditor::EditorTemplates>(Str(std::string(TOLVANE_TESTDATA) + "/zone/editor_min"),
                                                           &TemplateManager::MessageCodec());
    if (!l->LoadAllTemplates().Ok()) throw std::runtime_error("cannot load the editor_min root");
    return l;
  }();
  return *loader;
}

// `count` units in two blocks of columns 2 apart, side 0 on the left and
// side 1 on the right, 8 apart: the bolt (range 10) reaches the front rows.
Ref<ZoneEditor::SceneData> MakeSceneData(int32_t count) {
  auto data = New<ZoneEditor::SceneData>();
  data->ID = 1;
  data->Name = "bench";
  data->MaxUnit = count;
  const int32_t perRow = 20;
  for (int32_t i = 0; i < count; ++i) {
    auto u = New<ZoneEditor::UnitData>();
    const int32_t side = i % 2;
    const int32_t n = i / 2;
    u->Name = "u" + std::to_string(i);
    u->UnitTemplateID = side == 0 ? 1001 : 1002;
    u->Force = static_cast<uint8_t>(side);
    const float column = static_cast<float>(n / perRow) * 2.0f;
    u->X = side == 0 ? 100.0f - column : 108.0f + column;
    u->Y = static_cast<float>(n % perRow) * 2.0f;
    data->Units->Add(u);
  }
  return data;
}

struct Battle {
  DropListener listener;
  Ref<tolvane::RunScene> scene;
};

std::unique_ptr<Battle> MakeBattle(int32_t count) {
  auto battle = std::make_unique<Battle>();
  tolvane::CasterSettings settings;
  battle->scene = New<tolvane::RunScene>(&Catalogue().Templates(), &battle->listener, MakeSceneData(count), 7, settings);
  tolvane::PlaceSceneObjects(*battle->scene);
  return battle;
}

void BM_ZoneTick(benchmark::State& state) {
  const auto count = static_cast<int32_t>(state.range(0));
  auto battle = MakeBattle(count);
  int32_t ticks = 0;
  int64_t objects = 0;
  for (auto _ : state) {
    if (ticks == kTicksPerScene) {
      state.PauseTiming();
      battle->scene->Dispose();
      battle = MakeBattle(count);
      ticks = 0;
      state.ResumeTiming();
    }
    battle->scene->Update(kIntervalMS);
    objects += battle->scene->AllObjectsCount();
    ++ticks;
  }
  state.SetItemsProcessed(state.iterations());
  state.counters["objects_per_tick"] =
      benchmark::Counter(static_cast<double>(objects) / static_cast<double>(state.iterations()));
  state.counters["s_per_object"] = benchmark::Counter(static_cast<double>(objects),
                                                      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  battle->scene->Dispose();
}
BENCHMARK(BM_ZoneTick)->Arg(10)->Arg(100)->Arg(1000)->Arg(4000);

// One read of each cache line of `size` bytes at `object`.
template <class T>
unsigned TouchLines(const T& object) {
  const auto* bytes = reinterpret_cast<const volatile unsigned char*>(&object);
  unsigned sum = 0;
  for (size_t at = 0; at < sizeof(T); at += 64) sum += bytes[at];
  return sum;
}

// Ticks the scene untimed, then times `reads` over its objects after each
// tick: the yardsticks of what the tick's memory costs on its own.
template <class Reads>
void TimeReadsAfterTicks(benchmark::State& state, Reads reads) {
  const auto count = static_cast<int32_t>(state.range(0));
  auto battle = MakeBattle(count);
  int32_t ticks = 0;
  int64_t objects = 0;
  for (auto _ : state) {
    if (ticks == kTicksPerScene) {
      battle->scene->Dispose();
      battle = MakeBattle(count);
      ticks = 0;
    }
    battle->scene->Update(kIntervalMS);
    ++ticks;
    const auto start = std::chrono::steady_clock::now();
    reads(*battle->scene);
    state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    objects += battle->scene->AllObjectsCount();
  }
  state.counters["s_per_object"] = benchmark::Counter(static_cast<double>(objects),
                                                      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  battle->scene->Dispose();
}

void BM_ZoneTouch(benchmark::State& state) {
  unsigned sum = 0;
  TimeReadsAfterTicks(state, [&sum](auto& scene) {
    for (const Ref<Instance::InstanceSpell>& spell : scene.AllSpells()) sum += TouchLines(*spell);
    for (const Ref<Instance::InstanceUnit>& unit : scene.AllUnits())
      sum += TouchLines(static_cast<const tolvane::CasterUnit&>(*unit));
  });
  benchmark::DoNotOptimize(sum);
}
BENCHMARK(BM_ZoneTouch)->Arg(100)->Arg(1000)->Arg(4000)->UseManualTime();

void BM_ZoneChase(benchmark::State& state) {
  double sum = 0;
  TimeReadsAfterTicks(state, [&sum](auto& scene) {
    for (const Ref<Instance::InstanceSpell>& spell : scene.AllSpells()) {
      const Instance::InstanceSpell& s = *spell;
      sum += s.IsPaused() ? 1 : 0;
      if (const SpellTemplate* t = s.Info().get()) sum += static_cast<double>(t->MType);
      if (const Instance::InstanceUnit* u = s.Target()) sum += u->X();
    }
    for (const Ref<Instance::InstanceUnit>& unit : scene.AllUnits()) sum += unit->X() + unit->Force();
    benchmark::DoNotOptimize(sum);
  });
}
BENCHMARK(BM_ZoneChase)->Arg(100)->Arg(1000)->Arg(4000)->UseManualTime();

}  // namespace

BENCHMARK_MAIN();
