// Resource::ResMain's small loaders over the built-in resources: the keyed
// object-template load (its key is given back when it ends), the sprite
// load, what each hands over for a missing asset, and the art-key hook.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "frame/coroutine_mgr.h"
#include "game_utils/ports/sprite_path_port.h"
#include "platform/assets/asset.h"
#include "platform/assets/builtin_resources.h"
#include "platform/assets/bundle_container.h"
#include "platform/engine/engine_log.h"
#include "platform/engine/resource_root.h"
#include "platform/engine/runtime.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/transform.h"
#include "resources/res_main.h"
#include "resources/resource_manager.h"

namespace {

using Platform::Engine::Handle;
using Platform::Engine::SceneObject;

constexpr float kRmlFrame = 1.0f / 32;

std::string RmlContainer(const Platform::Assets::BundleBuilder& builder) {
  const std::vector<uint8_t> bytes = builder.Build();
  return {bytes.begin(), bytes.end()};
}

class ResMainLoadersTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto root = std::make_shared<Platform::Engine::MemoryResourceRoot>();
    root->Add("Prefabs/Box.asset", RmlContainer(Platform::Assets::BundleBuilder().AddTemplate("Box", R"({"name": "Box"})")));
    root->Add("Prefabs/Note.txt", "not a template");
    root->Add("UI/Icons.asset",
              RmlContainer(Platform::Assets::BundleBuilder().AddTexture("Sheet", 8, 8).AddSprite("Star", "Sheet")));
    ResourceManager::SetBuiltinResources(std::make_shared<Platform::Assets::BuiltinResources>(std::move(root)));
    CoroutineMgr::RegisterType(mRuntime.Registry());
    mCor = mRuntime.CreateObject("Routines")->AddComponent<CoroutineMgr>().Get();
    mParent = mRuntime.CreateObject("Parent");
  }
  void TearDown() override { ResourceManager::SetBuiltinResources(nullptr); }

  void Step(int frames) {
    for (int i = 0; i < frames; ++i) mRuntime.Step(kRmlFrame);
  }
  // Loads `path` under the parent, recording each callback's object name
  // ("-" for none).
  void Load(const std::string& path, std::vector<std::string>& into) {
    Resource::ResMain::ResourceLoadGameObjectAsync(path, &mParent->GetTransform(), [&into](Handle<SceneObject> obj) {
      into.push_back(obj ? obj->GetName() : "-");
    });
  }

  Platform::Engine::Runtime mRuntime;
  CoroutineMgr* mCor = nullptr;
  Handle<SceneObject> mParent;
};

TEST_F(ResMainLoadersTest, KeyedLoadStartsOncePerPathAndGivesItsKeyBackWhenItEnds) {
  std::vector<std::string> first;
  std::vector<std::string> second;
  std::vector<std::string> third;
  Load("Prefabs/Box", first);
  EXPECT_TRUE(mCor->HasKey("LoadGameObj_Prefabs/Box"));
  Load("Prefabs/Box", second);  // while the first runs: nothing
  Step(3);
  EXPECT_EQ(first, (std::vector<std::string>{"Box"}));
  EXPECT_TRUE(second.empty());
  EXPECT_EQ(mParent->GetTransform().ChildCount(), 1);
  EXPECT_FALSE(mCor->HasKey("LoadGameObj_Prefabs/Box"));

  Load("Prefabs/Box", third);  // after the first has ended: it runs
  Step(3);
  EXPECT_EQ(third, (std::vector<std::string>{"Box"}));
  EXPECT_EQ(mParent->GetTransform().ChildCount(), 2);
  EXPECT_TRUE(second.empty());
}

TEST_F(ResMainLoadersTest, MissingOrWrongAssetCallsBackWithNoneAndLogs) {
  Platform::Engine::LogCapture log;
  std::vector<std::string> got;
  Load("Prefabs/None", got);
  Load("Prefabs/Note", got);  // a text, not an object template
  Step(3);
  EXPECT_EQ(got, (std::vector<std::string>{"-", "-"}));
  EXPECT_EQ(log.Lines(), (std::vector<std::string>{"Error: [ResMain]No object template at Prefabs/None",
                                                    "Error: [ResMain]No object template at Prefabs/Note"}));
  EXPECT_TRUE(mCor->HeldKeys().empty());

  // No built-in resources at all: the load ends in its first step and
  // still gives its key back.
  ResourceManager::SetBuiltinResources(nullptr);
  Load("Prefabs/Box", got);
  EXPECT_EQ(got.size(), 3u);
  EXPECT_EQ(got.back(), "-");
  EXPECT_TRUE(mCor->HeldKeys().empty());
}

TEST_F(ResMainLoadersTest, ParentDestroyedDuringTheLoadGivesNone) {
  std::vector<std::string> got;
  Load("Prefabs/Box", got);
  mRuntime.Destroy(mParent.Get());
  Step(3);
  EXPECT_EQ(got, (std::vector<std::string>{"-"}));
  EXPECT_FALSE(mRuntime.FindObject("Box"));
}

TEST_F(ResMainLoadersTest, SpriteLoadHandsOverTheSpriteOrNull) {
  std::vector<std::string> got;
  const auto record = [&got](std::shared_ptr<Platform::Assets::Sprite> sprite) {
    got.push_back(sprite ? sprite->GetName() : "-");
  };
  Resource::ResMain::ResourceLoadSpriteAsync("UI/Icons", record);
  Resource::ResMain::ResourceLoadSpriteAsync("UI/None", record);
  EXPECT_TRUE(got.empty());
  Step(3);
  EXPECT_EQ(got, (std::vector<std::string>{"Star", "-"}));
}

TEST_F(ResMainLoadersTest, SpritePathHookIsReadWhereTheUtilitiesAsk) {
  Resource::ResMain::SetHandlerGetSpritePath([](const std::string& key) { return "Art/" + key; });
  ASSERT_TRUE(Resource::ResMain::GetHandlerGetSpritePath());
  EXPECT_EQ(Resource::ResMain::GetHandlerGetSpritePath()("hero"), "Art/hero");
  EXPECT_EQ(SpritePathPort::GetSpritePath("hero"), "Art/hero");
  Resource::ResMain::SetHandlerGetSpritePath({});
  EXPECT_FALSE(Resource::ResMain::GetHandlerGetSpritePath());
  EXPECT_ANY_THROW(SpritePathPort::GetSpritePath("hero"));
}

}  // namespace
