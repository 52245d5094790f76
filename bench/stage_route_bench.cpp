// The stage map model's route searches on generated 256 x 256 staggered
// grids (open, a fifth blocked, a maze, the final cell walled in), asked
// the way the script layer asks them: queued on a SceneStageMap, started by
// its logic tick and answered through the callback while the engine steps.
// Each runs against a textbook A* over the same neighbours and step costs,
// reading the same model. Per case: expansions and time per expanded cell
// of both, their ratio (`x_astar`, target <= 1.0), allocations of one
// whole request once warm and the frames it takes.
//
// Route half: BM_StageModelQueuedSearch12, BM_StageModelQueuedCellSearch.
//
// Cloud half: BM_StageCloudPass, one render pass of the stage map's
// rendered cloud layer (10 000 texels easing, the copy into the drawn
// buffer, 4 blurs over a 200 x 300 texel view) against a plain loop doing
// the same copy and blurs on a bare buffer, measured in the same run
// (`x_plain` = pass / plain; target <= 1.2).

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <memory>
#include <vector>

#include "bench/support/map_route_astar.h"
#include "bench/support/map_route_grids.h"
#include "bench/support/map_route_measure.h"
#include "game_utils/loom.h"
#include "map/frame/map_ctrl.h"
#include "map_data/map_basic_data.h"
#include "map_data/map_value_res.h"
#include "map_data/stage_expand_data.h"
#include "map_data/stage_route_results.h"
#include "map_data/testing/basic_block_builder.h"
#include "map_data/zone_connect.h"
#include "platform/engine/runtime.h"
#include "platform/engine/scene_object.h"
#include "stage/fog/fog_texel_space.h"
#include "stage/fog/stage_map_render_cloud_comp.h"
#include "stage/scene_stage_map.h"

namespace {

using bench::MapRouteAStar;
using bench::MapRouteGrid;
using bench::MapRouteGridKind;
using bench::RouteBenchRun;

constexpr int32_t kStageRouteSize = 256;
constexpr uint64_t kStageRouteSeed = 67;
constexpr int32_t kStageRouteYieldEvery = 101;

// A stage model over one generated grid, explored everywhere, with the map
// driver its searches run on.
class StageRouteModelWorld {
 public:
  explicit StageRouteModelWorld(const MapRouteGrid& grid) : grid(grid) {
    Loom::ResetForTests();
    MapCtrl::RegisterType(engine.Registry());
    engine.CreateObject("MapDriver")->AddComponent<MapCtrl>();
    Loom::Current();
    std::vector<int32_t> words(grid.blocked.size());
    for (size_t i = 0; i < words.size(); ++i) words[i] = (grid.blocked[i] != 0 ? 1 : 0) | (1 << 8);
    auto res = std::make_shared<MapValueRes>();
    res->basicData = MapBasicData::LoadSync(MapTesting::BasicBlockBuilder(grid.width, grid.height)
                                                .Staggered()
                                                .Layer("BlockLayer", 0, 1)
                                                .Layer("AreaLayer", 8, 255)
                                                .Words(std::move(words))
                                                .Build());
    res->basicData->allMapCells.SetBlockArray(*res->basicData);
    auto expand = std::make_shared<StageExpandData>();
    expand->BasicData = res->basicData;
    ZoneConnect zone;
    zone.zoneId = 1;
    expand->allZoneConnect.TryAdd(1, zone);
    res->basicData->ExpandData = expand;
    map = std::make_shared<SceneStageMap>(res, [] { return 5; });
    map->ChapterAreaIsOpendHandler = [](int32_t) { return true; };
    std::vector<int32_t> all(grid.blocked.size());
    for (size_t i = 0; i < all.size(); ++i) all[i] = static_cast<int32_t>(i);
    map->ViewSetExploreGrids(&all);
  }

  // Ticks the model (one start per tick) and steps frames until `answered`.
  template <class Answered>
  void RunUntil(const Answered& answered) {
    while (!answered()) {
      map->LateUpdateLogic(0);
      engine.Step(1.0f / 32);
    }
  }

  const MapRouteGrid& grid;
  Platform::Engine::Runtime engine;
  std::shared_ptr<SceneStageMap> map;
};

const MapRouteGrid& StageRouteGrid(benchmark::State& state) {
  static std::map<MapRouteGridKind, MapRouteGrid> grids;
  const auto kind = static_cast<MapRouteGridKind>(state.range(0));
  state.SetLabel(bench::MapRouteGridName(kind));
  auto it = grids.find(kind);
  if (it == grids.end())
    it = grids.emplace(kind, bench::MakeMapRouteGrid(kind, kStageRouteSize, kStageRouteSeed)).first;
  return it->second;
}

// Hex steps between two cells, odd columns half a cell down.
int32_t StageRouteHexSteps(const MapBasicData& basic, int32_t from, int32_t to) {
  const int32_t fc = basic.Col(from), tc = basic.Col(to);
  const int32_t fz = basic.Row(from) - (fc - (fc & 1)) / 2;
  const int32_t tz = basic.Row(to) - (tc - (tc & 1)) / 2;
  const int32_t dx = fc - tc, dz = fz - tz;
  return (std::abs(dx) + std::abs(dz) + std::abs(dx + dz)) / 2;
}

// The twelve-neighbour search through the model's queue, against an A*
// over the same steps (a far step needs one of the two cells it passes
// between free), through the model's own predicates.
void BM_StageModelQueuedSearch12(benchmark::State& state) {
  const MapRouteGrid& grid = StageRouteGrid(state);
  StageRouteModelWorld world(grid);
  SceneStageMap& map = *world.map;
  const MapBasicData& basic = *map.BasicData();
  const auto search = [&] {
    RouteBenchRun run;
    bool answered = false;
    map.ClientFindRoute_12Async(3, grid.start, grid.final,
                                [&](int64_t, std::shared_ptr<StageFindRouteResult> r) {
                                  run.found = r->success;
                                  answered = true;
                                });
    world.RunUntil([&answered] { return answered; });
    run.expansions = map.RunningFindRoute12()->ExpandCount();
    return run;
  };
  std::array<int32_t, 12> cost{};
  std::array<std::array<int32_t, 2>, 12> between{};
  for (int32_t i = 0; i < 12; ++i) {
    cost[static_cast<size_t>(i)] = *basic.Outside12_G.Find(i);
    if (const auto* p = basic.Outside12_CheckPoint.Find(i))
      between[static_cast<size_t>(i)] = {p->x, p->y};
  }
  MapRouteAStar astar;
  const auto yardstick = [&] {
    const int32_t goal = grid.final;
    const auto h = [&](int32_t cell) { return 75 * StageRouteHexSteps(basic, cell, goal); };
    const auto neighbours = [&](int32_t cell, int32_t, const auto& relax) {
      const bool even = (basic.Col(cell) & 1) == 0;
      const auto& offsets = even ? basic.OutsideGridIndex_12_Even : basic.OutsideGridIndex_12_Odd;
      const auto& cols = MapBasicData::OutsideGridCol_12(even);
      const auto to = [&](size_t k) { return basic.OffsetStep(cell, offsets[k], cols[k]); };
      for (size_t k = 0; k < 12; ++k) {
        const int32_t next = to(k);
        if (next < 0) continue;
        if (next != goal && map.IsOccupied(next)) continue;
        if (next != goal && k >= 6 && map.IsOccupied(to(static_cast<size_t>(between[k][0]))) &&
            map.IsOccupied(to(static_cast<size_t>(between[k][1]))))
          continue;
        relax(next, cost[k], 0);
      }
    };
    const MapRouteAStar::Result r = astar.Run(basic.TotalCells(), grid.start, goal, h, neighbours);
    return RouteBenchRun{r.found, r.expansions};
  };
  bench::RouteBenchMeasure(state, search, yardstick, kStageRouteYieldEvery);
}

// The cell search (StageFindRouteTask's routine) through the model's zone
// queue, against an A* over its six neighbours (10 straight on, 15 on a
// turn).
void BM_StageModelQueuedCellSearch(benchmark::State& state) {
  const MapRouteGrid& grid = StageRouteGrid(state);
  StageRouteModelWorld world(grid);
  SceneStageMap& map = *world.map;
  const MapBasicData& basic = *map.BasicData();
  const auto search = [&] {
    RouteBenchRun run;
    bool answered = false;
    map.ClientFindRouteAsync(3, grid.start, grid.final, true,
                             [&](int64_t, std::shared_ptr<StageMapFindRouteResult> r) {
                               run.found = r->result == FindRouteResultEnum::Success;
                               StageMapFindRouteResult::Put(std::move(r));
                               answered = true;
                             });
    world.RunUntil([&answered] { return answered; });
    run.expansions = map.RunningFindRoute()->ExpandCount();
    return run;
  };
  MapRouteAStar astar;
  const auto yardstick = [&] {
    const int32_t goal = grid.final;
    const auto h = [&](int32_t cell) { return 10 * StageRouteHexSteps(basic, cell, goal); };
    const auto neighbours = [&](int32_t cell, int32_t dir, const auto& relax) {
      const bool even = (basic.Col(cell) & 1) == 0;
      const auto& offsets = even ? basic.OutsideGridIndex_6_Even : basic.OutsideGridIndex_6_Odd;
      const auto& cols = MapBasicData::OutsideGridCol_12(even);
      for (size_t k = 0; k < 6; ++k) {
        const int32_t next = basic.OffsetStep(cell, offsets[k], cols[k]);
        if (next < 0 || (next != goal && !map.IsValidMapPoint(next, true))) continue;
        relax(next, static_cast<int32_t>(k) == dir ? 10 : 15, static_cast<int32_t>(k));
      }
    };
    const MapRouteAStar::Result r = astar.Run(basic.TotalCells(), grid.start, goal, h, neighbours);
    return RouteBenchRun{r.found, r.expansions};
  };
  bench::RouteBenchMeasure(state, search, yardstick, kStageRouteYieldEvery);
}

void StageRouteGrids(benchmark::internal::Benchmark* b) {
  for (const MapRouteGridKind kind : {MapRouteGridKind::Open, MapRouteGridKind::Blocked20,
                                      MapRouteGridKind::Maze, MapRouteGridKind::WalledIn})
    b->Arg(static_cast<int64_t>(kind));
}

BENCHMARK(BM_StageModelQueuedSearch12)->Apply(StageRouteGrids);
BENCHMARK(BM_StageModelQueuedCellSearch)->Apply(StageRouteGrids);

// ---- the cloud pass ----

using RenderState = StageMapRenderCloudComp::State;

constexpr int32_t kCloudBenchSize = 1024;
constexpr FogTexelRect kCloudBenchView{400, 300, 599, 599};

void PlainPass(std::vector<CloudWorkTexel>& source, std::vector<CloudDrawnTexel>& drawn, int32_t blurs) {
  for (size_t i = 0; i < source.size(); ++i) drawn[i].b = source[i].r;
  for (int32_t pass = 0; pass < blurs; ++pass) {
    for (int32_t row = kCloudBenchView.sy; row <= kCloudBenchView.ey; ++row) {
      for (int32_t col = kCloudBenchView.sx; col <= kCloudBenchView.ex; ++col) {
        const size_t at = static_cast<size_t>(col + row * kCloudBenchSize);
        const float sum = drawn[at].b + drawn[at - 1025].b + drawn[at - 1023].b + drawn[at + 1023].b + drawn[at + 1025].b;
        drawn[at].b = drawn[at].r = sum / 5;
      }
    }
  }
}

std::shared_ptr<StageMapRenderCloudComp::Core> BenchCore() {
  auto core = std::make_shared<StageMapRenderCloudComp::Core>();
  core->shared = std::make_shared<FogViewShared>();
  core->shared->inBackGround.store(false);
  FogViewShared::View view;
  view.valid = true;
  view.view = kCloudBenchView;
  core->shared->SetView(view);
  core->clock = [] { return 0.0; };
  core->LerpTime.store(1e9f);  // texels keep easing, so every pass visits them
  for (int32_t i = 0; i < 10000; ++i) core->BeginChange(i * 97 % (kCloudBenchSize * kCloudBenchSize), 1);
  return core;
}

void BM_StageCloudPass(benchmark::State& state) {
  const auto core = BenchCore();
  std::vector<CloudWorkTexel> source(static_cast<size_t>(kCloudBenchSize) * kCloudBenchSize);
  std::vector<CloudDrawnTexel> drawn(source.size());
  double passSeconds = 0, plainSeconds = 0;
  for (auto _ : state) {
    const auto a = std::chrono::steady_clock::now();
    core->mState.store(RenderState::NeedUpdate);
    core->CloudNeedUpdate();
    const auto b = std::chrono::steady_clock::now();
    PlainPass(source, drawn, 4);
    const auto c = std::chrono::steady_clock::now();
    benchmark::DoNotOptimize(drawn.data());
    passSeconds += std::chrono::duration<double>(b - a).count();
    plainSeconds += std::chrono::duration<double>(c - b).count();
  }
  state.counters["x_plain"] = plainSeconds > 0 ? passSeconds / plainSeconds : 0;
}
BENCHMARK(BM_StageCloudPass)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
