// Home route search: the route cases on ASCII logic grids through one
// mission a step, the hand-back, pooling, and missions on the real route
// loop while the main thread changes blocking.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "home/home_map_block_comp.h"
#include "home/home_map_find_route_comp.h"
#include "home/task_home_map_find_route.h"
#include "home/testing/home_fixtures.h"
#include "map_data/map_find_route_thread.h"

namespace {

using HomeTesting::HomeTestWorld;
using HomeTesting::RecordingHome;
using HomeTesting::Rows;

// What a request's callback delivered. The flag is needed because a null route is a valid answer,
// meaning that no route was found, and must be told apart from no answer at all.
struct GridRouteAnswer {
  bool called = false;
  CommonLang::Ref<CommonLang::List<int32_t>> route;
  int32_t speed = 0;
};

// A home whose logic grid is drawn cell by cell: '#' blocked, 'S' and 'T'
// the start and final cells, anything else free. Sides are multiples of 3.
class GridRouteTest : public ::testing::Test {
 protected:
  // Builds an open home of a third of the drawing's size and then blocks single logic cells in it.
  // A drawing 6 wide and 3 high becomes 2 by 1 map cells; other sides would be cut off by the
  // division.
  void Draw(const Rows& logicRows) {
    const auto h = static_cast<int32_t>(logicRows.size()), w = static_cast<int32_t>(logicRows[0].size());
    home = HomeTesting::MakeAsciiHome(Rows(static_cast<size_t>(h / 3), std::string(static_cast<size_t>(w / 3), '.')));
    // Replacing the home destroyed the previous grid, so the pointer is fetched again before it is
    // used.
    grid = home->HomeBlockComp();
    for (int32_t r = 0; r < h; ++r)
      for (int32_t c = 0; c < w; ++c) {
        const char ch = logicRows[static_cast<size_t>(r)][static_cast<size_t>(c)];
        // The index depends on the column and row alone, not on the drawing's width, so a small
        // drawing lies in one corner of the full logic grid.
        const int32_t cell = HomeMapBlockComp::LogicIndex(c, r);
        if (ch == 'S' || ch == 's') start = cell;
        if (ch == 'T' || ch == 't') final = cell;
        grid->SetLogicBlock(cell, ch == '#' || ch == 's' || ch == 't');  // lower case: blocked
      }
  }
  // Queues a request through the route component, runs it as the route
  // loop would, and delivers the hand-back.
  GridRouteAnswer Route(int32_t from, int32_t to, bool ignoralBlock = false) {
    // The callback holds a reference to this local, which is why the function steps the world
    // until the answer is in before it returns.
    GridRouteAnswer answer;
    home->FindRouteComp()->RunFindRouteTask(from, to, 7, ignoralBlock, [&answer](auto route, int32_t speed) {
      answer.called = true;
      answer.route = std::move(route);
      answer.speed = speed;
    });
    // Runs the queued search on the test's own thread, which makes the result repeatable. The
    // callback is not called from here; it waits for the next step of the world.
    home->FindRouteComp()->HomeFindRouteTask()->DoTask();
    EXPECT_FALSE(answer.called) << "answered on the main thread's next update";
    world.Step();
    return answer;
  }
  // Every step moves to one of the eight neighbours, inside the grid.
  static bool Walkable(const CommonLang::List<int32_t>& route) {
    // Compares columns and rows, not indices: the last cell of a row and the first of the next
    // differ by 1 as indices but are far apart in columns, so such a step is refused. A route of
    // one cell passes.
    for (int32_t i = 1; i < route.Count(); ++i) {
      const int32_t dc = HomeMapBlockComp::LogicCol(route[i]) - HomeMapBlockComp::LogicCol(route[i - 1]);
      const int32_t dr = HomeMapBlockComp::LogicRow(route[i]) - HomeMapBlockComp::LogicRow(route[i - 1]);
      if (std::abs(dc) > 1 || std::abs(dr) > 1 || (dc == 0 && dr == 0)) return false;
      if (route[i] < 0 || route[i] >= HomeMapBlockComp::LogicMaxCol * HomeMapBlockComp::LogicMaxRow) return false;
    }
    return true;
  }
  // Prices a route at 10 for a straight step and 14 for a diagonal one, about 10 times the square
  // root of 2. Two diagonal steps cost 28, where the four straight ones to the same cell cost 40.
  static int32_t Cost(const CommonLang::List<int32_t>& route) {
    int32_t cost = 0;
    for (int32_t i = 1; i < route.Count(); ++i)
      cost += (HomeMapBlockComp::LogicCol(route[i]) != HomeMapBlockComp::LogicCol(route[i - 1]) &&
               HomeMapBlockComp::LogicRow(route[i]) != HomeMapBlockComp::LogicRow(route[i - 1]))
                  ? 14
                  : 10;
    return cost;
  }

  HomeTestWorld world;
  std::unique_ptr<RecordingHome> home;
  // Borrowed from the home and valid until the next Draw replaces it.
  HomeMapBlockComp* grid = nullptr;
  int32_t start = -1, final = -1;
};

TEST_F(GridRouteTest, RouteCases) {
  struct Case {
    const char* what;
    Rows rows;
    bool found;
    int32_t cost;  // -1: not checked
    bool ignoralBlock = false;
  };
  const Case cases[] = {
      {"open ground: two diagonal steps, not four straight ones",
       {"S.....", "......", "..T...", "......", "......", "......"}, true, 28},
      {"a blocked final next to a free cell is reached",
       {"S.....", "......", "....t.", "......", "......", "......"}, true, -1},
      {"an enclosed final fails once the reachable cells are spent",
       {"S.....", "..###.", "..#T#.", "..###.", "......", "......"}, false, -1},
      {"no step across a row end: the wall has no way round",
       {"..#...", "S.#...", "..#...", "..#...", "..#...", "..#..T"}, false, -1},
      {"ignoring blocking walks through the wall, inside the grid",
       {"..#...", "S.#...", "..#...", "..#...", "..#...", "..#..T"}, true, -1, true},
      {"the start's own cell when start and final meet, even blocked",
       {"s.....", "......", "......"}, true, 0},
      {"around a wall on the long way",
       {"......", ".####.", ".#S.#.", ".#..#.", ".#..#.", "....T."}, true, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Cleared for each case, so that a drawing without a final cell is noticed and not run with
    // the one from the case before.
    start = final = -1;
    Draw(c.rows);
    if (final == -1) final = start;
    const GridRouteAnswer answer = Route(start, final, c.ignoralBlock);
    ASSERT_TRUE(answer.called);
    EXPECT_EQ(answer.speed, 7);
    ASSERT_EQ(answer.route != nullptr, c.found);
    if (!c.found) continue;
    const auto& route = *answer.route;
    ASSERT_GE(route.Count(), 1);
    EXPECT_EQ(route[0], start);
    EXPECT_EQ(route[route.Count() - 1], final);
    EXPECT_TRUE(Walkable(route));
    if (c.cost >= 0) {
      EXPECT_EQ(Cost(route), c.cost);
    }
    // Checks the inner cells only, from 1 to Count - 2, because the start and the final cell may
    // themselves be blocked.
    if (!c.ignoralBlock) {
      for (int32_t i = 1; i + 1 < route.Count(); ++i) {
        EXPECT_FALSE(grid->IsLogicBlockByLogicGrid(route[i])) << route[i];
      }
    }
  }
}

// Enters through the grid component instead of the route component, once with the free final and
// once with the blocked cell beside it. In both cases the route must end on the requested cell
// itself.
TEST_F(GridRouteTest, FindMoveRoutePassesFreeAndBlockedFinalsOn) {
  Draw({"S.....", "......", "....#T"});
  for (const int32_t to : {final, HomeMapBlockComp::LogicIndex(4, 2)}) {
    GridRouteAnswer answer;
    grid->FindMoveRoute(start, to, [&answer](auto route, int32_t speed) {
      answer.called = true;
      answer.route = std::move(route);
      answer.speed = speed;
    }, 3, false);
    home->FindRouteComp()->HomeFindRouteTask()->DoTask();
    world.Step();
    ASSERT_TRUE(answer.called);
    ASSERT_NE(answer.route, nullptr);
    EXPECT_EQ((*answer.route)[answer.route->Count() - 1], to);
  }
}

TEST_F(GridRouteTest, ResetDropsQueuedMissionsWithoutCallbacks) {
  Draw({"S.....", "......", ".....T"});
  int32_t calls = 0;
  for (int i = 0; i < 3; ++i) home->FindRouteComp()->RunFindRouteTask(start, final, 1, false, [&calls](auto, int32_t) { ++calls; });
  // A reset empties the queue silently, so a requester must not count on being called back once
  // its home has been reset.
  home->Reset();
  EXPECT_TRUE(home->FindRouteComp()->HomeFindRouteTask()->IsMissionsEmpty());
  // Also shows that running the task with an empty queue does nothing.
  home->FindRouteComp()->HomeFindRouteTask()->DoTask();
  world.Step(2);
  EXPECT_EQ(calls, 0);
}

TEST_F(GridRouteTest, EachCallbackOwnsAFreshRouteAndPoolsReturnToSize) {
  Draw({"S.....", "..##..", "..##..", "......", "......", ".....T"});
  const GridRouteAnswer first = Route(start, final);
  ASSERT_NE(first.route, nullptr);
  const std::vector<int32_t> copy(first.route->begin(), first.route->end());
  // If the search kept or shared this list, clearing it would show in the second route, which has
  // to equal the copy taken before.
  first.route->Clear();  // the requester's own list
  const GridRouteAnswer second = Route(start, final);
  ASSERT_NE(second.route, nullptr);
  EXPECT_NE(second.route, first.route);
  EXPECT_EQ(std::vector<int32_t>(second.route->begin(), second.route->end()), copy);

  const int32_t walled = HomeMapBlockComp::LogicIndex(3, 1);
  Route(start, walled);  // both searches of the loop have run once
  // Taken only after a free and a blocked final have been searched, since first use may fill the
  // pools. From here on the counts must not move.
  const auto idle = TaskHomeMapFindRoute::IdleCounts();
  int32_t answered = 0;
  for (int i = 0; i < 1000; ++i) {
    home->FindRouteComp()->RunFindRouteTask(start, i % 2 == 0 ? final : walled, 0, false,
                                            [&answered](auto, int32_t) { ++answered; });
    home->FindRouteComp()->HomeFindRouteTask()->DoTask();
    // A step after each mission delivers its answer before the next is queued, so one mission is
    // in flight at a time and the pools have no reason to grow.
    world.Step();
  }
  EXPECT_EQ(answered, 1000);
  // Equal counts mean that what the thousand missions took from the pools was put back. An object
  // not returned, or returned twice, would show here.
  EXPECT_EQ(TaskHomeMapFindRoute::IdleCounts(), idle);
}

TEST_F(GridRouteTest, PooledObjectsComeBackCleared) {
  auto task = TaskHomeMapFindRoute::Get();
  task->id = 5;
  task->startLogicIndex = 3;
  task->ignoralBlock = true;
  task->callback = [](auto, int32_t) {};
  TaskHomeMapFindRoute::Put(task);
  auto again = TaskHomeMapFindRoute::Get();
  EXPECT_EQ(again->id, 0);
  EXPECT_EQ(again->startLogicIndex, 0);
  EXPECT_FALSE(again->ignoralBlock);
  // An emptied callback also lets go of whatever it had captured, so a pooled task does not keep a
  // requester's objects alive.
  EXPECT_EQ(again->callback, nullptr);
  auto result = TaskHomeMapFindRoute::GetResult();
  result->resultEnum = HomeMapFindRouteResultEnum::Result_Success;
  result->routes = {1, 2};
  TaskHomeMapFindRoute::PutResult(result);
  // The result is cleared when it is put back, not when it is next taken, so the requester's data
  // must be out of it before PutResult.
  EXPECT_EQ(result->resultEnum, HomeMapFindRouteResultEnum::Result_None);
  EXPECT_TRUE(result->routes.empty());
  // A cleared result has -1 here, while a cleared task has 0 in its field of the same name.
  EXPECT_EQ(result->startLogicIndex, -1);
  // Task ids count up from 110000000.
  EXPECT_GE(HomeMapFindRouteComp::TaskId.load(), HomeMapFindRouteComp::kFirstTaskId);
  TaskHomeMapFindRoute::PutPathPoint(nullptr);
}

// The tie order matters beyond the heap: it decides which of several equally cheap routes a search
// returns. The heap holds plain pointers to these local points and does not own them.
TEST_F(GridRouteTest, HeapKeepsTheSharedTieRules) {
  // Equal costs stay in arrival order at the top: the first added pops first.
  PathPoint a, b, c;
  a.G = 5;
  b.G = 5;
  c.G = 1;
  PathPointHeap heap;
  heap.Add(&a);
  heap.Add(&b);
  // Added last but with the lowest cost, so it has to rise above the two that came before it.
  heap.Add(&c);
  EXPECT_EQ(heap.Pop(), &c);
  EXPECT_EQ(heap.Pop(), &a);
  EXPECT_TRUE(heap.Remove(&b));
  EXPECT_FALSE(heap.Remove(&b));
  // Popping an empty heap gives null, which a search can use as its sign that nothing is left to
  // look at.
  EXPECT_EQ(heap.Pop(), nullptr);
}

TEST_F(GridRouteTest, MissionsOnTheRouteLoopWhileBlockingChanges) {
  home = HomeTesting::MakeHome24();
  grid = home->HomeBlockComp();
  MapFindRouteThread loop;
  // The loop works on the home's own task object, so requests made through the route component on
  // the main thread are picked up by the loop's thread.
  loop.SetHomeFindRouteTask(home->FindRouteComp()->HomeFindRouteTask());
  loop.Start();
  const int32_t from = grid->MapToMiddleLogic(4 + 4 * 24), to = grid->MapToMiddleLogic(19 + 19 * 24);
  int32_t answered = 0, found = 0;
  for (int i = 0; i < 10; ++i)
    home->FindRouteComp()->RunFindRouteTask(from, to, i, false, [&](auto route, int32_t) {
      // Plain integers are enough although the search runs on another thread: the callbacks run
      // inside the world's step, on the main thread.
      ++answered;
      if (route != nullptr && Walkable(*route)) ++found;
    });
  // The main thread flips a band of land cells while the loop searches.
  for (int32_t frame = 0; frame < 4000 && answered < 10; ++frame) {
    // Even frames block columns 6 to 17 of row 12 and odd frames free them. The cells of that row
    // beyond the band are left alone, so a route can go round it at either moment.
    for (int32_t col = 6; col < 18; ++col) grid->SetMapBlock(col + 12 * 24, frame % 2 == 0);
    world.Step();
    // Gives the loop's thread time to search. With the limit of 4000 frames, a lost answer ends in
    // a failed check and not in an endless test.
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  // Stopped before the results are checked, so no search is still running on the home's grid when
  // the test ends and the home is destroyed.
  loop.Stop();
  EXPECT_EQ(answered, 10);
  EXPECT_EQ(found, 10) << "the band never closes the way round";
}

}  // namespace
