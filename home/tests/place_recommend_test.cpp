/*
 * Checks how the home chooses the cell it suggests for a new building. Cells offered at the camera
 * centre are tried first; if none holds the footprint, the free sides of the area's buildings are
 * compared by distance to the current cell, then a temporary building's side is used, and last the
 * cells of the view area. The recording hooks supply the two cell lists and note which was asked
 * for, so the tests check the order of the steps as well as the result. The later tests run the
 * same search through the home, which takes area and size from its stored configuration row.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "config/config_params.h"
#include "config/config_tools.h"
#include "game_utils/c_vector.h"
#include "home/building_opening_comp.h"
#include "home/home_building_de.h"
#include "home/home_construction_comp.h"
#include "home/tests/place_recording_hooks.h"
#include "map_data/map_basic_data.h"

namespace {

using BldTesting::BldLand;
using BldTesting::kGoldLv1;
using PlaceTesting::RecordingHomeHooks;
using Ref = HomeBuildingDE::Ref;

class PlaceRecommendTest : public ::testing::Test {
 protected:
  RecordingHomeHooks r{BldLand(12, 12)};
  // Bound to the construction component of r's home, so r must stay declared above it: members are
  // initialised in the order of declaration.
  HomeConstructionComp& reg = *HomeConstructionComp::Of(r.h.home);

  // Creating a building does not make the search see it; AppendBuilding does. The cascade test
  // relies on this and creates its temporary building without filing it.
  Ref File(int64_t id, int32_t col, int32_t row) {
    Ref b = HomeBuildingDE::CreateExistBuilding(r.h.home, id, kGoldLv1, col, row, false);
    reg.AppendBuilding(b, nullptr);
    return b;
  }
  // What the building's free sides offer for a 2 x 2.
  static int32_t SideCell(const Ref& b) {
    // CheckOutside comes first so that the free sides are up to date when CheckCanConstrunction
    // picks a cell from them. The tests expect a result of 0 or more when a side has room.
    b->Opening()->CheckOutside();
    return b->Opening()->CheckCanConstrunction(2, 2);
  }
};

TEST_F(PlaceRecommendTest, TheCameraCentreFootprintTable) {
  const int32_t a = r.Cell(10, 10), b = r.Cell(2, 3);
  // For 2 x 2, a at (10, 10) also needs (11, 10), (10, 11) and (11, 11), which are not listed, so
  // the search moves on to b at (2, 3), whose four cells are all there.
  const std::vector<int32_t> square{a, b, r.Cell(3, 3), r.Cell(2, 4), r.Cell(3, 4)};
  struct Case {
    const char* name;
    std::vector<int32_t> grids;
    int32_t cols, rows, expected;
  };
  // In the row-end case the map is 12 wide, so the four cells have indices 11, 12, 23 and 24.
  // Those are just the numbers index + 1 and index + 12 would give for a 2 x 2 at 11, so the
  // search has to check the column too and answer -1.
  const std::vector<Case> cases{
      {"a's footprint leaves the list, b's fits", square, 2, 2, b},
      {"one cell fits at once", square, 1, 1, a},
      {"no size takes the first", square, 0, 3, a},
      {"nothing fits", {a, b, r.Cell(3, 3)}, 2, 2, -1},
      // 11 and 12 on row 0 would wrap onto row 1.
      {"no footprint over the row end", {r.Cell(11, 0), r.Cell(0, 1), r.Cell(11, 1), r.Cell(0, 2)}, 2, 2, -1},
      {"an empty list", {}, 1, 1, -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    r.CameraCentre(c.grids);
    const auto found = r.Opening().GetRecommendConstructionGrid(1, c.cols, c.rows, nullptr);
    EXPECT_EQ(found->gridIndex, c.expected);
    EXPECT_EQ(found->buildingDE, nullptr);
    // Each search writes its answer into this one record, so a caller must read or copy it before
    // the next search.
    EXPECT_EQ(found, r.Opening().recommendGrid);  // one shared record
  }
}

TEST_F(PlaceRecommendTest, TheCascadeTable) {
  // Two buildings on row 5; the current cell sits nearer the second.
  const Ref left = File(1, 1, 5);
  const Ref right = File(2, 8, 5);
  const Ref temp = HomeBuildingDE::CreateExistBuilding(r.h.home, 9, kGoldLv1, 4, 0, false);
  // The expected cells are worked out before the search, and the asserts below make sure that each
  // building really has a side to offer; a -1 here would make the later comparisons meaningless.
  const int32_t leftCell = SideCell(left), rightCell = SideCell(right), tempCell = SideCell(temp);
  ASSERT_GE(leftCell, 0);
  ASSERT_GE(rightCell, 0);
  ASSERT_GE(tempCell, 0);
  const auto& data = *r.h.home.GetMapBasicData();
  // The qualified call runs BaseMap's own SetCurrent whatever the home's class overrides. The
  // assert after it makes sure that the second building filed is the nearer one, so taking the
  // first filed would fail.
  r.h.home.BaseMap::SetCurrent(10, 7);
  ASSERT_LT(data.GetDistance(rightCell, r.h.home.BasicCurrentIndex()),
            data.GetDistance(leftCell, r.h.home.BasicCurrentIndex()));

  const int32_t view = r.Cell(0, 0);
  // The view area has a usable cell from the start, so the search could return it too early; the
  // recorded hook calls show when it is really asked.
  r.ViewArea({view});
  r.CameraCentre({});
  // The camera centre finds nothing: the area's buildings win over the
  // temporary one, nearest to the current cell.
  auto found = r.Opening().GetRecommendConstructionGrid(1, 2, 2, temp);
  EXPECT_EQ(found->buildingDE, right);
  EXPECT_EQ(found->gridIndex, rightCell);
  // The temporary building had a side, so the view area was not asked.
  EXPECT_EQ(r.hookCalls, (std::vector<std::string>{"centre 1"}));

  // An area with no buildings keeps the temporary building's side.
  r.hookCalls.clear();
  found = r.Opening().GetRecommendConstructionGrid(3, 2, 2, temp);
  EXPECT_EQ(found->buildingDE, temp);
  EXPECT_EQ(found->gridIndex, tempCell);
  EXPECT_EQ(r.hookCalls, (std::vector<std::string>{"centre 3"}));

  // A temporary building without sides falls back to the view area once.
  r.hookCalls.clear();
  // This temporary building was given no cell and offers no side. The size is 1 x 1, so the single
  // view cell is enough.
  found = r.Opening().GetRecommendConstructionGrid(3, 1, 1, HomeBuildingDE::CreateTempBuilding(r.h.home, kGoldLv1));
  EXPECT_EQ(found->buildingDE, nullptr);
  EXPECT_EQ(found->gridIndex, view);
  EXPECT_EQ(r.hookCalls, (std::vector<std::string>{"centre 3", "view 3"}));

  // No temporary building, no buildings of the area: the view area.
  found = r.Opening().GetRecommendConstructionGrid(3, 1, 1, nullptr);
  EXPECT_EQ(found->buildingDE, nullptr);
  EXPECT_EQ(found->gridIndex, view);
  EXPECT_FALSE(r.Logged(HomeOpeningBuildingsComp::kNoAreaLog.data()));
}

TEST_F(PlaceRecommendTest, TheFirstOfEquallyNearBuildingsWins) {
  const Ref first = File(1, 1, 5);
  const Ref second = File(2, 7, 5);
  const int32_t firstCell = SideCell(first), secondCell = SideCell(second);
  const auto& data = *r.h.home.GetMapBasicData();
  // The current cell halfway between the two offered cells.
  const int32_t midCol = (data.Col(firstCell) + data.Col(secondCell)) / 2;
  r.h.home.BaseMap::SetCurrent(midCol, data.Row(firstCell));
  const int32_t current = r.h.home.BasicCurrentIndex();
  ASSERT_EQ(data.GetDistance(firstCell, current), data.GetDistance(secondCell, current));
  const auto found = r.Opening().GetRecommendConstructionGrid(1, 2, 2, nullptr);
  // On a tie the building filed first is kept; a later one has to be strictly nearer to replace
  // it.
  EXPECT_EQ(found->buildingDE, first);
  EXPECT_EQ(found->gridIndex, firstCell);
}

TEST_F(PlaceRecommendTest, NothingFoundLogsAndWarns) {
  const auto found = r.Opening().GetRecommendConstructionGrid(1, 2, 2, nullptr);
  EXPECT_EQ(found->gridIndex, -1);
  EXPECT_EQ(found->buildingDE, nullptr);
  EXPECT_TRUE(r.Logged("当前加载的地图中没有要建造的区域类型"));

  // Both rows are stored first so that the null checks at the end prove something: when no cell is
  // found, the home shows one warning tip, drops both rows and returns false.
  r.h.home.constructionBuildingUpgradeConfig = ConfigTools::GetBuildingUpgradeConfig(kGoldLv1);
  r.h.home.constructionBuildingBaseConfig = ConfigTools::GetBuildingConfig(1);
  EXPECT_FALSE(r.h.home.CheckContinueConstructionBuilding());
  EXPECT_EQ(r.Langs(), (std::vector<int32_t>{950510101}));
  ASSERT_EQ(r.tipPort->tips.size(), 1u);
  EXPECT_FLOAT_EQ(r.tipPort->tips[0].time, 0.25f);
  EXPECT_EQ(r.tipPort->tips[0].style, "Warning");
  EXPECT_EQ(r.h.home.constructionBuildingUpgradeConfig, nullptr);
  EXPECT_EQ(r.h.home.constructionBuildingBaseConfig, nullptr);
}

TEST_F(PlaceRecommendTest, TheGridCheckReadsTheStoredBaseRow) {
  EXPECT_FALSE(r.h.home.CheckConstructionGrid(nullptr));  // no row stored
  std::vector<int32_t> askedArea;
  r.Opening().OnFindRecommendGridByCameraCenter = [&](int32_t area, std::vector<int32_t>& out) {
    askedArea.push_back(area);
    // The cells form a 2 x 2 block at (4, 4). The 3 x 2 building would also need column 6 and
    // fails, while the 2 x 2 fits at the first cell.
    out = {r.Cell(4, 4), r.Cell(5, 4), r.Cell(4, 5), r.Cell(5, 5)};
  };
  r.h.home.constructionBuildingBaseConfig = ConfigTools::GetBuildingConfig(4);  // a 3 x 2 of area 3
  EXPECT_FALSE(r.h.home.CheckConstructionGrid(nullptr));
  r.h.home.constructionBuildingBaseConfig = ConfigTools::GetBuildingConfig(1);  // a 2 x 2 of area 1
  EXPECT_TRUE(r.h.home.CheckConstructionGrid(nullptr));
  EXPECT_EQ(r.h.home.currentFindGrid->gridIndex, r.Cell(4, 4));
  EXPECT_EQ(askedArea, (std::vector<int32_t>{3, 1}));
  // This search calls the hook again and adds to askedArea, so it has to come after the comparison
  // above.
  EXPECT_EQ(r.h.home.GetBuildingConstructionGrid(1, 1, 1)->gridIndex, r.Cell(4, 4));
}

TEST(PlaceRecommendSizeTest, AnUnreadableSizeIsTheMostNegativeInt) {
  RecordingHomeHooks r{BldLand(6, 6)};
  auto base = std::make_shared<BuildingBaseConfigParam>();
  base->BuildingAreaType = 1;
  // C++ defines no result for converting an infinite float to int, so the size reader has to
  // settle on one; here it ends up below 1 and counts as no size.
  base->BuildingSize = std::make_shared<CVector2>(std::numeric_limits<float>::infinity(), 1.9f);
  r.h.home.constructionBuildingBaseConfig = base;
  // A size below 1 takes the first candidate as it stands.
  r.CameraCentre({r.Cell(5, 5)});
  EXPECT_TRUE(r.h.home.CheckConstructionGrid(nullptr));
  EXPECT_EQ(r.h.home.currentFindGrid->gridIndex, r.Cell(5, 5));
}

}  // namespace
