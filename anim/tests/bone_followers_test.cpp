// The unit bone followers over the fixture hero_a (bones root and head):
// an effect kept at an offset without the bone's turn, a mounted object
// on the skeleton's layer, and both left in place without the bone.

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "anim/anim_components.h"
#include "anim/skeleton/actor_bone_effect.h"
#include "anim/skeleton/skelan_bone_mount_object.h"
#include "base/tests/support/golden_bytes.h"
#include "platform/engine/placement_math.h"
#include "platform/engine/render/material.h"
#include "platform/engine/runtime.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/transform.h"
#include "platform/skeleton/skeleton_animation.h"
#include "platform/skeleton/skeleton_data.h"

namespace {

using Platform::Engine::Handle;
using Platform::Engine::Vector3;
using Platform::Skeleton::SkeletonAnimation;

std::string BoneFxRead(const std::string& relative) {
  std::ifstream in(CommonLang::testing::TestDataPath(relative));
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

void BoneFxExpectNear(const Vector3& got, const Vector3& want) {
  EXPECT_NEAR(got.x, want.x, 1e-3f);
  EXPECT_NEAR(got.y, want.y, 1e-3f);
  EXPECT_NEAR(got.z, want.z, 1e-3f);
}

// Reads the world rotation, so a turn inherited from a parent would count too.
float BoneFxZDegrees(const Platform::Engine::Transform& t) {
  return Platform::Engine::EulerFromQuaternion(t.GetRotation()).z;
}

// Puts one hero_a skeleton into a bare runtime, with no renderer or pool, so a test decides when
// the pose changes and when the followers get their frame.
class BoneFollowersTest : public ::testing::Test {
 protected:
  BoneFollowersTest() {
    RegisterAnimComponents(runtime.Registry());
    auto material = std::make_shared<Platform::Engine::Material>(nullptr, "hero_a_Material");
    auto atlas = std::make_shared<Platform::Skeleton::Atlas>(
        BoneFxRead("anim/role/hero_a/hero_a.atlas.txt"), std::vector<std::shared_ptr<Platform::Assets::Texture>>{},
        material);
    skeleton = SkeletonAnimation::NewSkeletonAnimationGameObject(
        runtime, Platform::Skeleton::SkeletonDataAsset::CreateRuntimeInstance(
                     BoneFxRead("anim/role/hero_a/hero_a.skel.json"), {atlas}, false, 1));
    // Away from the origin, so world and skeleton coordinates cannot be mixed up: the head at (0,
    // 120) in the skeleton is at (100, 120) in the world. Layer 8 is what a mounted object has to
    // pick up.
    skeleton->GetTransform().SetPosition({100, 0, 0});
    skeleton->GetSceneObject().SetLayer(8);
  }
  // Plays `name` for `time` on the skeleton as a view would, then a frame.
  void Play(const char* name, float time) {
    // Without looping, one update by the full `time` poses the bones at exactly that moment. The
    // runtime step comes after it, so the followers see the new pose in their own update.
    skeleton->GetAnimationState()->SetAnimation(0, name, false);
    skeleton->UpdateAnimation(time);
    runtime.Step(1.0f / 32);
  }
  template <class T>
  Handle<T> Add(const char* name) {
    Handle<T> made = runtime.CreateObject(name)->AddComponent<T>();
    // A start position that no bound follower is expected to have, so one that was not moved is
    // easy to recognise.
    made->GetTransform().SetPosition({-5, -5, -5});
    return made;
  }
  Platform::Engine::Runtime runtime;
  Handle<SkeletonAnimation> skeleton;
};

TEST_F(BoneFollowersTest, ActorBoneEffectKeepsTheOffsetAndNotTheTurn) {
  const Handle<ActorBoneEffect> effect = Add<ActorBoneEffect>("effect");
  EXPECT_FALSE(effect->followBoneRotation);
  effect->BindBone(skeleton, "head", 1, 2, 3);
  ASSERT_TRUE(effect->IsValid());
  // Skeleton, head and offset add up to 100 + 0 + 1, 0 + 120 + 2 and 3, with no frame run since
  // the bind.
  BoneFxExpectNear(effect->GetTransform().GetPosition(), {101, 122, 3});  // at once, in the setup pose
  Play("Death", 1);  // the root turns 90 degrees: the head (0, 120) goes to (-120, 0)
  // The offset is added in world axes. If it turned with the bone, (1, 2) would become (-2, 1) and
  // the effect would be at (-22, 1) instead of (-19, 2).
  BoneFxExpectNear(effect->GetTransform().GetPosition(), {100 - 120 + 1, 2, 3});
  EXPECT_NEAR(BoneFxZDegrees(effect->GetTransform()), 0, 1e-2f);

  EXPECT_FALSE(effect->IsDestroy());
  // The flag is read through the raw pointer because the handle is not meant to reach the
  // component after its destruction; the shared pointer below keeps the memory valid for that
  // read.
  ActorBoneEffect* raw = effect.Get();
  const std::shared_ptr<const Platform::Engine::EngineObject> keep = raw->weak_from_this().lock();  // outlives the engine's hold
  runtime.DestroyImmediate(&effect->GetSceneObject());
  EXPECT_TRUE(raw->IsDestroy());
}

TEST_F(BoneFollowersTest, MountedObjectTakesTheLayerAndFollowsTheTurnWhenAsked) {
  struct Case {
    bool followRotation;
    float zDegrees;
  };
  // Both cases expect the same position and layer; the flag decides the rotation alone.
  for (const Case& c : {Case{true, 30}, Case{false, 0}}) {
    SCOPED_TRACE(c.followRotation);
    const Handle<SkelanBoneMountObject> mount = Add<SkelanBoneMountObject>("mount");
    mount->BindBone(skeleton, "head", c.followRotation);
    ASSERT_TRUE(mount->IsValid());
    EXPECT_EQ(mount->GetSceneObject().GetLayer(), 8);
    // The head turns about its own origin, so its position stays at the setup pose's (100, 120)
    // and a wrong position cannot hide behind the rotation.
    Play("Attack", 0.375f);  // the head turns 30 degrees in place
    BoneFxExpectNear(mount->GetTransform().GetPosition(), {100, 120, 0});
    EXPECT_NEAR(BoneFxZDegrees(mount->GetTransform()), c.zDegrees, 1e-2f);
  }
}

TEST_F(BoneFollowersTest, NeitherFollowerMovesWithoutTheBone) {
  const Handle<ActorBoneEffect> effect = Add<ActorBoneEffect>("effect");
  const Handle<SkelanBoneMountObject> mount = Add<SkelanBoneMountObject>("mount");
  // The skeleton has no bone of this name, so both binds fail while the skeleton itself is valid.
  effect->BindBone(skeleton, "tail", 1, 2, 3);
  mount->BindBone(skeleton, "tail", false);
  EXPECT_FALSE(effect->IsValid());
  EXPECT_FALSE(mount->IsValid());
  // BindBone was given false, so the value still being true shows that the failed bind left the
  // flag alone. The layer, checked next, is taken from the skeleton even so.
  EXPECT_TRUE(mount->followBoneRotation);  // only set with the bone there
  EXPECT_EQ(mount->GetSceneObject().GetLayer(), 8);
  // Gives both followers a frame with a changed pose, in which a half-bound one would move; both
  // must still be at their start position.
  Play("Move", 0.25f);
  BoneFxExpectNear(effect->GetTransform().GetPosition(), {-5, -5, -5});
  BoneFxExpectNear(mount->GetTransform().GetPosition(), {-5, -5, -5});
}

}  // namespace
