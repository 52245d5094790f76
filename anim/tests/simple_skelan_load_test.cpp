// The simple skeletal loader over a local folder holding hero_a's prepared
// data: objects it makes, use counts, release through its loader.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "anim/skeleton/client_skelan_comp.h"
#include "anim/skeleton/simple_skelan_animation_load.h"
#include "anim/skeleton/skelan_pool.h"
#include "base/tests/support/golden_bytes.h"
#include "base/tests/support/temp_dir.h"
#include "platform/assets/bundle_container.h"
#include "platform/engine/engine_log.h"
#include "platform/engine/runtime.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/transform.h"
#include "platform/skeleton/animation_state.h"
#include "platform/skeleton/skeleton_animation.h"
#include "resources/asset_loader.h"
#include "resources/resource_manager.h"

namespace {

namespace fs = std::filesystem;
using Platform::Engine::Handle;
using Platform::Engine::SceneObject;
using Platform::Skeleton::SkeletonAnimation;

// Binary mode matters: the bytes are a built bundle, and text mode may rewrite newline bytes on
// some platforms.
void SimpleLoadWrite(const fs::path& file, const std::vector<uint8_t>& bytes) {
  std::ofstream out(file, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Builds a small resource folder per test and loads from it through a real loader. Member order
// counts: mLoader must exist before mLoad, which is built from it, and mParent needs mRuntime;
// destruction then runs the other way round.
class SimpleSkelanLoadTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const fs::path from = CommonLang::testing::TestDataPath("anim/role/hero_a");
    const fs::path to = mFolder.Path() / "Role" / "hero_a";
    fs::create_directories(to);
    fs::copy_file(from / "hero_a.atlas.txt", to / "hero_a.atlas.txt");
    // The skeleton is stored under a new name, so the loader finds it as kHeroDataPath plus the
    // .json ending. The atlas keeps its name.
    fs::copy_file(from / "hero_a.skel.json", to / "hero_a_SkeletonData.json");
    SimpleLoadWrite(to / "hero_a.asset", Platform::Assets::BundleBuilder().AddTexture("hero_a", 64, 64).Build());
    SimpleLoadWrite(to / "hero_a_Material.asset",
                    Platform::Assets::BundleBuilder().AddMaterial("hero_a_Material", "Spine/Skeleton").Build());
    // Resource state is static, so what an earlier test left must go before this test's folder is
    // set.
    ResourceManager::TEST_Reset();
    ResourceManager::SetLocalFolder(mFolder.Path());
    SkelanPool::RegisterTypes(mRuntime.Registry());
    mParent = mRuntime.CreateObject("CachePool");
    // A layer other than 0, so the first test can tell that a new object takes its parent's layer.
    mParent->SetLayer(13);
  }
  void TearDown() override { ResourceManager::TEST_Reset(); }

  // Expects the callback to have run by the time LoadSkelanAsync returns: no frame is stepped
  // before the check, and the lambda writes to locals by reference. The callback must come even on
  // failure, where it carries an empty handle and this returns nullptr.
  SceneObject* Load(const std::string& file) {
    Handle<SceneObject> got;
    bool called = false;
    mLoad.LoadSkelanAsync(file, Platform::Engine::HandleOf(&mParent->GetTransform()), [&](Handle<SceneObject> o) {
      called = true;
      got = o;
    });
    EXPECT_TRUE(called);
    return got.Get();
  }
  // True while the loader still has an entry for the path; the path has no file ending.
  bool Holds(const std::string& path) const { return mLoader.FindObjectRes(path) != nullptr; }

  CommonLang::testing::TempDir mFolder;
  Platform::Engine::LogCapture mLog;
  Platform::Engine::Runtime mRuntime;
  Handle<SceneObject> mParent;
  AssetLoader mLoader{"simple"};
  SimpleSkelanAnimationLoad mLoad{mLoader};
};

constexpr const char* kHeroDataPath = "Role/hero_a/hero_a_SkeletonData";

TEST_F(SimpleSkelanLoadTest, MakesLoopingIdleObjectsUnderTheParent) {
  SceneObject* object = Load("hero_a");
  ASSERT_NE(object, nullptr);
  EXPECT_EQ(object->GetName(), "hero_a");
  EXPECT_EQ(object->GetLayer(), 13);
  EXPECT_EQ(object->GetTransform().GetParent().Get(), &mParent->GetTransform());
  const auto comp = object->GetComponent<ClientSkelanComp>();
  ASSERT_TRUE(comp);
  EXPECT_EQ(comp->fileName, "hero_a");
  // The component names its file but its own animation stays unset here; the SkeletonAnimation is
  // reached as a component of the same object instead.
  EXPECT_EQ(comp->Animation(), nullptr);
  const auto animation = object->GetComponent<SkeletonAnimation>();
  ASSERT_TRUE(animation);
  EXPECT_TRUE(animation->Loop);
  ASSERT_NE(animation->GetAnimationState()->GetCurrent(0), nullptr);
  EXPECT_EQ(animation->GetAnimationState()->GetCurrent(0)->AnimationName(), "Idle");
  // The object plays from the very asset kept in the cache, not from a second copy.
  EXPECT_EQ(animation->GetSkeletonDataAsset(), mLoad.cacheDatas.at("hero_a"));
  EXPECT_EQ(mLoad.useCounts.at("hero_a"), 1);
}

TEST_F(SimpleSkelanLoadTest, TheLastObjectOfAFileReleasesItsData) {
  SceneObject* first = Load("hero_a");
  SceneObject* second = Load("hero_a");
  ASSERT_TRUE(first && second);
  EXPECT_EQ(mLoader.FindObjectRes(kHeroDataPath)->refCount, 1);  // the second object reused the cache
  EXPECT_EQ(mLoad.useCounts.at("hero_a"), 2);

  // The count goes from 2 to 1, so the cached data and the loader's hold on it must both stay for
  // the second object.
  mLoad.DestroySkelanObject(Platform::Engine::HandleOf(first));
  EXPECT_EQ(mLoad.useCounts.at("hero_a"), 1);
  EXPECT_EQ(mLoad.cacheDatas.count("hero_a"), 1u);
  EXPECT_TRUE(Holds(kHeroDataPath));

  // The handle is taken while the object lives, so it can show later that the object is gone; the
  // raw pointer could not be used for that.
  const auto secondHandle = Platform::Engine::HandleOf(second);
  mLoad.DestroySkelanObject(secondHandle);
  EXPECT_TRUE(mLoad.useCounts.empty());
  EXPECT_TRUE(mLoad.cacheDatas.empty());
  // Giving up the data must also give up what it pulled in: atlas, texture and material.
  for (const char* path : {kHeroDataPath, "Role/hero_a/hero_a.atlas", "Role/hero_a/hero_a", "Role/hero_a/hero_a_Material"})
    EXPECT_FALSE(Holds(path)) << path;
  // The handle is checked after one frame has been stepped, while the counts and the cache are
  // already empty before it.
  mRuntime.Step(1.0f / 30);
  EXPECT_FALSE(secondHandle);
}

TEST_F(SimpleSkelanLoadTest, AMissingFileAnswersNullAndLogs) {
  EXPECT_EQ(Load("nobody"), nullptr);
  EXPECT_TRUE(mLoad.useCounts.empty());
  EXPECT_TRUE(mLoad.cacheDatas.empty());
  EXPECT_EQ(mLoader.LoadedObjCount(), 0);
  // The log may hold other entries, so one error with exactly this text is enough.
  bool logged = false;
  for (const auto& entry : mLog.Entries())
    logged |= entry.type == Platform::Engine::LogType::Error && entry.text == "SkeletonDataAsset = null fileName = nobody";
  EXPECT_TRUE(logged);
}

TEST_F(SimpleSkelanLoadTest, ReloadingAndDestroyGiveEveryHolderBack) {
  ASSERT_NE(Load("hero_a"), nullptr);
  const auto first = mLoad.cacheDatas.at("hero_a");
  // Loading a file that is already cached makes a new asset and puts it in the old one's place.
  // The reference count staying at 1 shows that the replaced asset gave its hold back.
  const auto again = mLoad.LoadSkeletonData("hero_a");
  ASSERT_NE(again, nullptr);
  EXPECT_NE(again, first);
  EXPECT_EQ(mLoad.cacheDatas.at("hero_a"), again);
  EXPECT_EQ(mLoader.FindObjectRes(kHeroDataPath)->refCount, 1);
  // One object was loaded and never passed to DestroySkelanObject, so Destroy has to drop counts
  // and data that are still in use.
  mLoad.Destroy();
  EXPECT_TRUE(mLoad.cacheDatas.empty());
  EXPECT_TRUE(mLoad.useCounts.empty());
  EXPECT_EQ(mLoader.LoadedObjCount(), 0);
}

}  // namespace
