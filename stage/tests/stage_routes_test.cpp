// The stage model's route queues (one start per kind per tick, in order,
// dropped on leave without answers) and its point queries (nearest
// reachable cell, nearest open cell of an area).

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <unordered_set>
#include <vector>

#include "map_data/stage_route_results.h"
#include "stage/tests/stage_model_world.h"

namespace {

using StageModelTesting::Cell;
using StageModelTesting::kDoorRow;
using StageModelTesting::kH;
using StageModelTesting::kW;
using StageModelTesting::kWallCol;

// Queues route searches on the stage model and checks when their callbacks run and what they
// carry, then asks the nearest-cell queries directly. The asynchronous calls only enqueue; the
// late phase of a logic tick starts the front entry of each queue, so the tests advance with Tick
// and not with frames alone. Areas all count as open here, but a route's final cell must also be
// explored, which is why the tests that expect routes explore cells first. The nearest-cell
// queries need no tick and answer from the call itself.
class StageRoutesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    map = world.MakeModel();
    ASSERT_NE(map, nullptr);
    // With every area open, only blocked and unexplored cells can make a difference in these
    // tests.
    map->ChapterAreaIsOpendHandler = [](int32_t) { return true; };
  }
  void ExploreAll() {
    // Indexes run from 0 to 40 * 24 - 1 = 959 and include the blocked cells; exploring a wall does
    // not make it passable.
    std::vector<int32_t> all;
    for (int32_t cell = 0; cell < kW * kH; ++cell) all.push_back(cell);
    map->ViewSetExploreGrids(&all);
  }
  StageModelTesting::StageModelWorld world;
  std::shared_ptr<SceneStageMap> map;
};

// One callback's outcome, copied out of the result so that it can be checked after the searches
// have ended. The list keeps the order in which the callbacks ran.
struct Answer12 {
  int64_t unit;
  bool success;
  std::vector<int32_t> route;
};

TEST_F(StageRoutesTest, TwelveNeighbourSearchesStartOnePerTickInOrder) {
  ExploreAll();
  std::vector<Answer12> answers;
  const auto record = [&answers](int64_t unit, std::shared_ptr<StageFindRouteResult> r) {
    answers.push_back({unit, r->success, r->Route()});
  };
  // Across the door from zone 1 to zone 2, then short hops.
  map->ClientFindRoute_12Async(1, Cell(15, 12), Cell(24, 12), record);
  // Unit 2 goes to column 4 and unit 10 to column 12, all in row 3, so these routes stay on the
  // near side of the wall.
  for (int64_t unit = 2; unit <= 10; ++unit)
    map->ClientFindRoute_12Async(unit, Cell(2, 2), Cell(2 + static_cast<int32_t>(unit), 3), record);
  EXPECT_EQ(map->QueuedFindRoute12Count(), 10);
  // Frames alone would let a search that had started too early run on and answer.
  world.Step(3);
  EXPECT_TRUE(answers.empty()) << "nothing starts outside the logic tick";
  int32_t ticks = 0;
  // The cap of 200 ticks keeps a search that never answers from hanging the test; the size check
  // after the loop then fails.
  while (answers.size() < 10 && ticks < 200) {
    const size_t before = answers.size();
    world.Tick(*map);
    ++ticks;
    ASSERT_LE(answers.size(), before + 1) << "two searches answered in one tick";
    // After three ticks at least 7 of the 10 must still wait. It is a lower bound and not an
    // equality, because a search that takes several ticks holds the next one back.
    ASSERT_GE(map->QueuedFindRoute12Count(), 10 - ticks) << "more than one start per tick";
  }
  ASSERT_EQ(answers.size(), 10u);
  // Ten searches at one start per tick cannot be done in fewer than ten ticks.
  EXPECT_GE(ticks, 10);
  for (int64_t unit = 1; unit <= 10; ++unit) {
    EXPECT_EQ(answers[unit - 1].unit, unit);
    EXPECT_TRUE(answers[unit - 1].success) << unit;
  }
  const auto& door = answers[0].route;
  ASSERT_FALSE(door.empty());
  EXPECT_EQ(door.front(), Cell(15, 12));
  EXPECT_EQ(door.back(), Cell(24, 12));
  // The wall is crossed at its only gap (a far step may pass beside it).
  for (size_t i = 0; i < door.size(); ++i) {
    // Undoes Cell: 495 gives column 495 % 40 = 15 and row 495 / 40 = 12.
    const int32_t col = door[i] % kW, row = door[i] / kW;
    EXPECT_FALSE(map->IsOccupied(door[i])) << col << ", " << row;
    // Columns 18 to 20 count as the crossing, and there only rows 11 to 13 are accepted. Elsewhere
    // the route may use any free row.
    if (col >= kWallCol - 1 && col <= kWallCol + 1) {
      EXPECT_LE(std::abs(row - kDoorRow), 1) << col << ", " << row;
    }
  }
}

TEST_F(StageRoutesTest, TwelveNeighbourImmediateAnswers) {
  // The wall cell is explored so that its case fails for being blocked, while Cell(6, 3) is left
  // out so that its case fails for being unexplored.
  const std::vector<int32_t> explored = {Cell(3, 3), Cell(5, 3), Cell(kWallCol, 0)};
  map->ViewSetExploreGrids(&explored);
  struct Case {
    const char* name;
    int32_t start, final;
    bool success;
  };
  const std::vector<Case> cases = {{"start is final", Cell(3, 3), Cell(3, 3), true},
                                   {"final off the map", Cell(3, 3), -1, false},
                                   {"final locked", Cell(3, 3), Cell(6, 3), false},
                                   {"final blocked", Cell(3, 3), Cell(kWallCol, 0), false},
                                   {"found", Cell(3, 3), Cell(5, 3), true}};
  std::vector<std::string> order;
  std::vector<bool> success;
  for (const Case& c : cases)
    map->ClientFindRoute_12Async(
        0, c.start, c.final, [&, name = c.name](int64_t, std::shared_ptr<StageFindRouteResult> r) {
          // The name is captured by value when the search is queued, because the loop variable is
          // gone by the time a later tick runs the callback.
          order.push_back(name);
          success.push_back(r->success);
        });
  // An immediate answer frees the queue for the next tick.
  for (size_t tick = 1; tick <= cases.size(); ++tick) {
    world.Tick(*map);
    // After tick n exactly n answers must be in, so the search that really finds a route has to
    // finish within its own tick as well.
    ASSERT_EQ(order.size(), tick) << "one answer per tick";
  }
  for (size_t i = 0; i < cases.size(); ++i) {
    EXPECT_EQ(order[i], cases[i].name);
    EXPECT_EQ(success[i], cases[i].success) << cases[i].name;
  }
}

TEST_F(StageRoutesTest, LeavingDropsTheQueuedSearchesWithoutAnswers) {
  ExploreAll();
  std::vector<int64_t> answered12, answeredZone;
  for (int64_t unit = 1; unit <= 5; ++unit) {
    map->ClientFindRoute_12Async(unit, Cell(2, 2), Cell(30, 20),
                                 [&answered12](int64_t id, std::shared_ptr<StageFindRouteResult>) {
                                   answered12.push_back(id);
                                 });
    map->ClientFindRouteAsync(
        unit, Cell(2, 2), Cell(5, 5), true,
        [&answeredZone](int64_t id, std::shared_ptr<StageMapFindRouteResult>) {
          answeredZone.push_back(id);
        });
  }
  // Running only this phase, without a frame, takes one entry from each queue of five and leaves
  // four. The two kinds have separate queues and do not hold each other back.
  map->LateUpdateLogic(50);  // the first of each kind starts
  EXPECT_EQ(map->QueuedFindRoute12Count(), 4);
  EXPECT_EQ(map->QueuedFindRouteCount(), 4);
  map->OuterMapLogic();
  EXPECT_EQ(map->QueuedFindRoute12Count(), 0);
  EXPECT_EQ(map->QueuedFindRouteCount(), 0);
  // Leaving forgets the running searches without stopping them, so unit 1 may still answer later,
  // and the checks below allow that.
  EXPECT_EQ(map->RunningFindRoute12(), nullptr);
  EXPECT_EQ(map->RunningFindRoute(), nullptr);
  for (int32_t i = 0; i < 60; ++i) world.Tick(*map);
  // The running ones ran on to their ends; none of the queued ever answers.
  EXPECT_LE(answered12.size(), 1u);
  EXPECT_LE(answeredZone.size(), 1u);
  for (const int64_t id : answered12) EXPECT_EQ(id, 1);
  for (const int64_t id : answeredZone) EXPECT_EQ(id, 1);
  // Entering again starts with empty queues that work.
  map->ClientFindRoute_12Async(9, Cell(2, 2), Cell(2, 2),
                               [&answered12](int64_t id, std::shared_ptr<StageFindRouteResult>) {
                                 answered12.push_back(id);
                               });
  // Start and final are the same cell, so one tick is enough. Only the last entry is compared, as
  // unit 1 may have answered before it.
  world.Tick(*map);
  ASSERT_FALSE(answered12.empty());
  EXPECT_EQ(answered12.back(), 9);
}

TEST_F(StageRoutesTest, ZoneSearchesQueueOnePerTickAndTheBlockingOneAnswersAtOnce) {
  std::vector<int64_t> order;
  for (int64_t unit = 1; unit <= 3; ++unit)
    map->ClientFindRouteAsync(unit, Cell(2, 2), Cell(6, 2), true,
                              [&order](int64_t id, std::shared_ptr<StageMapFindRouteResult> r) {
                                // A failed assertion here leaves only the callback, so the unit is
                                // missing from order and the count below fails too.
                                ASSERT_NE(r, nullptr);
                                EXPECT_EQ(r->result, FindRouteResultEnum::ZoneInvalid);
                                order.push_back(id);
                              });
  for (int32_t tick = 1; tick <= 3; ++tick) {
    world.Tick(*map);
    // The extra frames let the started search finish, but they cannot start the next one without a
    // logic tick, so the count must equal the tick number.
    world.Step(2);
    EXPECT_EQ(static_cast<int32_t>(order.size()), tick);
  }
  EXPECT_EQ(order, (std::vector<int64_t>{1, 2, 3}));
  // The starting values differ from the expected ones, so a callback that never runs fails both
  // checks.
  FindRouteResultEnum status = FindRouteResultEnum::None;
  int64_t unit = 0;
  // Neither a tick nor a frame follows, so the callback must have run before this call returned.
  map->ClientFindRoute(44, Cell(2, 2), Cell(6, 2), true,
                       [&](int64_t id, std::shared_ptr<StageMapFindRouteResult> r) {
                         unit = id;
                         status = r->result;
                       });
  EXPECT_EQ(unit, 44);
  // The stage block carries no zone table, so no cell lies in a zone.
  EXPECT_EQ(status, FindRouteResultEnum::ZoneInvalid);
}

TEST_F(StageRoutesTest, NearestReachableCell) {
  // The square covers columns 3 to 13 and rows 13 to 23. From its middle the nearest free column
  // or row is six cells away, one beyond the five rings, so the answer is -1.
  const int32_t block = Cell(8, 18);  // the middle of the solid 11 x 11 square
  struct Case {
    const char* name;
    int32_t final, expected;
  };
  // Nothing is explored in this test, so the answers depend on blocked cells alone. From Cell(12,
  // 18) column 13 is still blocked and column 14, two rings out, is the first free one.
  for (const Case c :
       {Case{"free cell", Cell(3, 3), Cell(3, 3)},
        {"enclosed for five rings", block, -1},
        {"square edge: ring one", Cell(13, 18), Cell(14, 18)},
        {"inside the square: two rings out", Cell(12, 18), Cell(14, 18)},
        {"single block: ring one", Cell(31, 4), Cell(31, 3)},
        {"wall cell: ring one, first of the ties", Cell(kWallCol, 5), Cell(kWallCol - 1, 5)}}) {
    const int32_t got = map->GetNearestReachableIndex(0, c.final);
    EXPECT_EQ(got, c.expected) << c.name << ": got (" << got % kW << ", " << got / kW << ")";
    EXPECT_EQ(map->GetFinalPoint(0, c.final), got) << c.name;
    // A result of -1 is no cell and cannot be looked up in the grid.
    if (got >= 0) {
      EXPECT_FALSE(map->IsOccupied(got)) << c.name;
    }
  }
}

TEST_F(StageRoutesTest, NearestOpenCellOfAnArea) {
  // The first three cells each lie two steps from Cell(4, 5), which produces the ties. The wall
  // cell is explored but blocked, and Cell(5, 5) in the cases is nearer but unexplored.
  const std::vector<int32_t> explored = {Cell(2, 5), Cell(6, 5), Cell(4, 7), Cell(kWallCol, 5)};
  map->ViewSetExploreGrids(&explored);
  const int32_t point = Cell(4, 5);
  struct Case {
    const char* name;
    std::vector<int32_t> area;
    int32_t expected;
  };
  for (const Case& c :
       std::vector<Case>{{"empty", {}, -1},
                         {"only blocked or unexplored", {Cell(kWallCol, 5), Cell(5, 5), -1}, -1},
                         {"tie: the first listed wins", {Cell(6, 5), Cell(2, 5)}, Cell(6, 5)},
                         {"tie the other way", {Cell(2, 5), Cell(6, 5)}, Cell(2, 5)},
                         {"three-way tie", {Cell(6, 5), Cell(2, 5), Cell(4, 7)}, Cell(6, 5)},
                         {"skips the unusable nearest", {Cell(5, 5), Cell(4, 7)}, Cell(4, 7)}}) {
    EXPECT_EQ(map->GetNearestPointInListArea(point, c.area), c.expected) << c.name;
  }
  // The fields keep the outcome of the last query, where Cell(4, 7) won at a distance of two rows.
  EXPECT_EQ(map->NearestPointParam.minL, 2);
  EXPECT_EQ(map->GetNearestPointInHashArea(point, {Cell(4, 7)}), Cell(4, 7));
  EXPECT_EQ(map->GetNearestPointInHashArea(point, {}), -1);
  EXPECT_EQ(map->NearestPointParam.minpoint, -1) << "reset at each query";
  // The largest 32-bit value is the starting minimum, so a real distance is always smaller; an
  // empty area leaves it in place.
  EXPECT_EQ(map->NearestPointParam.minL, 2147483647);
}

}  // namespace
