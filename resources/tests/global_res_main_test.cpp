// The global ResMain: what its creation sets, the user-interface loaders
// over a local development folder, and the per-frame queue of finished
// request handles.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "base/tests/support/temp_dir.h"
#include "platform/assets/asset.h"
#include "platform/assets/bundle_container.h"
#include "platform/engine/engine_log.h"
#include "platform/engine/runtime.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/transform.h"
#include "resources/global_res_main.h"
#include "resources/resource_load_handle.h"
#include "resources/resource_manager.h"
#include "resources/resource_spawn_handle.h"
#include "resources/resources_components.h"

namespace {

using Platform::Engine::Handle;
using Platform::Engine::SceneObject;

// A 32nd of a second is exact in binary floating point, so adding up frames brings no rounding.
constexpr float kGrmFrame = 1.0f / 32;

class GlobalResMainTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The manager's settings and ResMain's loader and ready flag are static and outlive a test, so
    // they are cleared before the component is made and the first test can see creation set them.
    ResourceManager::TEST_Reset();
    ::ResMain::assetLoader.reset();
    ::ResMain::ready = false;
    // The scale of 2 is there to be seen changing: LoadUI under a parent has to bring it to 1.
    const auto bytes =
        Platform::Assets::BundleBuilder().AddTemplate("Panel", R"({"name": "Panel", "scale": [2, 2, 2]})").Build();
    std::filesystem::create_directories(mFolder.Path() / "UI");
    std::ofstream(mFolder.Path() / "UI/Panel.asset", std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    ResourceManager::SetLocalFolder(mFolder.Path());
    // The component types are registered before one is added. Adding ResMain then sets the frame
    // rate, the ready flag, the instance and the loader.
    RegisterResourcesComponents(mRuntime.Registry());
    mResMain = mRuntime.CreateObject("ResMain")->AddComponent<::ResMain>().Get();
  }
  void TearDown() override {
    ::ResMain::assetLoader.reset();
    ResourceManager::TEST_Reset();
  }

  // Declared before the runtime and so destroyed after it: the folder is still there while the
  // runtime and its objects go.
  CommonLang::testing::TempDir mFolder;
  Platform::Engine::Runtime mRuntime;
  ::ResMain* mResMain = nullptr;
};

TEST_F(GlobalResMainTest, CreationSetsFrameRateModeAndLoaderAndDestructionDropsTheLoader) {
  EXPECT_EQ(mRuntime.TargetFrameRate(), 60);
  EXPECT_TRUE(::ResMain::ready);
  EXPECT_EQ(::ResMain::instance.Get(), mResMain);
  ASSERT_NE(::ResMain::assetLoader, nullptr);
  EXPECT_EQ(ResourceManager::ResourceType, ResourceType::Local);

  // The number selects the mode: 1 gives bundles and the manager's Stream type, 0 the editor mode
  // and Local. Other parameters, such as UseNetUpdate, can come in the same call.
  mResMain->ApplyParams({{"ResourceModel", 1}, {"UseNetUpdate", true}});
  EXPECT_EQ(ResourceManager::ResourceType, ResourceType::Stream);
  EXPECT_EQ(::ResMain::CurrentResourceModel(), ::ResMain::ResourceModelEnum::AssetsBundle);
  EXPECT_TRUE(mResMain->UseNetUpdate);
  // A number that names no mode is refused with an exception.
  EXPECT_ANY_THROW(mResMain->ApplyParams({{"ResourceModel", 2}}));
  // Back to local mode, because the load at the end of this test reads the panel from the folder.
  mResMain->ApplyParams({{"ResourceModel", 0}});
  EXPECT_EQ(ResourceManager::ResourceType, ResourceType::Local);

  mRuntime.DestroyImmediate(&mResMain->GetSceneObject());
  EXPECT_EQ(::ResMain::assetLoader, nullptr);
  // The mode can still be asked for once the component is gone.
  EXPECT_EQ(::ResMain::CurrentResourceModel(), ::ResMain::ResourceModelEnum::Editor);
  EXPECT_TRUE(::ResMain::LoadGameObject("UI/Panel"));  // a later load makes a new loader
  EXPECT_NE(::ResMain::assetLoader, nullptr);
}

TEST_F(GlobalResMainTest, LoadUICallsBackAsEachFormSays) {
  const Handle<SceneObject> parent = mRuntime.CreateObject("Root");
  struct LoadUICase {
    const char* name;
    bool withParent;
    int calls;
    bool gotObject;
  };
  // The names leave out the "UI/" folder, which LoadUI adds: "Panel" is found as UI/Panel.asset.
  const LoadUICase cases[] = {
      {"Missing", true, 0, false},  // a failed spawn under a parent runs no callback
      {"Missing", false, 1, false},  // without one it runs, with nothing
      {"Panel", true, 1, true},
      {"Panel", false, 1, true},
  };
  for (const LoadUICase& c : cases) {
    SCOPED_TRACE(std::string(c.name) + (c.withParent ? " with parent" : " without parent"));
    int calls = 0;
    Handle<SceneObject> got;
    const auto record = [&](Handle<SceneObject> obj) {
      ++calls;
      got = obj;
    };
    if (c.withParent)
      ::ResMain::LoadUI(c.name, &parent->GetTransform(), record);
    else
      ::ResMain::LoadUI(c.name, record);
    // No frame is stepped before this, so a callback that runs at all has run within the call.
    EXPECT_EQ(calls, c.calls);
    EXPECT_EQ(static_cast<bool>(got), c.gotObject);
    if (c.gotObject && c.withParent) {
      EXPECT_EQ(got->GetTransform().GetParent().Get(), &parent->GetTransform());
      EXPECT_EQ(got->GetTransform().GetLocalScale(), (Platform::Engine::Vector3{1, 1, 1}));
    }
  }
}

TEST_F(GlobalResMainTest, LoadStageUISyncGivesTheTemplateItself) {
  EXPECT_EQ(::ResMain::LoadStageUISync("Panel"), nullptr);  // "UI/Stage/Panel" is not there
  // LoadSync takes the path with its folder, while the stage form above puts "UI/Stage/" before
  // the name.
  const auto model = ::ResMain::LoadSync<Platform::Assets::ObjectTemplate>("UI/Panel");
  ASSERT_NE(model, nullptr);
  EXPECT_EQ(model->GetName(), "Panel");
  EXPECT_FALSE(mRuntime.FindObject("Panel"));  // no instance made
  // The template is recorded in the loader under the path that was asked for, although nothing was
  // spawned.
  EXPECT_NE(::ResMain::Loader().FindObjectRes("UI/Panel"), nullptr);
}

TEST_F(GlobalResMainTest, QueuedHandleRunsItsFirstCallbackOnceAfterItIsDone) {
  auto load = std::make_shared<ResourceLoadHandle>();
  auto spawn = std::make_shared<ResourceSpawnHandle>();
  auto never = std::make_shared<ResourceLoadHandle>();
  std::vector<std::string> calls;
  mResMain->AddResourceHandleBase(load, [&](auto asset, auto) { calls.push_back(asset ? "first:" + asset->GetName() : "first"); });
  // The handle is already queued, so this call adds nothing and its callback never runs: four
  // calls leave three entries.
  mResMain->AddResourceHandleBase(load, [&](auto, auto) { calls.push_back("second"); });
  mResMain->AddResourceHandleBase(spawn, [&](auto, Handle<SceneObject> obj) { calls.push_back(obj ? "spawn:" + obj->GetName() : "spawn"); });
  mResMain->AddResourceHandleBase(never, [&](auto, auto) { calls.push_back("never"); });
  mRuntime.Step(kGrmFrame);
  EXPECT_TRUE(calls.empty());
  EXPECT_EQ(mResMain->asyncLoadCallbacks.size(), 3u);

  // The result is stored before isDone is set, since the flag is what lets the queue read it. A
  // load handle passes its asset to the callback, a spawn handle its object.
  load->m_asset = std::make_shared<Platform::Assets::TextAsset>("Text", "x");
  load->isDone = true;
  spawn->m_gameObject = mRuntime.CreateObject("Spawned");
  spawn->isDone = true;
  // The first frame runs the callbacks of the finished handles; the second would show any that ran
  // twice.
  mRuntime.Step(kGrmFrame);
  mRuntime.Step(kGrmFrame);
  EXPECT_EQ(calls, (std::vector<std::string>{"first:Text", "spawn:Spawned"}));
  ASSERT_EQ(mResMain->asyncLoadCallbacks.size(), 1u);  // the handle never done keeps its entry
  EXPECT_EQ(mResMain->asyncLoadCallbacks[0].first, never);
  // The list of handled entries is emptied again within the frame.
  EXPECT_TRUE(mResMain->invokedList.empty());
}

TEST_F(GlobalResMainTest, FailingCallbackLeavesTheQueueAndTheOthersStillRun) {
  auto bad = std::make_shared<ResourceLoadHandle>();
  auto good = std::make_shared<ResourceLoadHandle>();
  bad->isDone = good->isDone = true;
  int goodCalls = 0;
  // Queued ahead of the good one, so the exception has to be caught for each callback or goodCalls
  // would stay 0.
  mResMain->AddResourceHandleBase(bad, [](auto, auto) { throw std::runtime_error("boom"); });
  mResMain->AddResourceHandleBase(good, [&](auto, auto) { ++goodCalls; });
  Platform::Engine::LogCapture log;
  mRuntime.Step(kGrmFrame);
  mRuntime.Step(kGrmFrame);
  EXPECT_EQ(goodCalls, 1);
  EXPECT_TRUE(mResMain->asyncLoadCallbacks.empty());
  // One entry after two frames: the failure is logged and its handle leaves the queue in the same
  // frame. Had it stayed, the second frame would have thrown and logged again.
  EXPECT_EQ(log.Entries().size(), 1u);
}

}  // namespace
