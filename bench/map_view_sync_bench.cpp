// The view sync of the thread-synced surface layer at the largest view
// size (128, so 129 x 129 cells) on a generated 256 x 256 map: a one-cell
// pan (the area diff and its reads, then the main-thread apply) against a
// full re-sync of the same area after a reset (every node given back,
// every cell read again and applied), measured in the same run
// (`x_pan` = pan / full; target <= 0.1). Both halves run on the calling
// thread here, so the figures are the work itself, not the hand-over.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <memory>

#include "map/frame/map_main.h"
#include "map_data/atlas_value.h"
#include "map_data/map_basic_data.h"
#include "map_data/map_view_data.h"
#include "map_data/view_area.h"
#include "map_view/i_suface_map_object.h"
#include "map_view/map_object_config_param.h"
#include "map_view/map_sorting_obj.h"
#include "map_view/map_suface_layer.h"
#include "map_view/testing/map_view_world.h"
#include "platform/engine/component_registry.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/transform.h"

namespace {

// The map is square, so this is both its column and row count, and a cell index runs from 0 to 256
// * 256 - 1 = 65,535.
constexpr int32_t kSyncBenchMap = 256;
constexpr int32_t kSyncBenchView = 128;

// A linear congruential generator with a fixed start value, so each run fills the same map and
// timings stay comparable. The state wraps modulo 2^64, which leaves its low bits with short
// cycles; Next() therefore returns only the top 31 bits.
struct SyncBenchRandom {
  uint64_t s = 0x2545F4914F6CDD1Dull;
  uint32_t Next() {
    s = s * 6364136223846793005ull + 1442695040888963407ull;
    return static_cast<uint32_t>(s >> 33);
  }
};

// Stands in for a stage map on the surface layer and holds just the data the sync reads.
// ViewArea() returns null because the benchmark passes its areas to the layer's task calls itself.
// The shared pointers own the map data while the getters lend raw pointers, so this component has
// to outlive the layer's use of them.
class SyncBenchMapObject : public Platform::Engine::Behaviour, public ISufaceMapObject {
 public:
  ::MapBasicData* MapBasicData() override { return basic.get(); }
  ::MapViewData* MapViewData() override { return view.get(); }
  ::ViewArea* ViewArea() override { return nullptr; }
  Platform::Engine::Vector3 ScaleSortingObj() override { return config.ScaleSortingObj(); }
  const MapObjectConfigParam& ConfigParam() const override { return config; }
  int32_t CameraLayer() override { return 0; }
  // The interface makes this method const while the handle is to the mutable component, hence the
  // const_cast.
  MapViewObjectHandle ViewObject() const override {
    return Platform::Engine::HandleOf(const_cast<SyncBenchMapObject*>(this));
  }

  // Empty until SyncBenchFill runs; before that MapBasicData() and MapViewData() return null.
  std::shared_ptr<::MapBasicData> basic;
  std::shared_ptr<::MapViewData> view;
  MapObjectConfigParam config;
};

// Builds one atlas table entry. The fill below draws its cell values from these ranges: the entry
// with firstID 1 and count 8 serves the ground values 1 to 8, and the single-tile entries are used
// by their firstID alone.
std::shared_ptr<AtlasValue> SyncBenchEntry(const char* name, const char* atlas, int32_t firstID,
                                           int32_t count) {
  auto entry = std::make_shared<AtlasValue>();
  entry->name = name;
  entry->atlasName = atlas;
  entry->firstID = firstID;
  entry->tiledCount = count;
  return entry;
}

// Ground everywhere (read on every ninth cell), Up_1 everywhere, Up_2 and
// Up_3 on 30 %, beach on 20 %, sort sprites on 10 % of the cells.
void SyncBenchFill(SyncBenchMapObject& map) {
  map.basic = std::make_shared<MapBasicData>();
  // The size, the 1000 by 500 tile and the false flag are repeated on the view data below, so a
  // change here has to be made there too.
  map.basic->mapValue = {kSyncBenchMap, kSyncBenchMap, 1000, 500, false};
  map.basic->CreateBlockLogic();
  map.basic->InitView();
  map.view = std::make_shared<MapViewData>();
  MapViewData& view = *map.view;
  view.MaxCol = view.MaxRow = kSyncBenchMap;
  view.TiledW = 1000;
  view.TiledH = 500;
  view.UseStaggered = false;
  view.InitView();
  view.allAtlasValue._list = {SyncBenchEntry("StageGround_Atlas", "StageGround_Atlas", 1, 8),
                              SyncBenchEntry("StageGround_5", "StageGround_Atlas", 20, 1),
                              SyncBenchEntry("altar_1", "StageObject_Atlas", 30, 1),
                              SyncBenchEntry("ruin_1", "StageObject_Atlas", 40, 1)};
  // Each cell takes five draws in a fixed order, one for the ground and one for each optional
  // layer, whether or not the test passes. Adding, dropping or reordering a draw changes the rest
  // of the map and with it the figures.
  SyncBenchRandom random;
  for (int32_t cell = 0; cell < kSyncBenchMap * kSyncBenchMap; ++cell) {
    view.AllSufaceCells[cell] = 1 + random.Next() % 8;
    view.AllUp_1Cells[cell] = 30;
    // The last decimal digit of the draw decides: 0, 1 and 2 pass and 3 to 9 fail, which gives the
    // 30 %.
    if (random.Next() % 10 < 3) view.AllUp_2Cells[cell] = 30;
    if (random.Next() % 10 < 3) view.AllUp_3Cells[cell] = 30;
    if (random.Next() % 10 < 2) view.AllBeachCells[cell] = 20;
    if (random.Next() % 10 < 1) view.AllSortSprites[cell] = 40;
  }
}

// One iteration is a full sync followed by 20 pans, so the time the library prints covers both
// together. The separate figures come from the counters, which are built from clock readings
// inside the loop.
void BM_ViewSyncPanAndFull(benchmark::State& state) {
  MapViewTesting::MapViewWorld world;
  auto& registry = world.Runtime().Registry();
  // The world may already have brought these two types into its registry, so they are added only
  // when the lookup finds nothing.
  if (registry.Find("MapSufaceLayer") == nullptr) MapSufaceLayer::RegisterType(registry);
  if (registry.Find("MapSortingObj") == nullptr) MapSortingObj::RegisterType(registry);
  registry.Register<SyncBenchMapObject, Platform::Engine::Behaviour>("SyncBenchMapObject",
                                                                     "Bench.SyncBenchMapObject");
  MapSortingObj::TEST_ForgetTemplate();
  // The slot is installed before the frame creates its layer, and Current() is dereferenced
  // unchecked, so these three lines have to stay in this order.
  MapSufaceLayer::InstallSlot();
  world.Frame().CreateSufaceLayer();
  MapSufaceLayer& layer = *MapSufaceLayer::Current();
  SyncBenchMapObject& map =
      *world.MakeParent("MapObject").GetSceneObject().AddComponent<SyncBenchMapObject>().Get();
  // The data is filled in before the layer is given the object, so the layer never sees it with
  // null map data.
  SyncBenchFill(map);
  layer.SetMapObject(map.ViewObject());

  ViewArea left, right;
  // Centres the view: (256 - 128) / 2 = 64. The left area starts at column 64 and the right one at
  // 65, both well inside the map, so neither is cut at an edge and a pan swaps one column for
  // another.
  const int32_t start = (kSyncBenchMap - kSyncBenchView) / 2;
  left.SetAreaByVex(start, start, kSyncBenchView, kSyncBenchView, kSyncBenchMap, kSyncBenchMap);
  right.SetAreaByVex(start + 1, start, kSyncBenchView, kSyncBenchView, kSyncBenchMap, kSyncBenchMap);
  // Ends with the layer on the left area, whatever it showed before. It doesn't touch atLeft, so
  // it may only run while that flag is true.
  const auto full = [&] {
    layer.TaskBindMapObject(&map, map.ViewObject());
    layer.TaskOuterAllCells();
    layer.TaskEnterViewCells(left.Col, left.Row, left.EndCol() + 1, left.EndRow() + 1);
    layer.OnSyncMapViewArea(&map);
  };
  // Tells pan() which area the layer shows now. The diff is taken from that area to the other one,
  // so a flag out of step with the layer would diff from the wrong start.
  bool atLeft = true;
  const auto pan = [&] {
    if (atLeft) layer.TaskDoSizeArea(&map, left, right);
    else layer.TaskDoSizeArea(&map, right, left);
    layer.OnSyncMapViewArea(&map);
    atLeft = !atLeft;
  };
  full();  // makes the nodes once; every pass after it reuses them
  // Two pans warm up both directions and bring the layer back to the left area before timing
  // starts.
  pan();
  pan();

  using Clock = std::chrono::steady_clock;
  // Must be even. After 20 pans atLeft is true again, matching where the next full() puts the
  // layer; with 21 it would be false and the next pan would diff from the right area while the
  // left one is shown.
  constexpr int32_t kPansPerFull = 20;
  double panSeconds = 0, fullSeconds = 0;
  int64_t pans = 0, fulls = 0;
  for (auto _ : state) {
    const Clock::time_point t0 = Clock::now();
    full();
    const Clock::time_point t1 = Clock::now();
    for (int32_t i = 0; i < kPansPerFull; ++i) pan();
    const Clock::time_point t2 = Clock::now();
    fullSeconds += std::chrono::duration<double>(t1 - t0).count();
    panSeconds += std::chrono::duration<double>(t2 - t1).count();
    ++fulls;
    pans += kPansPerFull;
  }
  // Averages per pass in milliseconds, with the tests guarding against division by zero. For
  // example, two iterations give 2 fulls and 40 pans; if each group took 0.04 s in total, a full
  // is 20 ms, a pan 1 ms, and x_pan is 0.05.
  const double panMs = pans > 0 ? panSeconds * 1e3 / static_cast<double>(pans) : 0;
  const double fullMs = fulls > 0 ? fullSeconds * 1e3 / static_cast<double>(fulls) : 0;
  state.counters["pan_ms"] = panMs;
  state.counters["full_ms"] = fullMs;
  state.counters["x_pan"] = fullMs > 0 ? panMs / fullMs : 0;
  state.counters["nodes"] = layer.NodeCount(MapViewData::ViewLayer_Up_1) +
                            layer.NodeCount(MapViewData::ViewLayer_Up_2) +
                            layer.NodeCount(MapViewData::ViewLayer_Up_3) +
                            layer.NodeCount(MapViewData::ViewLayer_Suface) +
                            layer.NodeCount(MapViewData::ViewLayer_Beach);
  state.counters["sorting_objs"] = layer.SortingObjCount();
  MapSortingObj::TEST_ForgetTemplate();
}

}  // namespace

BENCHMARK(BM_ViewSyncPanAndFull)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
