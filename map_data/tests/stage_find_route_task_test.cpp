/*
 * Tests both ways a search task can run. StartFind is a routine that searches cell by cell, pauses
 * as it goes and answers through a callback; Start returns its result directly and splits the way
 * by zones into legs that are joined at doors. Find and Search wrap these two, copy out what the
 * tests need and put the task back into its pool. Expected routes are built from a plain reference
 * search or written out by hand, and the zone tests run once without an engine and once with one.
 */
#include "map_data/stage_find_route_task.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "map_data/stage_find_route_legs.h"
#include "map_data/map_route_pool.h"
#include "map_data/tests/support/stage_route_fake_host.h"
#include "map_data/tests/support/stage_route_reference.h"
#include "platform/engine/component.h"
#include "platform/engine/runtime.h"
#include "platform/engine/scene_object.h"

namespace {

using MapDataTestSupport::StageReferenceSearch;
using MapDataTestSupport::StageRouteFakeHost;

class StageRouteHostBehaviour : public Platform::Engine::Behaviour {};

// Copies the cells, so they outlast the result, whose path is dropped when it goes back to the
// pool. A result without a path gives an empty vector, so a failed search compares equal to an
// empty route.
std::vector<int32_t> StagePathOf(const StageMapFindRouteResult& r) {
  if (r.path == nullptr) return {};
  const std::span<const int32_t> cells = std::as_const(*r.path).Span();
  return {cells.begin(), cells.end()};
}

// Runs cell searches as routines on a stepped engine.
class StageFindRouteTaskTest : public ::testing::Test {
 protected:
  struct Answer {
    int calls = 0;
    int64_t unit = 0;
    int64_t frame = -1;
    FindRouteResultEnum status = FindRouteResultEnum::None;
    std::vector<int32_t> path;
  };

  void SetUp() override {
    mEngine.Registry().Register<StageRouteHostBehaviour, Platform::Engine::Behaviour>("StageRouteHost",
                                                                                      "Tests.MapData.StageRouteHost");
    mHost = mEngine.CreateObject("stage")->AddComponent<StageRouteHostBehaviour>();
  }

  // Starts a cell search from host.start to host.final, then steps up to
  // `frames` frames.
  Answer Find(StageRouteFakeHost& host, bool ignoral = true, int frames = 200) {
    Answer a;
    auto task = StageFindRouteTask::Get();
    task->SetTask(&host, 7, host.start, host.final, ignoral);
    // The lambda refers to locals of Find, so the task must not call back after Find has returned.
    task->SetFindCallback([&](int64_t unit, std::shared_ptr<StageMapFindRouteResult> r) {
      ++a.calls;
      a.unit = unit;
      a.frame = mEngine.FrameCount();
      a.status = r->result;
      a.path = StagePathOf(*r);
      StageMapFindRouteResult::Put(std::move(r));
    });
    mHost->StartRoutine(task->StartFind());
    // A pause comes after 101 expansions, so 200 frames allow about 20,000, far more than the
    // largest grid here, 23 by 17, has cells.
    for (int i = 0; i < frames && !task->IsFinished(); ++i) mEngine.Step(1.0f / 30);
    EXPECT_TRUE(task->IsFinished());
    mExpanded = task->ExpandCount();
    StageFindRouteTask::Put(std::move(task));
    return a;
  }

  Platform::Engine::Runtime mEngine;
  Platform::Engine::Handle<StageRouteHostBehaviour> mHost;
  int32_t mExpanded = 0;
};

TEST_F(StageFindRouteTaskTest, CellSearchStatuses) {
  struct Case {
    const char* name;
    std::vector<std::string> rows;
    bool ignoral;
    bool emptyZones;
    bool closeArea;
    FindRouteResultEnum status;
    // Tells a refusal up front from a search that ran dry: both can end in ZoneNotOpen, but the
    // first leaves the expansion count at 0.
    bool searched;
    int32_t finalCol = -1;  // else "F"
  };
  const Case cases[] = {
      {"empty zone table", {"S..F"}, true, true, false, FindRouteResultEnum::ZoneInvalid, false},
      {"final area closed", {"S..F"}, true, false, true, FindRouteResultEnum::ZoneNotOpen, false},
      {"unexplored final, exploration required", {"S.?."}, false, false, false, FindRouteResultEnum::ZoneNotOpen,
       false, 2},
      {"unexplored final, exploration not required", {"S.?."}, true, false, false, FindRouteResultEnum::Success,
       true, 2},
      {"walled off", {"S.#.", "..#F", "..#."}, true, false, false, FindRouteResultEnum::ZoneNotOpen, true},
      {"reachable", {"S...", ".##.", "...F"}, true, false, false, FindRouteResultEnum::Success, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    StageRouteFakeHost host(c.rows);
    if (c.emptyZones) host.expand->allZoneConnect.Clear();
    if (c.closeArea) host.closedAreas.insert(1);
    if (c.finalCol >= 0) host.final = host.Cell(c.finalCol, 0);
    const Answer a = Find(host, c.ignoral);
    EXPECT_EQ(a.calls, 1);
    EXPECT_EQ(a.unit, 7);
    EXPECT_EQ(a.status, c.status);
    EXPECT_EQ(a.path.empty(), c.status != FindRouteResultEnum::Success);
    EXPECT_EQ(mExpanded > 0, c.searched);
  }
}

TEST_F(StageFindRouteTaskTest, RoutesMatchThePlainSearchIncludingTies) {
  // Open grids are full of equal-cost routes; the heap's moves pick one.
  struct Case {
    uint32_t seed;
    int32_t blockedOneIn;
    bool ignoral;
  };
  for (const Case c : {Case{1, 1000000, true}, Case{2, 5, true}, Case{3, 4, false}, Case{4, 7, false}}) {
    SCOPED_TRACE(c.seed);
    StageRouteFakeHost host(MapDataTestSupport::StageRandomRows(23, 17, c.seed, c.blockedOneIn, 9));
    // Reference and task get the same ignoral; otherwise they could judge unexplored cells by
    // different rules.
    const auto want = StageReferenceSearch(host, host.start, host.final, false, c.ignoral);
    const Answer a = Find(host, c.ignoral);
    EXPECT_EQ(a.status, want.found ? FindRouteResultEnum::Success : FindRouteResultEnum::ZoneNotOpen);
    EXPECT_EQ(a.path, want.route);
    EXPECT_EQ(mExpanded, want.expansions);
    EXPECT_TRUE(MapDataTestSupport::StageRouteStepsAreNear(*host.basic, a.path, 1));
  }
}

TEST_F(StageFindRouteTaskTest, SmallRoutes) {
  struct Case {
    const char* name;
    std::vector<std::string> rows;
    std::vector<std::pair<int32_t, int32_t>> route;  // (col, row)
  };
  const Case cases[] = {
      // The final cell is not tested: occupied or not, the step reaches it.
      {"next to the start, occupied", {"S", "F"}, {{0, 0}, {0, 1}}},
      {"straight down a column", {"S", ".", ".", "F"}, {{0, 0}, {0, 1}, {0, 2}, {0, 3}}},
      // The left edge is not next to the right edge of the row above.
      {"no wrap across the edge", {"...S", "F...", "####"}, {{3, 0}, {2, 1}, {1, 1}, {0, 1}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> rows = c.rows;
    StageRouteFakeHost host(rows);
    std::vector<int32_t> want;
    for (const auto& [col, row] : c.route) want.push_back(host.Cell(col, row));
    EXPECT_EQ(Find(host).path, want);
  }
}

TEST_F(StageFindRouteTaskTest, YieldsEvery101Expansions) {
  // A one-column corridor: the final cell opens on expansion `length`.
  for (const auto& [length, frames] : {std::pair{100, 0}, std::pair{101, 1}, std::pair{202, 2}}) {
    SCOPED_TRACE(length);
    std::vector<std::string> rows(static_cast<size_t>(length + 1), ".");
    rows.front() = "S";
    rows.back() = "F";
    StageRouteFakeHost host(rows);
    const int64_t before = mEngine.FrameCount();
    const Answer a = Find(host);
    EXPECT_EQ(mExpanded, length);
    EXPECT_EQ(a.frame - before, frames);
    EXPECT_EQ(a.path.size(), static_cast<size_t>(length + 1));
  }
}

TEST_F(StageFindRouteTaskTest, CallbackFailureStillFinishes) {
  StageRouteFakeHost host({"S.F"});
  auto task = StageFindRouteTask::Get();
  task->SetTask(&host, 1, host.start, host.final, true);
  task->SetFindCallback([](int64_t, std::shared_ptr<StageMapFindRouteResult>) { throw std::runtime_error("boom"); });
  // The three-cell map is solved inside StartRoutine without a pause, so the callback has thrown
  // by the time it returns. The exception must neither escape from here nor leave the task
  // unfinished, since a caller that waits on IsFinished would wait in vain.
  mHost->StartRoutine(task->StartFind());
  EXPECT_TRUE(task->IsFinished());
  StageFindRouteTask::Put(std::move(task));
}

// ---- zone search ----

// Zones 1 | 2 | 3 side by side; row 3 is the only way between them.
std::vector<std::string> StageZoneRows() {
  // Walls stand in columns 4 and 9 on rows 0 to 2, the last columns of zones 1 and 2. The open row
  // therefore holds the cells the tests use as doors: (4, 3), (5, 3), (9, 3) and (10, 3).
  return {
      "S...#....#....",
      "....#....#....",
      "....#....#...F",
      "..............",
  };
}
// One digit a cell: columns 0 to 4 are zone 1, 5 to 9 zone 2 and 10 to 13 zone 3. The shape has to
// match StageZoneRows.
std::vector<std::string> StageZoneIds() {
  return {
      "11111222223333",
      "11111222223333",
      "11111222223333",
      "11111222223333",
  };
}

// The parameter says whether an engine exists while the legs are searched; the answers must not
// depend on it.
class StageZoneSearchTest : public ::testing::TestWithParam<bool> {
 protected:
  void SetUp() override {
    if (GetParam()) mEngine = std::make_unique<Platform::Engine::Runtime>();  // legs on its pool
  }

  std::shared_ptr<StageMapFindRouteResult> Search(StageRouteFakeHost& host, int32_t start, int32_t final) {
    auto task = StageFindRouteTask::Get();
    task->SetTask(&host, 3, start, final, true);
    std::shared_ptr<StageMapFindRouteResult> r = task->Start();
    // Counts the legs that were searched, and has to be read before Put hands the task back.
    mLegs = task->allP2PTasks.size();
    StageFindRouteTask::Put(std::move(task));
    return r;
  }

  // The cell search's route over the same grid.
  std::vector<int32_t> Direct(StageRouteFakeHost& host, int32_t start, int32_t final) {
    return StageReferenceSearch(host, start, final, false).route;
  }
  // a ends on the cell with which b begins, so one of the two is dropped. a must not be empty, as
  // pop_back on an empty vector is undefined.
  std::vector<int32_t> Join(std::vector<int32_t> a, const std::vector<int32_t>& b) {
    a.pop_back();
    a.insert(a.end(), b.begin(), b.end());
    return a;
  }

  std::unique_ptr<Platform::Engine::Runtime> mEngine;
  size_t mLegs = 0;
};

TEST_P(StageZoneSearchTest, OneZoneIsOneLeg) {
  StageRouteFakeHost host(StageZoneRows());
  const auto r = Search(host, host.start, host.final);
  EXPECT_EQ(r->result, FindRouteResultEnum::Success);
  EXPECT_EQ(mLegs, 1u);
  EXPECT_EQ(StagePathOf(*r), Direct(host, host.start, host.final));
}

TEST_P(StageZoneSearchTest, NeighbouringZonesJoinAtTheDoor) {
  StageRouteFakeHost host(StageZoneRows(), StageZoneIds());
  const int32_t door = host.Cell(4, 3);  // zone 1's door towards zone 2
  // Each door cell belongs to the zone on its own side. The way is split at the cell of zone 1, so
  // the second leg starts there, outside zone 2, and steps in.
  host.Connect(1, door, 2, host.Cell(5, 3));
  const int32_t inTwo = host.Cell(7, 0);
  struct Case {
    const char* name;
    int32_t start, final;
    size_t legs;
    std::vector<int32_t> route;
  };
  const Case cases[] = {
      {"two legs", host.start, inTwo, 2,
       Join(Direct(host, host.start, door), Direct(host, door, inTwo))},
      {"the start is the door", door, inTwo, 1, Direct(host, door, inTwo)},
      {"the final cell is the door", host.start, door, 1, Direct(host, host.start, door)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto r = Search(host, c.start, c.final);
    EXPECT_EQ(r->result, FindRouteResultEnum::Success);
    // A leg from a cell to itself is left out, so starting on the door or ending on it takes one
    // leg and not two.
    EXPECT_EQ(mLegs, c.legs);
    EXPECT_EQ(StagePathOf(*r), c.route);
    EXPECT_EQ(std::count(c.route.begin(), c.route.end(), door), 1);
  }
}

TEST_P(StageZoneSearchTest, DoorRoutesAcrossAMiddleZone) {
  StageRouteFakeHost host(StageZoneRows(), StageZoneIds());
  const int32_t d12 = host.Cell(4, 3), d21 = host.Cell(5, 3), d23 = host.Cell(9, 3), d32 = host.Cell(10, 3);
  host.Connect(1, d12, 2, d21);
  host.Connect(2, d23, 3, d32);
  // The door route through zone 2, stored under zone 1's door.
  auto route = std::make_shared<Route>();
  // zoneId names the zone being crossed, while the route starts on d12, a cell of zone 1, and is
  // stored under that cell.
  route->zoneId = 2;
  route->startPoint = d12;
  route->startToZoneId = 2;
  route->finalPoint = d23;
  route->finalToZoneId = 3;
  route->path = std::vector<int32_t>{d12, d21, host.Cell(6, 3), host.Cell(7, 3), host.Cell(8, 3), d23};
  host.expand->allMapRoutes.TryAdd(d12, Route::RouteList{route});

  const auto r = Search(host, host.start, host.final);
  ASSERT_EQ(r->result, FindRouteResultEnum::Success);
  // Two searched legs are enough for three zones, because the stretch from d12 to d23 is taken
  // from the stored path.
  EXPECT_EQ(mLegs, 2u);
  std::vector<int32_t> want = Direct(host, host.start, d12);
  // begin() + 1 leaves out d12, which already ends the first leg; Join then drops the second d23.
  want.insert(want.end(), route->path->begin() + 1, route->path->end());
  want = Join(want, Direct(host, d23, host.final));
  EXPECT_EQ(StagePathOf(*r), want);
}

TEST_P(StageZoneSearchTest, Failures) {
  struct Case {
    const char* name;
    std::vector<std::string> rows;
    bool connect;
    bool emptyZones;
    FindRouteResultEnum status;
  };
  std::vector<std::string> walled = StageZoneRows();
  // Column 13 is odd and the last one, so the final cell (13, 2) touches (13, 1), (13, 3), (12, 2)
  // and (12, 3). In odd columns the side neighbours lie on the same row and the one below, so (12,
  // 1) can stay free.
  for (const auto& [col, row] : {std::pair{13, 1}, std::pair{13, 3}, std::pair{12, 2}, std::pair{12, 3}})
    walled[static_cast<size_t>(row)][static_cast<size_t>(col)] = '#';  // round the final cell
  const Case cases[] = {
      {"no zones", StageZoneRows(), true, true, FindRouteResultEnum::ZoneInvalid},
      {"a leg finds no route", walled, true, false, FindRouteResultEnum::Failed},
      // Zones 1 and 3 are no neighbours and no door route joins them.
      {"no door route", StageZoneRows(), false, false, FindRouteResultEnum::Failed},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    StageRouteFakeHost host(c.rows, StageZoneIds());
    if (c.connect) host.Connect(1, host.Cell(4, 3), 3, host.Cell(10, 3));  // as if zone 2 were not there
    if (c.emptyZones) host.expand->allZoneConnect.Clear();
    const auto r = Search(host, host.start, host.final);
    // An unreachable final cell gives Failed here, where the cell search answers ZoneNotOpen.
    EXPECT_EQ(r->result, c.status);
    EXPECT_EQ(r->path, nullptr);
  }
}

INSTANTIATE_TEST_SUITE_P(InlineAndPooled, StageZoneSearchTest, ::testing::Bool());

TEST(MapRoutePoolTest, PutResetsAndIgnoresRepeats) {
  MapRoutePool<StageMapFindRouteResult> pool;
  auto r = pool.Get();
  r->result = FindRouteResultEnum::Success;
  r->path = ListIntPool::Instance().Get();
  // The test keeps its own reference, so r can be inspected after Put. The second Put of the same
  // object must not add it again, or two callers could later be given one result.
  pool.Put(r);
  pool.Put(r);
  pool.Put(nullptr);
  EXPECT_EQ(pool.IdleCount(), 1);
  EXPECT_EQ(r->path, nullptr);
  EXPECT_EQ(r->result, FindRouteResultEnum::None);
  EXPECT_EQ(pool.Get(), r);
}

}  // namespace
