// Moving units of the logic maps: walk timelines by time, refused paths,
// ignored and stopped requests, leaving the map, the frame-stepped form
// and the walk pool's spare rule.

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "frame/coroutine_mgr.h"
#include "map/home_base_logic.h"
#include "map/map_count_down_comp.h"
#include "map/map_moveabler_comp.h"
#include "map/stage_base_logic.h"
#include "map/tests/logic_test_scene.h"
#include "platform/engine/runtime.h"

namespace {

using LogicTesting::Lines;
using LogicTesting::LogicScene;

// On the plain 8-wide grid: right 8, down 2, none 0.
struct WalkCase {
  // ticks and heard are walked with one index, so heard needs an entry, even an empty one, for
  // each tick.
  const char* what;
  // Cells are numbered row by row, 8 to a row: 11 to 12 is a step right, and 11 to 19 is a step
  // down.
  std::vector<int32_t> path;
  int32_t start;
  int32_t speedMS;
  std::vector<int64_t> ticks;  // the first registers the unit
  std::vector<Lines> heard;    // one entry a tick
};

// The first tick fixes the start time, and each further cell falls due speedMS later. With a start
// at 1000 and 100 ms a cell, 11 is due at 1100 and 12 at 1200, so a single late tick at 1250
// reports both, in path order.
TEST(LogicMoveablerTest, WalksFollowTheirTimelines) {
  // clang-format off
  const WalkCase cases[] = {
      {"a cell every 100 ms",
       {10, 11, 12}, 10, 100, {1000, 1100, 1200, 1300},
       {{"start 7 10 11 8"}, {"move 7 11 12 8"}, {"move 7 12 12 0", "final 7 12"}, {}}},
      {"a late step catches up on every cell",
       {10, 11, 12}, 10, 100, {1000, 1250},
       {{"start 7 10 11 8"}, {"move 7 11 12 8", "move 7 12 12 0", "final 7 12"}}},
      {"steps between cells report nothing",
       {10, 11, 12}, 10, 100, {1000, 1050, 1150, 1199},
       {{"start 7 10 11 8"}, {}, {"move 7 11 12 8"}, {}}},
      {"a start on the last cell ends in the registering step",
       {10, 11, 12}, 12, 100, {1000, 1100},
       {{"start 7 12 12 0", "final 7 12"}, {}}},
      {"a start inside the path walks on from there",
       {10, 11, 19, 27}, 11, 100, {1000, 1100, 1200},
       {{"start 7 11 19 2"}, {"move 7 19 27 2"}, {"move 7 27 27 0", "final 7 27"}}},
      {"a speed of 0 reaches the end in the registering step",
       {10, 11, 12}, 10, 0, {1000},
       {{"start 7 10 11 8", "move 7 11 12 8", "move 7 12 12 0", "final 7 12"}}},
      {"a start cell off the path is refused at once",
       {10, 11, 12}, 5, 100, {1000, 1100},
       {{"final 7 5"}, {}}},
      {"an empty path is refused at once",
       {}, 5, 100, {1000, 1100},
       {{"final 7 5"}, {}}},
  };
  // clang-format on
  for (const WalkCase& c : cases) {
    LogicScene<HomeBaseLogic> scene;
    // The pooled list is handed over with the event and not put back here; the event returns it
    // when it goes to its own pool.
    ListInt cells = ListIntPool::Instance().Get();
    for (const int32_t cell : c.path) cells->Add(cell);
    std::shared_ptr<M2BSetUnitMovePathEvent> event = M2BSetUnitMovePathEvent::Get();
    event->Set(7, cells, c.start, c.speedMS, true);
    scene.logic->RecvMapEvent(event);
    for (size_t i = 0; i < c.ticks.size(); ++i)
      EXPECT_EQ(scene.Tick(c.ticks[i]), c.heard[i]) << c.what << " @" << c.ticks[i];
  }
}

TEST(LogicMoveablerTest, ARefusedPathLeavesTheUnitFreeForTheNextRequest) {
  LogicScene<HomeBaseLogic> scene;
  MapMoveablerComp& units = *scene.logic->MoveablerComp();
  scene.SetPath(7, {10, 11, 12}, 5, 100);
  // A refusal is reported as an arrival at the requested start cell, even though 5 isn't on the
  // path. The unit is never registered, so the next request needs no stop first.
  EXPECT_EQ(scene.Tick(1000), (Lines{"final 7 5"}));
  EXPECT_EQ(units.UnitCount(), 0u);
  scene.SetPath(7, {10, 11, 12}, 10, 100);
  EXPECT_EQ(scene.Tick(1100), (Lines{"start 7 10 11 8"}));
  EXPECT_EQ(units.UnitCount(), 1u);
}

TEST(LogicMoveablerTest, ASecondPathWaitsForAStopAndOneStep) {
  LogicScene<HomeBaseLogic> scene;
  MapMoveablerComp& units = *scene.logic->MoveablerComp();
  scene.SetPath(7, {10, 11, 12}, 10, 100);
  EXPECT_EQ(scene.Tick(1000), (Lines{"start 7 10 11 8"}));
  scene.SetPath(7, {20, 21}, 20, 100);  // walking: ignored
  EXPECT_EQ(scene.Tick(1100), (Lines{"move 7 11 12 8"}));

  // A stop and a new path before one step: the stop takes the unit out in
  // that step, the path was ignored while it was still registered.
  scene.Stop(7);
  scene.SetPath(7, {20, 21}, 20, 100);
  EXPECT_EQ(scene.Tick(1200), Lines{});
  EXPECT_EQ(units.UnitCount(), 0u);

  scene.SetPath(7, {20, 21}, 20, 100);
  EXPECT_EQ(scene.Tick(1300), (Lines{"start 7 20 21 8"}));
  EXPECT_EQ(scene.Tick(1400), (Lines{"move 7 21 21 0", "final 7 21"}));
  // Idle at its end, still registered until a stop.
  ASSERT_NE(units.FindUnit(7), nullptr);
  // Arriving doesn't free the unit: the path from 22 is ignored just as it would be in mid-walk,
  // until a stop has been handled in a step.
  EXPECT_EQ(units.FindUnit(7)->GetUnitStatus(), MapUnitStatusEnum::Idle);
  scene.SetPath(7, {22, 23}, 22, 100);
  EXPECT_EQ(scene.Tick(1500), Lines{});
  scene.Stop(99);  // not registered: ignored
  scene.Stop(7);
  EXPECT_EQ(scene.Tick(1600), Lines{});
  EXPECT_EQ(units.UnitCount(), 0u);
}

TEST(LogicMoveablerTest, UnitsWalkInTheOrderTheyWereRegistered) {
  LogicScene<HomeBaseLogic> scene;
  // The ids are deliberately out of numeric order, so the result can't be mistaken for sorting by
  // key.
  for (const int64_t id : {5, 3, 9}) scene.SetPath(id, {10, 11}, 10, 100);
  EXPECT_EQ(scene.Tick(1000), (Lines{"start 5 10 11 8", "start 3 10 11 8", "start 9 10 11 8"}));
  scene.Stop(3);
  EXPECT_EQ(scene.Tick(1050), Lines{});
  scene.SetPath(3, {10, 11}, 10, 50);  // back in, now last
  EXPECT_EQ(scene.Tick(1060), (Lines{"start 3 10 11 8"}));
  // Units 5 and 9 were due at 1100 and catch up here; unit 3 started at 1060 with 50 ms a cell and
  // is due exactly now. It comes last because its stop gave up its old place.
  EXPECT_EQ(scene.Tick(1110), (Lines{"move 5 11 11 0", "final 5 11", "move 9 11 11 0", "final 9 11",
                                     "move 3 11 11 0", "final 3 11"}));
}

TEST(LogicMoveablerTest, OutsideTheMapEveryStepDiscardsTheUnits) {
  LogicScene<HomeBaseLogic> scene;
  MapMoveablerComp& units = *scene.logic->MoveablerComp();
  scene.SetPath(1, {10, 11, 12}, 10, 100);
  scene.SetPath(2, {10, 11, 12}, 10, 100);
  EXPECT_EQ(scene.Tick(1000).size(), 2u);
  scene.SetPath(3, {10, 11, 12}, 10, 100);  // waiting for registration
  // PerUpdate alone passes the request to the component but registers nothing; that happens in
  // Update. Unit 3 is therefore caught in the waiting list.
  scene.logic->PerUpdate(1100);
  EXPECT_EQ(units.WaitingCount(), 1u);
  const int spare = MapMoveableUnit::PoolCount();
  scene.logic->OuterMap();
  EXPECT_EQ(scene.Tick(1100), Lines{});
  EXPECT_EQ(units.UnitCount(), 0u);
  EXPECT_EQ(units.WaitingCount(), 0u);
  // Two registered units and the waiting one all go back to the pool.
  EXPECT_EQ(MapMoveableUnit::PoolCount(), spare + 3);

  scene.SetPath(4, {10, 11, 12}, 10, 100);  // requests while outside go too
  EXPECT_EQ(scene.Tick(1200), Lines{});
  scene.logic->EnterMap();
  scene.SetPath(1, {10, 11}, 10, 100);
  // Unit 4's request is not kept for the return, and unit 1 starts afresh because its earlier walk
  // was discarded.
  EXPECT_EQ(scene.Tick(1300), (Lines{"start 1 10 11 8"}));
}

TEST(LogicMoveablerTest, EventsGoBackToTheirPoolsHandledOrNot) {
  LogicScene<HomeBaseLogic> scene;
  // Each pool gets at least one spare first. From an empty pool Get would have to make a new
  // object, and its later Put would raise the count above the one recorded here.
  M2BSetUnitMovePathEvent::Put(std::make_shared<M2BSetUnitMovePathEvent>());
  M2BSetUnitStopEvent::Put(std::make_shared<M2BSetUnitStopEvent>());
  B2MUnitStartMoveEvent::Put(std::make_shared<B2MUnitStartMoveEvent>());
  const int paths = M2BSetUnitMovePathEvent::PoolCount();
  const int stops = M2BSetUnitStopEvent::PoolCount();
  const int starts = B2MUnitStartMoveEvent::PoolCount();
  scene.SetPath(1, {10, 11}, 10, 100);
  scene.Tick(1000);
  scene.SetPath(1, {10, 11}, 10, 100);  // ignored
  scene.Stop(8);                        // ignored
  scene.Stop(1);
  scene.Tick(1100);
  EXPECT_EQ(M2BSetUnitMovePathEvent::PoolCount(), paths);
  EXPECT_EQ(M2BSetUnitStopEvent::PoolCount(), stops);
  // The scene's dispatch callback does this return, after turning the notice into text.
  EXPECT_EQ(B2MUnitStartMoveEvent::PoolCount(), starts);  // the receiver gave it back
  // The pooled path event gave its cells back to the list pool.
  std::shared_ptr<M2BSetUnitMovePathEvent> spare = M2BSetUnitMovePathEvent::Get();
  // A spare must come out with no trace of its last use: no list, and -1 for the unit and the
  // start cell.
  EXPECT_EQ(spare->movePath, nullptr);
  EXPECT_EQ(spare->unitId, -1);
  EXPECT_EQ(spare->startPoint, -1);
  M2BSetUnitMovePathEvent::Put(std::move(spare));
}

TEST(LogicMoveablerTest, AWalkIsLentAgainOnlyWhileMoreThanTenWait) {
  std::vector<std::shared_ptr<UnitMove>> fresh;
  // One more than the limit guarantees the pool is above it, whatever earlier tests left there.
  // Holding the walks in fresh also keeps their addresses from being reused, so the comparison at
  // the end is meaningful.
  for (int i = 0; i < UnitMove::kKeepSpare + 1; ++i) fresh.push_back(std::make_shared<UnitMove>());
  for (auto& walk : fresh) UnitMove::Put(walk);
  while (UnitMove::PoolCount() > UnitMove::kKeepSpare) UnitMove::Get();
  EXPECT_EQ(UnitMove::PoolCount(), UnitMove::kKeepSpare);
  // With exactly kKeepSpare waiting, Get makes a new walk and leaves the pool alone, so the count
  // stays and the result is none of the walks put in.
  const std::shared_ptr<UnitMove> made = UnitMove::Get();
  EXPECT_EQ(UnitMove::PoolCount(), UnitMove::kKeepSpare);
  for (const auto& walk : fresh) EXPECT_NE(made, walk);
}

// The frame-stepped form: 7 registered units a frame, then the count-downs.
TEST(LogicMoveablerTest, TheFrameSteppedStepPassesSevenUnitsAFrame) {
  Platform::Engine::Runtime engine;
  CoroutineMgr::RegisterType(engine.Registry());
  auto routines = engine.CreateObject("Routines")->AddComponent<CoroutineMgr>();
  LogicScene<StageBaseLogic> scene;
  for (int64_t id = 1; id <= 15; ++id) scene.SetPath(id, {10, 11, 12}, 10, 100);
  // The count-down starts at 1000 and lasts 500 ms, so at 1100 its progress is 100 / 500 = 0.2
  // with 400 ms left.
  scene.SetCD(40, 1000, 500);
  EXPECT_EQ(scene.Tick(1000).size(), 16u);  // 15 starts and the notice

  // Runs only the delivery phase, to collect what the routine has sent since the last call without
  // taking a step of its own.
  auto heardFrom = [&](int64_t time) {
    scene.heard.clear();
    scene.logic->LateUpdate(time);
    return scene.heard;
  };
  const std::vector<size_t> perFrame = {7, 7, 1};
  // The routine runs up to its first wait right here, so frame 0 hears its seven units before the
  // engine has stepped.
  routines->StarCor("logic", scene.logic->UpdateAsync(1100));
  for (size_t frame = 0; frame < perFrame.size(); ++frame) {
    const Lines heard = heardFrom(1100);
    // 15 units at 7 a frame make 7, 7 and 1; the last frame has one line more, for the count-down.
    // The first unit heard in each frame is 1, 8 and 15.
    ASSERT_EQ(heard.size(), perFrame[frame] + (frame == 2 ? 1 : 0)) << "frame " << frame;
    EXPECT_EQ(heard.front(), "move " + std::to_string(frame * 7 + 1) + " 11 12 8");
    engine.Step(1.0f / 32);
  }
  // The count-down step came after the last unit, in the last frame.
  EXPECT_EQ(scene.heard.back(), "cd R 40 0.2 400");
  // The routine has finished, so another delivery finds the queue empty.
  EXPECT_EQ(heardFrom(1100), Lines{});
}

}  // namespace
