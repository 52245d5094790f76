// Battle map route searches on a 64 x 64 map whose block layer draws a few
// walls (battle maps never consult it, so the walls cost nothing but are
// there as a real map would have them): the map-cell search, the
// logic-cell search over the 192 x 192 logic grid and the combined route
// of the route task, each over the same three long searches (corner to
// corner both ways and across the middle). Items are routes.
//
// Each search runs beside its yardsticks (bench/support/
// battle_route_yardsticks.h): `_Replica`, the same rules on flat arrays,
// finding the very same routes (checked before timing), and `_Textbook`,
// a textbook uniform-cost search on the same neighbours. At the end the
// run prints each search's time over its yardsticks' times.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <map>
#include <string>
#include <type_traits>
#include <vector>

#include "battle_rules/maps/battle_map_data.h"
#include "battle_rules/maps/battle_map_route.h"
#include "bench/support/battle_route_yardsticks.h"

namespace {

using HalvoMapBattle::BattleMapData;
using HalvoMapBattle::FindRouteTask;
using HalvoMapBattle::LogicGridRouteSearch;
using HalvoMapBattle::MapGridRouteSearch;
using HalvoMapBattle::Route;

constexpr int32_t kSide = 64;

const CommonLang::Ref<BattleMapData>& WalledMap() {
  static const CommonLang::Ref<BattleMapData> map = [] {
    auto m = CommonLang::New<BattleMapData>();
    m->mapValue = {kSide, kSide, 1000, 500, false};
    m->allMapCells = CommonLang::New<HalvoMapBattle::AllMapCells>();
    auto block = CommonLang::New<HalvoMapBattle::TiledMapLayerData>();
    block->name = std::string(BattleMapData::BlockLayer);
    block->referNum = 1;
    m->allMapCells->allLayers.Put(std::string(BattleMapData::BlockLayer), block);
    m->allMapCells->allValues.assign(kSide * kSide, 0);
    for (int32_t wall = 8; wall < kSide; wall += 16) {
      for (int32_t row = 0; row < kSide - 8; ++row) {
        m->allMapCells->allValues[static_cast<size_t>(wall + row * kSide)] = 1;
      }
    }
    m->InitView();
    return m;
  }();
  return map;
}

struct Query {
  int32_t start, final;
};

// Corner to corner both ways, and from the upper left quarter across the
// middle, on a cols x rows grid.
std::vector<Query> Queries(int32_t cols, int32_t rows) {
  const int32_t last = cols * rows - 1;
  return {{0, last}, {cols - 1, last - (cols - 1)}, {(rows / 4) * cols + cols / 8, (rows * 3 / 4) * cols + cols - 2}};
}

std::vector<int32_t> LogicCells(const Route& route) {
  std::vector<int32_t> cells;
  for (const auto& p : route) cells.push_back(p.logicIndex);
  return cells;
}

std::vector<int32_t> MapCells(const BattleMapData& map, const Route& route) {
  std::vector<int32_t> cells;
  for (const auto& p : route) cells.push_back(map.LogicToMap(p.logicIndex));
  return cells;
}

// ---- The map-cell search ----

void BM_MapGridRoute_64x64(benchmark::State& state) {
  const auto& map = WalledMap();
  const auto queries = Queries(kSide, kSide);
  for (auto _ : state) {
    for (const Query& q : queries) {
      MapGridRouteSearch search(map.get());
      auto route = search.Search(q.start, q.final);
      if (route == nullptr) state.SkipWithError("no route");
      benchmark::DoNotOptimize(route);
    }
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(queries.size()));
}
BENCHMARK(BM_MapGridRoute_64x64)->Unit(benchmark::kMicrosecond);

// Times `yardstick` over `queries`, one route a query.
template <class Yardstick>
void TimeFinds(benchmark::State& state, Yardstick& yardstick, const std::vector<Query>& queries,
               std::vector<int32_t>& cells) {
  for (auto _ : state) {
    for (const Query& q : queries) {
      if (!yardstick.Find(q.start, q.final, cells)) state.SkipWithError("no route");
      benchmark::DoNotOptimize(cells.data());
    }
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(queries.size()));
}

template <class Yardstick>
void RunGridYardstick(benchmark::State& state, int32_t cols, int32_t rows, bool mapGrid) {
  const auto& map = WalledMap();
  Yardstick yardstick(cols, rows, map->logicMaxCols);
  const auto queries = Queries(cols, rows);
  std::vector<int32_t> cells;
  if constexpr (std::is_same_v<Yardstick, bench::RouteRulesReplica>) {
    for (const Query& q : queries) {
      // The replica finds the product's route, cell for cell.
      const auto route = mapGrid ? MapGridRouteSearch(map.get()).Search(q.start, q.final)
                                 : LogicGridRouteSearch(map.get()).Search(q.start, q.final);
      if (route == nullptr || !yardstick.Find(q.start, q.final, cells) ||
          cells != (mapGrid ? MapCells(*map, *route) : LogicCells(*route))) {
        state.SkipWithError("the replica's route differs");
        return;
      }
    }
  }
  TimeFinds(state, yardstick, queries, cells);
}

void BM_MapGridRoute_64x64_Replica(benchmark::State& state) {
  RunGridYardstick<bench::RouteRulesReplica>(state, kSide, kSide, true);
}
BENCHMARK(BM_MapGridRoute_64x64_Replica)->Unit(benchmark::kMicrosecond);

void BM_MapGridRoute_64x64_Textbook(benchmark::State& state) {
  RunGridYardstick<bench::TextbookUniformCost>(state, kSide, kSide, true);
}
BENCHMARK(BM_MapGridRoute_64x64_Textbook)->Unit(benchmark::kMicrosecond);

// ---- The logic-cell search ----

void BM_LogicGridRoute_192x192(benchmark::State& state) {
  const auto& map = WalledMap();
  const auto queries = Queries(map->logicMaxCols, map->logicMaxRows);
  for (auto _ : state) {
    for (const Query& q : queries) {
      LogicGridRouteSearch search(map.get());
      auto route = search.Search(q.start, q.final);
      if (route == nullptr) state.SkipWithError("no route");
      benchmark::DoNotOptimize(route);
    }
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(queries.size()));
}
BENCHMARK(BM_LogicGridRoute_192x192)->Unit(benchmark::kMicrosecond);

void BM_LogicGridRoute_192x192_Replica(benchmark::State& state) {
  RunGridYardstick<bench::RouteRulesReplica>(state, kSide * 3, kSide * 3, false);
}
BENCHMARK(BM_LogicGridRoute_192x192_Replica)->Unit(benchmark::kMicrosecond);

void BM_LogicGridRoute_192x192_Textbook(benchmark::State& state) {
  RunGridYardstick<bench::TextbookUniformCost>(state, kSide * 3, kSide * 3, false);
}
BENCHMARK(BM_LogicGridRoute_192x192_Textbook)->Unit(benchmark::kMicrosecond);

// ---- The combined route ----

// Task points: the positions of logic cells, whose own cell is the one up
// and to the left of the point's (the position formula's offset).
struct TaskQuery {
  CommonLang::Ref<CommonLang::Vector::Vector2> start, final;
};

std::vector<TaskQuery> TaskQueries(const BattleMapData& map) {
  std::vector<TaskQuery> out;
  const int32_t cols = map.logicMaxCols;
  for (const Query& q : Queries(cols - 1, map.logicMaxRows - 1)) {
    const auto at = [&](int32_t cell) {
      const int32_t col = cell % (cols - 1) + 1, row = cell / (cols - 1) + 1;
      const auto p = map.ToLogicPosStruct(map.LogicIndex(col, row));
      return CommonLang::New<CommonLang::Vector::Vector2>(p.x, p.y);
    };
    out.push_back({at(q.start), at(q.final)});
  }
  return out;
}

void BM_CombinedRouteTask_64x64(benchmark::State& state) {
  const auto& map = WalledMap();
  const auto queries = TaskQueries(*map);
  for (auto _ : state) {
    for (const TaskQuery& q : queries) {
      FindRouteTask task(map, nullptr, q.start, q.final);
      auto result = task.RunWithLogicGrid();
      if (!result->findSuccess) state.SkipWithError("no route");
      benchmark::DoNotOptimize(result);
    }
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(queries.size()));
}
BENCHMARK(BM_CombinedRouteTask_64x64)->Unit(benchmark::kMicrosecond);

// The combined route on yardstick searches: the map route, then a logic
// head from the start to its second point and a logic tail from its
// second-last point to the final.
template <class Yardstick>
class CombinedYardstick {
 public:
  explicit CombinedYardstick(const BattleMapData& map)
      : mMap(map),
        mMapSearch(map.mapValue.width, map.mapValue.height, map.logicMaxCols),
        mLogicSearch(map.logicMaxCols, map.logicMaxRows, map.logicMaxCols) {}

  // REQUIRES: the two cells lie further apart than the logic-only limit.
  bool Find(int32_t startLogic, int32_t finalLogic, std::vector<int32_t>& cells) {
    cells.clear();
    if (!mMapSearch.Find(mMap.LogicToMap(startLogic), mMap.LogicToMap(finalLogic), mMapCells)) return false;
    for (int32_t& c : mMapCells) c = mMap.CenterLogicMapGrid(c);
    if (mMapCells.front() != startLogic) {
      if (!mLogicSearch.Find(startLogic, mMapCells[1], mPart)) return false;
      cells.assign(mPart.begin(), mPart.end() - 1);
    } else {
      cells.push_back(mMapCells.front());
    }
    cells.insert(cells.end(), mMapCells.begin() + 1, mMapCells.end() - 1);
    if (mMapCells.back() != finalLogic && mMapCells.size() >= 2 &&
        mLogicSearch.Find(mMapCells[mMapCells.size() - 2], finalLogic, mPart)) {
      cells.insert(cells.end(), mPart.begin() + 1, mPart.end());
    } else {
      cells.push_back(mMapCells.back());
    }
    return true;
  }

 private:
  const BattleMapData& mMap;
  Yardstick mMapSearch;
  Yardstick mLogicSearch;
  std::vector<int32_t> mMapCells;
  std::vector<int32_t> mPart;
};

template <class Yardstick>
void RunCombinedYardstick(benchmark::State& state) {
  const auto& map = WalledMap();
  CombinedYardstick<Yardstick> yardstick(*map);
  std::vector<Query> queries;
  for (const TaskQuery& q : TaskQueries(*map)) {
    queries.push_back({map->ToLogicGridIndex(*q.start), map->ToLogicGridIndex(*q.final)});
  }
  std::vector<int32_t> cells;
  if constexpr (std::is_same_v<Yardstick, bench::RouteRulesReplica>) {
    for (const TaskQuery& q : TaskQueries(*map)) {
      FindRouteTask task(map, nullptr, q.start, q.final);
      const auto result = task.RunWithLogicGrid();
      if (result->route == nullptr || !yardstick.Find(task.startLogicGrid, task.finalLogicGrid, cells) ||
          cells != LogicCells(*result->route)) {
        state.SkipWithError("the replica's route differs");
        return;
      }
    }
  }
  TimeFinds(state, yardstick, queries, cells);
}

void BM_CombinedRouteTask_64x64_Replica(benchmark::State& state) {
  RunCombinedYardstick<bench::RouteRulesReplica>(state);
}
BENCHMARK(BM_CombinedRouteTask_64x64_Replica)->Unit(benchmark::kMicrosecond);

void BM_CombinedRouteTask_64x64_Textbook(benchmark::State& state) {
  RunCombinedYardstick<bench::TextbookUniformCost>(state);
}
BENCHMARK(BM_CombinedRouteTask_64x64_Textbook)->Unit(benchmark::kMicrosecond);

// Prints, after the table, each search's time per iteration over its
// yardsticks' (`NAME_Replica`, `NAME_Textbook`) with the targets.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    // With repetitions, the median stands for the benchmark.
    for (const Run& run : runs) {
      if (run.error_occurred || run.iterations == 0) continue;
      const std::string name = run.run_name.str();
      const double seconds = run.real_accumulated_time / static_cast<double>(run.iterations);
      if (run.run_type == Run::RT_Aggregate) {
        if (run.aggregate_name == "median") {
          mSeconds[name] = seconds;
          mMedian[name] = true;
        }
      } else if (!mMedian[name]) {
        mSeconds[name] = seconds;
      }
    }
  }

  void Finalize() override {
    ConsoleReporter::Finalize();
    std::printf("\nroute time / yardstick time (target: replica <= 1.2, textbook <= 3)\n");
    for (const auto& [name, seconds] : mSeconds) {
      const auto replica = mSeconds.find(name + "_Replica");
      const auto textbook = mSeconds.find(name + "_Textbook");
      if (replica == mSeconds.end() && textbook == mSeconds.end()) continue;
      std::printf("  %-30s", name.c_str());
      if (replica != mSeconds.end()) std::printf("  replica %7.2f", seconds / replica->second);
      if (textbook != mSeconds.end()) std::printf("  textbook %7.2f", seconds / textbook->second);
      std::printf("\n");
    }
    std::fflush(stdout);
  }

 private:
  std::map<std::string, double> mSeconds;
  std::map<std::string, bool> mMedian;
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
