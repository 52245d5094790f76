// The map route searches on generated 256 x 256 grids (open, a fifth
// blocked, a maze, the final cell walled in), each against a textbook A*
// over the same neighbours and step costs, reading the map through the
// same port. Per case: the search's expansions and its time per expanded
// cell, the A*'s, their ratio (`x_astar` = search ns per expansion / A*
// ns per expansion; target <= 1.0), the allocations of one whole search
// request once warm (`allocs`; target 0), and for the frame-stepped
// searches the frames they take to answer (a pause every 101 expansions
// for the stage searches, every 501 for the logic grid's).
//
// Searches: the stage cell search and the twelve-neighbour search
// (staggered grid), the home search (plain, 8 neighbours, 10 and 14), the
// logic map's FindRouteComp (plain, 8 neighbours, 10 each) and the world
// zone cell search (staggered). They expand by the cost from the start
// alone, so they open far more cells than the A*; the ratio is per
// expanded cell. The stage searches run as routines on the headless
// engine, stepped until they answer, and their time holds those steps;
// the logic grid's is timed in its immediate form.

#include <benchmark/benchmark.h>

#include <array>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <memory>

#include "bench/support/allocation_counter.h"
#include "bench/support/map_route_astar.h"
#include "bench/support/map_route_measure.h"
#include "bench/support/map_route_grids.h"
#include "bench/support/map_route_hosts.h"
#include "bench/support/map_route_logic_map.h"
#include "map/find_route_comp.h"
#include "map_data/home_find_route_task.h"
#include "map_data/map_basic_data.h"
#include "map_data/stage_find_route_task.h"
#include "map_data/stage_find_route_task_12.h"
#include "map_data/stage_route_results.h"
#include "map_data/world_map_expand_data.h"
#include "map_data/world_zone_finding.h"
#include "map_data/testing/basic_block_builder.h"
#include "platform/engine/component.h"
#include "platform/engine/runtime.h"
#include "platform/engine/scene_object.h"

namespace {

using bench::MapRouteAStar;
using bench::RouteBenchMeasure;
using bench::RouteBenchRun;
using bench::MapRouteGrid;
using bench::MapRouteGridKind;

constexpr int32_t kRouteBenchSize = 256;
constexpr uint64_t kRouteBenchSeed = 56;
constexpr int32_t kRouteBenchYieldEvery = 101;

const MapRouteGrid& RouteBenchGrid(MapRouteGridKind kind) {
  static std::map<MapRouteGridKind, MapRouteGrid> grids;
  auto it = grids.find(kind);
  if (it == grids.end()) it = grids.emplace(kind, bench::MakeMapRouteGrid(kind, kRouteBenchSize, kRouteBenchSeed)).first;
  return it->second;
}

// `host` as its port: the A* asks the fake through it, as the searches do,
// and the compiler may not call the fake's own predicates directly.
template <class Port>
const Port* RouteBenchPort(const Port* host) {
  asm volatile("" : "+r"(host));
  return host;
}

// The grid of the case `state` runs, named in its label.
const MapRouteGrid& RouteBenchCase(benchmark::State& state) {
  const auto kind = static_cast<MapRouteGridKind>(state.range(0));
  state.SetLabel(bench::MapRouteGridName(kind));
  return RouteBenchGrid(kind);
}

// ---- the staggered stage grid ----

// Cube distance on the staggered grid, odd columns half a cell down.
int32_t RouteBenchHexDistance(const MapBasicData& basic, int32_t a, int32_t b) {
  const int32_t ac = basic.Col(a), ar = basic.Row(a), bc = basic.Col(b), br = basic.Row(b);
  const int32_t az = ar - (ac - (ac & 1)) / 2, bz = br - (bc - (bc & 1)) / 2;
  const int32_t dx = ac - bc, dz = az - bz;
  return (std::abs(dx) + std::abs(dz) + std::abs(dx + dz)) / 2;
}

// The cell one table step from `cell` (in column `col`), or -1 off the map
// or across its left or right edge: the neighbours MapBasicData::OffsetStep
// gives, with the column taken once a cell.
int32_t RouteBenchStep(int32_t cell, int32_t col, int32_t offset, int32_t dCol, int32_t width, int32_t cells) {
  const int32_t toCol = col + dCol;
  const int32_t n = cell + offset;
  return toCol >= 0 && toCol < width && n >= 0 && n < cells ? n : -1;
}

class StageRouteBenchBehaviour : public Platform::Engine::Behaviour {};

// The headless engine the frame-stepped searches run on.
class RouteBenchEngine {
 public:
  RouteBenchEngine() {
    mEngine.Registry().Register<StageRouteBenchBehaviour, Platform::Engine::Behaviour>(
        "StageRouteBench", "Bench.MapRoute.StageRouteBench");
    mHost = mEngine.CreateObject("stage")->AddComponent<StageRouteBenchBehaviour>();
  }
  // Starts `routine` and steps frames until `finished`; returns the frames.
  template <class Finished>
  int32_t Run(Platform::Engine::Routine routine, const Finished& finished) {
    mHost->StartRoutine(std::move(routine));
    int32_t frames = 0;
    while (!finished()) {
      mEngine.Step(1.0f / 32);
      ++frames;
    }
    return frames;
  }

 private:
  Platform::Engine::Runtime mEngine;
  Platform::Engine::Handle<StageRouteBenchBehaviour> mHost;
};

// A stage map over a grid and the engine its searches run on.
struct RouteBenchStageCase {
  explicit RouteBenchStageCase(const MapRouteGrid& grid)
      : host(grid),
        port(RouteBenchPort<IStageRouteHost>(&host)),
        basic(*host.basic),
        width(basic.MaxCols()),
        cells(basic.TotalCells()) {}
  bench::MapRouteStageHost host;
  const IStageRouteHost* port;
  const MapBasicData& basic;
  const int32_t width;
  const int32_t cells;
  RouteBenchEngine engine;
};

void BM_StageCellSearch(benchmark::State& state) {
  const MapRouteGrid& grid = RouteBenchCase(state);
  RouteBenchStageCase c(grid);
  const auto search = [&] {
    RouteBenchRun run;
    std::shared_ptr<StageFindRouteTask> task = StageFindRouteTask::Get();
    task->SetTask(&c.host, 7, grid.start, grid.final, true);
    task->SetFindCallback([&run](int64_t, std::shared_ptr<StageMapFindRouteResult> r) {
      run.found = r->result == FindRouteResultEnum::Success;
      StageMapFindRouteResult::Put(std::move(r));
    });
    c.engine.Run(task->StartFind(), [&task] { return task->IsFinished(); });
    run.expansions = task->ExpandCount();
    StageFindRouteTask::Put(std::move(task));
    return run;
  };
  MapRouteAStar astar;
  const auto yardstick = [&] {
    const int32_t goal = grid.final;
    const auto h = [&](int32_t cell) { return 10 * RouteBenchHexDistance(c.basic, cell, goal); };
    const auto neighbours = [&](int32_t cell, int32_t dir, const auto& relax) {
      const int32_t col = cell % c.width;
      const bool odd = col % 2 == 1;
      const std::array<int32_t, 6>& offsets = odd ? c.basic.OutsideGridIndex_6_Odd : c.basic.OutsideGridIndex_6_Even;
      const std::array<int32_t, 12>& cols = MapBasicData::OutsideGridCol_12(!odd);
      for (int32_t i = 0; i < 6; ++i) {
        const int32_t n = RouteBenchStep(cell, col, offsets[static_cast<size_t>(i)], cols[static_cast<size_t>(i)], c.width, c.cells);
        if (n < 0 || (n != goal && !c.port->IsValidMapPoint(n, true))) continue;
        relax(n, i == dir ? 10 : 15, i);
      }
    };
    const MapRouteAStar::Result r = astar.Run(c.cells, grid.start, goal, h, neighbours);
    return RouteBenchRun{r.found, r.expansions};
  };
  RouteBenchMeasure(state, search, yardstick, kRouteBenchYieldEvery);
}

void BM_StageSearch12(benchmark::State& state) {
  const MapRouteGrid& grid = RouteBenchCase(state);
  RouteBenchStageCase c(grid);
  const auto search = [&] {
    RouteBenchRun run;
    std::shared_ptr<StageFindRouteTask_12> task = StageFindRouteTask_12::Get();
    task->Set(&c.host, 7, grid.start, grid.final, [&run](int64_t, std::shared_ptr<StageFindRouteResult> r) {
      run.found = r->success;
      StageFindRouteResult::Put(std::move(r));
    });
    c.engine.Run(task->StartAsync(), [&task] { return task->IsFinished(); });
    run.expansions = task->ExpandCount();
    StageFindRouteTask_12::Put(std::move(task));
    return run;
  };
  std::array<int32_t, 12> cost{};
  std::array<std::array<int32_t, 2>, 12> pair{};
  for (int32_t i = 0; i < 12; ++i) {
    cost[static_cast<size_t>(i)] = *c.basic.Outside12_G.Find(i);
    if (const auto* p = c.basic.Outside12_CheckPoint.Find(i)) pair[static_cast<size_t>(i)] = {p->x, p->y};
  }
  MapRouteAStar astar;
  const auto yardstick = [&] {
    const int32_t goal = grid.final;
    // A far step covers two c.cells for 150: at least 75 a cell.
    const auto h = [&](int32_t cell) { return 75 * RouteBenchHexDistance(c.basic, cell, goal); };
    const auto neighbours = [&](int32_t cell, int32_t, const auto& relax) {
      const int32_t col = cell % c.width;
      const bool even = (col & 1) == 0;
      const std::array<int32_t, 12>& offsets = even ? c.basic.OutsideGridIndex_12_Even : c.basic.OutsideGridIndex_12_Odd;
      const std::array<int32_t, 12>& cols = MapBasicData::OutsideGridCol_12(even);
      const auto step = [&](size_t k) { return RouteBenchStep(cell, col, offsets[k], cols[k], c.width, c.cells); };
      for (int32_t i = 0; i < 12; ++i) {
        const auto k = static_cast<size_t>(i);
        const int32_t n = step(k);
        if (n < 0) continue;
        if (n != goal) {
          if (c.port->IsOccupied(n)) continue;
          if (i >= 6 && c.port->IsOccupied(step(static_cast<size_t>(pair[k][0]))) &&
              c.port->IsOccupied(step(static_cast<size_t>(pair[k][1]))))
            continue;
        }
        relax(n, cost[k], 0);
      }
    };
    const MapRouteAStar::Result r = astar.Run(c.cells, grid.start, goal, h, neighbours);
    return RouteBenchRun{r.found, r.expansions};
  };
  RouteBenchMeasure(state, search, yardstick, kRouteBenchYieldEvery);
}

// ---- the plain home logic grid ----

constexpr int32_t kRouteBenchDCol[8] = {0, 1, 1, 1, 0, -1, -1, -1};

void BM_HomeSearch(benchmark::State& state) {
  const MapRouteGrid& grid = RouteBenchCase(state);
  bench::MapRouteHomeHost host(grid);
  const IHomeRouteHost* port = RouteBenchPort<IHomeRouteHost>(&host);
  const auto search = [&] {
    std::shared_ptr<HomeFindRouteTask> task = HomeFindRouteTask::Get();
    task->Set(&host, 7, grid.start, grid.final);
    std::shared_ptr<HomeFindRouteResult> r = task->FindRoute();
    RouteBenchRun run{r->result, task->ExpandCount()};
    if (r->logicRoutePoints != nullptr) ListIntPool::Instance().Put(std::move(r->logicRoutePoints));
    HomeFindRouteResult::Put(std::move(r));
    HomeFindRouteTask::Put(std::move(task));
    return run;
  };
  MapRouteAStar astar;
  const int32_t width = grid.width;
  const int32_t cells = grid.width * grid.height;
  const std::array<int32_t, 8>& offsets = host.OutsideLogicPoint_8();
  const auto yardstick = [&] {
    const int32_t goal = grid.final;
    const int32_t gc = goal % width, gr = goal / width;
    const auto h = [&](int32_t cell) {
      const int32_t dc = std::abs(cell % width - gc), dr = std::abs(cell / width - gr);
      return 10 * std::max(dc, dr) + 4 * std::min(dc, dr);
    };
    const auto neighbours = [&](int32_t cell, int32_t, const auto& relax) {
      const int32_t col = cell % width;
      for (int32_t d = 0; d < 8; ++d) {
        const int32_t toCol = col + kRouteBenchDCol[d];
        if (toCol < 0 || toCol >= width) continue;
        const int32_t n = cell + offsets[static_cast<size_t>(d)];
        if (n < 0 || n >= cells || (n != goal && !port->IsMoveablePoint(n))) continue;
        relax(n, IHomeRouteHost::OutsideGOf(d), d);
      }
    };
    const MapRouteAStar::Result r = astar.Run(cells, grid.start, goal, h, neighbours);
    return RouteBenchRun{r.found, r.expansions};
  };
  RouteBenchMeasure(state, search, yardstick);
}

// ---- the logic grid and the world grid: one-cell disks, turns ----

// The steps of a one-cell disk as both searches take them, by column
// parity: (dCol, dRow) and the facing (none on a plain grid).
struct RouteBenchDiskStep {
  int32_t dCol, dRow, d;
};
std::array<std::vector<RouteBenchDiskStep>, 2> RouteBenchDiskSteps(bool staggered) {
  std::array<std::vector<RouteBenchDiskStep>, 2> steps;
  for (const bool isEven : {true, false})
    for (const auto& o : *MapBasicData::GetGridsOutside(1, staggered, isEven))
      steps[isEven ? 0 : 1].push_back(
          {o.x, o.y, staggered ? static_cast<int32_t>(MapBasicData::GetForce(o.x, o.y, true, isEven)) : 0});
  return steps;
}

// A* over a one-cell disk with 10 a step that keeps the facing and 15 a
// turn; `blocked(cell)` is the search's own check of a cell.
template <class Blocked, class Heuristic>
MapRouteAStar::Result RouteBenchDiskAStar(MapRouteAStar& astar, const MapRouteGrid& grid,
                                          const std::array<std::vector<RouteBenchDiskStep>, 2>& steps,
                                          const Blocked& blocked, const Heuristic& h) {
  const int32_t width = grid.width, height = grid.height, goal = grid.final;
  const auto neighbours = [&](int32_t cell, int32_t dir, const auto& relax) {
    const int32_t col = cell % width, row = cell / width;
    for (const RouteBenchDiskStep& s : steps[(col & 1) == 0 ? 0 : 1]) {
      const int32_t nCol = col + s.dCol, nRow = row + s.dRow;
      if (nCol < 0 || nCol >= width || nRow < 0 || nRow >= height) continue;
      const int32_t n = nCol + nRow * width;
      if (n != goal && blocked(n)) continue;
      relax(n, s.d == dir ? 10 : 15, s.d);
    }
  };
  return astar.Run(width * height, grid.start, goal, h, neighbours);
}

void BM_LogicGridSearch(benchmark::State& state) {
  const MapRouteGrid& grid = RouteBenchCase(state);
  bench::MapRouteLogicMap map(grid);
  FindRouteComp* comp = map.AddComponent<FindRouteComp>();
  const std::vector<uint8_t>& walls = grid.blocked;
  const FindRouteTask::DelegateCheckNotMove checkNotMove = [&walls](int32_t cell, int32_t) {
    return walls[static_cast<size_t>(cell)] != 0;
  };
  const auto search = [&] {
    const std::shared_ptr<std::vector<int32_t>> route = comp->FindPathNow(grid.start, grid.final, checkNotMove, false);
    return RouteBenchRun{route != nullptr, comp->LastExpansions()};
  };
  // Every plain step keeps the facing (there is none): 10 each way.
  const auto steps = RouteBenchDiskSteps(false);
  const int32_t width = grid.width, gc = grid.final % width, gr = grid.final / width;
  MapRouteAStar astar;
  const auto yardstick = [&] {
    const auto h = [&](int32_t cell) {
      return 10 * std::max(std::abs(cell % width - gc), std::abs(cell / width - gr));
    };
    const auto blocked = [&](int32_t cell) { return checkNotMove(cell, grid.final); };
    const MapRouteAStar::Result r = RouteBenchDiskAStar(astar, grid, steps, blocked, h);
    return RouteBenchRun{r.found, r.expansions};
  };
  // Timed in its immediate form; queued, it pauses every 501 expansions.
  RouteBenchMeasure(state, search, yardstick, FindRouteComp::kExpansionsPerFrame);
}

void BM_WorldZoneSearch(benchmark::State& state) {
  const MapRouteGrid& grid = RouteBenchCase(state);
  std::shared_ptr<MapBasicData> basic = MapBasicData::LoadSync(MapTesting::BasicBlockBuilder(grid.width, grid.height)
                                                                   .Staggered()
                                                                   .Layer("ZoneLayer", 0, 255)
                                                                   .Words(std::vector<int32_t>(grid.blocked.size(), 1))
                                                                   .Build());
  auto world = std::make_shared<WorldMapExpandData>();
  world->BasicData = basic;
  const std::shared_ptr<const WorldMapExpandData> expand = world;
  const std::vector<uint8_t>& walls = grid.blocked;
  const WorldMapExpandData::DelegateCheckGridIsValid checkGrid = [&walls](int32_t cell) {
    return walls[static_cast<size_t>(cell)] == 0;
  };
  const auto search = [&] {
    TaskZonePathFinding task(expand, checkGrid, 1, grid.start, grid.final);
    task.Start();
    return RouteBenchRun{task.Result().has_value(), static_cast<int32_t>(task.ExpansionCount())};
  };
  const auto steps = RouteBenchDiskSteps(true);
  const TiledMapLayerData* zones = basic->allMapCells.GetLayer("ZoneLayer");
  const std::vector<int32_t>& words = basic->allMapCells.allValues;
  MapRouteAStar astar;
  const auto yardstick = [&] {
    const auto h = [&](int32_t cell) { return 10 * RouteBenchHexDistance(*basic, cell, grid.final); };
    // The zone of the cell, then the grid check, as the search asks.
    const auto blocked = [&](int32_t cell) {
      return zones->GetValue(words[static_cast<size_t>(cell)]) != 1 || !checkGrid(cell);
    };
    const MapRouteAStar::Result r = RouteBenchDiskAStar(astar, grid, steps, blocked, h);
    return RouteBenchRun{r.found, r.expansions};
  };
  RouteBenchMeasure(state, search, yardstick);
}

void RouteBenchGrids(benchmark::internal::Benchmark* b) {
  for (const MapRouteGridKind kind :
       {MapRouteGridKind::Open, MapRouteGridKind::Blocked20, MapRouteGridKind::Maze, MapRouteGridKind::WalledIn})
    b->Arg(static_cast<int64_t>(kind));
  b->Unit(benchmark::kMicrosecond);
}

BENCHMARK(BM_StageCellSearch)->Apply(RouteBenchGrids);
BENCHMARK(BM_StageSearch12)->Apply(RouteBenchGrids);
BENCHMARK(BM_HomeSearch)->Apply(RouteBenchGrids);
BENCHMARK(BM_LogicGridSearch)->Apply(RouteBenchGrids);
BENCHMARK(BM_WorldZoneSearch)->Apply(RouteBenchGrids);

}  // namespace

BENCHMARK_MAIN();
