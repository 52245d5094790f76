// The logic-grid route search: route shape and costs on plain and
// staggered maps, the request queue and its frames, the 501-expansion
// pause, Reset, the usable target and the refusals answered at once.

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "frame/coroutine_mgr.h"
#include "map/blocking_comp.h"
#include "map/find_route_comp.h"
#include "map/tests/grid_test_map.h"
#include "platform/engine/runtime.h"

namespace {

using MapGridTesting::CellsOf;
using MapGridTesting::GridMap;
using MapGridTesting::MakeGrid;
using MapGridTesting::Rows;
using Route = std::vector<int32_t>;

// A runtime carrying the frame's CoroutineMgr, and a map over `rows`
// whose 'x' cells checkNotMove refuses.
class FindRouteCompTest : public testing::Test {
 protected:
  FindRouteCompTest() {
    CoroutineMgr::RegisterType(mEngine.Registry());
    mEngine.CreateObject("Routines")->AddComponent<CoroutineMgr>();
  }

  FindRouteComp& Load(const Rows& rows, bool staggered = false, bool withFog = false) {
    mRows = rows;
    mMap = std::make_unique<GridMap>(MakeGrid(rows, staggered), withFog);
    FindRouteComp* comp = mMap->AddComponent<FindRouteComp>();
    EXPECT_NE(comp, nullptr);
    return *comp;
  }
  int32_t Cell(char c) const { return CellsOf(mRows, c).front(); }
  FindRouteTask::DelegateCheckNotMove Walls() const {
    const auto walls = CellsOf(mRows, 'x');
    return [walls](int32_t grid, int32_t) { return std::find(walls.begin(), walls.end(), grid) != walls.end(); };
  }
  // A callback that records the frame and the route ("null" for none).
  FindRouteTask::RouteCallback Record(std::string name) {
    return [this, name](std::shared_ptr<Route> route) {
      std::string text = std::to_string(mEngine.FrameCount()) + " " + name + ":";
      if (route == nullptr) text += " null";
      else
        for (const int32_t cell : *route) text += " " + std::to_string(cell);
      mHeard.push_back(text);
    };
  }
  void Step(int frames) {
    for (int i = 0; i < frames; ++i) mEngine.Step(1.0f / 32);
  }

  Platform::Engine::Runtime mEngine;
  Rows mRows;
  std::unique_ptr<GridMap> mMap;
  std::vector<std::string> mHeard;
};

TEST_F(FindRouteCompTest, StraightRouteHoldsStartAndFinal) {
  FindRouteComp& routes = Load({"........", ".S....T.", "........"});
  EXPECT_EQ(routes.Key(), "FindRouteComp_PlayerStage");
  routes.FindPath(Cell('S'), Cell('T'), Record("a"), Walls(), false);
  EXPECT_EQ(mHeard, (std::vector<std::string>{"0 a: 9 10 11 12 13 14"}));
  EXPECT_EQ(routes.LastCost(), 50);  // every plain step costs 10
  EXPECT_EQ(*routes.FindPathNow(Cell('S'), Cell('T'), Walls(), false), (Route{9, 10, 11, 12, 13, 14}));
}

// Spent routes' storage serves later routes: a kept route never changes,
// a dropped one's weak pointers expire, and a route outlives its map.
TEST_F(FindRouteCompTest, EachRouteIsItsCallersOwn) {
  FindRouteComp& routes = Load({"1......", ".S....T", "......."});
  const auto kept = routes.FindPathNow(Cell('S'), Cell('T'), Walls(), false);
  std::weak_ptr<Route> watched;
  for (int round = 0; round < 3; ++round) {
    auto dropped = routes.FindPathNow(Cell('S'), Cell(round % 2 == 0 ? '1' : 'T'), Walls(), false);
    ASSERT_NE(dropped, nullptr);
    EXPECT_EQ(*dropped, round % 2 == 0 ? (Route{8, 7, 0}) : (Route{8, 9, 10, 11, 12, 13}));
    EXPECT_NE(dropped, kept);
    watched = dropped;
    dropped.reset();
    EXPECT_TRUE(watched.expired());
  }
  EXPECT_EQ(*kept, (Route{8, 9, 10, 11, 12, 13}));
  auto last = routes.FindPathNow(Cell('S'), Cell('1'), Walls(), false);
  mMap.reset();
  last.reset();  // its storage goes back after the map is gone
  EXPECT_EQ(*kept, (Route{8, 9, 10, 11, 12, 13}));
}

TEST_F(FindRouteCompTest, StaggeredTurnsCostFifteenAndTheFirstStepIsATurn) {
  // Straight up three cells: 15 for the first step (the start has no
  // facing), then 10 and 10.
  FindRouteComp& routes = Load({".......", "...T...", ".......", ".......", "...S...", "......."}, true);
  const auto straight = routes.FindPathNow(Cell('S'), Cell('T'), Walls(), false);
  ASSERT_NE(straight, nullptr);
  EXPECT_EQ(*straight, (Route{31, 24, 17, 10}));
  EXPECT_EQ(routes.LastCost(), 35);

  // Two steps up and one up-right have three orders; the two with one
  // turn cost 40, the one with two turns 45.
  FindRouteComp& again = Load({".......", "....T..", ".......", "...S...", ".......", "......."}, true);
  const auto route = again.FindPathNow(Cell('S'), Cell('T'), Walls(), false);
  ASSERT_NE(route, nullptr);
  EXPECT_EQ(route->size(), 4u);
  EXPECT_EQ(again.LastCost(), 40);
}

TEST_F(FindRouteCompTest, RequestsAreAnsweredInOrderAFrameApart) {
  FindRouteComp& routes = Load({"S.1.2.3."});
  routes.FindPath(Cell('S'), Cell('1'), Record("a"), Walls(), false);
  routes.FindPath(Cell('S'), Cell('2'), Record("b"), Walls(), false);
  routes.FindPath(Cell('S'), Cell('3'), Record("c"), Walls(), false);
  EXPECT_TRUE(routes.IsRunning());
  EXPECT_EQ(routes.WaitingCount(), 2);
  Step(4);
  EXPECT_EQ(mHeard, (std::vector<std::string>{"0 a: 0 1 2", "1 b: 0 1 2 3 4", "2 c: 0 1 2 3 4 5 6"}));
  EXPECT_FALSE(routes.IsRunning());
  EXPECT_FALSE(CoroutineMgr::Instance()->HasKey(routes.Key()));
}

TEST_F(FindRouteCompTest, LongSearchPausesAfterEvery501Expansions) {
  // 1200 reachable cells, the target walled off: every one is expanded.
  Rows rows(30, std::string(40, '.'));
  rows[0][0] = 'S';
  rows.push_back(std::string(40, 'x'));
  rows.push_back(std::string(39, '.') + "T");
  FindRouteComp& routes = Load(rows);
  routes.FindPath(Cell('S'), Cell('T'), Record("far"), Walls(), false);
  for (int frame = 0; frame < 2; ++frame) {
    EXPECT_TRUE(mHeard.empty()) << frame;
    Step(1);
  }
  EXPECT_EQ(mHeard, (std::vector<std::string>{"2 far: null"}));
  EXPECT_EQ(routes.LastExpansions(), 1200);
  EXPECT_EQ(routes.TotalExpansions(), 1200);
}

TEST_F(FindRouteCompTest, ResetDropsTheQueueUnansweredAndANewRequestStartsAgain) {
  Rows rows(30, std::string(40, '.'));
  rows[0][0] = 'S';
  rows[29][39] = 'T';
  FindRouteComp& routes = Load(rows);
  routes.FindPath(Cell('S'), 2, Record("a"), Walls(), false);          // the first ends at once...
  routes.FindPath(Cell('S'), Cell('T'), Record("b"), Walls(), false);  // ...this one is queued
  routes.Reset();
  EXPECT_FALSE(routes.IsRunning());
  EXPECT_EQ(routes.WaitingCount(), 0);
  EXPECT_FALSE(CoroutineMgr::Instance()->HasKey(routes.Key()));
  Step(3);
  ASSERT_EQ(mHeard.size(), 1u);  // only "a"

  mHeard.clear();
  routes.FindPath(Cell('S'), 2, Record("c"), Walls(), false);
  EXPECT_EQ(mHeard, (std::vector<std::string>{"3 c: 0 1 2"}));
  EXPECT_TRUE(routes.IsRunning());
}

TEST_F(FindRouteCompTest, RoutineStoppedFromOutsideIsStartedAgainByTheNextRequest) {
  FindRouteComp& routes = Load({"S.1.2"});
  routes.FindPath(Cell('S'), Cell('1'), Record("a"), Walls(), false);
  routes.FindPath(Cell('S'), Cell('2'), Record("b"), Walls(), false);
  CoroutineMgr::Instance()->StopAllCor();  // "b" waits with no routine left
  routes.FindPath(Cell('S'), Cell('1'), Record("c"), Walls(), false);
  Step(3);
  EXPECT_EQ(mHeard, (std::vector<std::string>{"0 a: 0 1 2", "0 b: 0 1 2 3 4", "1 c: 0 1 2"}));
}

TEST_F(FindRouteCompTest, RefusedRequestsAnswerNullAtOnceAndQueueNothing) {
  FindRouteComp& routes = Load({"S#..", "...."});
  routes.FindPath(Cell('S'), Cell('S'), Record("same"), Walls(), false);
  routes.FindPath(Cell('S'), 8, Record("off the map"), Walls(), false);
  routes.FindPath(Cell('S'), -1, Record("negative"), Walls(), false);
  routes.FindPath(-1, 2, Record("start off the map"), Walls(), false);
  routes.FindPath(Cell('S'), 2, Record("no check"), nullptr, false);
  routes.FindPath(Cell('S'), 1, Record("a blocked target moves onto the start"), Walls(), false);
  EXPECT_EQ(mHeard, (std::vector<std::string>{"0 same: null", "0 off the map: null", "0 negative: null",
                                               "0 start off the map: null", "0 no check: null",
                                               "0 a blocked target moves onto the start: null"}));
  EXPECT_FALSE(routes.IsRunning());
  EXPECT_EQ(routes.LastExpansions(), 0);
}

TEST_F(FindRouteCompTest, EnclosedTargetEndsWithNull) {
  FindRouteComp& routes = Load({"S....", "..xxx", "..xTx", "..xxx"});
  routes.FindPath(Cell('S'), Cell('T'), Record("a"), Walls(), false);
  Step(1);
  EXPECT_EQ(mHeard, (std::vector<std::string>{"0 a: null"}));
}

TEST_F(FindRouteCompTest, RoutesNeverWrapAcrossTheMapEdge) {
  // Index S + 1 is T, one row down at the far side: no step reaches it.
  FindRouteComp& routes = Load({"..x..", "..x.S", "T.x.."});
  EXPECT_EQ(routes.FindPathNow(Cell('S'), Cell('T'), Walls(), false), nullptr);
  FindRouteComp& staggered = Load({"..x..", "..x.S", "T.x..", "..x.."}, true);
  EXPECT_EQ(staggered.FindPathNow(Cell('S'), Cell('T'), Walls(), false), nullptr);
}

TEST_F(FindRouteCompTest, UsableTargetIsFreeAndExploredWhenAsked) {
  FindRouteComp& routes = Load({"S......", ".......", "...T...", ".......", "......."}, false, true);
  ExploreComp& fog = *mMap->GetExploreComp();
  BlockingComp& blocking = *mMap->GetBlockingComp();
  const int32_t target = Cell('T');  // (3, 2)
  EXPECT_EQ(routes.GetNearestReachableIndex(0, target, false), target);
  EXPECT_EQ(routes.GetNearestReachableIndex(0, target, true), -1);  // nothing explored within five rings
  fog.ViewSetExploreGrids({3 + 4 * 7, 1 + 2 * 7, 3 + 7});           // (3, 4), (1, 2), (3, 1): ring 2, 2, 1
  EXPECT_EQ(routes.GetNearestReachableIndex(0, target, true), 3 + 7);
  blocking.AddOccupied(3 + 7);  // a set blocking bit is unusable
  // Ring 2: (1, 2) and (3, 4) are both explored; (1, 2) is nearer to (0, 0).
  EXPECT_EQ(routes.GetNearestReachableIndex(0, target, true), 1 + 2 * 7);
  blocking.AddOccupied(target);
  EXPECT_EQ(routes.GetNearestReachableIndex(6 + 4 * 7, target, false), 4 + 2 * 7);  // ring 1, nearest to (6, 4)
  EXPECT_EQ(routes.GetNearestReachableIndex(0, 35, false), -1);
}

TEST_F(FindRouteCompTest, ThrowingCallbackLeavesTheQueueRunning) {
  FindRouteComp& routes = Load({"S.1.2"});
  routes.FindPath(Cell('S'), Cell('1'), [](std::shared_ptr<Route>) { throw std::runtime_error("boom"); }, Walls(),
                  false);
  routes.FindPath(Cell('S'), Cell('2'), Record("b"), Walls(), false);
  routes.FindPath(Cell('S'), Cell('2'), Record("c"),
                  [](int32_t grid, int32_t) -> bool { return grid == 3 ? throw std::runtime_error("no") : false; },
                  false);
  Step(4);
  EXPECT_EQ(mHeard, (std::vector<std::string>{"1 b: 0 1 2 3 4", "2 c: null"}));
  EXPECT_FALSE(routes.IsRunning());
}

}  // namespace
