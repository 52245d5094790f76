// The worker move status on the fake clock: whole steps, catch-up after a
// gap, the -1 end marker, the finish switching to idle before the finish
// handler, and chained moves started by that handler.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game_utils/time_helper.h"
#include "home/home_map_block_comp.h"
#include "home/home_worker_comp.h"
#include "home/home_worker_unit.h"
#include "home/i_worker_order.h"
#include "home/testing/home_fixtures.h"
#include "home/testing/worker_fixtures.h"
#include "home/worker_move_status.h"
#include "home/worker_unit_location_comp.h"
#include "map/unit_status_comp.h"
#include "ui/manager/ui_manager.h"

namespace {

using HomeTesting::HomeTestWorld;
using HomeTesting::WorkerHomeClock;

// Logic cells of one logic row, left to right; -1 stays the end marker.
std::vector<int32_t> UnitMoveRow(const std::vector<int32_t>& cols) {
  std::vector<int32_t> route;
  // Route column 0 lies at logic column 3, and Col takes the 3 off again for the log. A negative
  // column is passed on as a plain -1; shifting it would turn the end marker into an ordinary
  // cell.
  for (const int32_t c : cols) route.push_back(c < 0 ? -1 : HomeMapBlockComp::LogicIndex(3 + c, 7));
  return route;
}

// The fixture walks one worker along a row of cells and writes a text log of starts, steps and
// finishes, each with the number of the tick it happened in. Walk makes a move the worker's
// current status, and Ticks advances the clock that drives it. The step lines come from the
// location component's hook, the start and finish lines from the handlers Walk passes in. World
// and home are declared before the clock and the worker that are built from them.
class UnitMoveTest : public ::testing::Test {
 protected:
  UnitMoveTest() {
    // The clock steps the home, and the home steps the workers on its list; a worker not listed
    // would never move.
    home->Worker()->AppendHomeWorkerUnit(worker);
    worker->WorkerLocation()->SetLocation(UnitMoveRow({0})[0]);
    worker->WorkerLocation()->AddListener(MoveToLogicLocationHandler{
        [this](const auto&, const auto&, int32_t moveMS, MapBasicData::ForceEnum, int32_t) {
          // When the hook runs, the component already holds the cells of the new step, so they can
          // be read from it instead of being worked back from positions.
          const WorkerUnitLocationComp& at = *worker->WorkerLocation();
          log.push_back("step " + Col(at.LogicLocation()) + ">" + Col(at.MoveNextLocation()) + " " +
                        std::to_string(moveMS) + " @" + std::to_string(tick));
        }});
  }

  std::string Col(int32_t logic) const { return std::to_string(HomeMapBlockComp::LogicCol(logic) - 3); }

  // The start is given relative to the clock's present time, so walks can follow one another on a
  // clock that is never set back.
  std::shared_ptr<WorkerMoveStatus> Walk(std::vector<int32_t> route, int32_t speed, int64_t startIn) {
    UnitStatusComp& status = *worker->Status();
    auto move = WorkerMoveStatus::CreateMoveStatus(
        status, clock.Now() + startIn, std::move(route), speed,
        [this](int64_t id) { log.push_back("start " + std::to_string(id) + " @" + std::to_string(tick)); },
        [this](int64_t id) { log.push_back("finish " + std::to_string(id) + " @" + std::to_string(tick)); });
    status.ChangeStatus(move);
    return move;
  }

  void Ticks(const std::vector<int64_t>& gaps) {
    for (const int64_t gap : gaps) {
      // Counted before the clock moves, so that whatever the tick causes is logged under its own
      // number, the first being 1.
      ++tick;
      clock.Tick(gap);
    }
  }

  HomeTestWorld world;
  std::unique_ptr<HomeTesting::RecordingHome> home = HomeTesting::MakeAsciiHome(std::vector<std::string>(8, std::string(12, '.')));
  WorkerHomeClock clock{world, *home};
  std::shared_ptr<HomeWorkerUnit> worker = BaseMapUnit::Create<HomeWorkerUnit>(5, *home);
  std::vector<std::string> log;
  int32_t tick = 0;
};

TEST_F(UnitMoveTest, TimelineTable) {
  struct Row {
    const char* name;
    std::vector<int32_t> cols;
    int32_t speed;
    int64_t startIn;
    std::vector<int64_t> gaps;
    std::vector<std::string> log;
    int32_t endCol;  // CurrentLogicPoint at the end, as a route column
    bool over;       // the walk has finished and the worker idles
  };
  // Round brackets make thirteen gaps of 100 ms; braces would make a list of the two numbers 13
  // and 100.
  const std::vector<int64_t> hundreds(13, 100);
  // Take the 950 ms row. The worker steps 1>2 at 400 ms, and the next tick comes at 1350 ms. Three
  // whole steps of 300 ms fit in the gap, so he goes on with 4>5, and the step time is 900 because
  // his target moves three cells, from 2 to 5. The 50 ms left over are not carried on: 299 ms
  // later nothing happens, and 1 ms more brings 5>6.
  const Row rows[] = {
      {"every third tick", {0, 1, 2, 3, 4}, 300, 100, hundreds,
       {"start 5 @1", "step 0>1 300 @1", "step 1>2 300 @4", "step 2>3 300 @7", "step 3>4 300 @10", "finish 5 @13"},
       4, true},
      {"a 950 ms gap moves three cells", {0, 1, 2, 3, 4, 5, 6}, 300, 100, {100, 300, 950, 299, 1, 300},
       {"start 5 @1", "step 0>1 300 @1", "step 1>2 300 @2", "step 4>5 900 @3", "step 5>6 300 @5", "finish 5 @6"},
       6, true},
      {"a long gap ends on the goal", {0, 1, 2, 3, 4}, 300, 100, {100, 5000},
       {"start 5 @1", "step 0>1 300 @1", "finish 5 @2"}, 4, true},
      {"the -1 marker ends before it", {0, 1, 2, -1, 4}, 300, 100, {100, 300, 300, 300},
       {"start 5 @1", "step 0>1 300 @1", "step 1>2 300 @2", "finish 5 @3"}, 2, true},
      {"a -1 marker next to the start", {0, -1, 2}, 300, 100, {100, 300},
       {"start 5 @1", "finish 5 @1"}, 0, true},
      {"a one-cell route", {0}, 300, 200, {100, 100, 100}, {"start 5 @2", "finish 5 @2"}, 0, true},
      {"a late start catches up", {0, 1, 2, 3, 4}, 300, 100, {700, 300, 300},
       {"start 5 @1", "step 2>3 900 @1", "step 3>4 300 @2", "finish 5 @3"}, 4, true},
      {"a start past the goal", {0, 1, 2}, 300, 0, {1000}, {"start 5 @1", "finish 5 @1"}, 2, true},
      {"speed 0 never moves", {0, 1, 2}, 0, 0, {100, 1000}, {}, 0, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // All rows share one worker and one clock; only the log and the tick count begin afresh.
    log.clear();
    tick = 0;
    const auto route = UnitMoveRow(row.cols);
    const auto move = Walk(route, row.speed, row.startIn);
    Ticks(row.gaps);
    EXPECT_EQ(log, row.log);
    // The current point is 0 until the walk is over and then the last cell reached, which in the
    // row with a marker in the middle is the cell before the marker.
    EXPECT_EQ(move->CurrentLogicPoint(), row.over ? route[static_cast<size_t>(row.endCol)] : 0);
    EXPECT_EQ(worker->Status()->StatusType(), row.over ? UnitStatusEnum::Idle : UnitStatusEnum::Move);
    // A finished move reports speed 0, so the speed also tells whether it still runs.
    EXPECT_EQ(move->MoveSpeed(), row.over ? 0 : row.speed);
  }
}

TEST_F(UnitMoveTest, TheGoalIsNotWrittenIntoTheWorkersCell) {
  const auto route = UnitMoveRow({0, 1, 2});
  Walk(route, 300, 100);
  // With the start at 100 ms, the ticks fall at 100, 400 and 700 ms: first step, second step,
  // finish. The finish records no further step, so the worker's cell stays that of the second
  // step's beginning.
  Ticks({100, 300, 300});
  EXPECT_EQ(worker->WorkerLocation()->LogicLocation(), route[1]) << "the cell of the last step started";
  EXPECT_EQ(worker->WorkerLocation()->MoveNextLocation(), route[2]);
}

TEST_F(UnitMoveTest, AMoveStartedByTheFinishHandlerStaysCurrent) {
  UnitStatusComp& status = *worker->Status();
  const auto back = UnitMoveRow({2, 1, 0});
  std::shared_ptr<WorkerMoveStatus> second;
  int32_t finished = 0;
  auto first = WorkerMoveStatus::CreateMoveStatus(status, clock.Now() + 100, UnitMoveRow({0, 1, 2}), 300, {},
                                                  [&](int64_t) {
                                                    ++finished;
                                                    // A handler stopping the walk again does no harm.
                                                    worker->WorkerLocation()->CallStopMove();
                                                    // Held outside the handler, so that the test can
                                                    // compare it with the current status afterwards.
                                                    second = WorkerMoveStatus::CreateMoveStatus(
                                                        status, clock.Now(), back, 300, {},
                                                        [&finished](int64_t) { finished += 10; });
                                                    status.ChangeStatus(second);
                                                  });
  status.ChangeStatus(first);
  Ticks({100, 300, 300});
  ASSERT_EQ(finished, 1);
  // Holds only because the switch to idle comes before the handler; made after it, the switch
  // would replace the move just started.
  EXPECT_EQ(status.GetUnitStatus(), second.get());
  EXPECT_TRUE(status.GetUnitStatus()->IsWorkerMoveStatus());
  log.clear();
  Ticks({100, 300, 300});
  // The second move starts at tick 3, inside the handler, and takes its first step at tick 4. Its
  // handlers write no lines, so the log has steps alone.
  EXPECT_EQ(log, (std::vector<std::string>{"step 2>1 300 @4", "step 1>0 300 @5"}));
  EXPECT_EQ(finished, 11);
  EXPECT_EQ(status.StatusType(), UnitStatusEnum::Idle);
}

// Records the worker's status each time it runs.
class UnitMoveWatchingOrder : public IWorkerOrder {
 public:
  explicit UnitMoveWatchingOrder(HomeWorkerUnit& unit) : unit(unit) {}
  void UpdateOrder(int64_t) override { seen.push_back(unit.Status()->StatusType()); }
  HomeWorkerUnit& unit;
  std::vector<UnitStatusEnum> seen;
};

TEST_F(UnitMoveTest, InOneStepTheWorkerMovesBeforeItsOrderRuns) {
  auto order = std::make_shared<UnitMoveWatchingOrder>(*worker);
  worker->OrderComp()->DoWorkerOrder(order);
  Walk(UnitMoveRow({0, 1}), 300, 100);
  Ticks({100, 300});
  // On the second tick the move finishes first and the order then sees Idle within the same tick.
  // If the order ran first, it would see Move twice.
  EXPECT_EQ(order->seen, (std::vector<UnitStatusEnum>{UnitStatusEnum::Move, UnitStatusEnum::Idle}));
  EXPECT_EQ(log.back(), "finish 5 @2");
}

TEST_F(UnitMoveTest, BlockedCellsAheadOfTheWorkerAreFound) {
  HomeMapBlockComp& grid = *home->HomeBlockComp();
  const auto route = UnitMoveRow({0, 1, 2, 3});
  grid.SetLogicBlock(route[1], true);
  struct Row {
    int32_t standCol;  // -1: off the route
    bool blocked;
  };
  // Column 1 is blocked. From column 0 it lies ahead; from column 1 the worker stands on it, and
  // from column 3 it is behind him, so neither counts. A worker who is not on the route has all of
  // it ahead.
  for (const Row row : {Row{0, true}, Row{1, false}, Row{3, false}, Row{-1, true}}) {
    SCOPED_TRACE(row.standCol);
    worker->WorkerLocation()->SetLocation(row.standCol < 0 ? HomeMapBlockComp::LogicIndex(1, 1)
                                                           : route[static_cast<size_t>(row.standCol)]);
    // The move is not made current, since the check needs just the route and the worker's present
    // cell.
    const auto move = WorkerMoveStatus::CreateMoveStatus(*worker->Status(), clock.Now(), route, 300);
    EXPECT_EQ(move->CheckRouteIsBlock(), row.blocked);
    EXPECT_TRUE(move->IsWorkerMoveStatus());
    EXPECT_TRUE(move->Block(*move));
  }
}

TEST_F(UnitMoveTest, TheFakeClockDrivesAllThreeTimes) {
  clock.Tick(250);
  EXPECT_EQ(clock.Now(), WorkerHomeClock::kStartMs + 250);
  // The home, the server time and the interface must show the same instant after a tick, or code
  // reading different ones would disagree about what is due.
  EXPECT_EQ(home->CurrentTimeMS(), clock.Now());
  EXPECT_EQ(TimeHelper::ServerTime(), clock.Now());
  EXPECT_EQ(UIManager::Existing()->CurrentTime, clock.Now());
}

TEST_F(UnitMoveTest, RoutesAskedInOneStepAreAnsweredInTheNext) {
  const int32_t from = UnitMoveRow({0})[0], to = UnitMoveRow({4})[0];
  std::vector<int32_t> answer;
  home->HomeBlockComp()->FindMoveRoute(from, to, [&answer](auto route, int32_t) {
    // The cells are copied out, so the test does not depend on how long the route itself lives.
    answer.assign(route->begin(), route->end());
  }, 300, false);
  // Asking only queues the request; a caller that needs the route at once would find nothing here.
  EXPECT_TRUE(answer.empty());
  clock.Tick(100);
  // An ASSERT, since front and back on an empty vector are undefined.
  ASSERT_FALSE(answer.empty());
  EXPECT_EQ(answer.front(), from);
  EXPECT_EQ(answer.back(), to);
}

}  // namespace
