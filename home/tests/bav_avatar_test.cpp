/*
 * Checks how a building's look follows its config: image and floor sprites, pooled ornaments,
 * effects, crops, light and layers. A test fills the fixture's tables (images, floors, ornaments,
 * host.skins, growSteps), then binds a building to a view, which draws the first look at once.
 * Later changes go through OnChangeAvatar for a new level and SetPlants for crops. The fixture's
 * host records the effects and lights that were asked for, destroyed or given back, so tests
 * compare those records as well as the renderers.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "home/tests/bav_fixture.h"

namespace {

using BavTesting::BavTest;
using Platform::Engine::SpriteRenderer;
using namespace BldTesting;

class BavAvatarTest : public BavTest {
 protected:
  // The id picks the place: the first coordinate is 2 + id % 3 * 3, so id 5 stands at 8, and 21,
  // 22 and 23 stand at 2, 5 and 8. The first look is drawn inside SetBuildingDE, so config meant
  // for it must be in the tables before this call.
  HomeBuildingObj& Bound(int32_t upgrade, int64_t id = 5) {
    auto building = Exist(id, upgrade, 2 + static_cast<int32_t>(id % 3) * 3, 2);
    HomeBuildingObj& view = MakeView("BuildingObj_" + std::to_string(id));
    view.SetBuildingDE(&host, building.get());
    return view;
  }
  // A handle whose object is gone is listed as "<gone>" instead of being followed, so a failed
  // comparison shows which entry was lost.
  static std::vector<std::string> Sprites(const std::vector<BuildingAvatar::SpriteHandle>& list) {
    std::vector<std::string> names;
    for (const auto& s : list) names.push_back(s ? s->GetSprite() : "<gone>");
    return names;
  }
};

TEST_F(BavAvatarTest, TheOrnamentPoolIsMadeUnderTheCacheRoot) {
  BuildingAvatar::OrnamentPool* pool = BuildingAvatar::Pool();
  ASSERT_NE(pool, nullptr);
  EXPECT_EQ(pool->MaxCacheCount(), 20);
  // An ornament needs a parent: with none, the result is an empty handle. With the root as parent,
  // the new object hangs below it and carries its layer, the shared base material and the map's
  // sorting layer.
  EXPECT_FALSE(BuildingAvatar::CreateOrnament(nullptr));
  const auto made = BuildingAvatar::CreateOrnament(&root->GetTransform());
  ASSERT_TRUE(made);
  const auto sprite = made->GetComponent<SpriteRenderer>();
  ASSERT_TRUE(sprite);
  EXPECT_EQ(sprite->GetSharedMaterial(), baseMaterial);
  EXPECT_EQ(sprite->GetSortingLayerName(), "MapSorting");
  EXPECT_EQ(made->GetLayer(), kRootLayer);
  EXPECT_TRUE(made->GetComponent<LifecycleComp>());
  EXPECT_TRUE(made->GetTransform().IsChildOf(root->GetTransform()));
}

TEST_F(BavAvatarTest, TheLookFollowsTheLevel) {
  floors = {{kGoldLv1, "gold_floor"}, {kGoldLv2, "gold_floor2"}, {kDecor, "decor_floor"}};
  images = {{kGoldLv1, "gold1"}, {kGoldLv2, "gold2"}, {kDecor, "flower"}, {kSkin, "skin"}};
  struct Case {
    int32_t upgrade;
    std::string image;
    std::string floor;
  };
  // The cases run in order on one view, and each starts from the look the one before left. The
  // flower set by kDecor is what kSkin and kNoBaseRow are seen to keep, even though images has an
  // entry for kSkin, so reordering the rows changes the expected images. Floors do not carry over:
  // an upgrade without an entry in floors clears the floor sprite.
  const Case cases[] = {
      {kGoldLv1, "HomeBuildingAtlas/gold1", "HomeBuildingAtlas/gold_floor"},
      {kGoldLv2, "HomeBuildingAtlas/gold2", "HomeBuildingAtlas/gold_floor2"},
      {kDecor, "HomeDecorateAtlas/flower", "HomeBuildingAtlas/decor_floor"},
      {kSkin, "HomeDecorateAtlas/flower", ""},        // a skin kind keeps the image
      {kNoBaseRow, "HomeDecorateAtlas/flower", ""},   // no base row: image untouched
      {kGoldTop, "", ""},                             // no sprite name: cleared
  };
  HomeBuildingObj& view = Bound(kGoldLv1);
  BuildingAvatar& avatar = *view.Avatar();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.upgrade);
    view.OnChangeAvatar(c.upgrade);
    EXPECT_EQ(avatar.UpgradeConfigId(), c.upgrade);
    EXPECT_EQ(avatar.BuildingRenderer()->GetSprite(), c.image);
    EXPECT_EQ(avatar.FloorRenderer()->GetSprite(), c.floor);
  }
  EXPECT_FLOAT_EQ(avatar.BuildingRenderer()->GetTransform().GetLocalScale().x, 0.1f);
  EXPECT_FLOAT_EQ(avatar.FloorRenderer()->GetTransform().GetLocalScale().y, 0.1f);
}

TEST_F(BavAvatarTest, ALevelUpReplacesTheOrnamentsInsteadOfAddingToThem) {
  ornaments[kGoldLv1] = Ornaments(3);
  ornaments[kGoldLv2] = Ornaments(2);
  HomeBuildingObj& view = Bound(kGoldLv1);
  BuildingAvatar& avatar = *view.Avatar();
  EXPECT_EQ(Sprites(avatar.OrnamentRenderers()),
            (std::vector<std::string>{"HomeBuildingAtlas/orn0", "HomeBuildingAtlas/orn1", "HomeBuildingAtlas/orn2"}));
  const auto& first = avatar.OrnamentRenderers()[0];
  EXPECT_FLOAT_EQ(first->GetTransform().GetLocalScale().x, 0.05f);
  EXPECT_EQ(first->GetSortingOrder(), 320);
  EXPECT_EQ(first->GetSceneObject().GetLayer(), kRootLayer);

  // The idle count is taken before the change because only the difference matters: + 3 returned -
  // 2 borrowed = + 1. Ornaments that were added without returning the old ones would lower the
  // count instead.
  const int32_t idleBefore = BuildingAvatar::Pool()->CacheCount();
  view.OnChangeAvatar(kGoldLv2);
  EXPECT_EQ(avatar.OrnamentRenderers().size(), 2u);
  EXPECT_EQ(BuildingAvatar::Pool()->CacheCount(), idleBefore + 1);  // three back, two lent again
  // Applying the same level again must not pile up: the list stays at 2, not 4.
  view.OnChangeAvatar(kGoldLv2);
  EXPECT_EQ(avatar.OrnamentRenderers().size(), 2u);

  view.OnChangeAvatar(kKitchen);  // no ornaments for this look
  EXPECT_TRUE(avatar.OrnamentRenderers().empty());
}

TEST_F(BavAvatarTest, AnOrnamentSitsOnItsLogicCell) {
  auto config = std::make_shared<BuildingOrnamentConfig>();
  config->AddOrnamentRes(CommonLang::Str("lamp"));
  config->AddScaleConfig(10000);
  // The position names inside cell (1, 4) plus an offset in ten-thousandths of a unit: 2500
  // becomes 0.25 to the right and -5000 becomes 0.5 down, as the checks below expect.
  config->AddRelatedPos(BavTesting::BavPos(1, 4, 2500, -5000));
  ornaments[kGoldLv1] = config;
  HomeBuildingObj& view = Bound(kGoldLv1);
  HomeBuildingDE& building = *view.GetHomeBuildingDE();
  const int32_t logic = building.GetLogicByInsideConfigGrid(1, 4);
  Platform::Engine::Vector3 cell{0, 0, 0};
  h.home.HomeBlockComp()->LogicPosition(logic, cell);
  const int32_t inside = building.Location()->GetIndexOfInBuildingLogicGridModel(logic);
  const auto at = view.Avatar()->OrnamentRenderers().at(0)->GetTransform().GetPosition();
  EXPECT_NEAR(at.x, cell.x + 0.25f, 1e-5);
  EXPECT_NEAR(at.y, cell.y - 0.5f, 1e-5);
  // Depth comes from the building's ZOrder plus the cell's index inside the building plus 1,
  // negated and divided by 100000. One step of order is therefore 1e-5, a hundred times the
  // tolerance, so an index that is off by one fails here.
  EXPECT_NEAR(at.z, -static_cast<float>(building.Location()->ZOrder() + inside + 1) / 100000.0f, 1e-7);
}

TEST_F(BavAvatarTest, OrnamentEffectsLoadOnceByKind) {
  struct Case {
    int32_t upgrade;
    int32_t sub;
    std::vector<std::string> paths;
  };
  const Case cases[] = {
      {kSmithy, 15, {"Prefabs/Effect/BuildingOrnamentSmithy"}},
      {kPond, 19, {"Prefabs/Effect/BuildingPond"}},
      {kKitchen, 4, {}},
  };
  // With ornaments configured the look change keeps the effects.
  ornaments[kSmithy] = Ornaments(1);
  // The id is raised before use, so the three buildings get 21, 22 and 23 and stand at three
  // different places.
  int64_t id = 20;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.upgrade);
    host.played.clear();
    // The sub type decides which effects load, and they load while binding, so it has to be set
    // before Bound.
    host.skins[c.upgrade].buildingSubType = c.sub;
    HomeBuildingObj& view = Bound(c.upgrade, ++id);
    EXPECT_EQ(host.played, c.paths);
    view.OnChangeAvatar(c.upgrade);  // the image has its effect child already
    EXPECT_EQ(host.played, c.paths);
    EXPECT_EQ(view.Avatar()->OrnamentEffects().size(), c.paths.size());
    for (const auto& effect : view.Avatar()->OrnamentEffects()) {
      // The sorting is checked on each renderer below the effect, not only on its top object,
      // since an effect may be built from several.
      for (auto& r : effect->GetComponentsInChildren<Platform::Engine::Renderer>()) {
        EXPECT_EQ(r->GetSortingLayerName(), "MapSorting");
        EXPECT_EQ(r->GetSortingOrder(), 320);
      }
    }
  }
}

// Sub type 14 loads four effects and hangs them on ornament 0, not on the building image. When a
// level change hands that ornament back, its effects have to go first: the ornament can be lent
// out again and would take them along.
TEST_F(BavAvatarTest, AnArenasEffectsRideOnItsFirstOrnamentAndLeaveWithIt) {
  host.skins[kGoldLv1].buildingSubType = 14;
  host.skins[kGoldLv2].buildingSubType = 14;
  ornaments[kGoldLv1] = Ornaments(2);
  ornaments[kGoldLv2] = Ornaments(1);
  HomeBuildingObj& view = Bound(kGoldLv1);
  BuildingAvatar& avatar = *view.Avatar();
  ASSERT_EQ(avatar.OrnamentEffects().size(), 4u);
  EXPECT_EQ(host.played.front(), "Prefabs/Effect/BuildingOrnamentArena_0");
  EXPECT_EQ(avatar.OrnamentEffects()[3]->GetTransform().GetParent().Get(),
            &avatar.OrnamentRenderers()[0]->GetTransform());
  view.OnChangeAvatar(kGoldLv2);
  // All four effects of the old look are destroyed and four new ones loaded, which is why the list
  // has the same size before and after.
  EXPECT_EQ(host.destroyed, 4);
  ASSERT_EQ(avatar.OrnamentEffects().size(), 4u);  // loaded again on the new first ornament
  for (const auto& effect : avatar.OrnamentEffects())
    EXPECT_EQ(effect->GetTransform().GetParent().Get(), &avatar.OrnamentRenderers()[0]->GetTransform());
}

TEST_F(BavAvatarTest, APondWithoutOrnamentConfigKeepsItsOrnaments) {
  host.skins[kPond].buildingSubType = 19;
  host.skins[kSmithy].buildingSubType = 15;
  ornaments[kSmithy] = Ornaments(2);
  HomeBuildingObj& view = Bound(kSmithy);
  BuildingAvatar& avatar = *view.Avatar();
  ASSERT_EQ(avatar.OrnamentRenderers().size(), 2u);
  // kPond has no entry in ornaments, and neither has kKitchen below, yet only the kitchen clears
  // the list. The sub type, 19 against 4, makes the difference.
  view.OnChangeAvatar(kPond);
  EXPECT_EQ(avatar.OrnamentRenderers().size(), 2u);
  host.skins[kKitchen].buildingSubType = 4;
  view.OnChangeAvatar(kKitchen);
  EXPECT_TRUE(avatar.OrnamentRenderers().empty());
  EXPECT_TRUE(avatar.OrnamentEffects().empty());
  EXPECT_GE(host.destroyed, 1);
}

TEST_F(BavAvatarTest, CropsShowTheGrowStepOfTheRemainingShare) {
  // Each pair is an upper bound of the remaining share, bound included, and the step it gives.
  // 7500 and 5000 both give step 1, 1000 gives step 2, 9000 gives step 0, and 10000 lies above the
  // last bound and gives none.
  growSteps = {{2500, 2}, {7500, 1}, {9999, 0}};
  // The keys are the plant id followed by the step: plant 7 at step 1 shows entry 71, the sprout,
  // and at step 2 entry 72, the wheat.
  plantSprites = {{70, "seed"}, {71, "sprout"}, {72, "wheat"}};
  HomeBuildingObj& view = Bound(kFarm);
  BuildingAvatar& avatar = *view.Avatar();

  avatar.SetPlants(7, 7500);
  ASSERT_EQ(avatar.CropRenderers().size(), 4u);
  EXPECT_EQ(avatar.CurrentGrowStep(), 1);
  for (const auto& crop : avatar.CropRenderers()) {
    EXPECT_EQ(crop->GetSprite(), "HomePlantAtlas/sprout");
    // The configured 12500 is in ten-thousandths, so the scale is 1.25 * 0.2 = 0.25.
    EXPECT_FLOAT_EQ(crop->GetTransform().GetLocalScale().x, 12500.0f / 10000 * 0.2f);
    EXPECT_EQ(crop->GetSortingOrder(), 320);
  }
  // Same step and sprite: nothing changes, not even the scale.
  avatar.SetPlants(7, 5000);
  EXPECT_FLOAT_EQ(avatar.CropRenderers()[0]->GetTransform().GetLocalScale().x, 12500.0f / 10000 * 0.2f);

  avatar.SetPlants(7, 1000);
  EXPECT_EQ(avatar.CropRenderers()[3]->GetSprite(), "HomePlantAtlas/wheat");
  view.ShowBack();
  EXPECT_EQ(avatar.CropRenderers()[3]->GetSortingOrder(), 330);

  struct Clear {
    int64_t share;
    const char* why;
  };
  // With entry 70 gone, a share of 9000 still finds step 0 but no sprite for it, which is a
  // different way to fail from 10000, where no step is found.
  plantSprites.erase(70);
  for (const Clear& c : {Clear{10000, "no step"}, Clear{9000, "no sprite"}}) {
    // The wheat is put back first, so that each case has something to clear; otherwise the second
    // one would pass on what the first had already emptied.
    avatar.SetPlants(7, 1000);
    avatar.SetPlants(7, c.share);
    EXPECT_EQ(avatar.CurrentGrowStep(), -1) << c.why;
    EXPECT_EQ(avatar.CurrentPlantAvatar(), "") << c.why;
    // Clearing empties the sprites but keeps the four renderers for the next crop.
    ASSERT_EQ(avatar.CropRenderers().size(), 4u);
    for (const auto& crop : avatar.CropRenderers()) EXPECT_EQ(crop->GetSprite(), "") << c.why;
  }
}

TEST_F(BavAvatarTest, CropsSitOnTheirLogicCells) {
  growSteps = {{10000, 0}};
  plantSprites = {{70, "seed"}};
  HomeBuildingObj& view = Bound(kFarm);
  view.Avatar()->SetPlants(7, 100);
  HomeBuildingDE& building = *view.GetHomeBuildingDE();
  for (int32_t i = 0; i < 4; ++i) {
    const int32_t logic = building.GetLogicByInsideConfigGrid(i % 4, 4);
    const auto cell = h.home.HomeBlockComp()->LogicPos3(logic);
    const auto at = view.Avatar()->CropRenderers()[i]->GetTransform().GetPosition();
    // Crop i is shifted by 0.01 * i from its cell, so crop 3 sits 0.03 to the right. Unlike an
    // ornament, a crop takes the cell's own depth unchanged.
    EXPECT_NEAR(at.x, cell.x + 0.01f * i, 1e-5) << i;
    EXPECT_NEAR(at.y, cell.y, 1e-5) << i;
    EXPECT_NEAR(at.z, cell.z, 1e-7) << i;
  }
}

TEST_F(BavAvatarTest, DisposeHandsEverythingBackAndNewCropsAreMadeAfter) {
  growSteps = {{10000, 0}};
  plantSprites = {{70, "seed"}};
  ornaments[kFarm] = Ornaments(2);
  HomeBuildingObj& view = Bound(kFarm);
  BuildingAvatar& avatar = *view.Avatar();
  avatar.SetPlants(7, 100);
  std::vector<int32_t> before;
  // Ids are kept instead of handles, because they can still be compared once the crops themselves
  // are gone.
  for (const auto& crop : avatar.CropRenderers()) before.push_back(crop.InstanceId());
  avatar.Dispose();
  EXPECT_TRUE(avatar.CropRenderers().empty());
  EXPECT_TRUE(avatar.OrnamentRenderers().empty());
  EXPECT_EQ(avatar.UpgradeConfigId(), 0);
  EXPECT_EQ(avatar.PlantConfigId(), 0);
  EXPECT_EQ(BuildingAvatar::Pool()->CacheCount(), 0);  // emptied at the end
  // The avatar can be used again after Dispose. Its crops are then new objects, so none of the
  // remembered ids may turn up among them.
  avatar.SetPlants(7, 100);
  ASSERT_EQ(avatar.CropRenderers().size(), 4u);
  for (const auto& crop : avatar.CropRenderers())
    EXPECT_EQ(std::count(before.begin(), before.end(), crop.InstanceId()), 0);
}

TEST_F(BavAvatarTest, TheAvatarEffectIsAskedOnceAndSitsUnderTheView) {
  host.skins[kGoldLv1].effectFileName = "Glow";
  host.skins[kGoldLv1].effectFilePath = "Prefabs/Effect/Glow";
  HomeBuildingObj& view = Bound(kGoldLv1);
  BuildingAvatar& avatar = *view.Avatar();
  view.OnChangeAvatar(kGoldLv1);
  // Binding made the one request; the repeated look change above added none.
  EXPECT_EQ(host.avatarEffectRequests, (std::vector<std::string>{"Prefabs/Effect/Glow"}));
  const auto effect = avatar.AvatarEffect();
  ASSERT_TRUE(effect);
  EXPECT_EQ(effect->GetTransform().GetParent().Get(), &view.GetTransform());
  EXPECT_FLOAT_EQ(effect->GetTransform().GetLocalPosition().y, 0.055f);
  EXPECT_FLOAT_EQ(effect->GetTransform().GetLocalScale().x, 0.0005f);
  auto renderer = effect->GetComponent<Platform::Engine::ParticleSystemRenderer>();
  EXPECT_TRUE(renderer->IsEnabled());
  EXPECT_EQ(renderer->GetSortingOrder(), 320);
  avatar.Dispose();
  // The effect is handed back under its file name, while it was asked for by its path.
  EXPECT_EQ(host.returnedAvatarEffects, (std::vector<std::string>{"Glow"}));
  EXPECT_FALSE(avatar.AvatarEffect());
}

TEST_F(BavAvatarTest, ALightTypeOfZeroAddsNoLight) {
  HomeBuildingObj& view = Bound(kGoldLv1);
  EXPECT_FALSE(view.Avatar()->LightOn());
  // Switching off a light that was never added must not reach the host, so no removal is recorded
  // either.
  view.Avatar()->LightOff();
  EXPECT_TRUE(host.lights.empty());
  EXPECT_TRUE(host.removedLights.empty());
}

TEST_F(BavAvatarTest, HideMovesTheLookToTheCacheLayer) {
  ornaments[kGoldLv1] = Ornaments(1);
  HomeBuildingObj& view = Bound(kGoldLv1);
  // Hiding changes layers only: the view object, its image and its ornaments all move to the cache
  // layer, and Show brings them back. A part left behind on the root layer would stay visible
  // alone.
  view.Hide();
  EXPECT_EQ(view.GetSceneObject().GetLayer(), kCacheLayer);
  EXPECT_EQ(view.Avatar()->BuildingRenderer()->GetSceneObject().GetLayer(), kCacheLayer);
  EXPECT_EQ(view.Avatar()->OrnamentRenderers()[0]->GetSceneObject().GetLayer(), kCacheLayer);
  view.Show();
  EXPECT_EQ(view.GetSceneObject().GetLayer(), kRootLayer);
  EXPECT_EQ(view.Avatar()->FloorRenderer()->GetSceneObject().GetLayer(), kRootLayer);
}

}  // namespace
