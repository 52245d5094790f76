// The resource layer plugged into the ports below it: the Lua environment
// reads its scripts through a LegacyAssetLoader, and a lifecycle pool's
// destruction goes through LegacyResourceManager::Despawn.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "frame/lua_env_manager.h"
#include "frame/ports/lua_asset_loader.h"
#include "game_utils/lifecycle_comp.h"
#include "game_utils/lifecycle_comp_pool.h"
#include "platform/engine/runtime.h"
#include "platform/engine/scene_object.h"
#include "resources/legacy_asset_loader.h"
#include "resources/resource_ports.h"
#include "resources/tests/resource_test_backend.h"
#include "tolvane_paths.h"

namespace {

using Platform::Engine::Handle;
using Platform::Engine::SceneObject;
using Platform::Engine::Transform;

constexpr float kPortsFrame = 1.0f / 32;
constexpr const char* kPortsCounter = "Assets/ABResource/LuaScripts/Test/Counter";

class ResourcePortsTest : public ::testing::Test {
 protected:
  ResourcePortsTest() {
    GameUtils::RegisterGameUtilsComponents(mRuntime.Registry());
    mManager =
        std::make_shared<LegacyResourceManager>(std::make_unique<ResourceTestSupport::RecordingBackend>(
            std::string(TOLVANE_TESTDATA) + "/app/res", mLog));
    Resource::InstallResourcePorts(mManager);
    mCache = mRuntime.CreateObject("Cache");
  }
  ~ResourcePortsTest() override { Resource::UninstallResourcePorts(); }

  template <class Pool>
  std::unique_ptr<Pool> MakePool(int32_t max) {
    return std::make_unique<Pool>(
        [this](Transform*) { return mRuntime.CreateObject("item" + std::to_string(++mMade)); },
        [](const auto&, Transform*) {}, mCache->GetTransform(), max);
  }

  Platform::Engine::Runtime mRuntime;
  std::shared_ptr<ResourceTestSupport::BackendLog> mLog =
      std::make_shared<ResourceTestSupport::BackendLog>();
  std::shared_ptr<LegacyResourceManager> mManager;
  Handle<SceneObject> mCache;
  int mMade = 0;
};

TEST_F(ResourcePortsTest, TheLuaEnvironmentReadsScriptsThroughAnAssetLoader) {
  LuaEnvManager env;
  EXPECT_TRUE(env.HasLuaRequireFile("Test.Counter"));
  EXPECT_FALSE(env.HasLuaRequireFile("Test.Nope"));
  const auto bytes = env.LoadLuaScript("Test.Counter");
  ASSERT_TRUE(bytes.has_value());
  EXPECT_NE(bytes->find("CounterRuns"), std::string::npos);
  EXPECT_EQ(mManager->RefCount(kPortsCounter, Resource::AssetType::Text), 1);
  EXPECT_EQ(mLog->loads, std::vector<std::string>{kPortsCounter});

  env.CallLua("Test.Counter");  // require reads the module through the loader too
  EXPECT_EQ(mManager->RefCount(kPortsCounter, Resource::AssetType::Text), 2);
  EXPECT_EQ(mLog->loads.size(), 1u);

  env.DisposeManaged();  // the manager's loader is destroyed with it
  EXPECT_EQ(mManager->RefCount(kPortsCounter, Resource::AssetType::Text), 0);
}

TEST_F(ResourcePortsTest, PoolDestructionGoesThroughDespawn) {
  // Without a loader of its own the pool despawns through the port.
  auto plain = MakePool<LifecycleCompPool<LifecycleComp>>(1);
  const auto first = plain->Get(nullptr);
  const auto second = plain->Get(nullptr);
  plain->Put(first);
  plain->Put(second);  // the cache is full
  plain->Clear();
  EXPECT_EQ(mLog->takeBacks, (std::vector<std::string>{"item2", "item1"}));

  // With one, through the loader's DestroyGameObject.
  auto owned = MakePool<LifecycleCompPool<LifecycleComp, LegacyAssetLoader>>(1);
  LegacyAssetLoader& loader = owned->AssetLoader();
  ASSERT_NE(loader.LoadSync<Resource::TextAsset>("LuaScripts/Test/Counter"), nullptr);
  owned->Put(owned->Get(nullptr));
  owned->Destroy();
  EXPECT_EQ(mLog->takeBacks.back(), "item3");
  EXPECT_EQ(mManager->RefCount(kPortsCounter, Resource::AssetType::Text), 0);
  for (DespawnType type : mLog->takeTypes) EXPECT_EQ(type, DespawnType::Destroy);

  mRuntime.Step(kPortsFrame);
  EXPECT_EQ(first.Get(), nullptr);
  EXPECT_EQ(second.Get(), nullptr);
}

TEST_F(ResourcePortsTest, UninstallingPutsThePortDefaultsBack) {
  Resource::UninstallResourcePorts();
  EXPECT_EQ(LegacyResourceManager::Instance(), nullptr);
  EXPECT_NE(dynamic_cast<FolderLuaAssetLoader*>(MakeLuaAssetLoader().get()), nullptr);
  const Handle<SceneObject> object = mRuntime.CreateObject("Plain");
  GameUtils::ResourceDespawnPort::Despawn(object, DespawnType::Destroy);
  mRuntime.Step(kPortsFrame);
  EXPECT_EQ(object.Get(), nullptr);
  EXPECT_TRUE(mLog->takeBacks.empty());

  Resource::InstallResourcePorts(mManager);
  EXPECT_NE(dynamic_cast<Resource::LuaScriptAssetLoader*>(MakeLuaAssetLoader().get()), nullptr);
  EXPECT_THROW(Resource::InstallResourcePorts(nullptr), CommonLang::ArgumentNullException);
}

}  // namespace
