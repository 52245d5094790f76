// The production side of the home's worker registry: dispatching real
// workers and placeholders, the four shown work positions, a placeholder
// giving way to a real worker of its own building, building removal, the
// end of a job, merges, the farmland wait worker and the worker that comes
// with a newly placed building.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "home/home_building_info.h"
#include "home/home_map_event.h"
#include "home/home_selected_building_comp.h"
#include "home/player_home_type.h"
#include "home/tests/prod_fixture.h"
#include "map/unit_avatar_comp.h"

namespace {

using ProdTesting::ProdHome;
using ProdTesting::kWorkshop;
using Phot = PlayerHomeType;

// The removal test writes the first id out as "building 21", so a new value here has to be carried
// over to that expected string.
constexpr int64_t kShopA = 21, kShopB = 22;

// Two workshops side by side. One at a time: homes share the logic grid's
// statics.
struct ProdShops {
  // Both Build calls go through `h`, so the home has to exist before either handle is filled. The
  // origins (2, 2) and (8, 2) leave room for a footprint that covers cell (3, 3), which the
  // removal test uses to reach the first shop.
  ProdShops() : shopA(h.Build(kShopA, kWorkshop, 2, 2)), shopB(h.Build(kShopB, kWorkshop, 8, 2)) {}

  // A real worker of the building.
  void Valid(int64_t uid, int64_t buildingUid, int32_t status = Phot::UnitStatus_Work) {
    // The fifth argument separates a real worker from a placeholder: true here, false in
    // Placeholder(), and it comes back as the order's IsValid().
    h.workers()->DispatchProductionWorker(h.Record(uid, buildingUid), status, -1, -1, true, false);
  }
  // A placeholder at work position `index` of the building.
  void Placeholder(int64_t uid, int64_t buildingUid, int32_t index) {
    // The record is built by hand instead of through Record(), because a placeholder needs only an
    // id, a building and a position.
    auto info = std::make_shared<HomeWorkerInfo>();
    info->Uid = uid;
    info->BindBuildingUid = buildingUid;
    info->WorkingPosIndex = index;
    h.workers()->DispatchProductionWorker(info, Phot::UnitStatus_Work, -1, -1, false, false);
  }
  // (unit id, work position) of the building's placeholders, in list order.
  std::vector<std::pair<int64_t, int32_t>> Placeholders(int64_t buildingUid) {
    std::vector<std::pair<int64_t, int32_t>> found;
    for (const auto& unit : h.workers()->AllWorkers()) {
      // Units without an order are skipped, so the pointer is tested before IsValid() and the
      // building id are read.
      const auto order = ProdHome::OrderOf(unit);
      if (order != nullptr && !order->IsValid() && order->TargetBuildingID() == buildingUid)
        found.emplace_back(unit->ID(), order->ConsoleIndex());
    }
    return found;
  }
  // Drops the ids, since the tests do not choose the ids of placeholders made by
  // AppendBuildingWorker. The positions keep list order, so {3, 2} and {2, 3} are different
  // results.
  std::vector<int32_t> PlaceholderPositions(int64_t buildingUid) {
    std::vector<int32_t> positions;
    for (const auto& [id, index] : Placeholders(buildingUid)) positions.push_back(index);
    return positions;
  }
  // Forgets the events sent so far (delivered first).
  void ClearEvents() {
    h.bld.Deliver();
    h.bld.events.clear();
  }
  std::vector<int64_t> RemovedIds() {
    std::vector<int64_t> ids;
    for (const auto& e : h.bld.EventsOf<HomeMapEvent::WorkerUnitRemoveEvent>()) ids.push_back(e->WorkerUnitUid);
    return ids;
  }

  // Must stay declared ahead of the building handles: members are initialised in declaration
  // order, and the constructor uses `h` to build both shops.
  ProdHome h;
  std::shared_ptr<HomeBuildingDE> shopA, shopB;
};

// Real workers and placeholders together are topped up to four, and placeholders already present
// keep their position and their place in the list.
TEST(ProdWorkerCompTest, AppendBuildingWorkerFillsUpToFourShownWorkers) {
  struct Case {
    const char* name;
    int valid;
    std::vector<int32_t> placeholders;  // existing ones, by work position
    std::vector<int32_t> positions;     // every placeholder afterwards
  };
  // In the first row two real workers account for positions 0 and 1 and a placeholder has 3, so
  // only 2 is free. The new one is listed last, giving {3, 2}. The third row is already full and
  // gains nothing.
  const std::vector<Case> cases = {
      {"2 valid, 1 placeholder", 2, {3}, {3, 2}},
      {"4 valid", 4, {}, {}},
      {"0 valid, 4 placeholders", 0, {0, 1, 2, 3}, {0, 1, 2, 3}},
      {"empty building", 0, {}, {0, 1, 2, 3}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Declared inside the loop so that one home is destroyed before the next is built, as the
    // shared grid statics demand.
    ProdShops s;
    for (int i = 0; i < c.valid; ++i) s.Valid(501 + i, kShopA);
    for (size_t i = 0; i < c.placeholders.size(); ++i)
      s.Placeholder(701 + static_cast<int64_t>(i), kShopA, c.placeholders[i]);
    s.ClearEvents();
    s.h.workers()->AppendBuildingWorker(kShopA);
    s.h.workers()->AppendBuildingWorker(0);  // no building: nothing
    EXPECT_EQ(s.PlaceholderPositions(kShopA), c.positions);
    EXPECT_TRUE(s.Placeholders(kShopB).empty());
    const auto appended = s.h.bld.EventsOf<HomeMapEvent::WorkerUnitAppendEvent>();
    // Only the new placeholders are announced: 2 - 1 = 1 in the first row, 4 - 4 = 0 in the third
    // and 4 - 0 = 4 for the empty building.
    EXPECT_EQ(appended.size(), c.positions.size() - c.placeholders.size());
    for (const auto& e : appended) {
      EXPECT_FALSE(e->IsValid);
      const auto order = ProdHome::OrderOf(e->WorkerUnit);
      ASSERT_NE(order, nullptr);
      // A placeholder stands on its work position and works there.
      EXPECT_EQ(e->WorkerUnit->WorkerLocation()->LogicLocation(),
                s.shopA->GetBuildingWorkPointLogicIndex(order->ConsoleIndex()));
      EXPECT_EQ(order->CurrentStatus(), Phot::UnitStatus_Work);
    }
    // Placeholders take no slot and count as no worker of the building.
    EXPECT_EQ(s.shopA->WorkerNum(), c.valid);
    const auto shown = s.h.workers()->GetBuildingWorkerUnits(kShopA);
    // A null list is accepted as zero units. The expected sum is four in each row, for example 2
    // real workers plus 2 placeholders in the first.
    EXPECT_EQ(shown != nullptr ? shown->size() : 0u, static_cast<size_t>(c.valid) + c.positions.size());
    // Closing the building's view takes the placeholders only.
    s.h.workers()->RemoveBuildingWorker(kShopA);
    EXPECT_TRUE(s.Placeholders(kShopA).empty());
    const auto left = s.h.workers()->GetBuildingWorkerUnits(kShopA);
    EXPECT_EQ(left != nullptr ? left->size() : 0u, static_cast<size_t>(c.valid));
  }
}

// The other shop holds a placeholder at position 0, lower than any in the first shop, so a search
// that ignored the building would remove the wrong unit.
TEST(ProdWorkerCompTest, ValidDispatchRemovesTheLowestPlaceholderOfItsOwnBuildingOnly) {
  ProdShops s;
  s.h.workers()->AppendBuildingWorker(kShopB);  // the other building: positions 0-3
  // Position 2 is dispatched before position 1, so the first placeholder in the list is not the
  // lowest one. The expected removal of 701 therefore shows that the position decides, not the
  // age.
  s.Placeholder(702, kShopA, 2);
  s.Placeholder(701, kShopA, 1);
  s.ClearEvents();

  s.Valid(501, kShopA);
  EXPECT_EQ(s.RemovedIds(), (std::vector<int64_t>{701}));
  EXPECT_EQ(s.PlaceholderPositions(kShopA), (std::vector<int32_t>{2}));
  EXPECT_EQ(s.PlaceholderPositions(kShopB), (std::vector<int32_t>{0, 1, 2, 3}));

  // A placeholder dispatched as a real worker keeps itself.
  s.ClearEvents();
  // By now 702 is the only placeholder left in the shop, so it would be the next to give way if
  // the dispatch did not spare the unit being dispatched.
  auto info = s.h.Record(702, kShopA);
  info->WorkingPosIndex = 2;
  s.h.workers()->DispatchProductionWorker(info, Phot::UnitStatus_Work, -1, -1, true, false);
  EXPECT_TRUE(s.RemovedIds().empty());
  EXPECT_NE(s.h.Unit(702), nullptr);

  // A building with every slot held refuses a real worker: nothing is made.
  for (int i = 0; i < 3; ++i) s.Valid(511 + i, kShopA);
  // Five different ids have been dispatched as real workers by now (501, 702, 511, 512 and 513),
  // yet the count stops at four.
  EXPECT_EQ(s.shopA->WorkerNum(), 4);
  s.ClearEvents();
  s.Valid(520, kShopA);
  EXPECT_EQ(s.h.Unit(520), nullptr);
  EXPECT_TRUE(s.h.bld.EventsOf<HomeMapEvent::WorkerUnitAppendEvent>().empty());
  EXPECT_EQ(s.shopA->WorkerNum(), 4);
}

// The mood counts only for a unit that already exists, so each case dispatches the worker once,
// sets the mood and dispatches again.
TEST(ProdWorkerCompTest, MoodOfAnExistingWorkerOverridesTheAskedStatus) {
  struct Case {
    int32_t mood;
    int32_t status;
  };
  // The second dispatch asks for Sleep each time. Moods 2 and 1 must replace it with Stroll and
  // Hunger, while for mood 3 the asked status and the mood agree.
  const std::vector<Case> cases = {
      {2, Phot::UnitStatus_Stroll}, {1, Phot::UnitStatus_Hunger}, {3, Phot::UnitStatus_Sleep}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mood);
    ProdShops s;
    s.Valid(501, kShopA);
    s.h.Unit(501)->SetWorkerMoodType(c.mood);
    s.h.workers()->DispatchProductionWorker(s.h.data().GetWorkerInfo(501), Phot::UnitStatus_Sleep, -1, -1, true,
                                            false);
    EXPECT_EQ(ProdHome::OrderOf(s.h.Unit(501))->CurrentStatus(), c.status);
    EXPECT_EQ(s.shopA->WorkerNum(), 1) << "an existing worker takes no second slot";
  }
}

TEST(ProdWorkerCompTest, RemovingABuildingByUidOrByCellRemovesItsProductionWorkers) {
  for (const bool byCell : {false, true}) {
    SCOPED_TRACE(byCell ? "by cell" : "by uid");
    ProdShops s;
    s.Valid(501, kShopA);
    s.Valid(502, kShopA);
    s.Valid(503, kShopB);
    s.ClearEvents();
    // Both overloads have to give the same result. Cell (3, 3) is not the origin the shop was
    // built at, so the lookup by cell must work from inside the footprint.
    if (byCell)
      s.h.home().Constrcution()->SetBuilding(3, 3, nullptr);
    else
      s.h.home().Constrcution()->SetBuilding(kShopA, nullptr);
    EXPECT_EQ(s.h.home().Constrcution()->Get(kShopA), nullptr);
    EXPECT_EQ(s.h.Ids(), (std::vector<int64_t>{503}));
    // The workers go first, last listed first, then the building.
    s.h.bld.Deliver();
    std::vector<std::string> order;
    // The raw event list is walked because EventsOf picks out a single type, which would lose the
    // order between worker and building events.
    for (const auto& e : s.h.bld.events) {
      if (auto w = std::dynamic_pointer_cast<HomeMapEvent::WorkerUnitRemoveEvent>(e))
        order.push_back("worker " + std::to_string(w->WorkerUnitUid));
      if (auto b = std::dynamic_pointer_cast<HomeMapEvent::RemoveBuildingEvent>(e))
        order.push_back("building " + std::to_string(b->BuildingId));
    }
    EXPECT_EQ(order, (std::vector<std::string>{"worker 502", "worker 501", "building 21"}));
  }
}

TEST(ProdWorkerCompTest, JobFinishEndsTheOrderAndMayShowPlaceholders) {
  for (const bool showInvalid : {false, true}) {
    SCOPED_TRACE(showInvalid ? "placeholders shown" : "no placeholders");
    ProdShops s;
    s.Valid(501, kShopA);
    s.Valid(502, kShopA);
    s.ClearEvents();
    // An unknown id must be harmless with either flag value: no removal is announced.
    s.h.workers()->ProductionWorkerJobFinish(999, showInvalid);  // no such worker
    EXPECT_TRUE(s.h.bld.EventsOf<HomeMapEvent::WorkerUnitRemoveEvent>().empty());

    s.h.workers()->ProductionWorkerJobFinish(501, showInvalid);
    EXPECT_EQ(s.h.Unit(501), nullptr);
    // The unit and its order group are looked up separately, so an order left behind by a removed
    // unit would be caught here.
    EXPECT_EQ(s.h.home().OrderComp()->GetOrderGroupByUnitId(501), nullptr);
    EXPECT_EQ(s.RemovedIds(), (std::vector<int64_t>{501}));
    // One real worker remains, so placeholders start at position 1 and run to 3. Positions follow
    // the number of real workers left, although 502 was the second to arrive.
    EXPECT_EQ(s.PlaceholderPositions(kShopA), showInvalid ? (std::vector<int32_t>{1, 2, 3}) : std::vector<int32_t>{});
    EXPECT_NE(s.h.Unit(502), nullptr);
  }
}

// Each shop gets one idle worker and one busy or sleeping one, so the bulk merge must choose by
// status and across buildings.
TEST(ProdWorkerCompTest, MergesTakeWorkersOutOfTheList) {
  ProdShops s;
  s.Valid(501, kShopA, Phot::UnitStatus_Idle);
  s.Valid(502, kShopA, Phot::UnitStatus_Work);
  s.Valid(503, kShopB, Phot::UnitStatus_Idle);
  s.Valid(504, kShopB, Phot::UnitStatus_Sleep);
  s.ClearEvents();
  // With true, all four workers stay in the list.
  s.h.workers()->ProductionWorkerAllMerge(true);
  EXPECT_EQ(s.h.Ids().size(), 4u);
  s.h.workers()->ProductionWorkerAllMerge(false);  // the idle ones go
  EXPECT_EQ(s.h.Ids(), (std::vector<int64_t>{502, 504}));
  EXPECT_EQ(s.RemovedIds(), (std::vector<int64_t>{501, 503}));
  s.ClearEvents();
  // Unlike the bulk merge, which announces 501 and 503, this call takes both named workers out
  // silently. A listener that counts on removal events does not hear of it.
  s.h.workers()->ProductionWorkerMerge(502, 504);  // no events
  EXPECT_TRUE(s.h.Ids().empty());
  EXPECT_TRUE(s.RemovedIds().empty());
}

// Choosing and placing are two steps: GetFarmlandWaitWorkerInfo picks and remembers a record, and
// SetWorkerToFarmlandWaitPos places the remembered one. Placing first does nothing.
TEST(ProdWorkerCompTest, FarmlandWaitWorkerIsTheFirstJoblessRecordAtTheWaitPosition) {
  ProdShops s;
  s.h.workers()->SetWorkerToFarmlandWaitPos(s.shopA);  // nobody chosen: nothing
  EXPECT_EQ(s.h.workers()->GetFarmlandWaitWorkerInfo(), nullptr);
  EXPECT_TRUE(s.h.Ids().empty());

  // Neither record is bound to a building, so both could be chosen, and 801 wins because it was
  // appended first.
  for (const int64_t uid : {801, 802}) {
    auto info = std::make_shared<HomeWorkerInfo>();
    info->Uid = uid;
    info->ResidentCid = ProdTesting::kResident;
    info->WorkerSynsCid = 5;
    s.h.data().AppendWorker(info);
  }
  const auto chosen = s.h.workers()->GetFarmlandWaitWorkerInfo();
  ASSERT_NE(chosen, nullptr);
  EXPECT_EQ(chosen->Uid, 801);
  // Compares pointers, so the remembered entry must be the very same record and not an equal copy.
  EXPECT_EQ(chosen, s.h.workers()->FarmlandWaitWorkerInfo());
  s.h.workers()->SetWorkerToFarmlandWaitPos(s.shopA);
  const auto unit = s.h.Unit(chosen->Uid);
  ASSERT_NE(unit, nullptr);
  const auto order = ProdHome::OrderOf(unit);
  ASSERT_NE(order, nullptr);
  EXPECT_TRUE(order->IsFarmlandWait);
  EXPECT_TRUE(order->IsValid());
  EXPECT_EQ(order->TargetBuildingID(), kShopA);
  EXPECT_EQ(order->CurrentStatus(), Phot::UnitStatus_Idle);
  EXPECT_EQ(unit->Avatar()->UnitCid(), 5003);
  EXPECT_EQ(unit->UnitInfoComp()->CurrentAct(), "Idle");
  // The wait position (area cell 1, logic cell 2) with its view offset.
  const int32_t cell = s.shopA->GetLogicByInsideConfigGrid(1, 2);
  EXPECT_EQ(unit->WorkerLocation()->LogicLocation(), cell);
  // The probe stands on the same cell without the offset, so the difference between the two
  // positions is exactly the view offset (0.1, 0.2), and the test needs no knowledge of how cells
  // map to world positions.
  auto probe = BaseMapUnit::Create<HomeWorkerUnit>(999, s.h.home());
  probe->WorkerLocation()->SetLocation(cell);
  EXPECT_FLOAT_EQ(unit->WorkerLocation()->LocationPos().x, probe->WorkerLocation()->LocationPos().x + 0.1f);
  EXPECT_FLOAT_EQ(unit->WorkerLocation()->LocationPos().y, probe->WorkerLocation()->LocationPos().y + 0.2f);
  EXPECT_EQ(s.shopA->WorkerNum(), 0) << "the waiting worker takes no slot";
}

TEST(ProdWorkerCompTest, WorkerRecordOfANewlyPlacedBuildingMovesInAsleep) {
  ProdHome h;
  // Column 3, row 3 in rows of 14 cells: 3 + 3 * 14 = 45.
  const int32_t cell = 3 + 3 * 14;
  h.home().SetConstructionBuilding(kWorkshop, cell, false);
  HomeSelectedBuildingComp* selected = h.home().Selected();
  selected->RequestConstrcutionBuilding(selected->ConstructionBuildingDE(), nullptr);
  std::shared_ptr<HomeMapEvent::RequestCreateBuildingEvent> request;
  // Keeps the last matching event, or null when none was sent, which the assertion below catches.
  for (const auto& e : h.bld.EventsOf<HomeMapEvent::RequestCreateBuildingEvent>()) request = e;
  ASSERT_NE(request, nullptr);

  // The test answers the request itself by filling in the reply and running the callback. The
  // building id 31 comes from this reply, and the worker's record has to be bound to the same id.
  auto param = std::make_shared<HomeMapEvent::RequestCreateBuildingEvent::CreateFinishParam>();
  param->homeBuildingInfo = std::make_shared<HomeBuildingInfo>();
  param->homeBuildingInfo->Uid = 31;
  param->homeBuildingInfo->MapGridIndex = cell;
  param->homeWorkerInfo = h.Record(501, 31);
  request->callback(param);

  const auto building = h.home().Constrcution()->Get(31);
  ASSERT_NE(building, nullptr);
  const auto unit = h.Unit(501);
  ASSERT_NE(unit, nullptr);
  const auto order = ProdHome::OrderOf(unit);
  ASSERT_NE(order, nullptr);
  EXPECT_TRUE(order->IsValid());
  EXPECT_EQ(order->CurrentStatus(), Phot::UnitStatus_Sleep);
  EXPECT_EQ(unit->UnitInfoComp()->CurrentAct(), "Doze");
  EXPECT_EQ(unit->WorkerLocation()->LogicLocation(), building->GetBuildingWorkPointLogicIndex(0));
  // This worker is a real one at work position 0 and does take a slot, unlike the farmland wait
  // worker.
  EXPECT_EQ(building->WorkerNum(), 1);
}

}  // namespace
