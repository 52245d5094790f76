/*
 * Runs a cell search whose steps may reach two cells far on small text maps, where S is the start,
 * F the final cell, # an occupied cell and ? an unexplored one. Make binds a pooled task to a host
 * and an Answer, and Find drives it as a routine on a stepped engine until it finishes. The tests
 * then compare status, route and expansion count, on random maps against a plain reference search.
 * Start, which runs without a routine, returns its task to the pool itself, whereas the tests put
 * back the tasks they run as routines.
 */
#include "map_data/stage_find_route_task_12.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "map_data/map_route_pool.h"
#include "map_data/tests/support/stage_route_fake_host.h"
#include "map_data/tests/support/stage_route_reference.h"
#include "platform/engine/component.h"
#include "platform/engine/runtime.h"
#include "platform/engine/scene_object.h"

namespace {

using MapDataTestSupport::StageReferenceSearch;
using MapDataTestSupport::StageRouteFakeHost;

// Has no behaviour of its own; the tests need a component to call StartRoutine on.
class Stage12RouteHostBehaviour : public Platform::Engine::Behaviour {};

class StageFindRouteTask12Test : public ::testing::Test {
 protected:
  // calls tells a missing answer from a failed one, and frame stays -1 until the callback has run.
  struct Answer {
    int calls = 0;
    int64_t unit = 0;
    int64_t frame = -1;
    bool success = false;
    std::vector<int32_t> route;
  };

  void SetUp() override {
    mEngine.Registry().Register<Stage12RouteHostBehaviour, Platform::Engine::Behaviour>(
        "Stage12RouteHost", "Tests.MapData.Stage12RouteHost");
    mHost = mEngine.CreateObject("stage12")->AddComponent<Stage12RouteHostBehaviour>();
  }

  // The callback writes through a reference to a, so the Answer must live until the task has
  // finished or has been stopped.
  std::shared_ptr<StageFindRouteTask_12> Make(StageRouteFakeHost& host, Answer& a) {
    auto task = StageFindRouteTask_12::Get();
    task->Set(&host, 9, host.start, host.final, [this, &a](int64_t unit, std::shared_ptr<StageFindRouteResult> r) {
      ++a.calls;
      a.unit = unit;
      a.frame = mEngine.FrameCount();
      a.success = r->success;
      a.route = r->Route();
      // Destroy empties the route, so it comes after the copies.
      r->Destroy();
    });
    return task;
  }

  Answer Find(StageRouteFakeHost& host, int frames = 200) {
    Answer a;
    auto task = Make(host, a);
    mHost->StartRoutine(task->StartAsync());
    for (int i = 0; i < frames && !task->IsFinished(); ++i) mEngine.Step(1.0f / 30);
    EXPECT_TRUE(task->IsFinished());
    // Read before Put, after which the task belongs to the pool.
    mExpanded = task->ExpandCount();
    StageFindRouteTask_12::Put(std::move(task));
    return a;
  }

  Platform::Engine::Runtime mEngine;
  Platform::Engine::Handle<Stage12RouteHostBehaviour> mHost;
  int32_t mExpanded = 0;
};

TEST_F(StageFindRouteTask12Test, Answers) {
  struct Case {
    const char* name;
    std::vector<std::string> rows;
    bool success;
    std::vector<std::pair<int32_t, int32_t>> route;  // (col, row)
    int32_t finalCol = -1, finalRow = -1;           // else "F"
  };
  const Case cases[] = {
      {"start is final, occupied", {"#.."}, true, {}, 0, 0},
      {"final occupied", {"S.#"}, false, {}, 2, 0},
      {"final unexplored", {"S.?"}, false, {}, 2, 0},
      {"final off the map", {"S.."}, false, {}, 5, 7},
      {"adjacent", {"S", "F"}, true, {{0, 0}, {0, 1}}},
      // (2, 2) to (3, 0) is a far step between (2, 1) and (3, 1).
      {"two steps away", {"....", "..##", "..S.", "...."}, true, {{2, 2}, {3, 0}}, 3, 0},
      // A far step may jump a one-cell wall onto the final cell.
      {"over a thin wall", {"S.#.", "..#F", "..#."}, true, {{0, 0}, {1, 1}, {3, 1}}},
      {"walled off", {"S.##..", "..##.F", "..##.."}, false, {}},
      // Unexplored cells on the way do not matter.
      {"through unexplored cells", {"S???F"}, true, {{0, 0}, {2, 0}, {4, 0}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    StageRouteFakeHost host(c.rows);
    // Computed by hand because the final cell may lie off the map: (5, 7) with three columns gives
    // 5 + 7 * 3 = 26, past the cells 0 to 2 of that row.
    if (c.finalCol >= 0) host.final = c.finalCol + c.finalRow * host.basic->MaxCols();
    // This case is picked by the start of its name, so renaming it changes what it tests.
    if (std::string(c.name).rfind("start is final", 0) == 0) host.start = host.final;
    const Answer a = Find(host);
    EXPECT_EQ(a.calls, 1);
    EXPECT_EQ(a.unit, 9);
    EXPECT_EQ(a.success, c.success);
    std::vector<int32_t> want;
    for (const auto& [col, row] : c.route) want.push_back(host.Cell(col, row));
    EXPECT_EQ(a.route, want);
  }
}

TEST_F(StageFindRouteTask12Test, FarStepNeedsAFreeCrossingCell) {
  // From the even cell (2, 2) position 6 lands on (3, 0), between (2, 1)
  // (position 0) and (3, 1) (position 3); from the odd cell (3, 2)
  // position 8 lands on (4, 4), between (3, 3) (1) and (4, 3) (4).
  struct Case {
    int32_t centerCol, centerRow, idx, pointCol, pointRow;
    std::vector<std::pair<int32_t, int32_t>> occupied;
    bool can;
  };
  const Case cases[] = {
      {2, 2, 6, 3, 0, {}, true},
      {2, 2, 6, 3, 0, {{2, 1}}, true},
      {2, 2, 6, 3, 0, {{3, 1}}, true},
      {2, 2, 6, 3, 0, {{2, 1}, {3, 1}}, false},
      {2, 2, 6, 3, 0, {{3, 0}}, false},
      {3, 2, 8, 4, 4, {{3, 3}}, true},
      {3, 2, 8, 4, 4, {{3, 3}, {4, 3}}, false},
      {2, 2, 0, 2, 1, {{3, 1}}, true},  // adjacent: only the target counts
  };
  for (const Case& c : cases) {
    std::vector<std::string> rows(5, std::string(6, '.'));
    for (const auto& [col, row] : c.occupied) rows[static_cast<size_t>(row)][static_cast<size_t>(col)] = '#';
    StageRouteFakeHost host(rows);
    Answer unused;
    auto task = Make(host, unused);
    const int32_t center = host.Cell(c.centerCol, c.centerRow);
    // Checks the case itself: the factor 0 or 1 picks the offset table by column parity. With six
    // columns, (2, 2) is cell 14 and (3, 0) is cell 3, so entry 6 of the even table must be -11.
    EXPECT_EQ(center + host.basic->OutsideGridIndex_12_Even[static_cast<size_t>(c.idx)] * (c.centerCol % 2 == 0) +
                  host.basic->OutsideGridIndex_12_Odd[static_cast<size_t>(c.idx)] * (c.centerCol % 2 == 1),
              host.Cell(c.pointCol, c.pointRow));
    EXPECT_EQ(task->IsCanCrossPoint(c.idx, host.Cell(c.pointCol, c.pointRow), center, c.centerCol % 2 == 0), c.can)
        << c.centerCol << "," << c.centerRow << " idx " << c.idx;
    StageFindRouteTask_12::Put(std::move(task));
  }
}

TEST_F(StageFindRouteTask12Test, RoutesMatchThePlainSearchIncludingTies) {
  // One in a million leaves the first grid practically open, which gives many routes of equal
  // cost; the other two grids have many occupied cells.
  for (const auto& [seed, blockedOneIn] : {std::pair{11u, 1000000}, std::pair{12u, 3}, std::pair{13u, 4}}) {
    SCOPED_TRACE(seed);
    StageRouteFakeHost host(MapDataTestSupport::StageRandomRows(21, 19, seed, blockedOneIn, 6));
    const auto want = StageReferenceSearch(host, host.start, host.final, true);
    const Answer a = Find(host);
    EXPECT_EQ(a.success, want.found);
    EXPECT_EQ(a.route, want.found ? want.route : std::vector<int32_t>{});
    // An equal count shows that the search did no more work than the reference, which a correct
    // route alone would not tell.
    EXPECT_EQ(mExpanded, want.expansions);
    EXPECT_TRUE(MapDataTestSupport::StageRouteStepsAreNear(*host.basic, a.route, 2));
  }
}

TEST_F(StageFindRouteTask12Test, EdgesNeverWrap) {
  // Index + 1 from the right edge would be the next row's first cell.
  StageRouteFakeHost host({"...S", "F...", "####"});
  const Answer a = Find(host);
  ASSERT_TRUE(a.success);
  // S and F are cells 3 and 4 but lie three columns apart, beyond a two-cell step, so a route of
  // two cells would have wrapped.
  EXPECT_GT(a.route.size(), 2u);
  EXPECT_TRUE(MapDataTestSupport::StageRouteStepsAreNear(*host.basic, a.route, 2));
}

TEST_F(StageFindRouteTask12Test, YieldsEvery101Expansions) {
  // A one-column corridor, one expansion a row (far steps leave the map).
  for (const auto& [length, frames] : {std::pair{100, 0}, std::pair{101, 1}}) {
    SCOPED_TRACE(length);
    std::vector<std::string> rows(static_cast<size_t>(length + 1), ".");
    rows.front() = "S";
    rows.back() = "F";
    StageRouteFakeHost host(rows);
    const int64_t before = mEngine.FrameCount();
    const Answer a = Find(host);
    EXPECT_EQ(mExpanded, length);
    EXPECT_EQ(a.frame - before, frames);
  }
}

TEST_F(StageFindRouteTask12Test, StopEndsWithoutAnAnswer) {
  // The way down takes 399 expansions, so the first run pauses at 101 with the search unfinished.
  // After Stop, the next step ends the routine without expanding again, and no callback is made.
  std::vector<std::string> rows(400, ".");
  rows.front() = "S";
  rows.back() = "F";
  StageRouteFakeHost host(rows);
  Answer a;
  auto task = Make(host, a);
  mHost->StartRoutine(task->StartAsync());
  EXPECT_FALSE(task->IsFinished());
  task->Stop();
  mEngine.Step(1.0f / 30);
  EXPECT_TRUE(task->IsFinished());
  EXPECT_EQ(a.calls, 0);
  EXPECT_EQ(task->ExpandCount(), 101);
  StageFindRouteTask_12::Put(std::move(task));
}

TEST_F(StageFindRouteTask12Test, SynchronousStartRefusesABadStartAndGoesBackToThePool) {
  StageRouteFakeHost host({"S.", "#F"});
  for (const bool startOccupied : {false, true}) {
    if (startOccupied) host.start = host.Cell(0, 1);
    Answer a;
    auto task = Make(host, a);
    // Counted after Make, since taking the task may already lower the number of idle ones.
    const int idle = StageFindRouteTask_12::pool().IdleCount();
    task->Start();
    EXPECT_EQ(a.calls, 1);
    EXPECT_EQ(a.success, !startOccupied);
    EXPECT_EQ(StageFindRouteTask_12::pool().IdleCount(), idle + 1);
  }
}

TEST(StageFindRouteResultTest, BuildsAndResets) {
  auto r = StageFindRouteResult::Get();
  r->Set(1, 9, true).AppendRoutePoint(5).InsertRoutePoint(0, 1).AppendRoutePoint(9);
  EXPECT_EQ(r->Route(), (std::vector<int32_t>{1, 5, 9}));
  EXPECT_THROW(r->InsertRoutePoint(4, 0), CommonLang::ArgumentOutOfRangeException);
  // r keeps the object alive, so raw can be read after Destroy to see the cleared values.
  StageFindRouteResult* raw = r.get();
  r->Destroy();
  EXPECT_TRUE(raw->Route().empty());
  EXPECT_FALSE(raw->success);
  EXPECT_EQ(raw->startMapPoint, 0);
}

}  // namespace
