// The recommended cells the view finds for the model in its view area, and
// the script hooks the view forwards to.

#include <gtest/gtest.h>

#include <array>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "home/home_opening_buildings_comp.h"
#include "home/tests/hmo_fixture.h"
#include "map_data/testing/basic_block_builder.h"
#include "map_data/view_area.h"

namespace {

using HmoTesting::HmoTest;

// 6 x 4 cells, one character a cell: the area type (digit), then the
// building layer value: '.' 1, 'x' 0 (no building ground), '2' 2;
// '#' is blocked ground of area 1 and building value 1.
struct HmoCell {
  int32_t area;
  int32_t building;
  bool blocked;
};

// The area is the digit's value and the building value is 1 unless the second character says
// otherwise: "1#" gives {1, 1, true} and "2x" gives {2, 0, false}. Other characters in second
// place count as '.'.
HmoCell HmoCellOf(char area, char building) {
  HmoCell cell{area - '0', 1, false};
  if (building == 'x') cell.building = 0;
  if (building == '2') cell.building = 2;
  if (building == '#') cell.blocked = true;
  return cell;
}

// Puts a hand-written grid under the view. The tests read the same rows again to work out which
// cells a search may return, so a change to kRows changes both sides together.
class HmoSearchTest : public HmoTesting::HmoTest {
 protected:
  static constexpr int32_t kWidth = 6;
  static constexpr int32_t kHeight = 4;
  // Rows of (area, building) pairs.
  static constexpr const char* kRows[kHeight] = {
      "1.1.1.1.2.2.",
      "1.1x1#1.2.2.",
      "1.121.1.2.2.",
      "1.1.1.1.2.2x",
  };

  // The base SetUp calls this while it builds the map, so the grid is in place before the view is
  // made.
  std::shared_ptr<MapBasicData> HomeData() override {
    MapTesting::BasicBlockBuilder builder(kWidth, kHeight);
    // Each layer is a shift and a mask within one word per cell: the block flag in bit 0, the area
    // in bits 8 to 15, the building value in bits 16 to 23.
    builder.Layer("BlockLayer", 0, 1).Layer("AreaLayer", 8, 255).Layer("BuildingLayer", 16, 255);
    for (int32_t r = 0; r < kHeight; ++r)
      for (int32_t c = 0; c < kWidth; ++c) {
        const HmoCell cell = HmoCellOf(kRows[r][c * 2], kRows[r][c * 2 + 1]);
        // For "1#" this is 1 + 256 + 65536 = 65793, and for "2x" it is 512.
        builder.Word(c + r * kWidth, (cell.blocked ? 1 : 0) | (cell.area << 8) | (cell.building << 16));
      }
    return MapBasicData::LoadSync(builder.Build(), "Homeland");
  }

  // Row by row, in the same numbering as the builder's words: cell (2, 1) is 8.
  static int32_t Index(int32_t col, int32_t row) { return col + row * kWidth; }
};

TEST_F(HmoSearchTest, TheViewAreaSearchKeepsBuildableFreeCellsOfTheType) {
  LoadAndBind();
  // The area is set by hand, so the result does not hang on where the camera stands.
  view->MapBasicLayer()->CurrentArea().SetAreaByVex(0, 0, 4, 3, kWidth, kHeight);
  ::ViewArea& area = *view->ViewArea();
  ASSERT_TRUE(area.IsValid());
  std::vector<int32_t> expected1;
  // The bounds are read back from the area, ends included. Cells are gathered row by row, and
  // since whole lists are compared the search must return them in this order too.
  for (int32_t row = area.Row; row <= area.EndRow(); ++row)
    for (int32_t col = area.Col; col <= area.EndCol(); ++col) {
      const HmoCell cell = HmoCellOf(kRows[row][col * 2], kRows[row][col * 2 + 1]);
      if (cell.area == 1 && cell.building > 0 && !cell.blocked) expected1.push_back(Index(col, row));
    }
  // An empty expectation would let a search that finds nothing pass.
  ASSERT_FALSE(expected1.empty());

  struct Case {
    int32_t areaType;
    std::vector<int32_t> expected;
  };
  // No cell has area type 7, so that search must add nothing.
  const std::vector<Case> cases = {{1, expected1}, {7, {}}};
  for (const Case& c : cases) {
    // The model asks through its opening-buildings slot; what was in the
    // list stays.
    std::vector<int32_t> out{-9};
    map->GetPlayerHome()->OpeningBuildings()->OnFindRecommendGridInViewArea(c.areaType, out);
    std::vector<int32_t> expected{-9};
    expected.insert(expected.end(), c.expected.begin(), c.expected.end());
    EXPECT_EQ(out, expected) << "area type " << c.areaType;
  }
  // The blocked and the no-building cells of area 1 are left out.
  for (int32_t refused : {Index(1, 1), Index(2, 1)})
    EXPECT_EQ(std::count(expected1.begin(), expected1.end(), refused), 0) << refused;

  // Backgrounded, the view has no area to search.
  view->ToBackGround();
  std::vector<int32_t> out;
  view->FindAllRecommendGridInViewArea(1, out);
  EXPECT_TRUE(out.empty());
}

// The centre's building value is not known to the test, so the first cell found supplies it and
// the others must agree with it.
TEST_F(HmoSearchTest, TheCameraCentreSearchMatchesTheCentresBuildingValue) {
  LoadAndBind();
  std::vector<int32_t> out;
  view->FindAllRecommendGridByCameraCenter(1, out);
  const MapBasicData& data = *map->GetPlayerHome()->GetMapBasicData();
  // Also needed for out.front() below.
  ASSERT_FALSE(out.empty());
  const int32_t value = data.GetLayerValue("BuildingLayer", out.front());
  for (int32_t index : out) {
    // Turns the index back into a cell: 8 gives column 2, row 1.
    const int32_t col = index % kWidth;
    const int32_t row = index / kWidth;
    const HmoCell cell = HmoCellOf(kRows[row][col * 2], kRows[row][col * 2 + 1]);
    EXPECT_EQ(cell.area, 1) << index;
    EXPECT_FALSE(cell.blocked) << index;
    EXPECT_EQ(data.GetLayerValue("BuildingLayer", index), value) << index;
  }
}

TEST_F(HmoTest, ForwardingOperationsCallTheirHooksOnlyWhenSet) {
  // The hooks only hand the view on: two addresses stand in for views.
  std::array<char, 2> slots{};
  // The pointers are only compared, never followed, as there is no HomeBuildingObj behind them.
  // They differ so that a hook can tell which one it was handed.
  const auto Token = [&](size_t i) { return reinterpret_cast<HomeBuildingObj*>(&slots.at(i)); };
  std::vector<std::string> calls;
  const auto callAll = [this](HomeBuildingObj* obj) {
    view->OnCameraLayerChanged();
    view->OnVisibleBuildingInfoUI();
    view->OnVisibleBuildingMenusUI();
    view->OnVisibleBuildingLongPressUI(true, obj);
    view->OnShowConstructionBuilding(5);
    view->OnAppendRealBuilding(obj);
    view->OnPushSelectBuilding(obj);
    view->CancelBuilding(true);
  };
  // Unset: nothing happens.
  callAll(Token(0));
  view->Delegate_CameraLayerChanged = [&] { calls.push_back("layer"); };
  view->Delegate_VisibleBuildingInfoUI = [&] { calls.push_back("info"); };
  view->Delegate_VisibleBuildingMenusUI = [&] { calls.push_back("menus"); };
  view->Delegate_VisibleBuildingLongPressUI = [&](bool visible, HomeBuildingObj* obj) {
    calls.push_back(std::string("long ") + (visible ? "1" : "0") + (obj == Token(1) ? " t1" : ""));
  };
  view->Delegate_ShowConstructionBuilding = [&](int32_t cid) { calls.push_back("construct " + std::to_string(cid)); };
  view->Delegate_AppendRealBuilding = [&](HomeBuildingObj* obj) { calls.push_back(obj == Token(1) ? "real t1" : "real"); };
  view->Delegate_PushSelectBuilding = [&](HomeBuildingObj* obj) { calls.push_back(obj == Token(1) ? "push t1" : "push"); };
  // This hook is set through a call, not by assignment, and two operations reach it:
  // CancelBuilding passes on its own flag, OnShowFormFinished passes false.
  view->Delegate_CancelBuild([&](bool isConstruction) { calls.push_back(isConstruction ? "cancel 1" : "cancel 0"); });
  callAll(Token(1));
  view->OnShowFormFinished();
  // Eight entries come from callAll in its order, the ninth from OnShowFormFinished.
  EXPECT_EQ(calls, (std::vector<std::string>{"layer", "info", "menus", "long 1 t1", "construct 5", "real t1", "push t1",
                                             "cancel 1", "cancel 0"}));
  // Null unsets the hook, so the next call adds nothing and the count stays at nine.
  view->Delegate_CancelBuild(nullptr);
  view->OnShowFormFinished();
  EXPECT_EQ(calls.size(), 9u);
}

}  // namespace
