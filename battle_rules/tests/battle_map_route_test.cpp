#include "battle_rules/maps/battle_map_route.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <utility>
#include <vector>

#include "battle_rules/tests/kit/battle_map_kit.h"

namespace HalvoMapBattle {
namespace {

using CommonLang::New;
using CommonLang::Ref;
using CommonLang::Vector::Vector2;
using testkit::GridMap;

// The map cells of a map-grid route (way points carry middle logic cells).
std::vector<int32_t> Cells(const BattleMapData& map, const Route& route) {
  std::vector<int32_t> cells;
  for (const WayPoint& p : route) cells.push_back(map.LogicToMap(p.logicIndex));
  return cells;
}

std::vector<int32_t> LogicCells(const Route& route) {
  std::vector<int32_t> cells;
  for (const WayPoint& p : route) cells.push_back(p.logicIndex);
  return cells;
}

// A point whose logic cell is (col, row): the cell under a logic cell's own
// position is the one up and to the left of it.
Ref<Vector2> PointOfLogic(const BattleMapData& map, int32_t col, int32_t row) {
  const auto p = map.ToLogicPosStruct(map.LogicIndex(col + 1, row + 1));
  return New<Vector2>(p.x, p.y);
}

TEST(MapGridRouteSearchTest, StartEqualToFinalIsARouteOfOnePoint) {
  const auto map = GridMap(10, 8);
  MapGridRouteSearch search(map.get());
  const auto route = search.Search(25, 25);
  ASSERT_NE(route, nullptr);
  ASSERT_EQ(route->Count(), 1);
  EXPECT_EQ((*route)[0].logicIndex, map->CenterLogicMapGrid(25));
  EXPECT_EQ((*route)[0].x, map->MapPosX(25));
  EXPECT_EQ((*route)[0].y, map->MapPosY(25));
  EXPECT_EQ((*route)[0].distance, 0.0f);
}

TEST(MapGridRouteSearchTest, RoutesFollowTheStepCostsAndTheFirstExpandedNeighbour) {
  struct Case {
    int32_t width, height, start, final;
    std::vector<int32_t> cells;
  };
  const Case cases[] = {
      // Neighbours: two points, whatever the step costs (15 -> 25 costs
      // 14, 15 -> 16 costs 10).
      {10, 8, 15, 25, {15, 25}},
      {10, 8, 15, 16, {15, 16}},
      {10, 8, 15, 26, {15, 26}},
      // A row step costs 14 like a diagonal, so the diagonal cell 11 (put
      // back into the heap after 10) is expanded first.
      {10, 8, 0, 20, {0, 11, 20}},
      // The right edge keeps its outward offsets: 3 -> 4 wraps onto the
      // next row, 4 is expanded first and the final is its neighbour, so 4
      // becomes the father although 3 -> 2 -> 1 is cheaper.
      {4, 3, 3, 1, {3, 4, 1}},
      // One or two columns: directions share offset values and each edge
      // removal takes the first equal entry in table order.
      {1, 5, 0, 4, {0, 2, 4}},
      {2, 5, 0, 9, {0, 3, 6, 9}},
      {2, 5, 1, 8, {1, 2, 5, 8}},
      {5, 4, 5, 4, {5, 6, 7, 8, 4}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.width << "x" << c.height << " " << c.start << "->" << c.final);
    const auto map = GridMap(c.width, c.height);
    MapGridRouteSearch search(map.get());
    const auto route = search.Search(c.start, c.final);
    ASSERT_NE(route, nullptr);
    EXPECT_EQ(Cells(*map, *route), c.cells);
    for (const WayPoint& p : *route) {
      const int32_t cell = map->LogicToMap(p.logicIndex);
      EXPECT_EQ(p.logicIndex, map->CenterLogicMapGrid(cell));
      EXPECT_EQ(p.x, map->MapPosX(cell));
      EXPECT_EQ(p.y, map->MapPosY(cell));
    }
  }
}

TEST(MapGridRouteSearchTest, AFinalOutsideTheMapFails) {
  const auto map = GridMap(6, 4);
  MapGridRouteSearch search(map.get());
  EXPECT_EQ(search.Search(0, -1), nullptr);
  EXPECT_EQ(search.Search(3, 24), nullptr);
  // The pooled collections went back: the next search works as before.
  const auto route = search.Search(0, 2);
  ASSERT_NE(route, nullptr);
  EXPECT_EQ(Cells(*map, *route), (std::vector<int32_t>{0, 1, 2}));
}

TEST(LogicGridRouteSearchTest, WayPointsAreLogicCellsAtTheirPositions) {
  const auto map = GridMap(4, 4);
  LogicGridRouteSearch search(map.get());
  const int32_t start = map->LogicIndex(1, 1);
  const int32_t final = map->LogicIndex(4, 1);
  const auto route = search.Search(start, final);
  ASSERT_NE(route, nullptr);
  EXPECT_EQ(LogicCells(*route), (std::vector<int32_t>{start, start + 1, start + 2, final}));
  for (const WayPoint& p : *route) {
    const auto pos = map->ToLogicPosStruct(p.logicIndex);
    EXPECT_EQ(p.x, pos.x);
    EXPECT_EQ(p.y, pos.y);
  }
  EXPECT_EQ(search.Search(start, map->logicMaxCols * map->logicMaxRows), nullptr);
}

// Grids past the flat arrays' limit (2^21 cells) search through a map of
// cells instead; routes away from the bottom edge are the same as on a
// shorter grid of the same width, searched on flat arrays.
TEST(LogicGridRouteSearchTest, GridsTooLargeForFlatArraysFindTheSameRoutes) {
  const auto large = GridMap(500, 500);  // 1500 x 1500 logic cells
  const auto small = GridMap(500, 100);  // 1500 x 300
  const int32_t cols = large->logicMaxCols;
  ASSERT_EQ(cols, small->logicMaxCols);
  LogicGridRouteSearch onLarge(large.get());
  LogicGridRouteSearch onSmall(small.get());
  std::vector<std::pair<int32_t, int32_t>> pairs = {
      {5 * cols + 3, 5 * cols + 3},           // start == final
      {10 * cols + cols - 1, 30 * cols + 5},  // the right edge wraps onto the next row
  };
  // From the top edge and the first column, and inside, in every direction.
  const int32_t rowSteps[] = {35, -30, 20, 0, 45, -10, 5, 25, -40, 30, 15, -20};
  const int32_t colSteps[] = {50, 20, -45, 60, 0, -30, 40, -15, 25, -50, 10, 35};
  for (int32_t i = 0; i < 12; ++i) {
    const int32_t row = i % 3 == 0 ? 0 : 60 + 5 * i, col = i % 3 == 1 ? 0 : 200 + 31 * i;
    const int32_t rowStep = row == 0 ? std::abs(rowSteps[i]) : rowSteps[i];
    const int32_t colStep = col == 0 ? std::abs(colSteps[i]) : colSteps[i];
    pairs.emplace_back(row * cols + col, (row + rowStep) * cols + col + colStep);
  }
  for (const auto& [start, final] : pairs) {
    SCOPED_TRACE(::testing::Message() << start << " -> " << final);
    const auto a = onLarge.Search(start, final);
    const auto b = onSmall.Search(start, final);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(LogicCells(*a), LogicCells(*b));
  }
}

TEST(FindRouteTaskTest, TheTaskTakesItsCellsFromThePoints) {
  const auto map = GridMap(10, 8);
  auto start = PointOfLogic(*map, 9, 9);
  auto final = PointOfLogic(*map, 25, 9);
  FindRouteTask task(map, nullptr, start, final);
  EXPECT_EQ(task.startLogicGrid, map->LogicIndex(9, 9));
  EXPECT_EQ(task.finalLogicGrid, map->LogicIndex(25, 9));
  EXPECT_EQ(task.startMapGrid, map->ToMapGridIndex(3, 3));
  EXPECT_EQ(task.finalMapGrid, map->ToMapGridIndex(8, 3));

  const auto result = task.Run();  // the map-grid route by default
  ASSERT_TRUE(result->findSuccess);
  EXPECT_EQ(result->startGrid, task.startLogicGrid);
  EXPECT_EQ(result->finalGrid, task.finalLogicGrid);
  EXPECT_EQ(result->finalPoint, final);
  EXPECT_EQ(result->stepIndex, 0);
  EXPECT_EQ(Cells(*map, *result->route), (std::vector<int32_t>{33, 34, 35, 36, 37, 38}));
  EXPECT_TRUE(result->EqualsFinalPoint(final->x, final->y));
  EXPECT_TRUE(result->EqualsFinalPoint(New<Vector2>(final->x, final->y)));
  EXPECT_FALSE(result->EqualsFinalPoint(final->x, final->y + 0.001f));
}

TEST(FindRouteTaskTest, PointsInOneCellSucceedWithoutARoute) {
  const auto map = GridMap(10, 8);
  FindRouteTask mapTask(map, nullptr, PointOfLogic(*map, 9, 9), PointOfLogic(*map, 11, 11));
  const auto byMap = mapTask.RunWithMapGrid();
  EXPECT_TRUE(byMap->findSuccess);
  EXPECT_EQ(byMap->route, nullptr);
  EXPECT_TRUE(mapTask.runOver);

  FindRouteTask logicTask(map, nullptr, PointOfLogic(*map, 9, 9), PointOfLogic(*map, 9, 9));
  const auto byLogic = logicTask.RunWithLogicGrid();
  EXPECT_TRUE(byLogic->findSuccess);
  EXPECT_EQ(byLogic->route, nullptr);
}

TEST(FindRouteTaskTest, TheCombinedRouteSearchesLogicCellsUpToTheLimit) {
  const auto map = GridMap(20, 20);
  // Distance 15: logic cells only.
  FindRouteTask nearTask(map, nullptr, PointOfLogic(*map, 9, 9), PointOfLogic(*map, 24, 9));
  ASSERT_EQ(map->LogicDistance(nearTask.startLogicGrid, nearTask.finalLogicGrid), 15);
  const auto nearResult = nearTask.RunWithLogicGrid();
  ASSERT_TRUE(nearResult->findSuccess);
  EXPECT_EQ(nearTask.mapGridSearch, nullptr);
  LogicGridRouteSearch logic(map.get());
  EXPECT_EQ(LogicCells(*nearResult->route),
            LogicCells(*logic.Search(nearTask.startLogicGrid, nearTask.finalLogicGrid)));

  // Distance 16: the map route with a logic head and a logic tail.
  FindRouteTask farTask(map, nullptr, PointOfLogic(*map, 9, 9), PointOfLogic(*map, 25, 9));
  ASSERT_EQ(map->LogicDistance(farTask.startLogicGrid, farTask.finalLogicGrid), 16);
  const auto farResult = farTask.RunWithLogicGrid();
  ASSERT_TRUE(farResult->findSuccess);
  ASSERT_NE(farTask.mapGridSearch, nullptr);

  MapGridRouteSearch mapSearch(map.get());
  auto expected = LogicCells(*mapSearch.Search(farTask.startMapGrid, farTask.finalMapGrid));
  ASSERT_GE(expected.size(), 3u);
  auto head = LogicCells(*logic.Search(farTask.startLogicGrid, expected[1]));
  auto tail = LogicCells(*logic.Search(expected[expected.size() - 2], farTask.finalLogicGrid));
  std::vector<int32_t> composed(head.begin(), head.end() - 1);
  composed.insert(composed.end(), expected.begin() + 1, expected.end() - 1);
  composed.insert(composed.end(), tail.begin() + 1, tail.end());
  EXPECT_EQ(LogicCells(*farResult->route), composed);
  EXPECT_EQ(composed.front(), farTask.startLogicGrid);
  EXPECT_EQ(composed.back(), farTask.finalLogicGrid);

  // Run takes the combined route only when it is switched on.
  FindRouteTask::UseLogicSearch = true;
  FindRouteTask switched(map, nullptr, PointOfLogic(*map, 9, 9), PointOfLogic(*map, 25, 9));
  const auto switchedResult = switched.Run();
  FindRouteTask::UseLogicSearch = false;
  EXPECT_EQ(LogicCells(*switchedResult->route), composed);
}

TEST(FindRouteTaskTest, AFailedHeadFailsTheRouteAndAFailedTailKeepsTheMapEnd) {
  const auto map = GridMap(10, 8);
  // From the last cell the map route leaves the map to the right (79 ->
  // 80, row 8), so the head's target logic cell lies outside the grid.
  MapGridRouteSearch mapSearch(map.get());
  const auto mapRoute = mapSearch.Search(79, 53);
  ASSERT_NE(mapRoute, nullptr);
  EXPECT_EQ(Cells(*map, *mapRoute), (std::vector<int32_t>{79, 80, 71, 62, 53}));

  FindRouteTask headTask(map, nullptr, PointOfLogic(*map, 27, 21), PointOfLogic(*map, 10, 16));
  ASSERT_EQ(headTask.startMapGrid, 79);
  ASSERT_EQ(headTask.finalMapGrid, 53);
  const auto headResult = headTask.RunWithLogicGrid();
  EXPECT_FALSE(headResult->findSuccess);
  EXPECT_EQ(headResult->route, nullptr);

  // A final logic cell left of the grid lies in map cell 0; the tail search
  // cannot reach it, so the map route's last point stays.
  FindRouteTask tailTask(map, nullptr, PointOfLogic(*map, 16, 16), PointOfLogic(*map, 1, 1));
  tailTask.finalLogicGrid = -1;
  tailTask.finalMapGrid = map->LogicToMap(-1);
  ASSERT_EQ(tailTask.finalMapGrid, 0);
  ASSERT_EQ(tailTask.startLogicGrid, map->CenterLogicMapGrid(tailTask.startMapGrid));
  const auto tailResult = tailTask.RunWithLogicGrid();
  ASSERT_TRUE(tailResult->findSuccess);
  EXPECT_EQ(LogicCells(*tailResult->route),
            LogicCells(*mapSearch.Search(tailTask.startMapGrid, tailTask.finalMapGrid)));
  EXPECT_EQ(tailResult->finalGrid, -1);
}

}  // namespace
}  // namespace HalvoMapBattle
