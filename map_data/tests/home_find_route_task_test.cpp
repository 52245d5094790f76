// The home route search over ASCII logic grids, and the unit request that
// runs it on a pool worker and answers on the main thread.

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "game_utils/loom.h"
#include "map_data/home_find_route_task.h"
#include "map_data/tests/support/home_route_test_grid.h"
#include "platform/engine/engine_log.h"
#include "platform/engine/runtime.h"

namespace {

using MapDataTestSupport::HomeRouteTestGrid;

struct HomeRouteTestPos {
  int32_t col, row;
  bool operator==(const HomeRouteTestPos&) const = default;
};

std::string HomeRouteTestText(const std::vector<HomeRouteTestPos>& route) {
  std::string text;
  for (const HomeRouteTestPos& p : route) text += "(" + std::to_string(p.col) + "," + std::to_string(p.row) + ")";
  return text;
}

// Turns cell indexes back into positions: a cell is row * width + column, so in a grid of width 4
// cell 7 is (3, 1). The list must not be null.
std::vector<HomeRouteTestPos> HomeRouteTestPositions(const HomeRouteTestGrid& grid, const ListInt& route) {
  std::vector<HomeRouteTestPos> out;
  for (const int32_t cell : *route) out.push_back({cell % grid.Width(), cell / grid.Width()});
  return out;
}

// Whether a route was found and whether there is a list are separate facts: a start that is
// already the final cell counts as found but has no list.
struct HomeRouteCase {
  const char* name;
  std::vector<std::string> rows;
  HomeRouteTestPos start, final;
  bool found;
  std::vector<HomeRouteTestPos> route;  // empty: no list
};

TEST(HomeFindRouteTaskTest, SearchesTheLogicGrid) {
  // Straight steps cost 10 and diagonal ones 14. In the re-sorting case, four diagonals through
  // (3,1), (2,2) and (1,3) reach (0,4) for 56, while one diagonal and four straight steps down the
  // left side need 54. A building blocks the way but may be the goal, and a diagonal step may pass
  // between two blocked cells.
  const std::vector<HomeRouteCase> cases = {
      {"start is final", {"..."}, {1, 0}, {1, 0}, true, {}},
      {"adjacent with every other neighbour blocked", {"###", "#.#", ".##"}, {1, 1}, {0, 2}, true,
       {{1, 1}, {0, 2}}},
      {"a final cell taken by a building", {"..B"}, {0, 0}, {2, 0}, true, {{0, 0}, {1, 0}, {2, 0}}},
      {"a building on the way is walked around", {".B.", "..."}, {0, 0}, {2, 0}, true,
       {{0, 0}, {1, 1}, {2, 0}}},
      {"equal routes follow the heap's ties", {"..#.", "..#.", "...."}, {0, 0}, {3, 1}, true,
       {{0, 0}, {1, 1}, {2, 2}, {3, 1}}},
      // (0,4) is first reached diagonally from (1,3) at 56, then for 54
      // from (0,3): the route keeps the cheaper father.
      {"a cheaper path to an open cell re-sorts it",
       {"....", ".##.", ".#..", "..##", ".#.#", ".#.."},
       {2, 0},
       {0, 5},
       true,
       {{2, 0}, {1, 0}, {0, 1}, {0, 2}, {0, 3}, {0, 4}, {0, 5}}},
      {"no step wraps from the right edge into the next row", {"....", ".##."}, {3, 0}, {0, 1}, true,
       {{3, 0}, {2, 0}, {1, 0}, {0, 1}}},
      {"no step wraps from the left edge into the row above", {"....", ".##."}, {0, 1}, {3, 0}, true,
       {{0, 1}, {1, 0}, {2, 0}, {3, 0}}},
      {"walled in: the reachable cells run out", {".#.", "##."}, {0, 0}, {2, 0}, false, {}},
      {"blocked final", {".#"}, {0, 0}, {1, 0}, false, {}},
      {"unexplored start", {"?."}, {0, 0}, {1, 0}, false, {}},
  };
  for (const HomeRouteCase& c : cases) {
    SCOPED_TRACE(c.name);
    HomeRouteTestGrid grid(c.rows);
    HomeFindRouteTask search;
    search.Set(&grid, 5, grid.Cell(c.start.col, c.start.row), grid.Cell(c.final.col, c.final.row));
    const std::shared_ptr<HomeFindRouteResult> result = search.FindRoute();
    EXPECT_EQ(result->result, c.found);
    // The finished flag is set only when a list was produced, so it stays false for a start that
    // equals the final cell although the result is true.
    EXPECT_EQ(search.isFinished, c.found && !c.route.empty());
    if (c.route.empty()) {
      EXPECT_EQ(result->logicRoutePoints, nullptr);
      continue;
    }
    ASSERT_NE(result->logicRoutePoints, nullptr);
    const std::vector<HomeRouteTestPos> route = HomeRouteTestPositions(grid, result->logicRoutePoints);
    // Comparing as text makes a mismatch print both routes in full.
    EXPECT_EQ(HomeRouteTestText(route), HomeRouteTestText(c.route));
    // Index arithmetic alone would miss a wrap: in a grid of width 4, cells 3 and 4 differ by one
    // but lie at (3,0) and (0,1), which do not touch.
    for (size_t i = 1; i < route.size(); ++i)  // every step is to one of the eight neighbours
      EXPECT_TRUE(std::abs(route[i].col - route[i - 1].col) <= 1 && std::abs(route[i].row - route[i - 1].row) <= 1);
  }
}

// Unset or unexplored ends are turned away before the search begins: no cell is expanded, the grid
// is not asked whether a cell can be entered, and the node pool keeps its size.
TEST(HomeFindRouteTaskTest, RefusedRequestsUseNoNodes) {
  struct Refused {
    const char* name;
    std::vector<std::string> rows;
    int32_t start, final;
  };
  const std::vector<Refused> cases = {
      {"unexplored final", {"..?"}, 0, 2},
      {"unset start", {"..."}, -1, 2},
      {"unset final", {"..."}, 0, -1},
  };
  for (const Refused& c : cases) {
    SCOPED_TRACE(c.name);
    HomeRouteTestGrid grid(c.rows);
    // Taken before the search because the pool is shared by all searches and may already hold
    // nodes from earlier tests.
    const int32_t idle = HomeMapLogicPoint::PoolCount();
    HomeFindRouteTask search;
    search.Set(&grid, 1, c.start, c.final);
    const std::shared_ptr<HomeFindRouteResult> result = search.FindRoute();
    EXPECT_FALSE(result->result);
    EXPECT_EQ(result->logicRoutePoints, nullptr);
    EXPECT_EQ(search.ExpandCount(), 0);
    EXPECT_EQ(search.OpenCount() + search.CloseCount(), 0);
    EXPECT_EQ(grid.MoveableCalls(), 0);
    EXPECT_EQ(HomeMapLogicPoint::PoolCount(), idle);
  }
}

TEST(HomeFindRouteTaskTest, ResetGivesEveryNodeBackAndAPooledSearchRunsAgain) {
  HomeRouteTestGrid grid({"......", "..##..", "......", "..#..."});
  std::shared_ptr<HomeFindRouteTask> search = HomeFindRouteTask::Get();
  int32_t idleAfter = -1;
  std::string firstRoute;
  // The second run repeats the first on a search from the pool. Open or closed nodes left over
  // from the first run could change the route or the number of idle nodes.
  for (int run = 0; run < 2; ++run) {
    SCOPED_TRACE(run);
    search->Set(&grid, 9, grid.Cell(0, 0), grid.Cell(5, 3));
    const std::shared_ptr<HomeFindRouteResult> result = search->FindRoute();
    ASSERT_TRUE(result->result);
    // The route has to be turned into text before the result is put back, since Put clears the
    // list.
    const std::string route = HomeRouteTestText(HomeRouteTestPositions(grid, result->logicRoutePoints));
    if (run == 0) firstRoute = route;
    EXPECT_EQ(route, firstRoute);
    EXPECT_GT(search->ExpandCount(), 0);
    EXPECT_GT(search->CloseCount(), 0);
    HomeFindRouteResult::Put(result);
    EXPECT_EQ(result->logicRoutePoints, nullptr);
    EXPECT_FALSE(result->result);

    // Putting the search back resets it and returns its nodes. This test still holds a pointer,
    // which is the only reason it can look at the cleared fields.
    HomeFindRouteTask::Put(search);
    EXPECT_EQ(search->startLogicPoint, -1);
    EXPECT_EQ(search->finalLogicPoint, -1);
    EXPECT_FALSE(search->isFinished);
    EXPECT_EQ(search->OpenCount() + search->CloseCount(), 0);
    if (run == 1) {
      // Compared on the second run only, as the first run may have had to create nodes that the
      // pool did not hold yet.
      EXPECT_EQ(HomeMapLogicPoint::PoolCount(), idleAfter);  // the same nodes again, none lost
    }
    idleAfter = HomeMapLogicPoint::PoolCount();
    search = HomeFindRouteTask::Get();
  }
}

// --- the unit request ---

class UnitFindRouteTaskTest : public ::testing::Test {
 protected:
  // The engine member is initialised before this body runs, so Loom::Current() is called while a
  // runtime exists, and after the state of earlier tests is gone.
  UnitFindRouteTaskTest() {
    Loom::ResetForTests();
    Loom::Current();
  }
  // The thread limit is static, so it is restored for later tests. The engine is destroyed by hand
  // because its own destruction as a member would come after the Loom reset.
  ~UnitFindRouteTaskTest() override {
    Loom::maxThreads = 8;
    engine.reset();
    Loom::ResetForTests();
  }

  // The called flag tells a negative answer from no answer, as found is false in both cases. The
  // order list records which callback ran first.
  struct Answer {
    bool called = false;
    bool found = false;
    ListInt route;
    std::vector<std::string> order;
  };

  // Starts a request on this (the main) thread and steps one frame.
  Answer Request(HomeRouteTestGrid& grid, int32_t start, int32_t final) {
    // Both callbacks write to this local by reference, so they have to run before the function
    // returns; the step below is where they do.
    Answer answer;
    std::shared_ptr<UnitFindRouteTask> request = UnitFindRouteTask::Get();
    request->Set(3, start, final, [&answer](bool found, ListInt route) {
      answer.called = true;
      answer.found = found;
      answer.route = std::move(route);
      answer.order.push_back("result");
    });
    // The finish callback holds a pointer to the request, which keeps it alive while the search is
    // running, and then hands it back to its pool.
    request->StartFindRoute(grid, [&answer, request] {
      answer.order.push_back("finish");
      UnitFindRouteTask::Put(request);
    });
    EXPECT_TRUE(answer.order.empty());  // answered on the main thread's next update
    engine->Step(1.0f / 32);
    // The result has to come first: finishing puts the request back, and that drops its result
    // callback.
    EXPECT_EQ(answer.order, (std::vector<std::string>{"result", "finish"}));
    EXPECT_EQ(request->resultCallback, nullptr);  // back in its pool
    return answer;
  }

  std::unique_ptr<Platform::Engine::Runtime> engine = std::make_unique<Platform::Engine::Runtime>();
};

TEST_F(UnitFindRouteTaskTest, SearchesOnAWorkerOrInlineWhenNoSlotIsFree) {
  // With 8 slots the search runs on another thread, with 0 it runs inside the call on this one.
  // The answer is delivered by the next frame in both cases, so callers need not know which
  // happened.
  for (const int slots : {8, 0}) {
    SCOPED_TRACE(slots);
    Loom::maxThreads = slots;
    HomeRouteTestGrid grid({"...", ".#.", "..."});
    const Answer answer = Request(grid, grid.Cell(0, 0), grid.Cell(2, 2));
    EXPECT_TRUE(answer.found);
    ASSERT_NE(answer.route, nullptr);
    // Going around the wall on the other side through (1,0) and (2,1) costs the same 34, so this
    // also pins how ties are resolved, alike in both modes.
    EXPECT_EQ(HomeRouteTestText(HomeRouteTestPositions(grid, answer.route)), "(0,0)(0,1)(1,2)(2,2)");
    EXPECT_EQ(grid.LastThread() == std::this_thread::get_id(), slots == 0);
  }
}

TEST_F(UnitFindRouteTaskTest, AnswersFalseWithoutAListForRefusedAndFailingSearches) {
  Platform::Engine::LogCapture log;
  HomeRouteTestGrid unexplored({".?"});
  Answer answer = Request(unexplored, 0, 1);
  EXPECT_TRUE(answer.called);
  EXPECT_FALSE(answer.found);
  EXPECT_EQ(answer.route, nullptr);

  HomeRouteTestGrid same({".."});
  answer = Request(same, 1, 1);
  // Start and final are the same cell: the answer is true with a null list, so a callback must
  // check the list even on success.
  EXPECT_TRUE(answer.found);
  EXPECT_EQ(answer.route, nullptr);

  HomeRouteTestGrid broken({"..."});
  // The exception is raised during the search. It must not escape from the worker or leave the
  // caller waiting, so it turns into a negative answer and a log entry.
  broken.ThrowOnWalk();
  answer = Request(broken, 0, 2);
  EXPECT_TRUE(answer.called);
  EXPECT_FALSE(answer.found);
  // The capture covers the whole test, so a single entry also shows that the refused request and
  // the one with equal ends log nothing.
  ASSERT_EQ(log.Entries().size(), 1U);
  EXPECT_NE(log.Lines().front().find("grid unreadable"), std::string::npos);
}

}  // namespace
