// The home map view's camera moves on a real map camera, and the
// fish-ground building's pulsing effects.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "home/building_location_comp.h"
#include "home/home_building_de.h"
#include "home/home_construction_comp.h"
#include "home/tests/hmo_fixture.h"
#include "home/view/home_fish_ground_building_effect.h"
#include "map/frame/map_main.h"
#include "platform/engine/camera.h"
#include "platform/engine/render/particle_system.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/transform.h"

namespace {

using Platform::Engine::Vector3;

constexpr int32_t kHmcGold = 101;

class HmcTest : public HmoTesting::HmoRoomyTest {
 protected:
  void SetUp() override {
    HmoRoomyTest::SetUp();
    UseMapCamera(5);
  }
  std::shared_ptr<HomeBuildingDE> Filed(int64_t uid, int32_t col, int32_t row) {
    return HmoRoomyTest::Filed(uid, kHmcGold, col, row);
  }
  void Seconds(float s) { world.Step(static_cast<int32_t>(std::ceil(s / HomeTesting::HomeTestWorld::kFrame)) + 1); }

};

TEST_F(HmcTest, TheFunctionDetailsCloseUpRemembersTheFirstSizeOnly) {
  const auto building = Filed(31, 2, 1);
  const Platform::Engine::Vector2 centre = building->Location()->CenterPos();
  const float tileH = map->GetPlayerHome()->GetMapBasicData()->viewTiledH;
  view->CameraMoveToFuncDetails(31);
  Seconds(HomeMapObject::kFuncDetailsTime);
  const Vector3 at = camera->GetTransform().GetPosition();
  EXPECT_NEAR(at.x, centre.x, 1e-4);
  EXPECT_NEAR(at.y, centre.y - 2.8f * tileH, 1e-4);
  EXPECT_FLOAT_EQ(camera->GetOrthographicSize(), 0.7f);
  EXPECT_FLOAT_EQ(view->CameraOrthoSize(), 5);
  view->CameraMoveToFuncDetails(31);
  EXPECT_FLOAT_EQ(view->CameraOrthoSize(), 5);
  // An unknown building moves nothing.
  view->CameraMoveToFuncDetails(99);
  EXPECT_FLOAT_EQ(camera->GetOrthographicSize(), 0.7f);
}

TEST_F(HmcTest, ASecondShipMoveStartsWhereTheFirstWasKilled) {
  Filed(31, 2, 1);
  HomeBuildingObj* ship = view->GetHomeBuildingObj(31);
  ASSERT_NE(ship, nullptr);
  Platform::Engine::Transform& trans = ship->GetTransform();
  trans.SetLocalPosition({0, 0, 0.5f});
  view->MerchantShipMove(31);
  world.Step(48);  // half the move, linear
  const Vector3 half = trans.GetLocalPosition();
  EXPECT_NEAR(half.x, -1.4f, 0.05f);
  view->MerchantShipMove(31);
  world.Step(2);
  // Killed where it stood: the new move starts there, not from the start.
  EXPECT_LT(trans.GetLocalPosition().x, half.x);
  Seconds(HomeMapObject::kShipMoveTime);
  const Vector3 end = trans.GetLocalPosition();
  EXPECT_FLOAT_EQ(end.x, -2.8f);
  EXPECT_FLOAT_EQ(end.y, -1.792f);
  EXPECT_FLOAT_EQ(end.z, 0.5f);
  view->MerchantShipMove(99);  // no view: nothing
}

TEST_F(HmcTest, FollowingABuildingAndStopping) {
  Filed(31, 4, 4);
  ::MapBasicLayer* layer = view->MapBasicLayer();
  ASSERT_NE(layer, nullptr);
  view->BindCameraFollowUnit(99);  // neither a building nor a worker
  EXPECT_FALSE(layer->BindObject());
  // The camera stands on the building already (this world runs no camera
  // tween): the follow starts at once.
  camera->GetTransform().SetPosition(view->GetHomeBuildingObj(31)->GetTransform().GetPosition());
  view->BindCameraFollowUnit(31);
  EXPECT_EQ(layer->BindObject().Get(), &view->GetHomeBuildingObj(31)->GetSceneObject());
  view->BindCameraFollowUnit(HomeMapObject::kStopFollowUid);
  EXPECT_FALSE(layer->BindObject());
}

TEST_F(HmcTest, TheFishGroundEffectsPulseInTheirRhythmUntilDestroyed) {
  HomeFishGroundBuildingEffect* effect = MakeFishGround();
  ASSERT_NE(effect, nullptr);
  for (int32_t i = 0; i < HomeFishGroundBuildingEffect::kEffects; ++i) ASSERT_NE(effect->WorkingEffect(i), nullptr);
  const auto playing = [&] {
    int32_t mask = 0;
    for (int32_t i = 0; i < HomeFishGroundBuildingEffect::kEffects; ++i)
      mask |= effect->WorkingEffect(i)->IsPlaying() ? 1 << i : 0;
    return mask;
  };
  effect->PlayWorkingEffect();
  // The first pulse plays the object's system, its children with it.
  world.Step(4);  // 0.125 s
  EXPECT_EQ(playing(), 0b1111);
  for (int32_t i = 0; i < HomeFishGroundBuildingEffect::kEffects; ++i) effect->WorkingEffect(i)->Stop(false);
  world.Step(8);  // 0.375 s
  EXPECT_EQ(playing(), 0b0010);
  world.Step(12);  // 0.75 s
  EXPECT_EQ(playing(), 0b0110);
  world.Step(12);  // 1.125 s
  EXPECT_EQ(playing(), 0b1110);
  // Each replays every two seconds.
  effect->WorkingEffect(1)->Stop(false);
  world.Step(40);  // 2.375 s
  EXPECT_TRUE(effect->WorkingEffect(1)->IsPlaying());
  // Once gone, the timers end without playing again.
  Platform::Engine::ParticleSystem* first = effect->WorkingEffect(0);
  world.engine.Destroy(effect);
  world.Step();
  first->Stop(false);
  world.Step(80);
  EXPECT_FALSE(first->IsPlaying());
}

}  // namespace
