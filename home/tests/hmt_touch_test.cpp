// The touch rules on the player's own home, driven through the controller
// as the map's touch core drives it.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "home/home_building_de.h"
#include "home/home_construction_comp.h"
#include "home/tests/hmo_fixture.h"
#include "home/view/home_map_choice_building_info.h"
#include "home/view/home_map_touch.h"

namespace {


// Drives taps, long presses, drags and pinches through the controller's touch entry points, then
// reads the result from the view's choice info and from the touch rules. A Down is closed by an Up
// on the same cell, and the frames stepped around them supply the time that the click interval and
// the long-press timer measure. Buildings are filed by uid on a cell, which leaves cell 6,6 as
// empty ground.
constexpr int32_t kHmtGold = 101;

class HmtTest : public HmoTesting::HmoRoomyTest {
 protected:
  void SetUp() override {
    HmoRoomyTest::SetUp();
    // Past the first click interval.
    world.Step(4);
  }
  std::shared_ptr<HomeBuildingDE> Filed(int64_t uid, int32_t col, int32_t row) {
    return HmoRoomyTest::Filed(uid, kHmtGold, col, row);
  }
  void Down(int32_t col, int32_t row) {
    const MapBasicData& data = *map->GetPlayerHome()->GetMapBasicData();
    map->OnTouch(col, row, data.PosX(col, row), data.PosY(col, row));
  }
  void Up(int32_t col, int32_t row) { map->OnTouchEnd(col, row, 0); }
  // The cast gives null if the controller holds other touch rules, and dereferencing that is
  // undefined; the first test asserts the type on its own.
  HomeMapTouch& Rules() { return *dynamic_cast<HomeMapTouch*>(map->Touch()); }
};

TEST_F(HmtTest, TheViewInstallsItsTouchRulesOnTheController) {
  ASSERT_NE(dynamic_cast<HomeMapTouch*>(map->Touch()), nullptr);
  EXPECT_FALSE(map->IsEditStatus());
}

TEST_F(HmtTest, ATapChoosesAndATapOnGroundReleases) {
  Filed(31, 1, 1);
  Down(1, 1);
  EXPECT_TRUE(Rules().TouchStatus());
  Up(1, 1);
  EXPECT_FALSE(Rules().TouchStatus());
  EXPECT_EQ(view->ChoiceBuildingInfo().ChoiceBuildingUid(), 31);
  world.Step(4);
  Down(6, 6);
  Up(6, 6);
  EXPECT_EQ(view->ChoiceBuildingInfo().ChoiceBuildingDE(), nullptr);
}

TEST_F(HmtTest, ATouchTooSoonIsIgnoredWholly) {
  Filed(31, 1, 1);
  Down(6, 6);
  Up(6, 6);
  // Within the interval (0 on this server home's empty table): use the
  // local home's 0.05 s.
  map->SetIsLocal(true);
  // 4 frames of 1/32 s make 0.125 s, more than the 0.05 s interval, so the next press counts. The
  // one after it comes 0 s later and does not.
  world.Step(4);
  Down(1, 1);
  EXPECT_TRUE(Rules().TouchStatus());
  Up(1, 1);
  Down(1, 1);  // the same frame: too soon
  EXPECT_FALSE(Rules().TouchStatus());
  Up(1, 1);
  EXPECT_EQ(view->ChoiceBuildingInfo().ChoiceBuildingUid(), 31);
}

TEST_F(HmtTest, ALongPressPicksABuildingAndReleasingCancelsThePick) {
  Filed(31, 1, 1);
  std::vector<bool> indicator;
  view->Delegate_VisibleBuildingLongPressUI = [&](bool visible, HomeBuildingObj*) { indicator.push_back(visible); };
  Down(1, 1);
  world.Step(20);  // 0.625 s
  EXPECT_EQ(Rules().LongPressStatus(), 1);
  EXPECT_EQ(indicator, (std::vector<bool>{true}));
  Up(1, 1);
  EXPECT_EQ(Rules().LongPressStatus(), 0);
  EXPECT_EQ(indicator, (std::vector<bool>{true, false}));
  EXPECT_EQ(view->ChoiceBuildingInfo().ChoiceBuildingDE(), nullptr);

  // A move before the half second stops the timer; the camera moves.
  world.Step(4);
  Down(1, 1);
  // 0.125 s into the press the timer is still running. Without the drag, the 20 frames that follow
  // would complete the long press.
  world.Step(4);
  EXPECT_TRUE(map->DragTouch(0, 0, 1));
  world.Step(20);
  EXPECT_EQ(Rules().LongPressStatus(), 0);
  Up(1, 1);
}

TEST_F(HmtTest, GuideBlocksRefuseDragsAndZooms) {
  map->GuideBlockDragBuilding = true;
  Down(6, 6);
  EXPECT_FALSE(map->DragTouch(0, 0, 1));
  Up(6, 6);
  EXPECT_TRUE(map->ScaleTouch(5));
  map->GuideBlockScale = true;
  EXPECT_FALSE(map->ScaleTouch(5));
  map->ResetGuideBlock();
  EXPECT_TRUE(map->ScaleTouch(5));
}

TEST_F(HmtTest, InEditModeATapPicksTheBuildingUp) {
  Filed(31, 1, 1);
  // Edit mode starts with no building handed over, so the drag status checked below can only come
  // from the tap.
  map->SetBuildingEdit(false, nullptr);
  EXPECT_TRUE(map->IsEditStatus());
  Down(1, 1);
  Up(1, 1);
  EXPECT_TRUE(view->ChoiceBuildingInfo().DragBuildingStatus());
  map->ConfirmDrag(false);
  EXPECT_FALSE(view->ChoiceBuildingInfo().DragBuildingStatus());
}

}  // namespace
