// The runtime's bone follower: placement on a posed bone through the
// skeleton object's transform, with and without the bone's rotation, and
// the follower left in place without bone or skeleton, and its bone found
// again when the skeleton gets other data.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/engine/placement_math.h"
#include "platform/engine/render/material.h"
#include "platform/engine/runtime.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/transform.h"
#include "platform/skeleton/bone_follower.h"
#include "platform/skeleton/skeleton_animation.h"
#include "platform/skeleton/skeleton_data.h"

namespace {

using namespace Platform::Skeleton;
using Platform::Engine::Handle;
using Platform::Engine::Vector3;

// The root turns 90 degrees over the one second of "Wave".
constexpr const char* kBoneFollowSkel = R"({"skeleton": {"name": "s"},
  "bones": [{"name": "root"}, {"name": "arm", "parent": "root", "x": 100}],
  "skins": [{"name": "default", "attachments": ["arm"]}],
  "animations": [{"name": "Wave", "duration": 1,
    "timelines": [{"bone": "root", "type": "rotate", "keys": [[0, 0], [1, 90]]}]}]})";

void BoneFollowExpectNear(const Vector3& got, const Vector3& want) {
  EXPECT_NEAR(got.x, want.x, 1e-3f);
  EXPECT_NEAR(got.y, want.y, 1e-3f);
  EXPECT_NEAR(got.z, want.z, 1e-3f);
}

class BoneFollowerTest : public ::testing::Test {
 protected:
  BoneFollowerTest() {
    RegisterSkeletonComponents(runtime.Registry());
    RegisterBoneFollowerType(runtime.Registry());
    auto material = std::make_shared<Platform::Engine::Material>(nullptr, "m");
    auto atlas = std::make_shared<Atlas>("page p\narm\n", std::vector<std::shared_ptr<Platform::Assets::Texture>>{},
                                         material);
    skeleton = SkeletonAnimation::NewSkeletonAnimationGameObject(
        runtime, SkeletonDataAsset::CreateRuntimeInstance(kBoneFollowSkel, {atlas}, false, 1));
    skeleton->GetTransform().SetPosition({10, 20, 5});
    skeleton->GetTransform().SetLocalScale({2, 2, 2});
    follower = runtime.CreateObject("follower")->AddComponent<BoneFollower>();
    follower->GetTransform().SetPosition({-1, -2, -3});
  }
  // Poses the skeleton at `time` of "Wave", then runs a frame.
  void PoseAndStep(float time) {
    skeleton->GetAnimationState()->SetAnimation(0, "Wave", false);
    skeleton->UpdateAnimation(time);
    runtime.Step(1.0f / 32);
  }
  Platform::Engine::Runtime runtime;
  Handle<SkeletonAnimation> skeleton;
  Handle<BoneFollower> follower;
};

TEST_F(BoneFollowerTest, KeepsTheObjectOnThePosedBone) {
  struct Case {
    const char* bone;
    Vector3 offset;
    bool followRotation;
    float time;
    Vector3 position;  // skeleton at (10, 20, 5), scaled 2
    float zDegrees;    // expected world angle about z; the start (0) when not followed
  };
  const Case cases[] = {
      {"arm", {}, true, 0, {210, 20, 5}, 0},
      {"arm", {}, true, 1, {10, 220, 5}, 90},
      {"arm", {}, false, 1, {10, 220, 5}, 0},
      {"arm", {3, 4, 1}, true, 1, {16, 228, 7}, 90},  // the offset is in the skeleton's space
      {"root", {}, true, 0.5f, {10, 20, 5}, 45},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.bone) + " at " + std::to_string(c.time));
    follower->GetTransform().SetRotation({});
    follower->skeletonRenderer = skeleton;
    follower->boneName = c.bone;
    follower->offset = c.offset;
    follower->followBoneRotation = c.followRotation;
    ASSERT_TRUE(follower->Initialize());
    EXPECT_TRUE(follower->IsValid());
    PoseAndStep(c.time);
    BoneFollowExpectNear(follower->GetTransform().GetPosition(), c.position);
    EXPECT_NEAR(Platform::Engine::EulerFromQuaternion(follower->GetTransform().GetRotation()).z, c.zDegrees, 1e-2f);
  }
}

TEST_F(BoneFollowerTest, StaysWhereItIsWithoutBoneOrSkeleton) {
  follower->skeletonRenderer = skeleton;
  follower->boneName = "tail";
  EXPECT_FALSE(follower->HasBone());
  EXPECT_FALSE(follower->Initialize());
  PoseAndStep(1);
  BoneFollowExpectNear(follower->GetTransform().GetPosition(), {-1, -2, -3});

  follower->boneName = "arm";
  ASSERT_TRUE(follower->Initialize());
  PoseAndStep(1);
  BoneFollowExpectNear(follower->GetTransform().GetPosition(), {10, 220, 5});
  follower->GetTransform().SetPosition({-1, -2, -3});
  runtime.DestroyImmediate(&skeleton->GetSceneObject());
  runtime.Step(1.0f / 32);
  BoneFollowExpectNear(follower->GetTransform().GetPosition(), {-1, -2, -3});

  follower->skeletonRenderer = {};
  EXPECT_FALSE(follower->Initialize());
  EXPECT_FALSE(follower->IsValid());
}

TEST_F(BoneFollowerTest, FindsItsBoneAgainInDataPutInLater) {
  follower->skeletonRenderer = skeleton;
  follower->boneName = "arm";
  follower->followBoneRotation = false;
  ASSERT_TRUE(follower->Initialize());
  PoseAndStep(0);
  BoneFollowExpectNear(follower->GetTransform().GetPosition(), {210, 20, 5});

  // The same name, now the third bone and elsewhere: the follower must not
  // keep the place it found in the old data.
  constexpr const char* kMoved = R"({"skeleton": {"name": "t"},
    "bones": [{"name": "root"}, {"name": "leg", "parent": "root", "y": 7}, {"name": "arm", "parent": "root", "x": 40}],
    "skins": [{"name": "default", "attachments": ["arm"]}],
    "animations": [{"name": "Wave", "duration": 1, "timelines": []}]})";
  auto material = std::make_shared<Platform::Engine::Material>(nullptr, "m");
  auto atlas = std::make_shared<Atlas>("page p\narm\n", std::vector<std::shared_ptr<Platform::Assets::Texture>>{},
                                       material);
  skeleton->SetSkeletonDataAsset(SkeletonDataAsset::CreateRuntimeInstance(kMoved, {atlas}, false, 1));
  skeleton->Initialize(true);
  PoseAndStep(0);
  BoneFollowExpectNear(follower->GetTransform().GetPosition(), {90, 20, 5});
}

}  // namespace
