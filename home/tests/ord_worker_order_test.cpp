// Worker orders and their groups: the queue (start, chain, finish, close),
// the register of groups, the wait timer, route moves and their late
// answers, and the kind names.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "home/base_worker_order.h"
#include "home/home_map_block_comp.h"
#include "home/home_map_event.h"
#include "home/home_map_find_route_comp.h"
#include "home/home_map_order_groups_comp.h"
#include "home/home_worker_comp.h"
#include "home/home_worker_unit.h"
#include "home/testing/home_fixtures.h"
#include "home/testing/worker_fixtures.h"
#include "home/unit_order_groups.h"
#include "home/worker_order_const.h"
#include "home/worker_unit_comps.h"
#include "home/worker_unit_location_comp.h"
#include "map/unit_status.h"
#include "map/unit_status_comp.h"
#include "map_data/map_find_route_thread.h"
#include "platform/engine/engine_log.h"

namespace {

using HomeTesting::HomeTestWorld;
using HomeTesting::RecordingHome;
using HomeTesting::Rows;
using Log = std::vector<std::string>;

// An order that notes what happens to it.
class OrdProbeOrder : public BaseWorkerOrder {
 public:
  // The log belongs to the fixture and must outlive the order. The kind is set after the base
  // constructor has run, so the default None is what the base name in ToString stands for.
  OrdProbeOrder(PlayerHome* home, Log* log, std::string name, WorkerOrderType kind = WorkerOrderType::None)
      : BaseWorkerOrder(home), log(log), name(std::move(name)) {
    type = kind;
  }
  // The note is written before the base class starts the order, so "start" comes ahead of anything
  // the start sets off. With finishOnStart the order ends while the group is still inside its
  // start call.
  void StartOrder(const GroupRef& groups) override {
    log->push_back("start " + name);
    BaseWorkerOrder::StartOrder(groups);
    if (finishOnStart) FinishOrder();
  }
  // Notes the goal cell and leaves out the base class, so a failed search has no further effect on
  // the order in these tests.
  void FindRouteFailed(const WorkerRef&, int32_t finalLogicGrid, int32_t) override {
    log->push_back("failed " + name + " " + std::to_string(finalLogicGrid));
  }
  void OnEndWait() override {
    BaseWorkerOrder::OnEndWait();
    log->push_back("end wait " + name);
  }
  // The two start notes stand alone, while the two finish notes also call the base class, which
  // still has its part to do at the end of a walk.
  void OnMoveStart(int64_t unitId) override { log->push_back("move start " + std::to_string(unitId)); }
  void OnMoveFinished(int64_t unitId) override {
    log->push_back("move finished " + std::to_string(unitId));
    BaseWorkerOrder::OnMoveFinished(unitId);
  }
  void OnMoveNotBlockStart(int64_t unitId) override { log->push_back("free start " + std::to_string(unitId)); }
  void OnMoveNotBlockFinished(int64_t unitId) override {
    log->push_back("free finished " + std::to_string(unitId));
    BaseWorkerOrder::OnMoveNotBlockFinished(unitId);
  }
  // Sets the end time directly. A value above 0 means that the order waits; 0 means that it does
  // not.
  void Wait(int64_t untilMS) { finalWaitMS = untilMS; }
  bool finishOnStart = false;

 private:
  Log* log;
  std::string name;
};

constexpr int64_t kOrdWorkerId = 501;

// One worker stands at logic cell (4, 4) in a walled yard, and the listeners on its order
// component record what happens. Finish and close go to the log next to the probe's own notes, so
// one comparison shows the order of both; started orders are kept as pointers in a list of their
// own.
class OrdOrderTest : public ::testing::Test {
 public:  // the case tables below reach in
  OrdOrderTest()
      : home(HomeTesting::MakeAsciiHome(Rows{"########", "#......#", "#......#", "#......#", "#......#",
                                             "#......#", "#......#", "########"})),
        groups(home->OrderComp()),
        worker(HomeTesting::PlaceWorkerOnLogic(*home, kOrdWorkerId, HomeMapBlockComp::LogicIndex(4, 4))) {
    OrderHooks().AddListener(OnStartOrderHandler{[this](const std::shared_ptr<IWorkerOrder>& order) {
      starts.push_back(order);
    }});
    OrderHooks().AddListener(OnFinishedOrderHandler{[this](const std::shared_ptr<IWorkerOrder>&) {
      log.push_back("finished hook");
    }});
    OrderHooks().AddListener(OnCloseOrderHandler{[this](const std::shared_ptr<IWorkerOrder>&) {
      log.push_back("close hook");
    }});
  }

  WorkerUnitOrderComp& OrderHooks() { return *worker->OrderComp(); }
  std::shared_ptr<OrdProbeOrder> Probe(std::string name, WorkerOrderType kind = WorkerOrderType::None) {
    return std::make_shared<OrdProbeOrder>(home.get(), &log, std::move(name), kind);
  }
  size_t RemoveEvents() const { return home->EventsOf<HomeMapEvent::WorkerUnitRemoveEvent>().size(); }
  bool Listed() const { return home->Worker()->GetWorkerUnitByUid(kOrdWorkerId) != nullptr; }
  // Serves the queued route mission and delivers its answer.
  void ServeRoute() {
    // DoTask answers the mission on this thread, and the world step delivers the answer. Between
    // the request and this call a test can change whatever the answer will meet.
    home->FindRouteComp()->HomeFindRouteTask()->DoTask();
    world.Step();
  }
  bool Walking() const {
    // The status may be null, which counts as not walking.
    const UnitStatus* status = worker->Status()->GetUnitStatus();
    return status != nullptr && status->IsWorkerMoveStatus();
  }

  HomeTestWorld world;
  std::unique_ptr<RecordingHome> home;
  // Owned by the home, which is declared before it and so is already built when the constructor
  // reads this pointer.
  HomeMapOrderGroupsComp* groups;
  std::shared_ptr<HomeWorkerUnit> worker;
  Log log;
  std::vector<std::shared_ptr<IWorkerOrder>> starts;
};

TEST_F(OrdOrderTest, TheHomeFilesGroupsInItsRegister) {
  ASSERT_NE(groups, nullptr);
  EXPECT_EQ(groups->GetMapCompType(), MapCompType::HomeMapOrderGroupsComp);
  home->InitMapComp();  // a second set-up keeps the register
  EXPECT_EQ(home->OrderComp(), groups);
}

TEST_F(OrdOrderTest, FinishingTheOnlyOrderClosesTheGroupAndRemovesTheWorker) {
  const auto order = Probe("a");
  const auto group = groups->FileGroup(worker, order);
  group->Start();
  ASSERT_EQ(groups->GetOrderGroupByUnitId(kOrdWorkerId), group);
  EXPECT_EQ(OrderHooks().WorkerOrder(), order);
  EXPECT_EQ(order->WorkerUnit(), worker);
  EXPECT_TRUE(order->IsStart());

  order->FinishOrder();
  // The finish hook runs once, and no close hook follows: a group that runs out of orders goes
  // away without reporting a close.
  EXPECT_EQ(log, (Log{"start a", "finished hook"}));
  EXPECT_EQ(groups->GetOrderGroupByUnitId(kOrdWorkerId), nullptr);
  EXPECT_FALSE(Listed());
  EXPECT_EQ(RemoveEvents(), 1u);
  // An ended group has no order list at all; null tells it apart from a group that was merely
  // dropped from the register.
  EXPECT_EQ(group->Orders(), nullptr);

  // The group is empty now: a second finish removes nothing more.
  group->FinishedOrder(order.get());
  order->FinishOrder();
  EXPECT_EQ(RemoveEvents(), 1u);
}

TEST_F(OrdOrderTest, TwoOrdersChainOnTheSameWorker) {
  const auto first = Probe("a");
  const auto second = Probe("b");
  const auto group = groups->FileGroup(worker, first);
  group->AppendOrder(second);
  group->Start();
  EXPECT_EQ(second->WorkerUnit(), nullptr);  // queued, not started

  first->FinishOrder();
  // The first order reports its finish before the second starts, so a listener still sees the old
  // order's end ahead of the new one's beginning.
  EXPECT_EQ(log, (Log{"start a", "finished hook", "start b"}));
  ASSERT_EQ(starts.size(), 2u);
  EXPECT_EQ(starts[0], first);
  EXPECT_EQ(starts[1], second);
  EXPECT_EQ(OrderHooks().WorkerOrder(), second);
  EXPECT_EQ(second->WorkerUnit(), worker);
  EXPECT_EQ(second->OrderGroups(), group);
  EXPECT_TRUE(Listed());
  // The finished order has left the queue, so the second is now number 0. It has kind None and is
  // named after the base class.
  EXPECT_EQ(group->ToString(), " OrderGroups : 0.BaseWorkerOrder");

  second->FinishOrder();
  EXPECT_FALSE(Listed());
  EXPECT_EQ(groups->GetOrderGroupByUnitId(kOrdWorkerId), nullptr);
}

TEST_F(OrdOrderTest, AnOrderDoneAtItsStartLeavesTheWorkerToTheNext) {
  const auto first = Probe("a");
  // FinishOrder is called from inside StartOrder here, so the second order starts before the first
  // start call has returned. When that outer call ends it must not make the first order current
  // again.
  first->finishOnStart = true;
  const auto second = Probe("b");
  const auto group = groups->FileGroup(worker, first);
  group->AppendOrder(second);
  group->Start();
  EXPECT_EQ(log, (Log{"start a", "finished hook", "start b"}));
  EXPECT_EQ(OrderHooks().WorkerOrder(), second);
}

TEST_F(OrdOrderTest, AnOrderClosingItsGroupTellsTheHookAndStops) {
  const auto order = Probe("a");
  const auto group = groups->FileGroup(worker, order);
  group->AppendOrder(Probe("b"));
  group->Start();
  order->CloseOrder();
  // Closing is told through the close hook and not the finish hook, and the second order leaves no
  // note.
  EXPECT_EQ(log, (Log{"start a", "close hook"}));
  EXPECT_FALSE(order->IsStart());
  EXPECT_EQ(order->OrderGroups(), nullptr);
  EXPECT_EQ(groups->GetOrderGroupByUnitId(kOrdWorkerId), nullptr);
  EXPECT_FALSE(Listed());
  EXPECT_EQ(starts.size(), 1u);  // the queued order never starts
}

TEST_F(OrdOrderTest, TheRegisterKeepsOneGroupAWorker) {
  const auto first = groups->FileGroup(worker, Probe("a"));
  // The worker already has a group, so this call returns a new one that the register does not
  // hold. Filing never replaces a group.
  const auto second = groups->FileGroup(worker, Probe("b"));
  ASSERT_NE(second, nullptr);
  EXPECT_NE(second, first);
  EXPECT_EQ(groups->GetOrderGroupByUnitId(kOrdWorkerId), first);

  groups->CloseOrderGroup(kOrdWorkerId + 1);  // no group: nothing happens
  EXPECT_EQ(groups->GetOrderGroupByUnitId(kOrdWorkerId), first);
  EXPECT_TRUE(Listed());
  EXPECT_EQ(RemoveEvents(), 0u);

  groups->RemoveOrderGroup(kOrdWorkerId);  // dropped, not closed
  EXPECT_EQ(groups->GetOrderGroupByUnitId(kOrdWorkerId), nullptr);
  EXPECT_TRUE(Listed());
  EXPECT_NE(first->Orders(), nullptr);

  // The register is free again after the removal, so the second group can be entered now. Closing
  // it, unlike dropping the first, takes the worker off the list and raises the remove event.
  groups->AppendOrderGroup(second);
  groups->CloseOrderGroup(kOrdWorkerId);
  EXPECT_EQ(groups->GetOrderGroupByUnitId(kOrdWorkerId), nullptr);
  EXPECT_FALSE(Listed());
  EXPECT_EQ(RemoveEvents(), 1u);

  groups->AppendOrderGroup(first);
  groups->Reset();
  EXPECT_TRUE(groups->AllOrderGroups().empty());
  EXPECT_NE(first->Orders(), nullptr);  // Reset closes nothing
}

TEST_F(OrdOrderTest, TheWaitEndsAtTheFirstTickAtOrAfterItsTime) {
  struct Case {
    int64_t finalWaitMS;
    int64_t tickMS;
    bool ends;
  };
  // The wait is over as soon as the tick reaches the end time: 999 is too early for 1000, while
  // 1000 and 1001 both end it. An end time of 0 is no wait, so a tick at 5000 reports nothing.
  const Case cases[] = {{1000, 999, false}, {1000, 1000, true}, {1000, 1001, true}, {0, 5000, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.finalWaitMS) + " at " + std::to_string(c.tickMS));
    log.clear();
    const auto order = Probe("w");
    order->Wait(c.finalWaitMS);
    EXPECT_EQ(order->IsWait(), c.finalWaitMS > 0);
    order->UpdateOrder(c.tickMS);
    EXPECT_EQ(log, c.ends ? Log{"end wait w"} : Log{});
    // The end time is set back to 0 when the wait ends, so a later tick does not report the same
    // end twice.
    EXPECT_EQ(order->FinalWaitMS(), c.ends ? 0 : c.finalWaitMS);
  }
}

TEST_F(OrdOrderTest, TheWorkersOrderComponentStepsTheCurrentOrder) {
  const auto order = Probe("a");
  groups->FileGroup(worker, order)->Start();
  order->Wait(2000);
  // The time goes from the worker through its order component to the current order. The order has
  // to be started for this; the test before calls UpdateOrder directly.
  worker->Update(1999, 0);
  EXPECT_TRUE(order->IsWait());
  worker->Update(2000, 0);
  EXPECT_FALSE(order->IsWait());
}

TEST_F(OrdOrderTest, AMoveToCellZeroLogsAndDoesNotSearch) {
  const auto order = Probe("a");
  groups->FileGroup(worker, order)->Start();
  const int32_t start = HomeMapBlockComp::LogicIndex(4, 4);
  struct Case {
    bool notBlock;
    std::string line;
  };
  const Case cases[] = {
      {false, "Error: UnitMoveTo findRoute = null start : " + std::to_string(start) + " final = 0  "},
      {true, "Error: UnitMoveToNotBlock findRoute = null start : " + std::to_string(start) + " final = 0  "},
  };
  for (const Case& c : cases) {
    Platform::Engine::LogCapture capture;
    if (c.notBlock)
      order->UnitMoveToNotBlock(worker, 0, 100);
    else
      order->UnitMoveTo(worker, 0, 100);
    EXPECT_EQ(capture.Lines(), (std::vector<std::string>{c.line}));
    // A goal of 0 is turned down before a search is queued. The final log check shows that the
    // order is not told either: FindRouteFailed leaves no note.
    EXPECT_TRUE(home->FindRouteComp()->HomeFindRouteTask()->IsMissionsEmpty());
  }
  EXPECT_EQ(log, (Log{"start a"}));
}

TEST_F(OrdOrderTest, ARouteWalksTheWorkerAndEndsIdle) {
  struct Case {
    bool notBlock;
    std::string startNote, finishNote;
  };
  const std::string id = std::to_string(kOrdWorkerId);
  const Case cases[] = {{false, "move start " + id, "move finished " + id},
                        {true, "free start " + id, "free finished " + id}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.notBlock ? "not block" : "around blocks");
    log.clear();
    const auto order = Probe("a");
    // FileGroup would leave the first case's group registered, so it is dropped first. On the
    // first pass there is nothing to drop.
    groups->RemoveOrderGroup(kOrdWorkerId);
    groups->FileGroup(worker, order)->Start();
    const int32_t from = HomeMapBlockComp::LogicIndex(4, 4);
    // The case before has walked the worker away, so it is put back to the same start.
    worker->WorkerLocation()->SetLocation(from);
    HomeTesting::WorkerHomeClock clock(world, *home);
    if (c.notBlock)
      order->UnitMoveToNotBlock(worker, HomeMapBlockComp::LogicIndex(10, 7), 100);
    else
      order->UnitMoveTo(worker, HomeMapBlockComp::LogicIndex(10, 7), 100);
    // Asking for a move queues a search and does not set the worker walking. The tick of 0 ms
    // below brings the answer without moving time on.
    EXPECT_FALSE(Walking()) << "the answer comes later";
    clock.Tick(0);
    ASSERT_TRUE(Walking());
    // Stops when the walk ends, or after 50 ticks of 100 ms, five seconds of home time, so a walk
    // without an end fails the idle check.
    for (int i = 0; i < 50 && Walking(); ++i) clock.Tick(100);
    EXPECT_EQ(worker->Status()->StatusType(), UnitStatusEnum::Idle);
    EXPECT_EQ(log, (Log{"start a", c.startNote, c.finishNote}));
    EXPECT_NE(worker->WorkerLocation()->LogicLocation(), from);
  }
}

TEST_F(OrdOrderTest, NoRouteIsLoggedAndReported) {
  const auto order = Probe("a");
  groups->FileGroup(worker, order)->Start();
  // Wall the worker in.
  const int32_t start = HomeMapBlockComp::LogicIndex(4, 4);
  // Blocks the eight cells around (4, 4) and leaves out the centre, where the worker stands.
  for (int32_t dr = -1; dr <= 1; ++dr)
    for (int32_t dc = -1; dc <= 1; ++dc)
      if (dc != 0 || dr != 0) home->HomeBlockComp()->SetLogicBlock(HomeMapBlockComp::LogicIndex(4 + dc, 4 + dr), true);
  const int32_t goal = HomeMapBlockComp::LogicIndex(10, 7);
  Platform::Engine::LogCapture capture;
  order->UnitMoveTo(worker, goal, 100);
  // The failure may be found at the request or by the search. Both ways have to end in the same
  // single log line and the same report to the order.
  if (!home->FindRouteComp()->HomeFindRouteTask()->IsMissionsEmpty()) ServeRoute();
  EXPECT_EQ(capture.Lines(), (std::vector<std::string>{"Error: UnitMoveTo findRoute = null start : " +
                                                       std::to_string(start) + " final = " + std::to_string(goal) +
                                                       "  "}));
  EXPECT_EQ(log, (Log{"start a", "failed a " + std::to_string(goal)}));
  EXPECT_FALSE(Walking());
}

TEST_F(OrdOrderTest, ALateRouteAnswerDoesNothing) {
  struct Case {
    const char* what;
    // Plain function pointers cannot capture, so the fixture and the order are passed in. This is
    // why the fixture's members are public.
    void (*stop)(OrdOrderTest&, OrdProbeOrder&);
  };
  const Case cases[] = {
      {"group closed", [](OrdOrderTest& t, OrdProbeOrder&) { t.groups->CloseOrderGroup(kOrdWorkerId); }},
      {"order finished", [](OrdOrderTest& t, OrdProbeOrder& o) {
         // Another order is queued first, since finishing the only one would close the group and
         // repeat the first case. Here the worker stays listed and already has a new current order
         // when the old answer arrives.
         t.groups->GetOrderGroupByUnitId(kOrdWorkerId)->AppendOrder(t.Probe("next"));
         o.FinishOrder();
       }},
      {"worker removed", [](OrdOrderTest& t, OrdProbeOrder&) { t.home->Worker()->RemoveWorkerUnit(kOrdWorkerId); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    groups->Reset();
    // Closing the group and removing the worker both take it off the home's list, so the next case
    // has to put it back before it can file a group.
    if (!Listed()) home->Worker()->AppendHomeWorkerUnit(worker);
    const auto order = Probe("a");
    groups->FileGroup(worker, order)->Start();
    order->UnitMoveTo(worker, HomeMapBlockComp::LogicIndex(10, 7), 100);
    // The stop falls between the request and its answer. The log is cleared after it, so the hooks
    // of the stop itself do not count and what is left can come from the late answer alone.
    c.stop(*this, *order);
    log.clear();
    Platform::Engine::LogCapture capture;
    ServeRoute();
    EXPECT_FALSE(Walking());
    EXPECT_TRUE(log.empty());
    EXPECT_TRUE(capture.Lines().empty());
  }
}

TEST_F(OrdOrderTest, AGroupNamesItsOrdersByKind) {
  const auto group = groups->FileGroup(worker, Probe("a", WorkerOrderType::ProductionOrder));
  group->AppendOrder(Probe("b"));
  group->AppendOrder(Probe("c", WorkerOrderType::RewardEvtOrder));
  EXPECT_EQ(group->ToString(), " OrderGroups : 0.ProductionOrder , 1.BaseWorkerOrder , 2.RewardEvtOrder");
  // A group built without any order prints just the heading.
  EXPECT_EQ(std::make_shared<UnitOrderGroups>(worker)->ToString(), " OrderGroups : ");
}

TEST(OrdWorkerOrderConstTest, ScriptKeysNameFourKinds) {
  // Keys have to match exactly: "Production" with a capital letter gives None, as do an unknown
  // word and the empty key. An unknown key is no error, so a caller has to check for None.
  const std::pair<const char*, WorkerOrderType> cases[] = {
      {"production", WorkerOrderType::ProductionOrder},
      {"rewardEvt", WorkerOrderType::RewardEvtOrder},
      {"travelMerchant", WorkerOrderType::TravelMerchantOrder},
      {"view", WorkerOrderType::ViewOrder},
      {"Production", WorkerOrderType::None},
      {"fisherman", WorkerOrderType::None},
      {"", WorkerOrderType::None},
  };
  for (const auto& [key, kind] : cases) EXPECT_EQ(WorkerOrderConst::GetOrderType(key), kind) << key;
}

}  // namespace
