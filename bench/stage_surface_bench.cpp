// The stage view's surface layer following the camera over the generated
// stage map (testdata/stage/GameMap/PlayerStage): each iteration sweeps a
// view area of `span` columns across the whole map in steps of one view
// block, and every step runs a full sync (block sets, removals, the three
// up layers, sort sprites, zoom layer) to its end. Counter: syncs per
// sweep.
//
// BM_StageSurfaceSync/<span>.

#include <benchmark/benchmark.h>

#include <cstdint>

#include "stage/stage_map_object_suface.h"
#include "stage/tests/view/stage_view_world.h"

namespace {

using StageModelTesting::kH;
using StageModelTesting::kW;

constexpr int32_t kStageSurfaceSyncFrames = 6;

void BM_StageSurfaceSync(benchmark::State& state) {
  const int32_t span = static_cast<int32_t>(state.range(0));
  StageViewTesting::StageViewWorld world;
  auto map = world.MakeModel();
  if (map == nullptr) {
    state.SkipWithError("no generated stage map");
    return;
  }
  StageMapObject* view = world.AddView(*map);
  if (!world.SetUp(*view, map)) {
    state.SkipWithError("the stage view's set-up did not finish");
    return;
  }
  world.model.routines->StarCor("StageBenchEnter", view->EnterMapAsync());
  world.model.Step();
  world.Frame33();
  StageMapObjectSuface& suface = *view->ObjSuface();
  const int32_t syncsBefore = suface.SyncCount();
  int64_t sweeps = 0;
  for (auto _ : state) {
    for (int32_t col = 0; col + span < kW; col += SceneStageMap::ViewBlockSize) {
      ViewArea area;
      area.SetAreaByVex(col, 0, span, kH - 1, kW, kH);
      view->OnSyncCameraView(area, 1);
      world.Frame33();
      world.model.Step(kStageSurfaceSyncFrames);
    }
    ++sweeps;
  }
  if (sweeps > 0)
    state.counters["syncs"] =
        static_cast<double>(suface.SyncCount() - syncsBefore) / static_cast<double>(sweeps);
}

BENCHMARK(BM_StageSurfaceSync)->Arg(8)->Arg(20)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
