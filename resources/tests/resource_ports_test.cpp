// The resource layer plugged into the ports below it: the Lua environment
// reads its scripts through an AssetLoader in local mode over a
// development folder, the utilities' material loaders and a lifecycle
// pool's destruction go through the facade, and uninstalling puts the
// defaults back.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "base/files/confined_folder.h"
#include "frame/lua_env_manager.h"
#include "frame/ports/lua_asset_loader.h"
#include "frame/ports/res_update_port.h"
#include "game_utils/lifecycle_comp.h"
#include "game_utils/lifecycle_comp_pool.h"
#include "game_utils/ports/material_asset_loader.h"
#include "platform/engine/runtime.h"
#include "platform/engine/scene_object.h"
#include "resources/asset_loader.h"
#include "resources/game_res_uploading.h"
#include "resources/resource_manager.h"
#include "resources/resource_ports.h"
#include "tolvane_paths.h"

namespace {

using Platform::Engine::Handle;
using Platform::Engine::SceneObject;
using Platform::Engine::Transform;

// Installs the resource ports over a test data folder and drives the Lua environment, the
// lifecycle pools and the port calls through them. The fixture keeps the order: reset, register
// components, install, and at the end uninstall and reset. The ports are process-wide, so a test
// that uninstalls them leaves them installed again for the fixture to take down.
constexpr float kPortsFrame = 1.0f / 32;
constexpr const char* kPortsCounter = "LuaScripts/Test/Counter";

class ResourcePortsTest : public ::testing::Test {
 protected:
  ResourcePortsTest() {
    ResourceManager::TEST_Reset();
    GameUtils::RegisterGameUtilsComponents(mRuntime.Registry());
    Resource::InstallResourcePorts(std::string(TOLVANE_TESTDATA) + "/app/res");
    mCache = mRuntime.CreateObject("Cache");
  }
  // Runs before the members are destroyed, so the ports come down while the runtime still exists.
  ~ResourcePortsTest() override {
    Resource::UninstallResourcePorts();
    ResourceManager::TEST_Reset();
  }

  template <class Pool>
  std::unique_ptr<Pool> MakePool(int32_t max) {
    // The factory captures the fixture, so a pool must not outlive the test. The counter is shared
    // by all pools of one test: two objects from the first pool are item1 and item2, and the next
    // pool starts at item3.
    return std::make_unique<Pool>(
        [this](Transform*) { return mRuntime.CreateObject("item" + std::to_string(++mMade)); },
        [](const auto&, Transform*) {}, mCache->GetTransform(), max);
  }

  Platform::Engine::Runtime mRuntime;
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
  env.CallLua("Test.Counter");  // require reads the module through the loader too

  Resource::LuaScriptAssetLoader loader;
  ASSERT_TRUE(loader.LoadText(kPortsCounter).has_value());
  // A second load of the same script adds to its count instead of making a second entry, hence the
  // 2 below.
  ASSERT_TRUE(loader.LoadText(kPortsCounter).has_value());
  ASSERT_NE(loader.Loader().FindObjectRes(kPortsCounter), nullptr);
  EXPECT_EQ(loader.Loader().FindObjectRes(kPortsCounter)->refCount, 2);
  EXPECT_FALSE(loader.LoadText("LuaScripts/Test/Nope").has_value());
  // A path that climbs out of the folder gets two different answers: the existence check just says
  // no, while the load throws. A script that is merely missing gives an empty result.
  EXPECT_FALSE(loader.IsExist("../LuaScripts/Test/Counter"));
  EXPECT_THROW(loader.LoadText("../LuaScripts/Test/Counter"), CommonLang::PathRefusedException);
  // Drops the entry whatever its count; the two loads need no two releases.
  loader.Destroy();
  EXPECT_EQ(loader.Loader().LoadedObjCount(), 0);
}

TEST_F(ResourcePortsTest, PoolDestructionGoesThroughTheLoaderAndTheDespawn) {
  // Without a loader of its own the pool despawns through the port.
  auto plain = MakePool<LifecycleCompPool<LifecycleComp>>(1);
  const auto first = plain->Get(nullptr);
  // Taken while first is still out, so the pool has to make two objects. With room for one, Put
  // keeps first and lets second go, and Clear then lets first go as well.
  const auto second = plain->Get(nullptr);
  plain->Put(first);
  plain->Put(second);  // the cache is full
  plain->Clear();

  // With one, through the loader's DestroyGameObject and Destroy.
  auto owned = MakePool<LifecycleCompPool<LifecycleComp, AssetLoader>>(1);
  AssetLoader& loader = owned->AssetLoader();
  // Gives the loader something to hold; without it the count of 0 after Destroy would prove
  // nothing.
  ASSERT_NE(loader.LoadSync<Platform::Assets::TextAsset>(kPortsCounter), nullptr);
  const auto third = owned->Get(nullptr);
  owned->Put(third);
  owned->Destroy();
  EXPECT_EQ(loader.LoadedObjCount(), 0);

  // One step settles all the destructions, from the overfull cache, from Clear and from the
  // loader's path.
  mRuntime.Step(kPortsFrame);
  EXPECT_EQ(first.Get(), nullptr);
  EXPECT_EQ(second.Get(), nullptr);
  EXPECT_EQ(third.Get(), nullptr);
}

TEST_F(ResourcePortsTest, UninstallingPutsThePortDefaultsBack) {
  EXPECT_NE(dynamic_cast<Resource::MaterialAssetLoaderOverAssets*>(GameUtils::MaterialAssetLoader::New().get()),
            nullptr);
  // Filled by the folder that the fixture passes to the install.
  EXPECT_FALSE(ResourceManager::LocalResFullPaths.empty());

  // The consent gate starts the version update behind its panel.
  ResUpdate().StartWithProgressUI();
  EXPECT_NE(GameResUploading::Current(), nullptr);
  // Has to go before the second start, or the check that no panel appears would find this one.
  GameResUploading::Destroy();

  Resource::UninstallResourcePorts();
  ResUpdate().StartWithProgressUI();
  EXPECT_EQ(GameResUploading::Current(), nullptr);
  EXPECT_TRUE(ResourceManager::LocalResFullPaths.empty());
  EXPECT_NE(dynamic_cast<FolderLuaAssetLoader*>(MakeLuaAssetLoader().get()), nullptr);
  EXPECT_EQ(dynamic_cast<Resource::MaterialAssetLoaderOverAssets*>(GameUtils::MaterialAssetLoader::New().get()),
            nullptr);
  // The port still has to destroy an object with nothing installed behind it.
  const Handle<SceneObject> object = mRuntime.CreateObject("Plain");
  GameUtils::ResourceDespawnPort::Despawn(object, DespawnType::Destroy);
  mRuntime.Step(kPortsFrame);
  EXPECT_EQ(object.Get(), nullptr);

  // Ports can be installed again after an uninstall, here without a folder, and the Lua loader is
  // the resource layer's once more.
  Resource::InstallResourcePorts();
  EXPECT_NE(dynamic_cast<Resource::LuaScriptAssetLoader*>(MakeLuaAssetLoader().get()), nullptr);
}

}  // namespace
