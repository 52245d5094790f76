// The building choice on the home map view: the hit test, taps that
// choose and release buildings, construction mode, and the outcomes of a
// drag's end, on a local home store.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "account/data_main.h"
#include "home/building_location_comp.h"
#include "home/home_building_de.h"
#include "home/home_construction_comp.h"
#include "home/player_home_data.h"
#include "home/tests/hmo_fixture.h"
#include "home/view/building_info_ui.h"
#include "home/view/home_map_choice_building_info.h"
#include "map_view/choice_map_item_type.h"
#include "map_view/i_choice_map_item.h"

namespace {


constexpr int32_t kHchGold = 101;    // a function, open type 0
constexpr int32_t kHchSmithy = 601;  // a function, open type 2

// A tap box anywhere, at a map z of its own.
class HchItem final : public IChoiceMapItem {
 public:
  // The z is fixed here and has no setter, so a test can set up ties and order exactly.
  HchItem(int64_t id, float z) : id(id), z(z) {}
  bool IsDestroy() const override { return false; }
  int64_t ChoiceMapItemId() const override { return id; }
  float MapZ() const override { return z; }
  float ItemW() const override { return 1; }
  void ItemW(float) override {}
  float ItemH() const override { return 1; }
  void ItemH(float) override {}
  // Each point counts as inside, so only the map z and the order of appending can decide between
  // these items.
  bool IsInChoiceRange(float, float) override { return true; }
  int32_t ItemType() const override { return ChoiceMapItemType::HomeBuilding; }
  int32_t MapLocation() const override { return 0; }
  Platform::Engine::Handle<Platform::Engine::SceneObject> ItemObject() const override { return {}; }

 private:
  int64_t id;
  float z;
};

// Runs the choice on a bound 10 x 10 view over a home store of its own, whose move hook records
// each request in moves and changes nothing else.
class HchTest : public HmoTesting::HmoRoomyTest {
 protected:
  void SetUp() override {
    HmoRoomyTest::SetUp();
    // DataMain::playerHomeData is static and outlives the test, so the store found here is kept
    // and put back in TearDown.
    savedData = DataMain::playerHomeData;
    DataMain::playerHomeData = std::make_shared<PlayerHomeData>();
    DataMain::playerHomeData->SetIsLocal(true);
    DataMain::playerHomeData->OnLocalMoveBuilding = [this](int64_t uid, int32_t pos) {
      moves.emplace_back(uid, pos);
      return nullptr;
    };
    // This home has no area layers: only the smithy's cells refuse a place.
    HomeConstructionComp* construction = HomeConstructionComp::Of(*map->GetPlayerHome());
    // True refuses the cell. The smithy is looked up again on each call because tests file it
    // later, remove it, or never have one; with no smithy or no location no cell is refused.
    construction->RegistBuildingDragConstructionCheckGridHandler([construction](int32_t col, int32_t row) {
      const auto smithy = construction->Get(int64_t{32});
      return smithy != nullptr && smithy->Location() != nullptr && smithy->Location()->IsInArea(col, row);
    });
  }
  void TearDown() override {
    DataMain::playerHomeData = savedData;
    HmoRoomyTest::TearDown();
  }
  // The map position at the middle of cell (col, row).
  std::pair<float, float> At(int32_t col, int32_t row) const {
    const MapBasicData& data = *map->GetPlayerHome()->GetMapBasicData();
    return {data.PosX(col, row), data.PosY(col, row)};
  }
  // The hit test takes the cell and the map position together, and both come from the same cell
  // here so that they agree. The result is null over bare ground.
  IChoiceMapItem* HitAt(int32_t col, int32_t row) {
    const auto [x, y] = At(col, row);
    return view->GetChoiceMapItem(col, row, x, y);
  }
  // The click gets whatever the hit test found, null included.
  void Tap(int32_t col, int32_t row) { view->ClickChoiceMapItem(HitAt(col, row), 0, nullptr); }

  std::vector<std::pair<int64_t, int32_t>> moves;
  std::shared_ptr<PlayerHomeData> savedData;
};

TEST_F(HchTest, TapsChooseOneBuildingAtATime) {
  const auto gold = Filed(31, kHchGold, 1, 1);
  const auto smithy = Filed(32, kHchSmithy, 6, 6);
  EXPECT_EQ(HitAt(1, 1), view->GetHomeBuildingObj(31));
  // Cell (4, 4) lies between the two: the gold mine ends at (2, 2) and the smithy begins at (6,
  // 6).
  EXPECT_EQ(HitAt(4, 4), nullptr);

  Tap(1, 1);
  HomeMapChoiceBuildingInfo& choice = view->ChoiceBuildingInfo();
  EXPECT_TRUE(choice.ChoiceBuildingStatus());
  EXPECT_EQ(choice.ChoiceBuildingUid(), 31);
  EXPECT_EQ(choice.ChoiceBuildingDE(), gold);
  EXPECT_FALSE(choice.IsConstruction());
  // The chosen one tapped again stays chosen.
  Tap(1, 1);
  EXPECT_EQ(choice.ChoiceBuildingUid(), 31);

  // Another one takes the choice. Releasing the first cleared the flags;
  // a building that opens in place (open type 2) does not set them again.
  Tap(6, 6);
  EXPECT_EQ(choice.ChoiceBuildingUid(), 32);
  EXPECT_EQ(choice.ChoiceBuildingDE(), smithy);
  EXPECT_FALSE(choice.ChoiceBuildingStatus());
  view->CancelSelectBuilding(true);  // nothing chosen by the flag: nothing to do
  EXPECT_EQ(choice.ChoiceBuildingDE(), smithy);
  // CancelSelectBuilding went by the status flag and left the smithy alone; CancelChoice on the
  // choice itself releases it although the flag is false.
  choice.CancelChoice(true, true);
  EXPECT_EQ(choice.ChoiceBuildingDE(), nullptr);

  // While the camera goes to a fisherman, taps do nothing.
  view->IsMoveToFisherman(true);
  Tap(1, 1);
  // The gold mine is still under this tap and set the flag at the first one, so a false flag means
  // the tap was ignored.
  EXPECT_FALSE(choice.ChoiceBuildingStatus());
}

TEST_F(HchTest, ChoosingShowsTheInfoPanelAndReleasingHidesIt) {
  ASSERT_NE(view->GetHomeUI(), nullptr);
  ASSERT_NE(view->GetSelectedLayer(), nullptr);
  BuildingInfoUI* info = view->GetHomeUI()->infoUI.Get();
  ASSERT_NE(info, nullptr);
  const auto gold = Filed(31, kHchGold, 1, 1);
  Tap(1, 1);
  EXPECT_TRUE(info->IsShow());
  // The panel holds the very record that was filed, not a copy.
  EXPECT_EQ(info->GetHomeBuildingDE(), gold.get());
  // The gold mine (open type 0) set the status flag when it was chosen, so this call does release
  // it, unlike the smithy in the test above.
  view->CancelSelectBuilding(true);
  EXPECT_FALSE(info->IsShow());
}

TEST_F(HchTest, TheSmallestMapZIsHitAndConstructionHitsOnlyThePlacing) {
  HchItem far(1, 0.5f), near(2, -0.25f), nearToo(3, -0.25f);
  view->AppendChoiceItem(&far);
  view->AppendChoiceItem(&near);
  view->AppendChoiceItem(&nearToo);
  view->AppendChoiceItem(&near);  // once only
  EXPECT_EQ(view->AllMapChoiceItems().size(), 3u);
  // near and nearToo share the smallest z, -0.25, and the one appended first wins the tie; far
  // loses with 0.5.
  EXPECT_EQ(view->GetChoiceMapItem(0, 0, 0, 0), &near);
  EXPECT_EQ(view->GetChoiceItem(3), &nearToo);
  // The view keeps plain pointers to these stack objects, and each claims every point. They have
  // to leave before the hit tests below, and before they go out of scope.
  view->RemoveChoiceItem(&far);
  view->RemoveChoiceItem(&near);
  view->RemoveChoiceItem(&nearToo);

  Filed(31, kHchGold, 1, 1);
  // This record goes to the view alone and is not filed in the construction component, unlike the
  // gold mine above.
  const auto placing = HomeBuildingDE::CreateNotExistBuilding(*map->GetPlayerHome(), kHchGold, 5, 5, false);
  view->OnShowConstructionBuildingObj(placing, false);
  ASSERT_TRUE(view->ChoiceBuildingInfo().IsConstruction());
  // The gold mine still stands at (1, 1), but while a building is being placed it cannot be hit.
  EXPECT_EQ(HitAt(1, 1), nullptr);
  EXPECT_EQ(HitAt(5, 5), view->ConstructionBuildingObj());
  view->HideConstructionBuildingObj();
  EXPECT_FALSE(view->ChoiceBuildingInfo().IsConstruction());
}

// Each case files both buildings afresh, chooses the gold mine, drags it or not, ends the drag and
// compares the record, the requests sent and the choice.
TEST_F(HchTest, TheEndOfADrag) {
  struct Case {
    const char* what;
    int32_t toCol, toRow;  // the right-bottom cell dragged to; -1: no drag
    bool isConstruction, isEdit;
    int32_t pivotAfter;      // the gold mine's pivot cell afterwards
    bool sent;               // a move request went out
    bool stillChosen;
  };
  const MapBasicData& data = *map->GetPlayerHome()->GetMapBasicData();
  // The gold mine covers 2 x 2 cells and is dragged by its right-bottom one. With the pivot at (1,
  // 1) that cell is (2, 2), which is why a drag to (2, 2) counts as back on the start.
  const int32_t start = data.ToIndex(1, 1);
  const int32_t moved = data.ToIndex(3, 1);  // right-bottom (4, 2)
  const std::vector<Case> cases = {
      {"not dragging", -1, -1, false, false, start, false, false},
      {"back on its start cell", 2, 2, false, false, start, false, false},
      {"onto the smithy: refused", 7, 7, false, false, start, false, false},
      {"accepted", 4, 2, false, false, moved, true, true},
      {"accepted in edit mode", 4, 2, false, true, moved, true, false},
      {"accepted while placing", 4, 2, true, false, moved, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The last case's buildings leave the view and then the model, so that the same uids can be
    // filed again on their first cells.
    view->OnRemoveAllBuildings();
    HomeConstructionComp::Of(*map->GetPlayerHome())->RemoveAreaBuilding(1, 31, false);
    HomeConstructionComp::Of(*map->GetPlayerHome())->RemoveAreaBuilding(1, 32, false);
    moves.clear();
    const auto gold = Filed(31, kHchGold, 1, 1);
    Filed(32, kHchSmithy, 6, 6);
    HomeMapChoiceBuildingInfo& choice = view->ChoiceBuildingInfo();
    Tap(1, 1);
    ASSERT_EQ(choice.ChoiceBuildingDE(), gold);
    // A case with -1 skips the start as well, so DragEnd then runs with no drag under way and just
    // releases the choice.
    if (c.toCol >= 0) {
      choice.DragStart(view->GetHomeBuildingObj(31));
      ASSERT_TRUE(choice.DragBuildingStatus());
      // The start is kept as the pivot's index, not as that of the right-bottom cell under the
      // finger.
      EXPECT_EQ(choice.StartGridIndex(), start);
      const auto [x, y] = At(c.toCol, c.toRow);
      choice.Drag(x, y);
    }
    choice.DragEnd(c.isConstruction, c.isEdit);
    // The record's location already follows the finger during a drag, so a refused end has to
    // bring the pivot back to its start.
    EXPECT_EQ(gold->Location()->PivotGridIndex(), c.pivotAfter);
    EXPECT_EQ(!moves.empty(), c.sent);
    if (c.sent) {
      // The request names the new pivot (3, 1), not the cell (4, 2) the finger ended on.
      EXPECT_EQ(moves.front(), std::make_pair(int64_t{31}, moved));
    }
    EXPECT_EQ(choice.ChoiceBuildingDE() != nullptr, c.stillChosen);
    EXPECT_FALSE(choice.DragBuildingStatus());
    // A plain accepted drag leaves the building chosen; it is released here before the next case
    // removes its view.
    view->CancelSelectBuilding(false);
  }
}

TEST_F(HchTest, ADragFollowsTheFingerCellByCell) {
  Filed(31, kHchGold, 1, 1);
  HomeMapChoiceBuildingInfo& choice = view->ChoiceBuildingInfo();
  Tap(1, 1);
  HomeBuildingObj* obj = view->GetHomeBuildingObj(31);
  choice.DragStart(obj);
  const MapBasicData& data = *map->GetPlayerHome()->GetMapBasicData();
  const auto [x, y] = At(2, 2);  // its own right-bottom cell: nothing moves
  const auto before = obj->GetTransform().GetPosition();
  choice.Drag(x, y);
  // Exact comparison is right here, since a drag within the same cell must not write the position
  // at all.
  EXPECT_EQ(obj->GetTransform().GetPosition().x, before.x);
  EXPECT_EQ(obj->GetTransform().GetPosition().y, before.y);
  const auto [x2, y2] = At(5, 3);
  choice.Drag(x2, y2);
  // The temporary grid is the finger's cell, which becomes the right-bottom cell of the building.
  EXPECT_EQ(choice.TempDragGrid(), (Platform::Engine::Vector2Int{5, 3}));
  const auto at = obj->GetTransform().GetPosition();
  EXPECT_FLOAT_EQ(at.x, data.PosX(5, 3));
  // The object sits lower than the cell's own position by viewTiledHH; x has no such offset.
  EXPECT_FLOAT_EQ(at.y, data.PosY(5, 3) - data.viewTiledHH);
  // DragEnd has not run yet, and still the record's area ends at column 5.
  EXPECT_EQ(view->GetHomeBuildingObj(31)->GetHomeBuildingDE()->Location()->GetElementArea().RBCol(), 5);
  EXPECT_TRUE(view->BuildingAreaOccupyIsShow());
}

}  // namespace
