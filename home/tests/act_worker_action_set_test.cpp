// A building figure's routine on a small home: passes, pauses, the kinds
// of action and how they hand over to the next one, and the map moves
// with routes answered one logic step later.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "config/config_records.h"
#include "home/home_map_block_comp.h"
#include "home/home_worker_comp.h"
#include "home/home_worker_unit.h"
#include "home/testing/home_fixtures.h"
#include "home/testing/worker_fixtures.h"
#include "home/worker_action_set.h"
#include "home/worker_actions.h"
#include "home/worker_unit_comps.h"
#include "home/worker_unit_location_comp.h"
#include "map/unit_status_comp.h"
#include "platform/engine/engine_log.h"

namespace {

using HomeTesting::DrawTwin;
using HomeTesting::HomeTestWorld;
using HomeTesting::WorkerHomeClock;
using ForceEnum = MapBasicData::ForceEnum;

constexpr int64_t kActStartMS = WorkerHomeClock::kStartMs;

class ActSetTest : public ::testing::Test {
 protected:
  // Land with a walled pocket at map cell (4, 2); the worker stands on (1, 4).
  void SetUp() override {
    home = HomeTesting::MakeAsciiHome({"........", "...###..", "...#.#..", "...###..", "........", "........"});
    clock = std::make_unique<WorkerHomeClock>(world, *home);
    start = home->HomeBlockComp()->MapToMiddleLogic(MapCell(1, 4));
    worker = HomeTesting::PlaceWorkerOnLogic(*home, 7, start);
    worker->WorkerOperate()->AddListener(OnActHandler{[this](const std::string& act, const std::string&) {
      acts.push_back(act);
    }});
    set = std::make_shared<WorkerActionSet>(worker);
  }

  static int32_t MapCell(int32_t col, int32_t row) { return col + row * 8; }

  template <class A>
  std::shared_ptr<A> Append() {
    auto action = std::make_shared<A>(set);
    set->AppendAction(action);
    return action;
  }
  std::shared_ptr<ActionInBuildingMoveTo> AppendInBuildingMove(std::vector<std::pair<int32_t, int32_t>> points,
                                                               int32_t speed) {
    auto move = Append<ActionInBuildingMoveTo>();
    for (const auto& [x, y] : points) {
      auto point = std::make_shared<PositionStruct>();
      point->Pos_X = x;
      point->Pos_Y = y;
      move->configRoutes->Add(point);
    }
    move->moveSpeed = speed;
    return move;
  }

  // One logic step at home time `ms` (routes asked for before are answered,
  // the worker's status walks), then the set steps, as the figure's order
  // steps it.
  void Tick(int64_t ms) {
    clock->Tick(ms - clock->Now());
    set->Update(clock->Now());
  }
  bool Walking() const { return worker->Status()->IsMove(); }
  // The route failure lines among the logged ones (a home step logs others).
  static std::vector<Platform::Engine::LogEntry> RouteLines(const Platform::Engine::LogCapture& log) {
    std::vector<Platform::Engine::LogEntry> lines;
    for (auto& entry : log.Entries())
      if (entry.text.rfind("UnitMoveTo", 0) == 0) lines.push_back(entry);
    return lines;
  }

  HomeTestWorld world;
  std::unique_ptr<HomeTesting::RecordingHome> home;
  std::unique_ptr<WorkerHomeClock> clock;
  std::shared_ptr<HomeWorkerUnit> worker;
  std::shared_ptr<WorkerActionSet> set;
  int32_t start = 0;
  std::vector<std::string> acts;
};

TEST_F(ActSetTest, ZeroIdlePassEndsAtOncePausesAndPlaysAgain) {
  auto idle = Append<ActionIdle>();
  idle->idleMS = 0;
  int64_t now = kActStartMS;
  for (int pass = 0; pass < 3; ++pass) {
    DrawTwin twin(*home);
    const int64_t pauseEnd = now + 2000 + twin.Next(2000);
    if (pass == 0)
      set->Start();
    else
      Tick(now);  // the pause of the previous pass ends here
    EXPECT_FALSE(set->IsPlay()) << pass;
    EXPECT_TRUE(set->IsCD()) << pass;
    EXPECT_EQ(idle->finalMS, 0) << pass;
    ASSERT_EQ(set->CDFinalMS(), pauseEnd) << pass;
    EXPECT_GE(pauseEnd - now, 2000);
    EXPECT_LE(pauseEnd - now, 3999);
    Tick(pauseEnd - 1);
    EXPECT_TRUE(set->IsCD()) << "still pausing one millisecond before the end";
    now = pauseEnd;
  }
}

TEST_F(ActSetTest, TimedActionsEndAtTheirHomeTime) {
  auto idle = Append<ActionIdle>();
  idle->idleMS = 300;
  auto act = Append<ActionPlayAct>();
  act->actName = "Hammer";
  act->playMS = 500;
  set->Start();
  EXPECT_EQ(idle->finalMS, kActStartMS + 300);
  Tick(kActStartMS + 299);
  EXPECT_EQ(set->PlayActionIndex(), 0);
  Tick(kActStartMS + 300);
  EXPECT_EQ(set->PlayActionIndex(), 1);
  EXPECT_EQ(acts, (std::vector<std::string>{"Hammer"}));
  EXPECT_EQ(act->playFinalMS, kActStartMS + 800);
  Tick(kActStartMS + 800);
  // The end step goes back to "Idle", then the pass's reset does so once more.
  EXPECT_EQ(acts, (std::vector<std::string>{"Hammer", "Idle", "Idle"}));
  EXPECT_EQ(act->playFinalMS, 0);
  EXPECT_EQ(idle->finalMS, 0);
  EXPECT_TRUE(set->IsCD());
}

TEST_F(ActSetTest, FaceToTurnsAndTheNextActionStartsInTheSameCall) {
  struct Case {
    int32_t faceTo;
    ForceEnum from;
    ForceEnum expected;
  };
  for (const Case c : {Case{1, ForceEnum::ForceLeft, ForceEnum::ForceRight}, Case{0, ForceEnum::ForceRight, ForceEnum::ForceLeft},
                       Case{2, ForceEnum::ForceRight, ForceEnum::ForceLeft}, Case{-1, ForceEnum::ForceLeft, ForceEnum::ForceLeft}}) {
    set = std::make_shared<WorkerActionSet>(worker);
    acts.clear();
    worker->WorkerLocation()->SetForce(c.from);
    Append<ActionFaceTo>()->faceTo = c.faceTo;
    Append<ActionPlayAct>();
    set->Start();
    EXPECT_EQ(worker->WorkerLocation()->Force(), c.expected) << c.faceTo;
    EXPECT_EQ(set->PlayActionIndex(), 1) << c.faceTo;
    EXPECT_EQ(acts, (std::vector<std::string>{"Work"})) << c.faceTo;
  }
}

TEST_F(ActSetTest, InBuildingMoveWalksOffsetsFromItsStartCell) {
  const int32_t L = HomeMapBlockComp::LogicMaxCol;
  auto move = AppendInBuildingMove({{1, 0}, {1, 1}}, 100);
  set->Start();
  ASSERT_EQ(move->routes->Count(), 3);
  EXPECT_EQ((*move->routes)[0], start);
  EXPECT_EQ((*move->routes)[1], start + 1);
  EXPECT_EQ((*move->routes)[2], start + 1 + L);
  std::vector<int32_t> cells;
  for (int64_t ms = kActStartMS; ms <= kActStartMS + 300; ms += 100) {
    Tick(ms);
    cells.push_back(worker->WorkerLocation()->LogicLocation());
  }
  EXPECT_EQ(cells, (std::vector<int32_t>{start, start + 1, start + 1 + L, start + 1 + L}));
  EXPECT_FALSE(Walking());
  EXPECT_TRUE(set->IsCD()) << "the walk's end ended the pass";
}

TEST_F(ActSetTest, InBuildingMoveWithoutPointsEndsAtOnce) {
  Append<ActionInBuildingMoveTo>();
  Append<ActionPlayAct>();
  set->Start();
  EXPECT_EQ(set->PlayActionIndex(), 1);
  EXPECT_FALSE(Walking());
}

TEST_F(ActSetTest, FinishWithoutAPassChangesNothing) {
  auto act = Append<ActionPlayAct>();
  auto talk = Append<ActionTalk>();
  talk->OnStopTalk(3);
  set->ActionPlayFinish(act.get());
  EXPECT_FALSE(set->IsPlay());
  EXPECT_FALSE(set->IsCD());
  EXPECT_EQ(set->PlayActionIndex(), 0);
  EXPECT_TRUE(acts.empty());

  set->Start();
  set->PlayFinished();  // as the figure's order does when its building is dragged
  const int64_t pauseEnd = set->CDFinalMS();
  set->ActionPlayFinish(act.get());
  EXPECT_FALSE(set->IsPlay());
  EXPECT_EQ(set->CDFinalMS(), pauseEnd);
}

TEST_F(ActSetTest, TalkWaitsForItsStopAndStrangersRestartThePass) {
  auto talk = Append<ActionTalk>();
  auto act = Append<ActionPlayAct>();
  set->Start();
  Tick(kActStartMS + 100000);
  EXPECT_EQ(set->PlayActionIndex(), 0) << "nothing ends a talk but its stop";
  talk->OnStopTalk(0);
  EXPECT_EQ(set->PlayActionIndex(), 1);
  const ActionIdle stranger(set);
  set->ActionPlayFinish(&stranger);
  EXPECT_EQ(set->PlayActionIndex(), 0);
  EXPECT_TRUE(set->IsPlay());
}

TEST_F(ActSetTest, CreateActionMakesTheKindOfEachIdWithItsDefaults) {
  for (const int32_t id : {-1, 6, 100}) EXPECT_EQ(WorkerAction::CreateAction(id, set), nullptr) << id;
  auto idle = std::dynamic_pointer_cast<ActionIdle>(WorkerAction::CreateAction(0, set));
  ASSERT_NE(idle, nullptr);
  EXPECT_EQ(idle->idleMS, 1000);
  auto act = std::dynamic_pointer_cast<ActionPlayAct>(WorkerAction::CreateAction(1, set));
  ASSERT_NE(act, nullptr);
  EXPECT_EQ(act->actName, "Work");
  EXPECT_EQ(act->playMS, 4000);
  EXPECT_FALSE(act->isLoop);
  EXPECT_NE(std::dynamic_pointer_cast<ActionFaceTo>(WorkerAction::CreateAction(2, set)), nullptr);
  EXPECT_NE(std::dynamic_pointer_cast<ActionInBuildingMoveTo>(WorkerAction::CreateAction(3, set)), nullptr);
  EXPECT_NE(std::dynamic_pointer_cast<ActionTalk>(WorkerAction::CreateAction(4, set)), nullptr);
  EXPECT_NE(std::dynamic_pointer_cast<ActionMapMoveTo>(WorkerAction::CreateAction(5, set)), nullptr);
  EXPECT_EQ(WorkerAction::CreateAction(2, set)->ActionSet(), set);
}

// A move started from the end of the move before it is kept, so the
// routine goes on through chained moves. The next move is planned before
// the figure is put on the goal: from the cell of the last step started.
TEST_F(ActSetTest, MovesFollowingAMoveStartNormally) {
  const int32_t L = HomeMapBlockComp::LogicMaxCol;
  AppendInBuildingMove({{1, 0}}, 100);
  auto second = AppendInBuildingMove({{0, 1}}, 100);
  auto mapMove = Append<ActionMapMoveTo>();
  mapMove->moveToMapGrid = MapCell(1, 5);
  mapMove->moveSpeed = 100;

  set->Start();
  Tick(kActStartMS);
  Tick(kActStartMS + 100);  // the first walk ends; the second is planned from its end
  EXPECT_EQ(set->PlayActionIndex(), 1);
  EXPECT_TRUE(Walking());
  EXPECT_EQ(worker->WorkerLocation()->LogicLocation(), start + 1);
  ASSERT_EQ(second->routes->Count(), 2);
  EXPECT_EQ((*second->routes)[0], start);
  EXPECT_EQ((*second->routes)[1], start + L);
  Tick(kActStartMS + 200);  // begun a step late: it ends at once; the map move asks for its route
  EXPECT_EQ(set->PlayActionIndex(), 2);
  EXPECT_EQ(worker->WorkerLocation()->LogicLocation(), start + L);
  EXPECT_FALSE(Walking()) << "the route comes in the next step";
  Tick(kActStartMS + 300);
  EXPECT_TRUE(Walking());
  EXPECT_EQ(set->PlayActionIndex(), 2);
  for (int64_t ms = kActStartMS + 400; ms <= kActStartMS + 2000 && !set->IsCD(); ms += 100) Tick(ms);
  EXPECT_TRUE(set->IsCD()) << "the map walk's end ended the pass";
  EXPECT_FALSE(Walking());
  EXPECT_EQ(HomeMapBlockComp::LogicRow(worker->WorkerLocation()->LogicLocation()) / 3, 5);
}

TEST_F(ActSetTest, UnreachableMapMoveLogsThenTheRoutineGoesOn) {
  auto mapMove = Append<ActionMapMoveTo>();
  mapMove->moveToMapGrid = MapCell(4, 2);  // the walled pocket
  Append<ActionPlayAct>();
  const int32_t target = home->HomeBlockComp()->MapToMiddleLogic(MapCell(4, 2));
  const Platform::Engine::LogCapture log;
  set->Start();
  EXPECT_EQ(set->PlayActionIndex(), 0);
  Tick(kActStartMS + 100);  // the route search answers: none
  const std::string line = "UnitMoveTo findRoute = null start : " + std::to_string(start) + " final = " +
                           std::to_string(target);
  const auto entries = RouteLines(log);
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0].type, Platform::Engine::LogType::Error);
  EXPECT_EQ(entries[0].text.find(line), 0u) << entries[0].text;
  EXPECT_EQ(set->PlayActionIndex(), 1) << "the next action plays after the log line";
  EXPECT_EQ(acts, (std::vector<std::string>{"Work"}));
}

TEST_F(ActSetTest, RouteAnsweredAfterTheWorkerWentDoesNothing) {
  auto mapMove = Append<ActionMapMoveTo>();
  mapMove->moveToMapGrid = MapCell(6, 0);
  Append<ActionPlayAct>();
  set->Start();
  std::weak_ptr<HomeWorkerUnit> gone = worker;
  home->Worker()->RemoveWorkerUnit(worker->ID());
  worker.reset();
  home->LateUpdate(kActStartMS);  // delivers the append and remove events, which name the worker
  home->events.clear();
  ASSERT_TRUE(gone.expired());
  const Platform::Engine::LogCapture log;
  Tick(kActStartMS + 100);  // the route search answers
  EXPECT_EQ(set->PlayActionIndex(), 0);
  EXPECT_TRUE(set->IsPlay());
  EXPECT_TRUE(RouteLines(log).empty());
}

}  // namespace
