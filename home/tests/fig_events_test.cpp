// The event figures: a reward event's figure from its dispatch to its
// removal (completed by the player or by its stop time, strolling with
// pauses, leaving when its show time ends), the worker component's event
// dispatch with a figure already on the map, the event component's reset
// with live figures, and the travelling merchant at his stall.

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "account/ports/home_reward_eventment.h"
#include "home/home_eventment_comp.h"
#include "home/home_map_event.h"
#include "home/home_map_order_groups_comp.h"
#include "home/reward_evt_order.h"
#include "home/tests/fig_fixture.h"
#include "home/travel_merchant_eventment.h"
#include "home/travel_merchant_order.h"
#include "home/unit_order_groups.h"
#include "home/worker_unit_location_comp.h"
#include "map/unit_avatar_comp.h"
#include "map/unit_count_down_comp.h"
#include "map/unit_status_comp.h"

namespace {

using FigTesting::kFigStand;
using EventRef = std::shared_ptr<HomeRewardEventment>;
using ForceEnum = MapBasicData::ForceEnum;

constexpr int32_t kFigShowCfg = 31;     // shows 40 s after completion
constexpr int32_t kFigShortCfg = 32;    // shows 2 s
constexpr int32_t kFigEndlessCfg = 33;  // -1: no show-time limit

class FigEventsTest : public FigTesting::FigHome {
 protected:
  void SetUp() override {
    FigHome::SetUp();
    Constant().LeisureWorkerMoveSpd = 300;  // 200 ms a logic cell
    ConfigTools::Delegate_GetHomeRndEventsShowLifeTime = [](int32_t cfg) {
      return cfg == kFigShowCfg ? 40 : cfg == kFigShortCfg ? 2 : -1;
    };
    home->completeHomeEventment = [this](const std::shared_ptr<RewardEvtOrder>& order) {
      told.push_back(order != nullptr ? order->EventmentUid() : -2);
    };
    Build(1, kFigStand, 2, 2);
    Build(2, kFigStand, 7, 6);
  }

  EventRef Record(int64_t id, int32_t cfg, int64_t stopInMs) const {
    auto record = std::make_shared<HomeRewardEventment>();
    record->eventmentId = id;
    record->eventmentConfigId = cfg;
    record->heroConfigId = 4;
    record->startMS = clock->Now();
    record->stopMS = clock->Now() + stopInMs;
    return record;
  }
  HomeEventmentComp& Events() { return *home->HomeEventment(); }
  static std::shared_ptr<RewardEvtOrder> EventOrderOf(const HomeWorkerUnit& unit) {
    return std::dynamic_pointer_cast<RewardEvtOrder>(unit.OrderComp()->WorkerOrder());
  }
  bool Walking(const HomeWorkerUnit& unit) const { return unit.Status()->IsMove(); }

  std::vector<int64_t> told;  // the event ids the home's completion handler heard
};

TEST_F(FigEventsTest, ACompletedEventsFigureStrollsWithPausesUntilItsShowTimeEnds) {
  const EventRef record = Record(5001, kFigShowCfg, 600000);
  Events().AppendRewardEventment(record);
  const auto unit = Workers().GetWorkerUnitByUid(5001);
  ASSERT_NE(unit, nullptr);
  EXPECT_EQ(record->workerUnitId, 5001);
  EXPECT_EQ(unit->UnitInfoComp()->GetWorkerType(), WorkerType::RewardEvent);
  EXPECT_EQ(unit->Avatar()->UnitCid(), 4);
  const auto order = EventOrderOf(*unit);
  ASSERT_NE(order, nullptr);
  EXPECT_EQ(Workers().GetRewardEvtOrder(5001), order);
  EXPECT_EQ(order->EventmentUid(), 5001);
  EXPECT_FALSE(order->IsEventCompleted());
  // Placed on a free cell near a building, with its life counting down to the stop time.
  const int32_t placed = unit->WorkerLocation()->LogicLocation();
  EXPECT_NE(placed, 0);
  EXPECT_FALSE(home->HomeBlockComp()->IsLogicBlockByLogicGrid(placed));
  ASSERT_NE(unit->GetComponent<UnitCountDownComp>(), nullptr);
  EXPECT_TRUE(unit->GetComponent<UnitCountDownComp>()->HasCD(5001 + RewardEvtOrder::kLifeCDKey));

  // Not completed: it waits where it is.
  clock->Run(5000, 100);
  EXPECT_EQ(unit->WorkerLocation()->LogicLocation(), placed);
  EXPECT_FALSE(Walking(*unit));

  const int64_t completedAt = clock->Now();
  Events().CompleteRewardEventment(5001);
  EXPECT_EQ(told, std::vector<int64_t>{5001});
  EXPECT_TRUE(order->IsEventCompleted());
  EXPECT_EQ(order->FinalWaitMS(), completedAt + 1000);

  std::vector<int64_t> arrivals;
  unit->WorkerLocation()->AddListener(
      MoveFinishedHandler{[&] { arrivals.push_back(home->CurrentTimeMS()); }});
  int64_t firstWalk = 0;
  std::vector<int64_t> pauses;
  constexpr int64_t kStep = 100;
  while (Workers().GetWorkerUnitByUid(5001) != nullptr && clock->Now() < completedAt + 60000) {
    const size_t before = arrivals.size();
    clock->Tick(kStep);
    if (firstWalk == 0 && Walking(*unit)) firstWalk = clock->Now();
    if (arrivals.size() > before && order->IsWait())
      pauses.push_back(order->FinalWaitMS() - arrivals.back());
  }
  // One second after completion it sets off (its route is answered one step later).
  EXPECT_GE(firstWalk, completedAt + 1000);
  EXPECT_LE(firstWalk, completedAt + 1000 + 2 * kStep);
  ASSERT_GE(pauses.size(), 2u);
  for (const int64_t pause : pauses) {
    EXPECT_GE(pause, 1000);
    EXPECT_LE(pause, 9999);
  }
  // The show time ends 40 s after completion: the figure leaves and the event goes.
  EXPECT_EQ(Workers().GetWorkerUnitByUid(5001), nullptr);
  EXPECT_GE(clock->Now(), completedAt + 40000);
  EXPECT_LE(clock->Now(), completedAt + 40000 + kStep);
  EXPECT_EQ(Events().GetRewardEventment(5001), nullptr);
  EXPECT_EQ(home->OrderComp()->GetOrderGroupByUnitId(5001), nullptr);
  const auto removed = Sent<HomeMapEvent::WorkerUnitRemoveEvent>();
  ASSERT_EQ(removed.size(), 1u);
  EXPECT_EQ(removed[0]->WorkerUnitUid, 5001);
  EXPECT_EQ(told, std::vector<int64_t>{5001});  // the figure had gone: nobody to tell again
}

TEST_F(FigEventsTest, AtTheStopTimeTheFigureIsReleasedAndItsShowTimeCounts) {
  const struct {
    const char* name;
    int32_t cfg;
    bool gone;  // 20 s after the stop time
  } cases[] = {{"show 2 s", kFigShortCfg, true}, {"no show-time limit", kFigEndlessCfg, false}};
  int64_t id = 6000;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    told.clear();
    ++id;
    const int64_t stopAt = clock->Now() + 3000;
    Events().AppendRewardEventment(Record(id, c.cfg, 3000));
    const auto order = Workers().GetRewardEvtOrder(id);
    ASSERT_NE(order, nullptr);
    clock->Run(2900, 100);
    EXPECT_TRUE(told.empty());
    EXPECT_FALSE(order->IsEventCompleted());
    clock->Tick(100);  // the stop time
    EXPECT_EQ(told, std::vector<int64_t>{id});
    EXPECT_TRUE(order->IsEventCompleted());
    EXPECT_EQ(order->FinalWaitMS(), stopAt + 1000);
    clock->Run(2000, 100);
    EXPECT_EQ(Workers().GetWorkerUnitByUid(id) == nullptr, c.gone);
    clock->Run(18000, 100);
    EXPECT_EQ(Workers().GetWorkerUnitByUid(id) == nullptr, c.gone);
    EXPECT_EQ(Events().GetRewardEventment(id) == nullptr, c.gone);
    Events().RemoveRewardEventment(id);
    EXPECT_EQ(Workers().GetWorkerUnitByUid(id), nullptr);
  }
}

TEST_F(FigEventsTest, AfterADragAFigureOnABlockedCellWalksToAFreeOne) {
  Events().AppendRewardEventment(Record(70, kFigShowCfg, 600000));
  const auto unit = Workers().GetWorkerUnitByUid(70);
  ASSERT_NE(unit, nullptr);
  const auto order = EventOrderOf(*unit);
  const int32_t placed = unit->WorkerLocation()->LogicLocation();
  const int32_t cell = unit->WorkerLocation()->MapLocation();

  // Its cell still free: the drag's end leaves it standing.
  order->OnCancelWaitBuildingDrag(1);
  clock->Run(1000, 100);
  EXPECT_EQ(unit->WorkerLocation()->LogicLocation(), placed);
  EXPECT_FALSE(Walking(*unit));

  // Its cell blocked now: it walks off to a free cell nearby.
  home->HomeBlockComp()->SetMapBlock(cell, true);
  order->OnCancelWaitBuildingDrag(1);
  bool walked = false;
  for (int i = 0; i < 100 && !(walked && !Walking(*unit)); ++i) {
    clock->Tick(100);
    walked = walked || Walking(*unit);
  }
  EXPECT_TRUE(walked);
  EXPECT_FALSE(Walking(*unit));
  const int32_t endCell = unit->WorkerLocation()->MapLocation();
  EXPECT_NE(endCell, cell);
  EXPECT_FALSE(home->HomeBlockComp()->IsMapBlockByMapGrid(endCell));
  EXPECT_LE(std::abs(endCell % width - cell % width), 3);
  EXPECT_LE(std::abs(endCell / width - cell / width), 3);
  EXPECT_FALSE(order->IsEventCompleted());
}

TEST_F(FigEventsTest, DistributingAlwaysCallsBackAlsoWhenTheFigureIsThere) {
  std::vector<int64_t> calls;
  const auto callback = [&](int64_t unitId) { calls.push_back(unitId); };
  HomeTesting::PlaceWorkerOnMap(*home, 8, Cell(5, 5));  // a unit of that id, with no group

  const EventRef first = Record(7, kFigShowCfg, 600000);
  const EventRef second = Record(7, kFigShowCfg, 600000);
  const EventRef onPlain = Record(8, kFigShowCfg, 600000);
  Workers().DistributeEventmentJob(first, callback);
  const size_t appends = Sent<HomeMapEvent::WorkerUnitAppendEvent>().size();
  const auto unit = Workers().GetWorkerUnitByUid(7);
  ASSERT_NE(unit, nullptr);
  Workers().DistributeEventmentJob(second, callback);
  Workers().DistributeEventmentJob(onPlain, callback);
  Workers().DistributeEventmentJob(nullptr, callback);

  EXPECT_EQ(calls, (std::vector<int64_t>{7, 7, 8}));
  EXPECT_EQ(first->workerUnitId, 7);
  EXPECT_EQ(second->workerUnitId, 7);
  EXPECT_EQ(onPlain->workerUnitId, 8);
  EXPECT_EQ(Workers().AllWorkers().size(), 2u);
  EXPECT_EQ(Sent<HomeMapEvent::WorkerUnitAppendEvent>().size(), appends);
  // The second event's order waits behind the running one.
  const auto group = home->OrderComp()->GetOrderGroupByUnitId(7);
  ASSERT_NE(group, nullptr);
  ASSERT_EQ(group->Orders()->size(), 2u);
  const auto queued = std::dynamic_pointer_cast<RewardEvtOrder>((*group->Orders())[1]);
  ASSERT_NE(queued, nullptr);
  EXPECT_EQ(queued->Eventment(), second);
  EXPECT_FALSE(queued->IsStart());
  EXPECT_EQ(EventOrderOf(*unit)->Eventment(), first);
  EXPECT_EQ(home->OrderComp()->GetOrderGroupByUnitId(8), nullptr);
  // Lookups: the running order by event id; units without an order are passed over.
  EXPECT_EQ(Workers().GetRewardEvtOrder(7), EventOrderOf(*unit));
  EXPECT_EQ(Workers().GetRewardEvtOrder(8), nullptr);
  EXPECT_EQ(Workers().GetRewardEvtOrder(99), nullptr);
}

TEST_F(FigEventsTest, ResetTellsTheCompletionHandlerOncePerLiveFigure) {
  for (const int64_t id : {3, 1, 2, 9})
    Events().AppendRewardEventment(Record(id, kFigShowCfg, 600000));
  Workers().RemoveWorkerUnit(9);  // its figure has gone
  ASSERT_EQ(Workers().AllWorkers().size(), 3u);
  Events().Reset();
  EXPECT_EQ(told, (std::vector<int64_t>{3, 1, 2}));
  EXPECT_TRUE(Workers().AllWorkers().empty());
  EXPECT_EQ(Events().AllRewardEvents().Count(), 0);
  // A count-down of a removed figure that still comes due does nothing.
  clock->Run(3000, 500);
  EXPECT_EQ(told.size(), 3u);
}

TEST_F(FigEventsTest, TheMerchantStandsAtHisStallUntilHisVisitEnds) {
  standPositions = {{0, 4, 2500, 0, 0}};
  const auto stall = Build(60, kFigStand, 5, 2);
  auto visit = std::make_shared<TravelMerchantEventment>();
  visit->SetAvatarCid(3101);
  visit->SetBindBuildingDE(stall);
  visit->SetFinishTime(clock->Now() + 60000);
  const int64_t id = Workers().GetClientWorkerUnitUid() + 1;
  const size_t appends = Sent<HomeMapEvent::WorkerUnitAppendEvent>().size();

  Workers().DispatchTravelMerchant(visit);
  EXPECT_EQ(visit->WorkerUnitUid(), id);
  const auto unit = Workers().GetWorkerUnitByUid(id);
  ASSERT_NE(unit, nullptr);
  EXPECT_EQ(Sent<HomeMapEvent::WorkerUnitAppendEvent>().size(), appends + 1);
  EXPECT_EQ(unit->UnitInfoComp()->GetWorkerType(), WorkerType::TravelMerchant);
  EXPECT_EQ(unit->Avatar()->UnitCid(), 3101);
  const auto order =
      std::dynamic_pointer_cast<TravelMerchantOrder>(unit->OrderComp()->WorkerOrder());
  ASSERT_NE(order, nullptr);
  EXPECT_EQ(order->Eventment(), visit);
  EXPECT_EQ(order->BindBuildingDE(), stall);
  const int32_t stand = stall->GetLogicByInsideConfigGrid(0, 4);
  const auto standsAtStall = [&] {
    EXPECT_EQ(unit->WorkerLocation()->LogicLocation(), stand);
    EXPECT_FLOAT_EQ(unit->WorkerLocation()->LocationPos().x, PosOf(stand, 0.25f, 0.0f).x);
    EXPECT_EQ(unit->WorkerLocation()->Force(), ForceEnum::ForceRight);
  };
  standsAtStall();
  clock->Run(3000, 500);
  standsAtStall();
  // Moved aside, a building drag's end puts him back.
  unit->WorkerLocation()->SetMapLocation(Cell(0, 9));
  order->OnCancelWaitBuildingDrag(1);
  standsAtStall();

  visit->CompleteEventment();
  EXPECT_EQ(Workers().GetWorkerUnitByUid(id), nullptr);
  EXPECT_EQ(home->OrderComp()->GetOrderGroupByUnitId(id), nullptr);
  auto removed = Sent<HomeMapEvent::WorkerUnitRemoveEvent>();
  ASSERT_EQ(removed.size(), 1u);
  EXPECT_EQ(removed[0]->WorkerUnitUid, id);
  visit->CompleteEventment();  // late: the order no longer runs
  EXPECT_EQ(Sent<HomeMapEvent::WorkerUnitRemoveEvent>().size(), 1u);
}

}  // namespace

namespace {

// A removed figure's group goes with it: the event filed again under the
// same id gets a new figure whose own group is filed and runs.
TEST_F(FigEventsTest, ARemovedEventsGroupGoesWithItsFigure) {
  const EventRef first = Record(5101, kFigShowCfg, 600000);
  Events().AppendRewardEventment(first);
  const auto gone = Workers().GetWorkerUnitByUid(5101);
  ASSERT_NE(gone, nullptr);
  ASSERT_NE(home->OrderComp()->GetOrderGroupByUnitId(5101), nullptr);

  Events().RemoveRewardEventment(5101);
  EXPECT_EQ(Workers().GetWorkerUnitByUid(5101), nullptr);
  EXPECT_EQ(home->OrderComp()->GetOrderGroupByUnitId(5101), nullptr);

  Events().AppendRewardEventment(Record(5101, kFigShowCfg, 600000));
  const auto again = Workers().GetWorkerUnitByUid(5101);
  ASSERT_NE(again, nullptr);
  ASSERT_NE(again, gone);
  const auto group = home->OrderComp()->GetOrderGroupByUnitId(5101);
  ASSERT_NE(group, nullptr);
  EXPECT_EQ(group->WorkerUnit(), again);
  EXPECT_EQ(again->OrderComp()->WorkerOrder(), group->Orders()->front());
}

}  // namespace
