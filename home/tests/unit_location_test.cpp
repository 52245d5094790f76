// The worker location component: placement on logic and map cells, offsets,
// walking steps, facing, depth and sorting orders, its hooks; and the
// strolling speed.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "config/config_main.h"
#include "config/constant_config.h"
#include "home/building_location_comp.h"
#include "home/home_building_de.h"
#include "home/home_construction_comp.h"
#include "home/home_map_block_comp.h"
#include "home/home_worker_unit.h"
#include "home/tests/bld_home_fixture.h"
#include "home/worker_move_status.h"
#include "home/worker_unit_location_comp.h"
#include "map/base_map.h"
#include "map/unit_status_comp.h"

namespace {

using BldTesting::BldHome;
using BldTesting::BldLand;
using Force = MapBasicData::ForceEnum;
using Vec3 = Platform::Engine::Vector3;

// The fixture keeps one worker on a 12 by 12 land and hooks recording listeners onto his location
// component, so a test calls the component and then reads what the hooks were told. Members are
// built in the order written: grid refers into h, the worker needs h.home, and loc refers into the
// worker. The listeners are added in the constructor body, when the vectors they fill already
// exist. Expected depths come from Depth, which asks the map and the grid, not the component under
// test.
class UnitLocationTest : public ::testing::Test {
 protected:
  UnitLocationTest() {
    // The whole-number depth is kept in the float z of a Vec3, so tests compare it with a cast
    // depth.
    loc.AddListener(SetLogicLocationHandler{[this](const Vec3& pos, int32_t z) {
      synced.push_back({pos.x, pos.y, static_cast<float>(z)});
    }});
    loc.AddListener(MoveToLogicLocationHandler{[this](const Vec3&, const Vec3& to, int32_t ms, Force f, int32_t z) {
      moves.push_back({to.x, to.y, ms, f, z});
    }});
    loc.AddListener(ChangeForceHandler{[this](Force f) { forces.push_back(f); }});
    loc.AddListener(MoveFinishedHandler{[this] { ends.push_back("finished"); }});
    loc.AddListener(StopMoveHandler{[this] { ends.push_back("stopped"); }});
  }

  // Adds the base depth of the map cell that holds the logic cell and the logic cell's index
  // inside that map cell.
  int32_t Depth(int32_t logic) const {
    const int32_t cell = grid.LogicToMap(logic);
    return h.home.GetMapBasicData()->ZV1_1(cell) + grid.IndexOfInMapGrid(cell, logic);
  }
  std::shared_ptr<HomeBuildingDE> Build(int64_t id, int32_t config, int32_t col, int32_t row) {
    auto building = HomeBuildingDE::CreateExistBuilding(h.home, id, config, col, row, false);
    h.home.Constrcution()->AppendAreaBuilding(building);
    return building;
  }

  struct Move {
    float x, y;
    int32_t ms;
    Force force;
    int32_t z;
  };
  BldHome h{BldLand(12, 12)};
  HomeMapBlockComp& grid = *h.home.HomeBlockComp();
  std::shared_ptr<HomeWorkerUnit> worker = BaseMapUnit::Create<HomeWorkerUnit>(3, h.home);
  WorkerUnitLocationComp& loc = *worker->WorkerLocation();
  std::vector<Vec3> synced;
  std::vector<Move> moves;
  std::vector<Force> forces;
  std::vector<std::string> ends;
};

TEST_F(UnitLocationTest, PlacementOnLogicAndMapCells) {
  // A map cell spans three logic cells each way, so logic column 13 lies in map column 4 (13 / 3)
  // and logic row 10 in map row 3 (10 / 3), fractions dropped.
  const int32_t logic = HomeMapBlockComp::LogicIndex(13, 10);
  loc.SetLocation(logic);
  const Vec3 at = grid.LogicPos3(logic);
  EXPECT_EQ(loc.LogicLocation(), logic);
  EXPECT_EQ(loc.MapLocation(), grid.LogicToMap(logic));
  EXPECT_EQ(loc.MapCol(), 4);
  EXPECT_EQ(loc.MapRow(), 3);
  EXPECT_EQ(loc.Zorder(), Depth(logic));
  EXPECT_FLOAT_EQ(loc.LocationPos().x, at.x);
  EXPECT_FLOAT_EQ(loc.LocationPos().y, at.y);
  // An ASSERT, because the next check reads the first element.
  ASSERT_EQ(synced.size(), 1u);
  EXPECT_FLOAT_EQ(synced[0].z, static_cast<float>(Depth(logic)));

  const MapBasicData& basic = *h.home.GetMapBasicData();
  // The two passes use different columns, 6 and 7, so the second cannot succeed on what the first
  // left behind.
  for (const bool drag : {false, true}) {
    SCOPED_TRACE(drag ? "OnDrag" : "SetMapLocation");
    const int32_t cell = basic.ToIndex(drag ? 7 : 6, 5);
    if (drag)
      loc.OnDrag(7, 5);
    else
      loc.SetMapLocation(cell);
    EXPECT_EQ(loc.MapLocation(), cell);
    // A map cell has no single logic cell of its own; the component takes the middle one, and the
    // depth follows from that.
    EXPECT_EQ(loc.LogicLocation(), grid.MapToMiddleLogic(cell));
    EXPECT_EQ(loc.Zorder(), Depth(grid.MapToMiddleLogic(cell)));
    EXPECT_FLOAT_EQ(loc.LocationPos().x, basic.PosX(cell));
    EXPECT_FLOAT_EQ(loc.LocationPos().y, basic.PosY(cell));
  }
  // One call from the logic cell and one from each pass of the loop. Placing tells only this hook,
  // never the walking one.
  EXPECT_EQ(synced.size(), 3u);
  EXPECT_TRUE(moves.empty());
}

TEST_F(UnitLocationTest, OffsetsShiftThePositionAndTheDepthByTheWholePartOfZ) {
  const int32_t logic = HomeMapBlockComp::LogicIndex(10, 10);
  struct Row {
    float z;
    int32_t depth;
  };
  // The fraction of z is cut off towards zero: 2.9 adds 2, and -2.9 takes away 2, where rounding
  // down would take away 3. With 0.99 the depth does not change.
  for (const Row row : {Row{2.9f, 2}, Row{-2.9f, -2}, Row{0.99f, 0}}) {
    SCOPED_TRACE(row.z);
    // Cleared for each row, so that the indexes below count this row's calls alone.
    synced.clear();
    loc.SetLogicGridIndexByOffset(logic, Vec3{0.5f, -0.25f, row.z});
    const Vec3 at = grid.LogicPos3(logic);
    EXPECT_FLOAT_EQ(loc.LocationPos().x, at.x + 0.5f);
    EXPECT_FLOAT_EQ(loc.LocationPos().y, at.y - 0.25f);
    EXPECT_EQ(loc.Zorder(), Depth(logic) + row.depth);
    ASSERT_EQ(synced.size(), 2u) << "placed, then shifted";
    EXPECT_FLOAT_EQ(synced[1].x, at.x + 0.5f);
    EXPECT_FLOAT_EQ(synced[1].z, static_cast<float>(Depth(logic) + row.depth));
  }
  const int32_t cell = h.home.GetMapBasicData()->ToIndex(5, 5);
  // The same cut applies when a map cell is given: 3.5 adds 3 to the depth of the cell's middle
  // logic cell.
  loc.SetMapLocationByOffset(cell, 1.0f, 2.0f, 3.5f);
  EXPECT_FLOAT_EQ(loc.LocationPos().x, h.home.GetMapBasicData()->PosX(cell) + 1.0f);
  EXPECT_EQ(loc.Zorder(), Depth(grid.MapToMiddleLogic(cell)) + 3);
}

TEST_F(UnitLocationTest, StepsTakeTheFacingSilentlyAndSetForceOnlyTellsChanges) {
  const int32_t from = HomeMapBlockComp::LogicIndex(10, 10), to = from + 1;
  loc.SetLocation(from);
  const int32_t depthBefore = loc.Zorder();
  // The 99 passed last does not become the depth: both the component and the hook end up with the
  // depth of the target cell.
  loc.MoveToLocation(from, to, 450, Force::ForceRightDown, 99);
  EXPECT_EQ(loc.MoveLastLocation(), from);
  // During a step the worker still counts as standing on the cell he leaves; the target is held
  // apart as the next location.
  EXPECT_EQ(loc.LogicLocation(), from);
  EXPECT_EQ(loc.MoveNextLocation(), to);
  EXPECT_EQ(loc.LastZOrder(), depthBefore);
  EXPECT_EQ(loc.Zorder(), Depth(to));
  EXPECT_EQ(loc.Force(), Force::ForceRightDown);
  // A new worker faces right, and the step moves that facing into LastForce without calling the
  // facing hook.
  EXPECT_EQ(loc.LastForce(), Force::ForceRight);
  EXPECT_TRUE(forces.empty());
  ASSERT_EQ(moves.size(), 1u);
  EXPECT_FLOAT_EQ(moves[0].x, grid.LogicPos3(to).x);
  EXPECT_EQ(moves[0].ms, 450);
  EXPECT_EQ(moves[0].force, Force::ForceRightDown);
  EXPECT_EQ(moves[0].z, Depth(to));

  // Walking to a bare position takes a fixed time and leaves the logic cell alone, yet the depth
  // is already that of the cell under the position.
  loc.MoveToPosition(grid.LogicPos3(to + 2));
  ASSERT_EQ(moves.size(), 2u);
  EXPECT_EQ(moves[1].ms, WorkerUnitLocationComp::kMoveToPositionMS);
  EXPECT_EQ(loc.LogicLocation(), from);
  EXPECT_EQ(loc.PositionToLogicIndex(grid.LogicPosX(to + 2), grid.LogicPosY(to + 2)), to + 2);
  EXPECT_EQ(loc.Zorder(), Depth(to + 2));

  // The step above already turned him right-down, so this call changes nothing; of the two calls
  // to the left only the first is a change. That leaves one entry in forces.
  loc.SetForce(Force::ForceRightDown);
  loc.SetForce(Force::ForceLeft);
  loc.SetForce(Force::ForceLeft);
  EXPECT_EQ(forces, std::vector<Force>{Force::ForceLeft});
}

TEST_F(UnitLocationTest, FinishingOrStoppingForgetsTheLastCell) {
  const int32_t from = HomeMapBlockComp::LogicIndex(10, 10);
  loc.SetLocation(from);
  loc.MoveToLocation(from, from + 1, 300, Force::ForceRight, 0);
  loc.CallMoveFinished();
  EXPECT_EQ(loc.MoveLastLocation(), 0);
  // The step had raised the depth to that of the next cell. With the step over, it goes back to
  // the cell he is recorded on, which is still the starting one.
  EXPECT_EQ(loc.Zorder(), Depth(from));

  UnitStatusComp& status = *worker->Status();
  const auto move = WorkerMoveStatus::CreateMoveStatus(status, 0, std::vector<int32_t>{from, from + 1}, 300);
  // The move must be the current status, since CallStopMove ends whatever move the worker is
  // running.
  status.ChangeStatus(move);
  loc.MoveToLocation(from, from + 1, 300, Force::ForceRight, 0);
  loc.CallStopMove();
  EXPECT_EQ(loc.MoveLastLocation(), 0);
  EXPECT_EQ(move->MoveSpeed(), 0) << "the running move ended";
  // Stopping sets the move's speed to 0 but does not switch the worker to another status.
  EXPECT_EQ(status.GetUnitStatus(), move.get());
  loc.CallStopMove();  // again: harmless
  EXPECT_EQ(ends, (std::vector<std::string>{"finished", "stopped", "stopped"}));
}

TEST_F(UnitLocationTest, ResetKeepsTheFacingAndEndHooks) {
  // Drops the placement and step hooks, so the calls below leave synced and moves empty.
  loc.Reset();
  loc.SetLocation(HomeMapBlockComp::LogicIndex(10, 10));
  loc.MoveToLocation(loc.LogicLocation(), loc.LogicLocation() + 1, 300, Force::ForceLeft, 0);
  // The step turned him left silently, so this is a real change and is the one entry expected in
  // forces.
  loc.SetForce(Force::ForceRight);
  loc.CallMoveFinished();
  EXPECT_TRUE(synced.empty());
  EXPECT_TRUE(moves.empty());
  EXPECT_EQ(forces.size(), 1u);
  EXPECT_EQ(ends.size(), 1u);
  // Removes the remaining hooks too. Facing left is again a change, so the unchanged counts show
  // that the hook is gone, not that the call was skipped.
  loc.ClearAllListener();
  loc.SetForce(Force::ForceLeft);
  loc.CallMoveFinished();
  loc.CallStopMove();
  EXPECT_EQ(forces.size(), 1u);
  EXPECT_EQ(ends.size(), 1u);
}

TEST_F(UnitLocationTest, SortingOrdersFollowTheBuildingOnTheWorkersCell) {
  const MapBasicData& basic = *h.home.GetMapBasicData();
  const auto gold = Build(21, BldTesting::kGoldLv1, 2, 2);
  const auto farm = Build(22, BldTesting::kFarm, 7, 7);
  // Finds the lowest cell index inside the building's area, or -1 if there is none. The ASSERTs
  // below stop the test before -1 could be used as a cell.
  const auto cellOf = [&](const HomeBuildingDE& b) {
    for (int32_t cell = 0; cell < basic.TotalCells(); ++cell)
      if (b.Location()->IsInArea(cell)) return cell;
    return -1;
  };
  const int32_t goldCell = cellOf(*gold), farmCell = cellOf(*farm);
  const int32_t bare = basic.ToIndex(10, 1);
  ASSERT_GE(goldCell, 0);
  ASSERT_GE(farmCell, 0);
  ASSERT_EQ(h.home.Constrcution()->GetBuildingByGridIndex(bare), nullptr);

  loc.SetMapLocation(goldCell);
  const int32_t inside = grid.MapToMiddleLogic(goldCell);
  EXPECT_EQ(loc.GetBaseSortingOrder(), gold->Location()->ZOrder());
  EXPECT_EQ(loc.GetSortingOrderByBuildingLogicIndex(inside),
            gold->Location()->ZOrder() + gold->Location()->GetIndexOfInBuildingLogicGridModel(inside));

  loc.SetMapLocation(farmCell);
  const int32_t farmBase = BaseMap::GetBaseSortingOrder(basic.Col(farmCell), basic.Row(farmCell));
  // On farmland the two orders part ways: the base order comes from the map cell, while the order
  // by logic index below still builds on the farm's own depth.
  EXPECT_EQ(loc.GetBaseSortingOrder(), farmBase) << "farmland gives the map's order";
  EXPECT_EQ(loc.GetSortingOrderByBuildingLogicIndex(grid.MapToMiddleLogic(farmCell)),
            farm->Location()->ZOrder() +
                farm->Location()->GetIndexOfInBuildingLogicGridModel(grid.MapToMiddleLogic(farmCell)));

  loc.SetMapLocation(bare);
  const int32_t base = BaseMap::GetBaseSortingOrder(10, 1);
  EXPECT_EQ(loc.GetBaseSortingOrder(), base);
  const int32_t middle = grid.MapToMiddleLogic(bare);
  // Without a building the order is the map's base, plus the index inside the map cell, plus 1000.
  EXPECT_EQ(loc.GetSortingOrderByBuildingLogicIndex(middle), base + grid.IndexOfInMapGrid(bare, middle) + 1000);
}

TEST_F(UnitLocationTest, StrollingSpeedComesFromTheConstantConfig) {
  // The constant config is shared by the whole program, so it is put back at the end. The checks
  // between are EXPECTs, which do not return early and skip that.
  const auto kept = ConfigMain::constant;
  auto constant = std::make_shared<ConstantConfig>();
  ConfigMain::constant = constant;
  // The speed is two thirds of the configured value with the fraction dropped: 451 gives 300.67,
  // so 300, and 100 gives 66.67, so 66.
  for (const auto& [spd, speed] : std::vector<std::pair<int32_t, int32_t>>{{450, 300}, {451, 300}, {100, 66}}) {
    constant->LeisureWorkerMoveSpd = spd;
    EXPECT_EQ(HomeWorkerSpeeds::LeisureMoveSpeed(h.home), speed) << spd;
  }
  // With no config loaded the speed is 0 and nothing is dereferenced.
  ConfigMain::constant = nullptr;
  EXPECT_EQ(HomeWorkerSpeeds::LeisureMoveSpeed(h.home), 0);
  ConfigMain::constant = kept;
}

}  // namespace
