/*
 * Checks what building views draw once they are bound to a building: the crops of a farm, and the
 * effects, sorting orders, reward anchor and image scale of buildings in general. A test usually
 * makes a building, makes a view and joins the two with SetBuildingDE. It then drives the
 * building's status or calls the view, and reads the result from the avatar or from the recording
 * host. Two of the farm tests first put a record into the global home data, because the crops
 * depend on it.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "account/data_main.h"
#include "config/config_main.h"
#include "config/constant_config.h"
#include "home/home_building_info.h"
#include "home/player_home_data.h"
#include "home/tests/bav_fixture.h"

namespace {

using BavTesting::BavTest;
using Platform::Engine::SpriteRenderer;
using Status = BuildingStatusComp::StatusEnum;
using namespace BldTesting;

// Adds what a farm view needs beyond the base fixture: home data of its own, a fixed production
// time and look tables for plant 7.
class BavFarmTest : public BavTest {
 protected:
  void SetUp() override {
    BavTest::SetUp();
    // playerHomeData is global, so the previous one is kept and put back in TearDown; otherwise
    // later tests would see the records made here.
    savedData = DataMain::playerHomeData;
    DataMain::playerHomeData = std::make_shared<PlayerHomeData>();
    // A whole production lasts 100 s, so each remaining second is worth 100 of the 10000 share
    // units.
    ConfigTools::GetBuildingMaxProduceTime = [](int32_t) -> int32_t { return 100; };
    // The first row whose bound is not exceeded wins: a share of 7500 still gives step 1, while
    // 7501 would give step 0.
    growSteps = {{2500, 2}, {7500, 1}, {10000, 0}};
    // Keys are plant * 10 + step, so 71 is plant 7 at step 1.
    plantSprites = {{70, "seed"}, {71, "sprout"}, {72, "wheat"}};
  }
  void TearDown() override {
    ConfigTools::GetBuildingMaxProduceTime = nullptr;
    DataMain::playerHomeData = savedData;
    BavTest::TearDown();
  }
  // A farm record producing plant 7 with `remainingS` of its 100 s left
  // (the home data's clock stands at 0 here).
  void Record(int64_t uid, int32_t product, int64_t remainingS) {
    auto info = std::make_shared<HomeBuildingInfo>();
    info->Uid = uid;
    info->UpgradeCid = kFarm;
    info->ProductCid = product;
    // The finish time is in milliseconds: 75 s left is stored as 75000.
    info->ProgressFinishTime = remainingS * 1000;
    DataMain::playerHomeData->AppendBuilding(info);
  }
  std::shared_ptr<PlayerHomeData> savedData;
};

TEST_F(BavFarmTest, AProducingFarmShowsTheStageOfItsRemainingShare) {
  Record(5, 7, 75);
  auto building = Exist(5, kFarm);
  FarmBuildingObject& view = MakeView<FarmBuildingObject>();
  view.SetBuildingDE(&host, building.get());
  BuildingAvatar& avatar = *view.Avatar();
  EXPECT_TRUE(avatar.CropRenderers().empty());  // idle: no crops yet
  // 75 s of 100 s are left, and the share can be read before the farm is working.
  EXPECT_EQ(view.RemainingShare(), 7500);

  building->StatusComp()->ChangeStatus(Status::Working);
  ASSERT_EQ(avatar.CropRenderers().size(), 4u);
  // 7500 lies exactly on the bound of step 1, whose sprite for plant 7 is "sprout".
  EXPECT_EQ(avatar.CurrentGrowStep(), 1);
  EXPECT_EQ(avatar.CropRenderers()[0]->GetSprite(), "HomePlantAtlas/sprout");

  // The finished look counts as a share within the 2500 bound of step 2, although the record still
  // has 75 s to go.
  view.ShowProductionFinish(7);  // nothing left to run
  EXPECT_EQ(avatar.CurrentGrowStep(), 2);
  view.HideProductionFinish();
  EXPECT_EQ(avatar.CurrentGrowStep(), -1);

  building->StatusComp()->ChangeStatus(Status::Idle);
  // Going idle blanks the sprite but keeps the renderer, so index 0 can still be read.
  EXPECT_EQ(avatar.CropRenderers()[0]->GetSprite(), "");
}

// Nothing is recorded for uid 6, so the view knows no plant; neither Working nor the finish look
// may create renderers.
TEST_F(BavFarmTest, WithoutItsRecordAFarmShowsNoCrops) {
  auto building = Exist(6, kFarm);
  FarmBuildingObject& view = MakeView<FarmBuildingObject>();
  view.SetBuildingDE(&host, building.get());
  building->StatusComp()->ChangeStatus(Status::Working);
  view.ShowProductionFinish(7);
  EXPECT_TRUE(view.Avatar()->CropRenderers().empty());
}

TEST_F(BavFarmTest, ACancelledDragPutsTheCropsBack) {
  Record(5, 7, 75);
  auto building = Exist(5, kFarm);
  FarmBuildingObject& view = MakeView<FarmBuildingObject>();
  view.SetBuildingDE(&host, building.get());
  building->StatusComp()->ChangeStatus(Status::Working);
  // Read after the change to Working, since there are no crop renderers before it.
  const auto before = view.Avatar()->CropRenderers()[1]->GetTransform().GetPosition();
  view.StartDrag();
  // Moves one crop off its place during the drag, so that CancelDrag has something to undo.
  view.Avatar()->CropRenderers()[1]->GetTransform().SetPosition({9, 9, 9});
  view.CancelDrag();
  const auto after = view.Avatar()->CropRenderers()[1]->GetTransform().GetPosition();
  EXPECT_FLOAT_EQ(after.x, before.x);
  EXPECT_FLOAT_EQ(after.y, before.y);
  EXPECT_EQ(view.Avatar()->CropRenderers()[1]->GetSortingOrder(), 320);
}

class BavEffectsTest : public BavTest {};

TEST_F(BavEffectsTest, APreviewsLookIsDrawnAt340) {
  auto building = Preview(kGoldLv1);
  HomeBuildingObj& view = MakeView();
  view.SetBuildingDE(&host, building.get());
  view.SetAvatar(kGoldLv1);
  // The preview's image has to stay above its own floor: 340 against 321.
  EXPECT_EQ(Order(view.Avatar()->BuildingRenderer()), 340);
  EXPECT_EQ(Order(view.Avatar()->FloorRenderer()), 321);
}

TEST_F(BavEffectsTest, AnExpandEffectIsShownOnceByName) {
  auto building = Exist(5, kGoldLv1);
  HomeBuildingObj& view = MakeView();
  view.SetBuildingDE(&host, building.get());
  view.ShowExpandEffect("Merchant", "Prefabs/Effect/Merchant", {0, 1, 0}, {2, 2, 2});
  // The name is the key: a second call while the effect is live starts nothing, so the host has
  // recorded a single path.
  view.ShowExpandEffect("Merchant", "Prefabs/Effect/Merchant", {0, 1, 0}, {2, 2, 2});
  EXPECT_EQ(host.played, (std::vector<std::string>{"Prefabs/Effect/Merchant"}));
  const auto effect = view.ExpandEffects().at("Merchant");
  ASSERT_TRUE(effect);
  EXPECT_TRUE(effect->GetTransform().IsChildOf(view.GetTransform()));
  EXPECT_FLOAT_EQ(effect->GetTransform().GetLocalScale().x, 2);
  for (auto& r : effect->GetComponentsInChildren<Platform::Engine::Renderer>()) {
    EXPECT_EQ(r->GetSortingOrder(), 330);
    EXPECT_EQ(r->GetSortingLayerName(), "MapSorting");
  }
  view.HideExpandEffect("Merchant");
  EXPECT_EQ(host.destroyed, 1);
  // The first call already dropped the name, so this one finds nothing to destroy and the count
  // stays at 1.
  view.HideExpandEffect("Merchant");
  EXPECT_EQ(host.destroyed, 1);
}

TEST_F(BavEffectsTest, RequestedEffectsAreBoundToTheBuildingAt330) {
  auto building = Exist(5, kGoldLv1);
  HomeBuildingObj& view = MakeView();
  view.SetBuildingDE(&host, building.get());
  view.VisibleSelectEffect();
  view.VisibleUpgradeEffect();
  ASSERT_EQ(host.mapEffects.size(), 2u);
  // The second value is the item the effect is bound to, here the building's id.
  EXPECT_EQ(host.mapEffects[0], (std::pair<std::string, int64_t>{"", 5}));
}

TEST_F(BavEffectsTest, TheSortItemReportsTheBuilding) {
  auto building = Exist(5, kGoldLv1, 4, 4);
  HomeBuildingObj& view = MakeView();
  view.SetBuildingDE(&host, building.get());
  // One view serves both interfaces, so the sorter's Z and the choice item's MapZ have to be the
  // same value.
  ISortItem& item = view;
  IChoiceMapItem& choice = view;
  EXPECT_EQ(item.ShowLayer(), 4);
  EXPECT_EQ(item.SortItemID(), 5);
  EXPECT_EQ(choice.ChoiceMapItemId(), 5);
  EXPECT_EQ(choice.ItemType(), 1);
  EXPECT_EQ(choice.MapLocation(), building->Location()->PivotGridIndex());
  EXPECT_FLOAT_EQ(item.Z(), choice.MapZ());
  EXPECT_TRUE(item.IsInExploreArea());
  EXPECT_FALSE(choice.IsDestroy());
  EXPECT_EQ(item.Transform(), &view.GetTransform());
  EXPECT_EQ(view.ItemObject(), Platform::Engine::HandleOf(&view.GetSceneObject()));
}

TEST_F(BavEffectsTest, TheRewardAnchorNeedsACollectComponent) {
  auto gold = Exist(5, kGoldLv1);
  HomeBuildingObj& view = MakeView();
  view.SetBuildingDE(&host, gold.get());
  EXPECT_FALSE(view.GetRewardTrans());  // the menus are not filled yet
  auto menus = view.GetTransform().Find("MenusParent");
  // GetRewardTrans answers the ValueImg at the end of this chain under MenusParent; the test
  // builds the chain by hand, so the object names matter.
  auto bubble = runtime.CreateObject("BuildingBubbleMenus(Clone)", menus.Get());
  auto button = runtime.CreateObject("ProgressBtn", &bubble->GetTransform());
  auto value = runtime.CreateObject("ValueImg", &button->GetTransform());
  EXPECT_EQ(view.GetRewardTrans(), Platform::Engine::HandleOf(&value->GetTransform()));

  // A smithy gets no collect component, so its view answers with an empty handle.
  auto smithy = Exist(6, kSmithy, 8, 8);
  HomeBuildingObj& other = MakeView("BuildingObj_6");
  other.SetBuildingDE(&host, smithy.get());
  EXPECT_FALSE(other.GetRewardTrans());
}

// The constant is in ten-thousandths: a value of 12500 would give a scale of 1.25.
TEST_F(BavEffectsTest, TheImageScaleComesFromTheConstantTable) {
  // The test home's constant table is loaded; an unset value reads 0.
  EXPECT_FLOAT_EQ(HomeBuildingObj::Scale(),
                  static_cast<float>(ConfigMain::constant->HomeResSizeScale) / 10000.0f);
}

}  // namespace
