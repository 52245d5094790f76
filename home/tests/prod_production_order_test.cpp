// A production worker's day on the fake clock: placed on its work
// position, the working cycle, strolling, hunger, back to work or to
// sleep, the order's own end when no slot is free; and the edges of its
// status changes, building drags and idle placement.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "home/home_map_block_comp.h"
#include "home/home_map_event.h"
#include "home/player_home_type.h"
#include "home/building_location_comp.h"
#include "home/tests/prod_fixture.h"
#include "home/worker_move_status.h"
#include "map/unit_avatar_comp.h"
#include "map/unit_status_comp.h"

namespace {

using ProdTesting::ProdHome;
using ProdTesting::kFishPond;
using ProdTesting::kResident;
using ProdTesting::kResidentNoWork;
using ProdTesting::kResidentStand;
using ProdTesting::kWorkshop;
using Phot = PlayerHomeType;
using ForceEnum = MapBasicData::ForceEnum;

constexpr int64_t kStep = 10;  // ms per logic step in these tests
constexpr int64_t kBuildingId = 21;

struct ProdAct {
  int64_t at;
  std::string name;
};

// Records every animation the worker's view is told to play, with the time.
void ProdRecordActs(ProdHome& h, const ProdHome::UnitRef& unit, std::vector<ProdAct>& acts) {
  // Holds references to h and acts, so both must outlive the unit's last animation. What was
  // played before this call is not recorded.
  unit->WorkerOperate()->AddListener(OnActHandler{[&h, &acts](const std::string& act, const std::string&) {
    acts.push_back({h.clock.Now(), act});
  }});
}

std::vector<std::string> ProdNames(const std::vector<ProdAct>& acts) {
  std::vector<std::string> names;
  for (const auto& act : acts) names.push_back(act.name);
  return names;
}

int32_t ProdTakeSlot(HomeBuildingDE& building) {
  // Distributing only names a free slot; the slot is held once SetConsoleIndex is called. Without
  // that second call the next request would get the same key.
  const int32_t key = building.Console()->DistributeConsoleIndex();
  building.Console()->SetConsoleIndex(key);
  return key;
}

// The result is a logic cell, not a map cell; it has to go through LogicToMap before it can be
// given to ProdRings.
int32_t ProdWorkCell(const HomeBuildingDE& building, int32_t workIndex) {
  return building.GetBuildingWorkPointLogicIndex(workIndex);
}

// Map-cell distance (rings) between two map cells.
int32_t ProdRings(const PlayerHome& home, int32_t a, int32_t b) {
  // A diagonal step counts as one ring: from (3, 3) to (5, 4) the result is max(2, 1) = 2.
  const auto& data = *home.GetMapBasicData();
  return std::max(std::abs(data.Col(a) - data.Col(b)), std::abs(data.Row(a) - data.Row(b)));
}

// Follows one worker from dispatch through its first five animations, checking the place first and
// then the timing.
TEST(ProdDayTest, DispatchedWorkerStandsOnItsWorkPositionThenCyclesItsAnimations) {
  struct Case {
    const char* name;
    int32_t upgrade;
    // The kinds of the cycle after the first work animation; an Idle takes
    // a drawn 500-999 ms on top of its 300.
    std::vector<std::string> cycle;
  };
  const std::vector<Case> cases = {
      {"workshop", kWorkshop, {"Chop", "Idle", "Chop", "Idle", "Chop"}},
      {"fish ground", kFishPond, {"Chop", "Haul", "Idle", "Chop", "Haul"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ProdHome h;
    const auto building = h.Build(kBuildingId, c.upgrade, 3, 3);
    const auto record = h.Record(501, kBuildingId);
    // The twin takes over the home's random state and then draws the same ranges in the same
    // order, which foretells each random wait. The copy must come before the dispatch, because the
    // dispatch draws the first wait.
    HomeTesting::RecordingHome twin;
    twin.CopyRandom(h.home());
    h.workers()->DispatchProductionWorker(record, Phot::UnitStatus_Work, -1, -1, true, false);

    const auto unit = h.Unit(501);
    ASSERT_NE(unit, nullptr);
    const auto order = ProdHome::OrderOf(unit);
    ASSERT_NE(order, nullptr);
    // Placed on work position 0: its logic cell, shifted by the row's view
    // offset, facing as the row says.
    const int32_t cell = ProdWorkCell(*building, 0);
    EXPECT_EQ(unit->WorkerLocation()->LogicLocation(), cell);
    // A second unit on the same cell without any shift gives the cell's plain position. It is
    // never listed with the workers, so the home does not step it.
    auto probe = BaseMapUnit::Create<HomeWorkerUnit>(999, h.home());
    probe->WorkerLocation()->SetLocation(cell);
    const auto plain = probe->WorkerLocation()->LocationPos();
    const bool offset = c.upgrade == kWorkshop;
    EXPECT_FLOAT_EQ(unit->WorkerLocation()->LocationPos().x, plain.x + (offset ? 0.25f : 0.0f));
    EXPECT_FLOAT_EQ(unit->WorkerLocation()->LocationPos().y, plain.y + (offset ? -0.5f : 0.0f));
    EXPECT_EQ(unit->WorkerLocation()->Force(), offset ? ForceEnum::ForceLeft : ForceEnum::ForceRight);
    EXPECT_EQ(record->WorkingPosIndex, 0);
    EXPECT_EQ(building->WorkerNum(), 1);
    EXPECT_EQ(order->WorkingPosShowIndex(), 0);
    EXPECT_EQ(order->CurrentStatus(), Phot::UnitStatus_Work);
    EXPECT_EQ(unit->Avatar()->UnitCid(), 5003);
    const auto appended = h.bld.EventsOf<HomeMapEvent::WorkerUnitAppendEvent>();
    ASSERT_EQ(appended.size(), 1u);
    EXPECT_TRUE(appended[0]->IsValid);

    // Work starts after a drawn 100-999 ms.
    const int64_t workAt = h.clock.Now() + twin.RandomRange(100, 1000);
    EXPECT_EQ(order->FinalWaitMS(), workAt);
    std::vector<ProdAct> acts;
    ProdRecordActs(h, unit, acts);
    // Long enough for the slowest case: the workshop's fifth animation begins at the latest around
    // 999 + 1200 + 1299 + 1200 + 1299 = 5997 ms.
    h.clock.Run(9000, kStep);

    ASSERT_GE(acts.size(), c.cycle.size());
    acts.resize(c.cycle.size());
    EXPECT_EQ(ProdNames(acts), c.cycle);
    // The clock moves in steps of 10 ms, so work begins on the first step at or after the drawn
    // time, less than one step late.
    EXPECT_GE(acts[0].at, workAt);
    EXPECT_LT(acts[0].at, workAt + kStep);
    // Each animation lasts its table time (an idle one its drawn extra too);
    // the status arms one step after it begins and ends on the first step
    // past its time.
    for (size_t i = 0; i + 1 < acts.size(); ++i) {
      int32_t ms = acts[i].name == "Chop" ? 1200 : acts[i].name == "Haul" ? 900 : 300;
      // Drawn for idle entries only, in the order they were played, to keep the twin in step. A
      // draw of 700 makes the idle last 1000 ms, and anything from 1000 to 1020 passes.
      if (acts[i].name == "Idle") ms += twin.RandomRange(500, 1000);
      const int64_t lasted = acts[i + 1].at - acts[i].at;
      EXPECT_GE(lasted, ms) << i;
      EXPECT_LE(lasted, ms + 2 * kStep) << i;
    }
  }
}

// The order does change to work, but the cycle can only go on if the table has the current
// animation and a work entry to follow it.
TEST(ProdDayTest, WorkerWhoseTableDoesNotMatchNeverStartsTheCycle) {
  struct Case {
    const char* name;
    int32_t resident;
  };
  // Resident 4's idle animation is not the worker's current one; resident 5
  // has no work animation to go on to.
  for (const Case& c : {Case{"current act not in the table", kResidentStand}, Case{"no work entry", kResidentNoWork}}) {
    SCOPED_TRACE(c.name);
    ProdHome h;
    const auto building = h.Build(kBuildingId, kWorkshop, 3, 3);
    const auto unit = h.MakeWorker(601, c.resident, kBuildingId, ProdTakeSlot(*building));
    std::vector<ProdAct> acts;
    ProdRecordActs(h, unit, acts);
    ProdHome::OrderOf(unit)->ChangeStatus(Phot::UnitStatus_Work);
    // The wait before work is at most 999 ms, so 4000 ms leaves ample time for a cycle to begin if
    // one were going to.
    h.clock.Run(4000, 50);
    EXPECT_TRUE(acts.empty());
    EXPECT_EQ(unit->UnitInfoComp()->CurrentAct(), "Idle");
  }
}

TEST(ProdDayTest, MoodTwoStrollsDoorToDoorWithOneSecondPausesAndMoodOneStandsHungry) {
  ProdHome h;
  const auto building = h.Build(kBuildingId, kWorkshop, 3, 3, true);
  const auto record = h.Record(501, kBuildingId);
  h.workers()->DispatchProductionWorker(record, Phot::UnitStatus_Work, -1, -1, true, false);
  const auto unit = h.Unit(501);
  const auto order = ProdHome::OrderOf(unit);
  ASSERT_NE(order, nullptr);
  std::vector<ProdAct> acts;
  ProdRecordActs(h, unit, acts);
  h.clock.Run(2000, kStep);

  // The second number is the mood the unit then reports. The store passes it on to the order
  // within the call, so the status has changed before the clock moves again.
  h.data().ChangeWorkerHungryType(1, 2);
  EXPECT_EQ(unit->WorkerMoodType(), 2);
  EXPECT_EQ(order->CurrentStatus(), Phot::UnitStatus_Stroll);
  const int32_t door = building->Location()->GetMapGridByAreaIndex(2);
  HomeMapBlockComp* grid = h.home().HomeBlockComp();
  std::vector<int64_t> departures, arrivals;
  std::vector<int32_t> goals;
  // Starting from false, a departure is recorded before its arrival, so entry i of one list
  // belongs to entry i of the other.
  bool walking = false;
  for (int i = 0; i < 1200; ++i) {
    h.clock.Tick(kStep);
    // Movement is sampled once a step, and a change between two samples marks a start or an end.
    // The 1200 steps cover 12 seconds, enough for several walks.
    const bool now = unit->Status()->IsMove();
    if (now && !walking) {
      departures.push_back(h.clock.Now());
      // The cast holds only while the unit is moving. The last entry of the route is the goal, as
      // a logic cell.
      goals.push_back(static_cast<WorkerMoveStatus*>(unit->Status()->GetUnitStatus())->Routes().back());
    }
    if (!now && walking) arrivals.push_back(h.clock.Now());
    walking = now;
  }
  ASSERT_GE(arrivals.size(), 2u);
  for (const int32_t goal : goals) EXPECT_LE(ProdRings(h.home(), grid->LogicToMap(goal), door), 3);
  // After each walk: the idle animation, a second's pause, the next walk
  // (its route answered one step after it is asked for).
  for (size_t i = 0; i + 1 < departures.size() && i < arrivals.size(); ++i) {
    EXPECT_GE(departures[i + 1] - arrivals[i], 1000) << i;
    EXPECT_LE(departures[i + 1] - arrivals[i], 1000 + 2 * kStep) << i;
    // The times must be equal, so the idle animation has to start in the very step in which the
    // walk ends.
    const bool idled = std::any_of(acts.begin(), acts.end(),
                                   [&](const ProdAct& a) { return a.at == arrivals[i] && a.name == "Idle"; });
    EXPECT_TRUE(idled) << i;
  }

  // Hungry in the middle of a walk: it stops where it is and stays.
  while (!unit->Status()->IsMove()) h.clock.Tick(kStep);
  h.data().ChangeWorkerHungryType(1, 1);
  EXPECT_EQ(order->CurrentStatus(), Phot::UnitStatus_Hunger);
  EXPECT_EQ(acts.back().name, "Starve");
  EXPECT_FALSE(unit->Status()->IsMove());
  // Taken straight after the mood change. The 3000 ms that follow would be time for a one-second
  // pause and another walk, so an unchanged cell and an unchanged list show that the strolling has
  // really ended.
  const int32_t stood = unit->WorkerLocation()->LogicLocation();
  const size_t heard = acts.size();
  h.clock.Run(3000, kStep);
  EXPECT_EQ(unit->WorkerLocation()->LogicLocation(), stood);
  EXPECT_EQ(acts.size(), heard);
}

// Once fed, the worker returns to its position in both cases; whether the building has a crop
// decides if it works or sleeps there.
TEST(ProdDayTest, BackToNormalWorksAtACropAndSleepsWithoutOne) {
  struct Case {
    const char* name;
    bool crop;
    // With a crop this stays at moving to the working point even while the work animation plays,
    // so the animation is compared as well.
    int32_t status;   // the order's status once settled
    const char* act;  // the last animation
  };
  const std::vector<Case> cases = {
      {"crop", true, Phot::UnitStatus_MoveToWorkingPoint, "Chop"},
      {"no crop", false, Phot::UnitStatus_Sleep, "Doze"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ProdHome h;
    const auto building = h.Build(kBuildingId, kWorkshop, 3, 3, c.crop);
    const auto record = h.Record(501, kBuildingId);
    h.workers()->DispatchProductionWorker(record, Phot::UnitStatus_Work, -1, -1, true, false);
    const auto unit = h.Unit(501);
    std::vector<ProdAct> acts;
    ProdRecordActs(h, unit, acts);
    h.data().ChangeWorkerHungryType(1, 1);
    // Cell 136, column 10 of row 9 on land 14 cells wide, is away from the building, so standing
    // on the work position later proves a return.
    unit->WorkerLocation()->SetLocation(h.home().HomeBlockComp()->MapToMiddleLogic(10 + 9 * 14));
    EXPECT_EQ(acts.back().name, "Starve");

    h.data().ChangeWorkerHungryType(1, 3);
    h.clock.Run(1000, kStep);  // the return to work waits 100-999 ms
    EXPECT_EQ(ProdHome::OrderOf(unit)->CurrentStatus(), c.status);
    EXPECT_EQ(unit->WorkerLocation()->LogicLocation(), ProdWorkCell(*building, 0));
    EXPECT_EQ(acts.back().name, c.act);
  }
}

// A worker made with slot -1 has to get one when told to work. If none is left the order ends
// within the same call, taking the worker and its order group with it.
TEST(ProdDayTest, WorkWithoutAFreeSlotFinishesTheOrderAndTheWorkerLeaves) {
  for (const bool slotFree : {true, false}) {
    SCOPED_TRACE(slotFree ? "a slot is free" : "every slot is held");
    ProdHome h;
    const auto building = h.Build(kBuildingId, kWorkshop, 3, 3);
    // The workshop has four work positions, so three holders leave one free and four leave none.
    for (int i = 0; i < (slotFree ? 3 : 4); ++i) ProdTakeSlot(*building);
    // Only asks which slot is free without holding it, so the order must be given the same one
    // below.
    const int32_t freeKey = building->Console()->DistributeConsoleIndex();
    const auto unit = h.MakeWorker(601, kResident, kBuildingId, -1);
    const auto order = ProdHome::OrderOf(unit);
    order->ChangeStatus(Phot::UnitStatus_Work);
    if (slotFree) {
      EXPECT_EQ(order->ConsoleIndex(), freeKey);
      // The last free slot is now held by the order, and -1 stands for none left.
      EXPECT_EQ(building->Console()->DistributeConsoleIndex(), -1);
      EXPECT_NE(h.Unit(601), nullptr);
      EXPECT_GT(order->FinalWaitMS(), 0);
    } else {
      EXPECT_EQ(h.Unit(601), nullptr);
      EXPECT_EQ(h.home().OrderComp()->GetOrderGroupByUnitId(601), nullptr);
      const auto removed = h.bld.EventsOf<HomeMapEvent::WorkerUnitRemoveEvent>();
      ASSERT_EQ(removed.size(), 1u);
      EXPECT_EQ(removed[0]->WorkerUnitUid, 601);
    }
  }
}

// Each status gets a home of its own, because the first change has to start from an order that has
// had no status yet, shown as -1.
TEST(ProdOrderTest, ChangeStatusToTheCurrentStatusDoesNothing) {
  const std::vector<int32_t> steps = {Phot::UnitStatus_Idle, Phot::UnitStatus_Work, Phot::UnitStatus_Sleep,
                                      Phot::UnitStatus_Hunger, Phot::UnitStatus_Stroll,
                                      Phot::UnitStatus_MoveToWorkingPoint};
  for (const int32_t step : steps) {
    SCOPED_TRACE(step);
    ProdHome h;
    const auto building = h.Build(kBuildingId, kWorkshop, 3, 3, true);
    h.Build(22, kWorkshop, 8, 3);
    const auto unit = h.MakeWorker(601, kResident, kBuildingId, ProdTakeSlot(*building));
    const auto order = ProdHome::OrderOf(unit);
    std::vector<ProdAct> acts;
    ProdRecordActs(h, unit, acts);
    EXPECT_EQ(order->CurrentStatus(), -1);
    // Drawing a number changes the seed, so comparing seeds reveals draws that have no other
    // visible effect.
    const int32_t seed = h.home().GetRandomSeed();
    order->ChangeStatus(step);
    EXPECT_EQ(order->CurrentStatus(), step);
    // A fresh order reacts: an animation, a wait or a draw.
    EXPECT_TRUE(!acts.empty() || order->FinalWaitMS() > 0 || h.home().GetRandomSeed() != seed);
    // Animations, wait, seed and cell are noted together. A repeated call that did its work again,
    // for instance by drawing a new wait, would change at least the seed.
    const size_t heard = acts.size();
    const int64_t wait = order->FinalWaitMS();
    const int32_t drawn = h.home().GetRandomSeed();
    const int32_t cell = unit->WorkerLocation()->LogicLocation();
    order->ChangeStatus(step);
    EXPECT_EQ(acts.size(), heard);
    EXPECT_EQ(order->FinalWaitMS(), wait);
    EXPECT_EQ(h.home().GetRandomSeed(), drawn);
    EXPECT_EQ(unit->WorkerLocation()->LogicLocation(), cell);
  }
}

// The walk back needs both the moving status and the worker's own building; each of the other
// cases breaks one of the two.
TEST(ProdOrderTest, EndOfABuildingDragSendsOnlyAWorkerOnItsWayBackToItsWorkPosition) {
  struct Case {
    const char* name;
    int32_t status;
    int64_t draggedId;
    bool walksBack;
  };
  const std::vector<Case> cases = {
      {"on its way, own building", Phot::UnitStatus_Move, kBuildingId, true},
      {"on its way, another building", Phot::UnitStatus_Move, 22, false},
      {"idle", Phot::UnitStatus_Idle, kBuildingId, false},
      {"working", Phot::UnitStatus_Work, kBuildingId, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ProdHome h;
    const auto building = h.Build(kBuildingId, kWorkshop, 3, 3);
    h.Build(22, kWorkshop, 8, 3);
    const auto unit = h.MakeWorker(601, kResident, kBuildingId, ProdTakeSlot(*building));
    const auto order = ProdHome::OrderOf(unit);
    order->ChangeStatus(c.status);
    // Cell 128, column 2 of row 9 on the 14-wide land. It lies off the work position, so a walk
    // back has a distance to cover.
    const int32_t away = h.home().HomeBlockComp()->MapToMiddleLogic(2 + 9 * 14);
    unit->WorkerLocation()->SetLocation(away);
    // Recording starts after the status change, so the animations seen come from the end of the
    // drag or later.
    std::vector<ProdAct> acts;
    ProdRecordActs(h, unit, acts);

    order->OnCancelWaitBuildingDrag(c.draggedId);
    int32_t goal = -1;
    // Routes are answered a step after they are asked for, so the clock has to run before a walk
    // shows. The loop ends at the first walk or after 4 seconds, when -1 means there was none.
    for (int i = 0; i < 400 && goal == -1; ++i) {
      h.clock.Tick(kStep);
      if (unit->Status()->IsMove())
        goal = static_cast<WorkerMoveStatus*>(unit->Status()->GetUnitStatus())->Routes().back();
    }
    if (c.walksBack) {
      EXPECT_EQ(goal, ProdWorkCell(*building, 0));
      ASSERT_FALSE(acts.empty());
      EXPECT_EQ(acts.front().name, "Idle");
      EXPECT_TRUE(std::any_of(acts.begin(), acts.end(), [](const ProdAct& a) { return a.name == "Walk"; }));
    } else {
      EXPECT_EQ(goal, -1);
      EXPECT_EQ(unit->WorkerLocation()->LogicLocation(), away);
      // Other animations are allowed here, since a worker at work goes on with its cycle; only
      // walking is ruled out.
      EXPECT_FALSE(std::any_of(acts.begin(), acts.end(), [](const ProdAct& a) { return a.name == "Walk"; }));
    }
  }
}

TEST(ProdOrderTest, IdleOrSleepingWorkerNeverPlacedStandsByALandBuildingOrStaysUnplaced) {
  struct Case {
    const char* name;
    int32_t status;
    bool walled;  // no free cell around the only land building
  };
  const std::vector<Case> cases = {
      {"idle, room", Phot::UnitStatus_Idle, false},
      {"idle, walled in", Phot::UnitStatus_Idle, true},
      {"asleep, room", Phot::UnitStatus_Sleep, false},
      {"asleep, walled in", Phot::UnitStatus_Sleep, true},
  };
  // A land of 10 x 10 blocked cells, which leaves the search around the building with nothing to
  // choose.
  const BldTesting::Rows walled(10, std::string(10, '#'));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ProdHome h(c.walled ? walled : BldTesting::BldLand(10, 10));
    const auto building = h.Build(kBuildingId, kWorkshop, 4, 4);
    // A placeholder for a work position the building lacks stays unplaced.
    const auto unit = h.MakeWorker(601, kResident, kBuildingId, 9, false);
    // Cell 0 doubles as the mark for a unit that has not been placed, which is what makes the
    // order look for a spot.
    ASSERT_EQ(unit->WorkerLocation()->MapLocation(), 0);
    HomeTesting::RecordingHome twin;
    // Copied after the worker is made and before the status changes, so only the draws of the
    // search count.
    twin.CopyRandom(h.home());
    ProdHome::OrderOf(unit)->ChangeStatus(c.status);
    const int32_t mapCell = unit->WorkerLocation()->MapLocation();
    if (c.walled) {
      // Each try draws a building and a door; it gives up after the cap.
      for (int32_t i = 0; i < 2 * ConfigTools::MaxRandomCount; ++i) twin.RandomRange(0, 2);
      EXPECT_EQ(mapCell, 0);
      // The drawn values are thrown away and only the seeds compared, so this checks how many
      // draws were made: two for each try, up to the cap and no further.
      EXPECT_EQ(h.home().GetRandomSeed(), twin.GetRandomSeed());
    } else {
      EXPECT_NE(mapCell, 0);
      EXPECT_LE(ProdRings(h.home(), mapCell, building->Location()->GetMapGridByAreaIndex(2)), 3);
    }
    // The facing is the same whether or not a place was found.
    EXPECT_EQ(unit->Force(), ForceEnum::ForceRight);
  }
}

// Removes a worker while a route answer and an animation's end are both still due, then lets the
// two arrive.
TEST(ProdOrderTest, LateRouteAnswersAndAnimationTriggersAfterTheWorkerLeftDoNothing) {
  ProdHome h;
  h.Build(kBuildingId, kWorkshop, 3, 3);
  const auto record = h.Record(501, kBuildingId);
  h.workers()->DispatchProductionWorker(record, Phot::UnitStatus_Work, -1, -1, true, false);
  const auto unit = h.Unit(501);  // held by the test past its removal
  std::vector<ProdAct> acts;
  ProdRecordActs(h, unit, acts);
  while (acts.empty()) h.clock.Tick(kStep);  // the work animation runs
  const auto order = ProdHome::OrderOf(unit);
  ASSERT_NE(order, nullptr);
  order->ToStroll();  // a route is asked for
  // Noted while the route is still unanswered, as the clock has not moved since it was asked for;
  // the answer comes after the worker has left.
  const int32_t cell = unit->WorkerLocation()->LogicLocation();
  h.workers()->ProductionWorkerJobFinish(501, false);
  ASSERT_EQ(h.Unit(501), nullptr);

  const size_t heard = acts.size();
  // Three seconds, well past the 1200 ms of the work animation, so its end falls inside the loop.
  for (int i = 0; i < 300; ++i) {
    h.clock.Tick(kStep);
    // The home no longer lists the unit and so does not step it; the test does so itself to let
    // the animation's end fire.
    unit->Update(h.clock.Now(), 0);  // its animation status still runs out
  }
  EXPECT_EQ(acts.size(), heard);
  EXPECT_FALSE(unit->Status()->IsMove());
  EXPECT_EQ(unit->WorkerLocation()->LogicLocation(), cell);
  EXPECT_TRUE(h.Ids().empty());
}

}  // namespace
