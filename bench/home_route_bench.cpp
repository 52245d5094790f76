// The home route search on generated logic grids (open, a maze, the final
// cell walled in) of 72, 150 and 300 logic cells a side, against a
// textbook A* (octile estimate) over the same eight neighbours, the same
// 10 and 14 step costs and the same blocking bits, in the same binary.
// Per case: the search's expansions and its time per expanded cell, the
// A*'s, their ratio (`x_astar` = search ns per expansion / A* ns per
// expansion; target <= 1.0), and the allocations of one whole request once
// warm, the hand-back included (`allocs`; the route copy handed to the
// requester, a list and its storage, is the only one: 2 for a found route,
// 0 for a failure). The search expands by the cost from the start alone,
// so it opens far more cells than the A*; the ratio is per expanded cell.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>

#include "bench/support/map_route_astar.h"
#include "bench/support/map_route_grids.h"
#include "bench/support/map_route_measure.h"
#include "home/home_map_block_comp.h"
#include "home/home_map_find_route_comp.h"
#include "home/task_home_map_find_route.h"
#include "home/testing/home_fixtures.h"

namespace {

using bench::MapRouteGridKind;

constexpr uint64_t kHomeRouteSeed = 60;

// A home whose logic grid is `size` cells a side, drawn from a generated
// grid; one per size, since the grid's statics follow the last home made.
struct HomeRouteCase {
  std::unique_ptr<HomeTesting::RecordingHome> home;
  bench::MapRouteGrid grid;
};

HomeRouteCase& HomeRouteCaseOf(MapRouteGridKind kind, int32_t size) {
  static std::map<std::pair<int, int32_t>, HomeRouteCase> cases;
  auto& c = cases[{static_cast<int>(kind), size}];
  if (c.home == nullptr) {
    const auto cells = static_cast<size_t>(size / 3);
    c.home = HomeTesting::MakeAsciiHome(HomeTesting::Rows(cells, std::string(cells, '.')));
    c.grid = bench::MakeMapRouteGrid(kind, size, kHomeRouteSeed);
  }
  // Every case shares the statics: set them and the bits for this one.
  HomeMapBlockComp::SetLogicSize(3, *c.home->GetMapBasicData());
  HomeMapBlockComp& block = *c.home->HomeBlockComp();
  for (int32_t i = 0; i < size * size; ++i) block.SetLogicBlock(i, c.grid.blocked[static_cast<size_t>(i)] != 0);
  return c;
}

void BM_HomeRoute(benchmark::State& state) {
  const auto kind = static_cast<MapRouteGridKind>(state.range(0));
  const auto size = static_cast<int32_t>(state.range(1));
  state.SetLabel(std::string(bench::MapRouteGridName(kind)) + "/" + std::to_string(size));
  HomeRouteCase& c = HomeRouteCaseOf(kind, size);
  const HomeLogicBits& bits = c.home->HomeBlockComp()->LogicBlockingArray();
  const int32_t L = HomeMapBlockComp::LogicMaxCol, rows = HomeMapBlockComp::LogicMaxRow;
  const int32_t goal = c.grid.final;
  const int32_t gc = goal % L, gr = goal / L;

  bool found = false;
  int32_t routeCells = 0;
  const auto search = [&] {
    std::shared_ptr<TaskHomeMapFindRoute> task = TaskHomeMapFindRoute::Get();
    task->logicBits = c.home->HomeBlockComp()->SharedLogicBits();
    task->startLogicIndex = c.grid.start;
    task->finalLogicIndex = goal;
    task->callback = [&found, &routeCells](CommonLang::Ref<CommonLang::List<int32_t>> route, int32_t) {
      found = route != nullptr;
      routeCells = route != nullptr ? route->Count() : 0;
    };
    std::shared_ptr<TaskHomeMapFindRouteResult> result = task->Start();
    const int32_t expansions = result->expandCount;
    HomeMapFindRouteComp::HandBack(task, result);
    return bench::RouteBenchRun{found, expansions};
  };
  bench::MapRouteAStar astar;
  const auto octile = [gc, gr, L](int32_t cell) {
    const int32_t dx = std::abs(cell % L - gc), dy = std::abs(cell / L - gr);
    return 10 * std::max(dx, dy) + 4 * std::min(dx, dy);
  };
  const auto neighbours = [&bits, L, rows, goal](int32_t cell, int32_t, auto&& relax) {
    const int32_t col = cell % L, row = cell / L;
    for (int32_t d = 0; d < 8; ++d) {
      const auto& [dc, dr] = HomeMapBlockComp::OutSideGrids_8[static_cast<size_t>(d)];
      const int32_t nc = col + dc, nr = row + dr;
      if (nc < 0 || nc >= L || nr < 0 || nr >= rows) continue;
      const int32_t next = nc + nr * L;
      if (next != goal && bits.Item(next)) continue;
      relax(next, (d & 1) == 0 ? 10 : 14, d);
    }
  };
  const auto textbook = [&] { return astar.Run(L * rows, c.grid.start, goal, octile, neighbours); };

  bench::RouteBenchMeasure(state, search, [&] {
    const bench::MapRouteAStar::Result r = textbook();
    return bench::RouteBenchRun{r.found, r.expansions};
  });
  state.counters["route_cells"] = routeCells;
}

BENCHMARK(BM_HomeRoute)
    ->ArgsProduct({{static_cast<int>(MapRouteGridKind::Open), static_cast<int>(MapRouteGridKind::Maze),
                    static_cast<int>(MapRouteGridKind::WalledIn)},
                   {72, 150, 300}})
    ->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
