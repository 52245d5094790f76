// Battle map route search corner to corner on a 64 x 64 map whose block
// layer draws a few walls (battle maps never consult it, so the walls
// cost nothing but are there as a real map would have them): the map-cell
// search, the logic-cell search over the 192 x 192 logic grid and the
// combined route of the route task. Items are routes.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

#include "battle_rules/maps/battle_map_data.h"
#include "battle_rules/maps/battle_map_route.h"

namespace {

using HalvoMapBattle::BattleMapData;
using HalvoMapBattle::FindRouteTask;
using HalvoMapBattle::LogicGridRouteSearch;
using HalvoMapBattle::MapGridRouteSearch;

constexpr int32_t kSide = 64;

CommonLang::Ref<BattleMapData> WalledMap() {
  auto map = CommonLang::New<BattleMapData>();
  map->mapValue = {kSide, kSide, 1000, 500, false};
  map->allMapCells = CommonLang::New<HalvoMapBattle::AllMapCells>();
  auto block = CommonLang::New<HalvoMapBattle::TiledMapLayerData>();
  block->name = std::string(BattleMapData::BlockLayer);
  block->referNum = 1;
  map->allMapCells->allLayers.Put(std::string(BattleMapData::BlockLayer), block);
  map->allMapCells->allValues.assign(kSide * kSide, 0);
  for (int32_t wall = 8; wall < kSide; wall += 16) {
    for (int32_t row = 0; row < kSide - 8; ++row) {
      map->allMapCells->allValues[static_cast<size_t>(wall + row * kSide)] = 1;
    }
  }
  map->InitView();
  return map;
}

void BM_MapGridRoute_64x64(benchmark::State& state) {
  const auto map = WalledMap();
  MapGridRouteSearch search(map.get());
  for (auto _ : state) {
    auto route = search.Search(0, kSide * kSide - 1);
    if (route == nullptr) state.SkipWithError("no route");
    benchmark::DoNotOptimize(route);
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_MapGridRoute_64x64);

void BM_LogicGridRoute_192x192(benchmark::State& state) {
  const auto map = WalledMap();
  LogicGridRouteSearch search(map.get());
  const int32_t last = map->logicMaxCols * map->logicMaxRows - 1;
  for (auto _ : state) {
    auto route = search.Search(0, last);
    if (route == nullptr) state.SkipWithError("no route");
    benchmark::DoNotOptimize(route);
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_LogicGridRoute_192x192)->Unit(benchmark::kMillisecond);

void BM_CombinedRouteTask_64x64(benchmark::State& state) {
  const auto map = WalledMap();
  const auto startPos = map->ToLogicPosStruct(map->LogicIndex(2, 2));
  const auto finalPos = map->ToLogicPosStruct(map->LogicIndex(map->logicMaxCols - 1, map->logicMaxRows - 1));
  auto start = CommonLang::New<CommonLang::Vector::Vector2>(startPos.x, startPos.y);
  auto final = CommonLang::New<CommonLang::Vector::Vector2>(finalPos.x, finalPos.y);
  for (auto _ : state) {
    FindRouteTask task(map, nullptr, start, final);
    auto result = task.RunWithLogicGrid();
    if (!result->findSuccess) state.SkipWithError("no route");
    benchmark::DoNotOptimize(result);
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_CombinedRouteTask_64x64);

}  // namespace

BENCHMARK_MAIN();
