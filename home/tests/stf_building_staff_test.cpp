// A building's staff: the figures its staff entries place inside it, their
// in-building orders (spot, facing, leisure state, routine), the building
// worker component's lookups, and the drag notices of the worker registry.
// Rows come from testdata/home/home_config.json: base row 26 (upgrade 2601)
// has three staff entries, the last two with a routine ("ActSet").

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "config/config_records.h"
#include "config/config_tools.h"
#include "home/base_worker_order.h"
#include "home/building_location_comp.h"
#include "home/home_building_de.h"
#include "home/home_building_worker_comp.h"
#include "home/home_construction_comp.h"
#include "home/home_map_block_comp.h"
#include "home/home_map_event.h"
#include "home/home_map_order_groups_comp.h"
#include "home/home_worker_comp.h"
#include "home/home_worker_unit.h"
#include "home/in_building_order.h"
#include "home/testing/home_fixtures.h"
#include "home/testing/worker_fixtures.h"
#include "home/tests/bld_fake_home_config.h"
#include "home/unit_order_groups.h"
#include "home/worker_action_set.h"
#include "home/worker_actions.h"
#include "home/worker_unit_comps.h"
#include "home/worker_unit_location_comp.h"
#include "map/unit_avatar_comp.h"
#include "map/unit_status_comp.h"
#include "platform/engine/engine_log.h"

namespace {

using HomeTesting::DrawTwin;
using HomeTesting::HomeTestWorld;
using HomeTesting::WorkerHomeClock;
using ForceEnum = MapBasicData::ForceEnum;
using StatusEnum = BuildingStatusComp::StatusEnum;

constexpr int32_t kStfStaffed = 2601;  // three staff entries
constexpr int32_t kStfBare = 301;      // no staff entries
// The home is an open map of ten rows of twelve '.' cells, so the buildings filed below at columns
// 1 to 6 lie well inside it.
constexpr int32_t kStfWidth = 12;

// Records the drag notices an order hears.
class StfRecordingOrder : public BaseWorkerOrder {
 public:
  // The target id decides which drag notices this order hears. The drag test makes one for the
  // dragged building, one for another building and one with 0, for no building.
  StfRecordingOrder(PlayerHome* home, int64_t buildingId) : BaseWorkerOrder(home) { targetBuildingId = buildingId; }
  void OnWaitBuildingDrag() override { ++waits; }
  // Unlike the wait notice, the cancel notice carries a building id, so the ids are kept rather
  // than a count. That shows which building was announced as well as how often.
  void OnCancelWaitBuildingDrag(int64_t buildingId) override { cancels.push_back(buildingId); }
  int waits = 0;
  std::vector<int64_t> cancels;
};

// GoogleTest builds a new fixture for each test, so the home, its worker registry and its clock
// start fresh. Tests file buildings through File and then read the staff through the building's
// worker component and the home's registry.
class StfStaffTest : public ::testing::Test {
 protected:
  // The config goes in before the home is made and before a building is filed, because staff
  // entries are read from it. The clock comes last, since it is built on both the world and the
  // home.
  void SetUp() override {
    FakeHomeConfig::Install();
    home = HomeTesting::MakeAsciiHome(HomeTesting::Rows(10, std::string(kStfWidth, '.')));
    clock = std::make_unique<WorkerHomeClock>(world, *home);
  }
  // The hook is a global that outlives the test, and one test sets it to a lambda holding a
  // reference to a local vector. Left in place, it would dangle when the next test files a
  // building.
  void TearDown() override { ConfigTools::ParseRoleActions = nullptr; }

  // A server building at map cell (col, row), filed (and so enabled).
  HomeBuildingDE::Ref File(int64_t id, int32_t upgrade, int32_t col, int32_t row, bool isLocal = false) {
    auto building = HomeBuildingDE::CreateExistBuilding(*home, id, upgrade, col, row, isLocal);
    home->Constrcution()->AppendBuilding(building, nullptr);
    return building;
  }
  HomeWorkerComp& Workers() { return *home->Worker(); }
  std::shared_ptr<HomeWorkerUnit> Unit(int64_t id) { return Workers().GetWorkerUnitByUid(id); }
  // Resolves the building's staff ids through the home's registry, in list order, so index i holds
  // the figure with worker number i + 1. An id the registry no longer knows yields a null entry,
  // so callers that remove units should take this list first.
  std::vector<std::shared_ptr<HomeWorkerUnit>> Staff(const HomeBuildingDE& building) {
    std::vector<std::shared_ptr<HomeWorkerUnit>> units;
    for (const int64_t id : building.WorkerComp()->InBuildingWorkersId()) units.push_back(Unit(id));
    return units;
  }
  // Where a figure put on `logic` without an offset stands.
  Platform::Engine::Vector3 PlainPos(int32_t logic) {
    // Subtracting this probe's position from a staff figure's position on the same logic cell
    // leaves just the view offset, so the tests need no knowledge of how cells map to world
    // coordinates.
    auto probe = BaseMapUnit::Create<HomeWorkerUnit>(99'999, *home);
    probe->WorkerLocation()->SetLocation(logic);
    return probe->WorkerLocation()->LocationPos();
  }

  // Members are destroyed in reverse order: the clock goes before the home and the world it was
  // built on. Keep this declaration order.
  HomeTestWorld world;
  std::unique_ptr<HomeTesting::RecordingHome> home;
  std::unique_ptr<WorkerHomeClock> clock;
};

TEST_F(StfStaffTest, EntriesMakeNumberedFiguresOnTheirSpots) {
  const auto building = File(50, kStfStaffed, 2, 2);
  HomeBuildingWorkerComp& comp = *building->WorkerComp();
  const auto staff = Staff(*building);
  ASSERT_EQ(staff.size(), 3u);
  EXPECT_TRUE(comp.HasInBuildingWorker());
  // The comparison covers order too: the general worker list and the staff list start out with the
  // same ids in the same sequence.
  EXPECT_EQ(comp.AllWorkers(), comp.InBuildingWorkersId());
  EXPECT_EQ(Workers().AllWorkers().size(), 3u);

  // One row per staff entry, in entry order. The test relies on that order to pair a row with a
  // figure and its worker number.
  const struct {
    int32_t unitCid;
    const char* skin;
    int32_t area, sub;   // staff position
    float dx, dy;        // view offset
    ForceEnum facing;
    bool routine;
  } cases[] = {
      {7001, "default", 3, 4, 0.25f, 0.0f, ForceEnum::ForceRight, false},
      {7002, "apron", 0, 0, 0.0f, -0.5f, ForceEnum::ForceLeft, true},
      {7003, "cap", 1, 8, 0.0f, 0.0f, ForceEnum::ForceLeft, true},
  };
  // Logic cells are numbered row by row, so adding L moves one row down and adding 1 moves one
  // column right.
  const int32_t L = HomeMapBlockComp::LogicMaxCol;
  for (int32_t i = 0; i < 3; ++i) {
    const auto& c = cases[i];
    const auto& unit = staff[static_cast<size_t>(i)];
    ASSERT_NE(unit, nullptr) << i;
    EXPECT_EQ(unit->UnitInfoComp()->GetWorkerType(), WorkerType::BuildingShow) << i;
    EXPECT_EQ(unit->Avatar()->UnitCid(), c.unitCid) << i;
    EXPECT_EQ(unit->Avatar()->SkinName().str(), c.skin) << i;
    const auto order = InBuildingOrder::Of(*unit);
    ASSERT_NE(order, nullptr) << i;
    EXPECT_EQ(order->WorkerNumber(), i + 1) << i;
    EXPECT_EQ(order->TargetBuildingID(), 50) << i;
    EXPECT_EQ(comp.GetInBuildingWorker(i + 1), unit) << i;
    // No parse hook is set in this test, so a routine's existence depends on the staff entry alone
    // and not on whether something fills it.
    EXPECT_EQ(order->ActionSet() != nullptr, c.routine) << i;
    // The sub cell counts row by row inside the area cell's 3 x 3 logic cells.
    const int32_t topLeft = home->HomeBlockComp()->MapToLTLogic(building->Location()->GetMapGridByAreaIndex(c.area));
    // For sub cell 8 this gives 8 / 3 = 2 rows down and 8 % 3 = 2 columns right, the bottom right
    // cell of the area. Sub cell 0 stays on the top left cell.
    const int32_t logic = topLeft + (c.sub / 3) * L + c.sub % 3;
    const WorkerUnitLocationComp& loc = *unit->WorkerLocation();
    EXPECT_EQ(loc.LogicLocation(), logic) << i;
    EXPECT_FLOAT_EQ(loc.LocationPos().x - PlainPos(logic).x, c.dx) << i;
    EXPECT_FLOAT_EQ(loc.LocationPos().y - PlainPos(logic).y, c.dy) << i;
    EXPECT_EQ(loc.Force(), c.facing) << i;
    // An idle building shows its staff at leisure.
    EXPECT_EQ(order->OrderUnitState(), ViewOrderUnitState::Idle) << i;
  }
  // Sub cell 4 is one row and one column from the area cell's top-left one.
  const int32_t firstTopLeft = home->HomeBlockComp()->MapToLTLogic(building->Location()->GetMapGridByAreaIndex(3));
  // Spelled out without the division and remainder used in the loop, so a mistake in that formula
  // cannot hide here.
  EXPECT_EQ(staff[0]->WorkerLocation()->LogicLocation(), firstTopLeft + L + 1);
  // Worker numbers run from 1 to 3 for this staff. A number past the end gives null instead of
  // failing.
  EXPECT_EQ(comp.GetInBuildingWorker(4), nullptr);
}

TEST_F(StfStaffTest, LocalBuildingsAndBuildingsWithoutEntriesHaveNoStaff) {
  // Same upgrade row as the staffed building in the other tests, so the local flag alone accounts
  // for the missing staff.
  const auto local = File(50, kStfStaffed, 2, 2, true);
  const auto bare = File(51, kStfBare, 6, 2);
  for (const auto& building : {local, bare}) {
    EXPECT_FALSE(building->WorkerComp()->HasInBuildingWorker()) << building->InstanceId();
    EXPECT_FALSE(building->WorkerComp()->HasWorkers()) << building->InstanceId();
  }
  // The registry is checked as well, so a figure created but not listed by its building would
  // still be noticed.
  EXPECT_TRUE(Workers().AllWorkers().empty());
}

TEST_F(StfStaffTest, EveryEnablingMakesANewStaff) {
  const auto building = File(50, kStfStaffed, 2, 2);
  const auto first = building->WorkerComp()->InBuildingWorkersId();
  // Filing has already enabled the building once. Enabling it again without disabling it first
  // still creates a second staff.
  building->SetEnable(true);
  const auto second = building->WorkerComp()->InBuildingWorkersId();
  ASSERT_EQ(second.size(), 3u);
  for (const int64_t id : second) EXPECT_EQ(std::count(first.begin(), first.end(), id), 0) << id;
  // The older three stay filed with the component and the registry, giving 3 + 3 = 6, while the
  // staff list is replaced and holds just the newer three.
  EXPECT_EQ(building->WorkerComp()->AllWorkers().size(), 6u);
  EXPECT_EQ(Workers().AllWorkers().size(), 6u);
  // Only the newer staff follows the status, once per enabling's listener.
  std::vector<bool> heard;
  Unit(second[0])->WorkerOperate()->AddListener(OnVisibleLeisureHandler{[&heard](bool v) { heard.push_back(v); }});
  building->StatusComp()->ChangeStatus(StatusEnum::Working);
  // Two enablings left two status listeners, and both address the current staff. One change to
  // Working therefore reaches this figure twice.
  EXPECT_EQ(heard, (std::vector<bool>{false, false}));
  for (const int64_t id : first) EXPECT_EQ(InBuildingOrder::Of(*Unit(id))->OrderUnitState(), ViewOrderUnitState::Idle);
  for (const int64_t id : second)
    EXPECT_EQ(InBuildingOrder::Of(*Unit(id))->OrderUnitState(), ViewOrderUnitState::Working);
  // Lookup by number goes through the current staff list, so number 1 is the newer figure even
  // though an older one with that number still exists.
  EXPECT_EQ(building->WorkerComp()->GetInBuildingWorker(1), Unit(second[0]));
}

TEST_F(StfStaffTest, StatusChangesSwitchEveryFigureOnce) {
  const auto building = File(50, kStfStaffed, 2, 2);
  // Sized up front because the handlers keep a reference to it and write to leisure[i]. They are
  // attached after filing, so the initial leisure state is not recorded.
  std::vector<std::vector<bool>> leisure(3);
  const auto staff = Staff(*building);
  for (size_t i = 0; i < staff.size(); ++i)
    staff[i]->WorkerOperate()->AddListener(OnVisibleLeisureHandler{[&leisure, i](bool v) { leisure[i].push_back(v); }});
  const struct {
    StatusEnum status;
    ViewOrderUnitState state;
    // The lists are cumulative: the second step expects {false, true}, which is the earlier notice
    // plus one new one. The third repeats that list, proving that setting the same status adds
    // nothing.
    std::vector<bool> heard;  // by each figure, since the start
  } steps[] = {
      {StatusEnum::Working, ViewOrderUnitState::Working, {false}},
      {StatusEnum::Idle, ViewOrderUnitState::Idle, {false, true}},
      {StatusEnum::Idle, ViewOrderUnitState::Idle, {false, true}},  // unchanged: no notice
  };
  for (const auto& step : steps) {
    building->StatusComp()->ChangeStatus(step.status);
    for (size_t i = 0; i < staff.size(); ++i) {
      EXPECT_EQ(InBuildingOrder::Of(*staff[i])->OrderUnitState(), step.state) << i;
      EXPECT_EQ(leisure[i], step.heard) << i;
    }
  }
  // A figure dispatched to a working building starts working.
  building->StatusComp()->ChangeStatus(StatusEnum::Working);
  // The last argument is the id wanted for the new unit, and it comes back as the result. The
  // status is already Working, so the figure must take its state from the building at dispatch
  // rather than from a later change.
  const int64_t id = Workers().DispatchBuildingShowWorker(7009, "x", 50, 9, nullptr, 1, 777);
  EXPECT_EQ(id, 777);
  EXPECT_EQ(InBuildingOrder::Of(*Unit(777))->OrderUnitState(), ViewOrderUnitState::Working);
}

TEST_F(StfStaffTest, FindWorkerDropsVanishedIdsAndViewsFollowTheRealValidMark) {
  const auto building = File(50, kStfStaffed, 2, 2);
  HomeBuildingWorkerComp& comp = *building->WorkerComp();
  const auto staff = Staff(*building);
  // Unit 900 stands in the home but is not staff. Its View type and its filing with the component
  // are what tie it to the building's valid mark.
  auto view = HomeTesting::PlaceWorkerOnLogic(*home, 900, 0);
  view->UnitInfoComp()->SetWorkerType(WorkerType::View, 0);
  comp.AppendWorker(900);
  comp.AppendWorker(900);  // filed once
  // This takes the unit out of the home's registry, but the component is not told. Its id stays in
  // the component's list until a lookup finds that it no longer resolves.
  Workers().RemoveWorkerUnit(staff[1]);

  // Must run before the AllWorkers check below, because this search is what drops the vanished id
  // from the list.
  const auto shown = comp.FindWorker(WorkerType::BuildingShow);
  ASSERT_NE(shown, nullptr);
  EXPECT_EQ(*shown, (std::vector<std::shared_ptr<HomeWorkerUnit>>{staff[0], staff[2]}));
  EXPECT_EQ(comp.AllWorkers(), (std::vector<int64_t>{staff[0]->ID(), staff[2]->ID(), 900}));
  // No match is reported as a null list, not an empty one, so callers have to test the pointer
  // before reading it.
  EXPECT_EQ(comp.FindWorker(WorkerType::Fisherman), nullptr);
  // The staff list itself keeps the vanished id.
  EXPECT_EQ(comp.InBuildingWorkersId().size(), 3u);
  // Number 2 still has its id in the staff list, but the id resolves to no unit, so the result is
  // null. The third figure does not move up into its place.
  EXPECT_EQ(comp.GetInBuildingWorker(2), nullptr);

  building->SetIsRealValid(false);
  EXPECT_FALSE(view->IsValid());
  EXPECT_FALSE(comp.BuildingValid());
  EXPECT_TRUE(staff[0]->IsValid()) << "only view workers follow the mark";
  building->SetIsRealValid(true);
  EXPECT_TRUE(view->IsValid());

  // Removes the id from the component alone; the unit stays in the home. That is why 900 survives
  // the disposal below and is absent from the removal event.
  comp.RemoveWorker(900);
  EXPECT_EQ(comp.FindWorker(WorkerType::View), nullptr);
  // Disposal removes the filed units from the home in one list event.
  building->OnDispose();
  clock->Tick(0);  // events reach the recorder at the late step
  const auto lists = home->EventsOf<HomeMapEvent::WorkerUnitRemoveListEvent>();
  // A count of one also shows that the earlier single removal of staff[1] raised no event of this
  // list type.
  ASSERT_EQ(lists.size(), 1u);
  EXPECT_EQ(lists[0]->WorkerUnitUidList, (std::vector<int64_t>{staff[0]->ID(), staff[2]->ID()}));
  EXPECT_EQ(Unit(staff[0]->ID()), nullptr);
  EXPECT_EQ(Unit(staff[2]->ID()), nullptr);
  EXPECT_NE(Unit(900), nullptr);
  EXPECT_FALSE(comp.HasWorkers());
}

TEST_F(StfStaffTest, FindRandomWorkerUnitNearestWithinTheLimitOrDrawn) {
  const auto building = File(51, kStfBare, 6, 2);
  HomeBuildingWorkerComp& comp = *building->WorkerComp();
  const int32_t L = HomeMapBlockComp::LogicMaxCol;
  // Logic column 10, row 10. This leaves room for the offsets on both sides, so the unit placed
  // six cells to the left stays in the same row.
  const int32_t target = 10 + 10 * L;
  // Six and eight cells away (Manhattan), then another one six away.
  HomeTesting::PlaceWorkerOnLogic(*home, 901, target + 8);
  // Distances from the target are 8 for 901, 3 + 3 = 6 for 902 and 6 for 903. The tie between the
  // last two goes to 902, which was appended first.
  HomeTesting::PlaceWorkerOnLogic(*home, 902, target + 3 + 3 * L);
  HomeTesting::PlaceWorkerOnLogic(*home, 903, target - 6);
  for (const int64_t id : {901, 902, 903}) comp.AppendWorker(id);
  const struct {
    int32_t limit;
    // Limit 5 excludes all three units. Limit 6 finds 902, so the limit is inclusive, and limit
    // 100 still returns the nearest rather than an arbitrary unit in range.
    int64_t expected;  // 0: none
  } cases[] = {{5, 0}, {6, 902}, {100, 902}};
  for (const auto& c : cases) {
    const auto found = comp.FindRandomWorkerUnit(target, c.limit);
    EXPECT_EQ(found != nullptr ? found->ID() : 0, c.expected) << c.limit;
  }
  for (int draw = 0; draw < 4; ++draw) {
    // The twin foretells the home's next draw. It is made anew in each round, before the call,
    // because the call itself takes a draw from the home.
    DrawTwin twin(*home);
    const int64_t expected = 901 + twin.Next(3);
    // A negative target switches from nearest to drawn, and the limit of 0 then has no effect. A
    // draw of 0, 1 or 2 picks 901, 902 or 903, the order in which they were appended.
    EXPECT_EQ(comp.FindRandomWorkerUnit(-1, 0)->ID(), expected) << draw;
  }
}

TEST_F(StfStaffTest, RoutinesAreFilledByTheHookStartedAndSteppedByTheOrder) {
  std::vector<int32_t> asked;
  // The hook has to be in place before the building is filed, since routines are created and
  // filled during filing.
  ConfigTools::ParseRoleActions = [&asked](int32_t configId, CommonLang::Ref<WorkerActionSet> set) {
    asked.push_back(configId);
    auto idle = std::make_shared<ActionIdle>(set);
    idle->idleMS = configId * 10;  // 310 and 320 ms
    set->AppendAction(idle);
    return CommonLang::Ref<CommonLang::List<CommonLang::Ref<WorkerAction>>>();
  };
  const auto building = File(50, kStfStaffed, 2, 2);
  // Two requests for three figures: the first staff entry has no routine, so the hook is not asked
  // about it.
  EXPECT_EQ(asked, (std::vector<int32_t>{31, 32}));
  const auto staff = Staff(*building);
  // Starts at 1 because the figure at index 0 has no action set.
  for (size_t i = 1; i < 3; ++i) {
    const auto set = InBuildingOrder::Of(*staff[i])->ActionSet();
    ASSERT_NE(set, nullptr) << i;
    EXPECT_EQ(set->GetHomeWorkerUnit(), staff[i]) << i;
    EXPECT_EQ(set->AllActions().size(), 1u) << i;
    // The clock has not ticked yet, so filing the building is enough to start the routines.
    EXPECT_TRUE(set->IsPlay()) << i;
  }
  // The home's logic step reaches each routine through its figure's order.
  clock->Tick(310);
  // 310 ms use up the first idle action completely and put its set into cooldown, while the second
  // still has 320 - 310 = 10 ms left. The next tick of 10 ms ends that one too.
  EXPECT_TRUE(InBuildingOrder::Of(*staff[1])->ActionSet()->IsCD());
  EXPECT_TRUE(InBuildingOrder::Of(*staff[2])->ActionSet()->IsPlay());
  clock->Tick(10);
  EXPECT_TRUE(InBuildingOrder::Of(*staff[2])->ActionSet()->IsCD());

  // Without the hook a routine is still made and started, empty.
  ConfigTools::ParseRoleActions = nullptr;
  const auto other = File(52, kStfStaffed, 6, 6);
  const auto set = InBuildingOrder::Of(*Staff(*other)[1])->ActionSet();
  ASSERT_NE(set, nullptr);
  EXPECT_TRUE(set->AllActions().empty());
  EXPECT_TRUE(set->IsPlay());
}

TEST_F(StfStaffTest, DragNoticesReachTheOrdersAndAFinishedDragPutsTheStaffBack) {
  ConfigTools::ParseRoleActions = [](int32_t, CommonLang::Ref<WorkerActionSet> set) {
    auto idle = std::make_shared<ActionIdle>(set);
    // Far longer than the 300 ms ticked in this test, so a routine found in cooldown at the end
    // was put there by the drag and did not simply run out.
    idle->idleMS = 5000;
    set->AppendAction(idle);
    return CommonLang::Ref<CommonLang::List<CommonLang::Ref<WorkerAction>>>();
  };
  const auto dragged = File(60, kStfStaffed, 1, 1);
  const auto still = File(61, kStfStaffed, 6, 5);
  const auto draggedStaff = Staff(*dragged);
  const auto stillStaff = Staff(*still);
  std::vector<std::shared_ptr<StfRecordingOrder>> listeners;
  // The units get ids 970, 971 and 910. Their orders aim at the dragged building, the other
  // building and no building, in that order.
  for (const int64_t target : {60, 61, 0}) {
    auto unit = HomeTesting::PlaceWorkerOnLogic(*home, 910 + target, 0);
    auto order = std::make_shared<StfRecordingOrder>(home.get(), target);
    home->OrderComp()->FileGroup(unit, order)->Start();
    listeners.push_back(order);
  }
  // Both spots are noted before anything moves, as they are the reference for where figures should
  // or should not end up.
  const int32_t spot = draggedStaff[0]->WorkerLocation()->LogicLocation();
  const int32_t stillSpot = stillStaff[0]->WorkerLocation()->LogicLocation();
  const int32_t L = HomeMapBlockComp::LogicMaxCol;
  // One figure walks off; one of the other building steps aside.
  InBuildingOrder::Of(*draggedStaff[0])->UnitMoveToNotBlock(draggedStaff[0], spot + 9 * L, 300);
  clock->Tick(0);
  clock->Tick(300);
  // Guards the later check that the walk has stopped, which would prove nothing if the figure had
  // not been walking when the drag began.
  ASSERT_TRUE(draggedStaff[0]->Status()->IsMove());
  draggedStaff[2]->WorkerLocation()->SetLocation(spot + 5 * L);
  stillStaff[0]->WorkerLocation()->SetLocation(stillSpot + 2);

  Workers().StartDragBuilding(*dragged);
  EXPECT_EQ(listeners[0]->waits, 1);
  // The wait notice goes by target: orders aimed at another building or at none do not hear it.
  EXPECT_EQ(listeners[1]->waits, 0);
  EXPECT_EQ(listeners[2]->waits, 0);

  Workers().StopDragBuilding(*dragged);
  // The cancel notice, by contrast, reaches all three orders with the dragged building's id. An
  // order must compare that id with its own target before acting on it.
  for (const auto& listener : listeners) EXPECT_EQ(listener->cancels, (std::vector<int64_t>{60}));
  EXPECT_FALSE(draggedStaff[0]->Status()->IsMove());
  // The figure was stopped in mid-walk and set back on its own spot, not left where the walk had
  // brought it.
  EXPECT_EQ(draggedStaff[0]->WorkerLocation()->LogicLocation(), spot);
  // The third entry stands in area cell 1, sub cell 8. Division and multiplication run left to
  // right, so the offset is 2 * L + 2.
  EXPECT_EQ(draggedStaff[2]->WorkerLocation()->LogicLocation(),
            home->HomeBlockComp()->MapToLTLogic(dragged->Location()->GetMapGridByAreaIndex(1)) + 8 / 3 * L + 8 % 3);
  // The routines of the dragged building pause; the other building's do not.
  EXPECT_TRUE(InBuildingOrder::Of(*draggedStaff[1])->ActionSet()->IsCD());
  EXPECT_TRUE(InBuildingOrder::Of(*stillStaff[1])->ActionSet()->IsPlay());
  // Still two cells off its spot, which shows that putting the staff back is limited to the
  // building that was dragged.
  EXPECT_EQ(stillStaff[0]->WorkerLocation()->LogicLocation(), stillSpot + 2);
}

TEST_F(StfStaffTest, DoorFiguresStandOnTheDoorAndTakenIdsAreKept) {
  const auto building = File(51, kStfBare, 6, 2);
  // A door position takes the place of a staff position. The order holds this same object, which
  // the pointer comparison below relies on, and its PosInfo stays null.
  auto door = std::make_shared<DoorPos>();
  door->doorConfigIndex = 0;
  const auto unit = Workers().DispatchInBuildingWorker(WorkerType::BuildingShow, 7100, 51, door, 920);
  ASSERT_NE(unit, nullptr);
  EXPECT_EQ(unit->WorkerLocation()->LogicLocation(), building->GetDoorLogicGridByWallConfigIndex(0));
  EXPECT_EQ(unit->Avatar()->UnitCid(), 7100);
  const auto order = InBuildingOrder::Of(*unit);
  ASSERT_NE(order, nullptr);
  EXPECT_EQ(order->Door(), door);
  EXPECT_EQ(order->PosInfo(), nullptr);

  // Created after the first dispatch, so the single entry expected at the end comes from the
  // second one.
  Platform::Engine::LogCapture log;
  // Id 920 is already taken, so the existing unit is returned and the new type, unit cid and
  // missing door are ignored. Callers cannot use a repeated dispatch to change a figure, and the
  // returned unit may differ from what they asked for.
  const auto again = Workers().DispatchInBuildingWorker(WorkerType::Fisherman, 7200, 51, nullptr, 920);
  EXPECT_EQ(again, unit);
  EXPECT_EQ(unit->UnitInfoComp()->GetWorkerType(), WorkerType::BuildingShow);
  EXPECT_EQ(unit->Avatar()->UnitCid(), 7100);
  EXPECT_EQ(InBuildingOrder::Of(*unit), order);
  EXPECT_EQ(log.Entries().size(), 1u);
}

}  // namespace
