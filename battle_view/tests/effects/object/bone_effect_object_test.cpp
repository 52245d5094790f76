// Bone-bound effects: the follower each one carries, its binding to a bone
// with the view kind's offset scale, and its end with the effect.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "battle_view/bone_effect_object.h"
#include "battle_view/map_battle_object.h"
#include "battle_view/normal_battle_object.h"
#include "battle_view/tests/map/map_view_world.h"
#include "platform/engine/render/material.h"
#include "platform/skeleton/bone_follower.h"
#include "platform/skeleton/skeleton_animation.h"
#include "platform/skeleton/skeleton_data.h"
#include "zone/data/launch_effect.h"

namespace EffectTesting {
namespace {

using Platform::Engine::Handle;
using Platform::Engine::SceneObject;
using Platform::Engine::Vector3;
using Platform::Skeleton::BoneFollower;
using Platform::Skeleton::SkeletonAnimation;

// A minimal skeleton with a bone called Body under the root and none called Tail, so one test can
// bind and the other must fail to.
constexpr const char* kSkeleton = R"({"skeleton": {"name": "Knight"},
 "bones": [{"name": "root"}, {"name": "Body", "parent": "root", "x": 2, "y": 3}],
 "skins": [{"name": "default", "attachments": ["body"]}],
 "animations": [{"name": "Idle", "duration": 1, "timelines": []}]})";

// Each test binds a new bone effect to one shared skeleton. The effect objects hang under a parent
// with a known layer, so a layer taken from the parent can be checked.
class BoneEffectTest : public BattleViewTesting::MapViewWorld {
 protected:
  void SetUp() override {
    MapViewWorld::SetUp();
    // An atlas without textures is enough, since these tests look at bones and offsets and draw
    // nothing.
    auto atlas = std::make_shared<Platform::Skeleton::Atlas>(
        "page knight.png\nbody\n", std::vector<std::shared_ptr<Platform::Assets::Texture>>{},
        std::make_shared<Platform::Engine::Material>(nullptr, "Knight_Material"));
    skeleton = SkeletonAnimation::NewSkeletonAnimationGameObject(
        runtime,
        Platform::Skeleton::SkeletonDataAsset::CreateRuntimeInstance(kSkeleton, {atlas}, true, 1));
    ASSERT_TRUE(skeleton);
    parent = runtime.CreateObject("Units");
    parent->SetLayer(kShownLayer);
  }

  // Needs no bind call for the follower to exist: the tests fetch it straight after this and call
  // BindBone later.
  Handle<BoneEffectObject> NewBoneEffect() {
    return runtime.CreateObject("Effect", &parent->GetTransform())
        ->AddComponent<BoneEffectObject>();
  }

  Handle<SkeletonAnimation> skeleton;
  Handle<SceneObject> parent;
};

TEST_F(BoneEffectTest, TheFollowerTakesTheViewKindsOffsetScaleAndItsParentsLayer) {
  auto record = CommonLang::New<CommonAI::Zone::LaunchEffect>();
  record->OffsetX = 10;
  record->OffsetY = 20;
  // The depth of the follower comes from this computed value; OffsetZ is not set here.
  record->RealyOffsetZ = -0.2f;
  record->ScaleToBodySize = 1.5f;
  struct Case {
    const char* name;
    BaseBattleObject* view;
    float scale;
  };
  // In the formation view the offset becomes 10 * 0.04 = 0.4, 20 * 0.04 = 0.8 and -0.2 * 0.04 =
  // -0.008. The map view gives 0.5, 1 and -0.01. Without a view the scale is 0, so the offset
  // vanishes, but the bone is still bound.
  const Case cases[] = {
      {"formation view", MakeView(), 0.04f},
      {"map view", MakeMapView(), 0.05f},
      {"no view", nullptr, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Handle<BoneEffectObject> bone = NewBoneEffect();
    const Handle<BoneFollower> follower = bone->Follower();
    ASSERT_TRUE(follower);
    // Bone rotation is not followed, so a turning bone moves the effect without tilting it.
    EXPECT_FALSE(follower->followBoneRotation);
    bone->launchEffect = record;
    bone->BindBone(c.view, skeleton, "Body", record);
    EXPECT_EQ(bone->battleObject, c.view);
    EXPECT_FLOAT_EQ(bone->EffectScale(), 1.5f);
    EXPECT_EQ(bone->GetSceneObject().GetLayer(), kShownLayer);
    EXPECT_TRUE(follower->IsValid());
    EXPECT_EQ(follower->skeletonRenderer, skeleton);
    EXPECT_NEAR(follower->offset.x, 10 * c.scale, 1e-6);
    EXPECT_NEAR(follower->offset.y, 20 * c.scale, 1e-6);
    EXPECT_NEAR(follower->offset.z, -0.2f * c.scale, 1e-6);
  }
}

TEST_F(BoneEffectTest, AMissingBoneLeavesTheFollowerUnboundAndRemovalTakesTheFollower) {
  auto record = CommonLang::New<CommonAI::Zone::LaunchEffect>();
  record->OffsetX = 10;
  const Handle<BoneEffectObject> bone = NewBoneEffect();
  const Handle<BoneFollower> follower = bone->Follower();
  bone->BindBone(MakeView(), skeleton, "Tail", record);
  EXPECT_FALSE(follower->IsValid());
  // The record asks for an x offset of 10, yet the offset stays at zero: a failed bind leaves it
  // unset.
  EXPECT_EQ(follower->offset, (Vector3{0, 0, 0}));

  // Destroys the component and not its scene object, so the follower has to be removed by the bone
  // effect itself. The object stays and can be used further.
  runtime.Destroy(bone.Get());
  Step();
  EXPECT_FALSE(bone);
  EXPECT_FALSE(follower) << "the follower goes with its bone effect";
  EXPECT_TRUE(parent->GetTransform().Find("Effect")) << "the object stays";
}

}  // namespace
}  // namespace EffectTesting
