// The skeletal runtime: the skeleton file reader's refusals, poses from
// timelines, creation answered a frame later, and the animation's lock.

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>
#include <thread>

#include "platform/engine/render/material.h"
#include "platform/engine/runtime.h"
#include "platform/skeleton/skeleton_animation.h"
#include "platform/skeleton/skeleton_async.h"
#include "platform/skeleton/skeleton_data.h"
#include "platform/skeleton/skeleton_file.h"

namespace {

using namespace Platform::Skeleton;

// The smallest useful skeleton: an arm 100 units along x from a root that turns 90 degrees in one
// second. The skin needs an atlas region called "arm".
constexpr const char* kSkelRtGood = R"({"skeleton": {"name": "s"},
  "bones": [{"name": "root"}, {"name": "arm", "parent": "root", "x": 100}],
  "skins": [{"name": "default", "attachments": ["arm"]}],
  "animations": [{"name": "Wave", "duration": 1,
    "timelines": [{"bone": "root", "type": "rotate", "keys": [[0, 0], [1, 90]]}]}]})";

TEST(SkeletonFileTest, RefusesMalformedInputWithTheFault) {
  struct Case {
    const char* text;
    const char* fault;
  };
  // Each fault is matched as part of the message, so the place and the reason can be checked
  // together. The first bone needs no parent, but later ones must name an earlier bone. 1e300 is a
  // valid double that no float can hold, and a translate key wants a time and two values.
  // Excessive nesting is reported before the wrong outer type, unlike "[1]".
  const Case cases[] = {
      {"", "not JSON"},
      {"[1]", "file: not an object"},
      {R"({"bones": []})", "missing \"skeleton\""},
      {R"({"skeleton": {"name": "s"}, "bones": []})", "bones: no bone"},
      {R"({"skeleton": {"name": "s"}, "bones": [{"name": "a"}, {"name": "b"}]})", "bones[1]: missing \"parent\""},
      {R"({"skeleton": {"name": "s"}, "bones": [{"name": "a"}, {"name": "b", "parent": "c"}]})",
       "parent is not an earlier bone"},
      {R"({"skeleton": {"name": "s"}, "bones": [{"name": "a"}, {"name": "a", "parent": "a"}]})", "duplicate name"},
      {R"({"skeleton": {"name": "s"}, "bones": [{"name": "a", "x": "1"}]})", "bones[0].x: not a number"},
      {R"({"skeleton": {"name": "s"}, "bones": [{"name": "a", "x": 1e300}]})", "number out of range"},
      {R"({"skeleton": {"name": "s"}, "bones": [{"name": "a"}], "animations": [{"name": "I", "duration": 1,
         "timelines": [{"bone": "a", "type": "spin", "keys": [[0, 0]]}]}]})", "unknown timeline type"},
      {R"({"skeleton": {"name": "s"}, "bones": [{"name": "a"}], "animations": [{"name": "I", "duration": 1,
         "timelines": [{"bone": "a", "type": "rotate", "keys": [[0.5, 0], [0.2, 1]]}]}]})", "time goes back"},
      {R"({"skeleton": {"name": "s"}, "bones": [{"name": "a"}], "animations": [{"name": "I", "duration": 1,
         "timelines": [{"bone": "a", "type": "translate", "keys": [[0, 0]]}]}]})", "wants 3 numbers"},
      {R"({"skeleton": {"name": "s"}, "bones": [{"name": "a"}], "animations": [{"name": "I", "duration": 1,
         "events": [{"time": 2, "name": "x"}]}]})", "time outside the animation"},
      {"[[[[[[[[[[[[[[[[[[[[]]]]]]]]]]]]]]]]]]]]", "nested too deeply"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    try {
      ReadSkeletonFile(c.text);
      // Does not throw, so the remaining cases still run. An exception of another type is not
      // caught here and fails the test.
      ADD_FAILURE() << "accepted";
    } catch (const SkeletonFileException& e) {
      EXPECT_NE(std::string(e.what()).find(c.fault), std::string::npos) << e.what();
    }
  }
  EXPECT_EQ(ReadSkeletonFile(kSkelRtGood).bones.size(), 2u);
}

TEST(SkeletonLockTest, KeepsOtherThreadsOutAndNestsOnItsOwn) {
  SkeletonLock lock;
  // Two threads add 20000 each. Without mutual exclusion increments could be lost and the sum fall
  // short of 40000.
  int64_t counted = 0;  // plain: only the lock guards it
  constexpr int kRounds = 20000;
  auto work = [&] {
    for (int i = 0; i < kRounds; ++i) {
      std::unique_lock outer(lock);
      std::unique_lock inner(lock);  // a handler that takes it again
      ++counted;
    }
  };
  std::thread other(work);
  // Runs on the test's own thread while the other one is working, so the two compete for the lock.
  work();
  other.join();
  EXPECT_EQ(counted, 2 * kRounds);

  std::unique_lock held(lock);
  // Starts as true, so a false afterwards can only come from the refused attempt on the other
  // thread.
  std::atomic<bool> taken{true};
  std::thread([&] { taken = lock.try_lock(); }).join();
  EXPECT_FALSE(taken.load());
  EXPECT_TRUE(lock.try_lock());  // its owner takes it again
  // Gives back only the second hold. The lock becomes free for others once held lets go as well.
  lock.unlock();
  held.unlock();
  std::thread([&] {
    taken = lock.try_lock();
    // A lock belongs to the thread that took it, so this one must release it before it ends.
    if (taken) lock.unlock();
  }).join();
  EXPECT_TRUE(taken.load());
}

class SkeletonRuntimeTest : public ::testing::Test {
 protected:
  SkeletonRuntimeTest() { RegisterSkeletonComponents(runtime.Registry()); }
  // Builds data from the good skeleton and an atlas whose text is `regions`. No textures are
  // supplied, as the poses and vertex counts checked here do not need them.
  std::shared_ptr<SkeletonDataAsset> Data(const std::string& regions, float scale = 1) {
    auto material = std::make_shared<Platform::Engine::Material>(nullptr, "m");
    auto atlas = std::make_shared<Atlas>(regions, std::vector<std::shared_ptr<Platform::Assets::Texture>>{}, material);
    return SkeletonDataAsset::CreateRuntimeInstance(kSkelRtGood, {atlas}, false, scale);
  }
  Platform::Engine::Runtime runtime;
};

TEST_F(SkeletonRuntimeTest, PosesBonesFromTheTimelineAtTheDataScale) {
  // The scale of 0.5 shortens the arm's 100 units to 50.
  const auto animation = SkeletonAnimation::NewSkeletonAnimationGameObject(runtime, Data("page p\narm\n", 0.5f));
  ASSERT_TRUE(animation);
  animation->GetAnimationState()->SetAnimation(0, "Wave", false);
  // Moves straight to the last key, at time 1, where the root's angle is 90.
  animation->UpdateAnimation(1);
  const Bone* arm = animation->GetSkeleton()->FindBone("arm");
  EXPECT_NEAR(arm->worldX, 0, 1e-4f);  // the root turned 90 degrees: the arm (50, 0) is now up
  EXPECT_NEAR(arm->worldY, 50, 1e-4f);
  EXPECT_EQ(animation->MeshRefreshCount(), 0);  // the pose alone leaves the mesh
  animation->RefreshMesh();
  // The one attachment is drawn as a single quad, hence four vertices.
  EXPECT_EQ(animation->GetSceneObject().GetComponent<Platform::Skeleton::MeshFilter>()->GetMesh()->vertices.size(), 4u);
}

TEST_F(SkeletonRuntimeTest, AsyncCreationAnswersInALaterFrame) {
  Platform::Engine::Handle<SkeletonAnimation> made;
  int answers = 0;
  // The callbacks write to locals by reference, so both must have been answered before the test
  // returns. The single Step below sees to that.
  SkeletonAnimation::NewSkeletonAnimationGameObjectAsync(Data("arm"), [&](auto a) {
    made = a;
    ++answers;
  });
  SkeletonAnimation::NewSkeletonAnimationGameObjectAsync(Data("leg"), [&](auto a) {
    // A failed creation still answers, with an empty handle, so a caller waiting for the callback
    // is not left hanging.
    EXPECT_FALSE(a);  // the skin names a region the atlas lacks
    ++answers;
  });
  EXPECT_EQ(answers, 0);
  runtime.Step(1.0f / 32);
  EXPECT_EQ(answers, 2);
  ASSERT_TRUE(made);
  EXPECT_EQ(made->GetSkeleton()->Skin()->name, "default");
  // Failed requests must leave the queue too.
  EXPECT_EQ(SkeletonAsync::Pending(), 0);
}

}  // namespace
