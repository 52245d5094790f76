// The battle module's real start-up load over the game's resource layout
// (testdata/battle/game as an unpacked resource folder), then a
// verification run on that data through the module.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "battle_flow/battle_main.h"
#include "battle_flow/data/battle_editor_mgr.h"
#include "battle_flow/data/battle_lua_state.h"
#include "battle_flow/data/battle_res_load.h"
#include "battle_flow/data/map_factory.h"
#include "battle_flow/game_module_battle.h"
#include "battle_flow/game_module_battle_load.h"
#include "battle_flow/tests/verify/verify_fixture.h"
#include "battle_rules/scenes/halvo_lua_factory.h"
#include "battle_rules/scenes/halvo_map_factory.h"
#include "battle_rules/scenes/halvo_zone_factory.h"
#include "frame/game_module_mgr.h"
#include "frame/frame_components.h"
#include "resources/resource_manager.h"
#include "zone/instance/instance_zone_factory.h"

namespace {

using VerifyTesting::Home;
using VerifyTesting::Stage;
using VerifyTesting::Visit;

// Loads the real module against process-wide singletons, so the same Reset runs before and after
// the test body. A test drives the load itself through FramesUntil, since nothing advances between
// its own calls.
class ModuleLoadTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Statics may still hold values from another test of this process, so they are cleared before
    // anything new is set up.
    Reset();
    HalvoCommon::DebugLog::Enable = false;
    CommonAI::Zone::TemplateManager::setFactory(
        CommonAI::Zone::Instance::InstanceZoneFactory::Create<HalvoCommon::HalvoZoneFactory>());
    ResourceManager::ResourceType = ::ResourceType::Local;
    ResourceManager::SetLocalFolder(std::filesystem::path(TOLVANE_TESTDATA) / "battle/game");
    RegisterFrameComponents(runtime.Registry());
    runtime.CreateObject("Routines")->AddComponent<CoroutineMgr>();
    Loom::Initialize();
    mgr = runtime.CreateObject("Modules")->AddComponent<GameModuleMgr>().Get();
    module = std::make_shared<GameModuleBattle>();
    // The manager and the fixture share the module, so a test can call it directly through its own
    // pointer.
    mgr->AddGameModule(module);
    InstallGameModuleBattleLoad();
    host = std::make_unique<BattleMain>();
  }
  void TearDown() override {
    // TearDown also runs after a SetUp that failed part of the way, when the host may not exist
    // yet.
    if (host != nullptr) {
      host->StopAllRunningBattleReport();
      const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
      // Report runs work on their own threads, so the wait lets them finish before the statics
      // they may read are reset. It polls once a millisecond and gives up after 60 s without
      // failing the test.
      while (host->RunningBattleReportCount() > 0 && std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // Host and module go before Reset, so their destructors still meet the singletons they worked
    // with.
    host.reset();
    module.reset();
    Reset();
    HalvoCommon::DebugLog::Enable = true;
  }
  static void Reset() {
    GameModuleBattle::ResetForTests();
    BattleEditorMgr::ResetForTests();
    BattleResLoad::ResetForTests();
    BattleLuaState::ResetForTests();
    BattleLuaFactory::ResetForTests();
    BattleMapFactory::ResetForTests();
    MapFactory::ResetForTests();
    Loom::ResetForTests();
    BattleReportTask::ResetForTests();
    BattleReportResult::ResetForTests();
    ClientReportBattle::ResetForTests();
    VerifyTemplateLoader::ResetForTests();
    ResourceManager::TEST_Reset();
  }
  // Frames (with the host's step) until `done`; false after 60 s. The
  // run itself goes on a worker at its own pace.
  bool FramesUntil(const std::function<bool()>& done) {
    // The deadline is wall-clock time, while the engine advances by kFrame a turn however long
    // that turn took. The condition is tested before the first step, so one that already holds
    // costs no frame.
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!done()) {
      if (std::chrono::steady_clock::now() > end) return false;
      runtime.Step(VerifyTesting::kFrame);
      host->OnFrame();
      // The count runs on over several calls in a test, so it measures the load only when read
      // right after the first wait.
      ++frames;
      // The short sleep gives the worker processor time and keeps this loop from spinning through
      // frames.
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    return true;
  }

  // Declared first and so destroyed last: the components in it, the module manager among them,
  // outlive the host and the module.
  Platform::Engine::Runtime runtime;
  // Not owned; the component belongs to the runtime.
  GameModuleMgr* mgr = nullptr;
  std::shared_ptr<GameModuleBattle> module;
  std::unique_ptr<BattleMain> host;
  int32_t frames = 0;
};

TEST_F(ModuleLoadTest, TheLoadFillsEveryStoreAcrossFramesThenAVerificationRunUsesThem) {
  // OnInit only starts the load. The flag must still be false here and turns true during the
  // frames that follow.
  module->OnInit();
  EXPECT_FALSE(module->LoadSuccess);
  ASSERT_TRUE(FramesUntil([&] { return module->LoadSuccess; }));
  EXPECT_GE(frames, 10);  // one step after another, not in one frame
  auto* editor = BattleEditorMgr::Self();
  ASSERT_NE(editor, nullptr);
  // One known id is looked up in the scene, unit and skill stores, so a store that stayed empty
  // fails on its own line.
  EXPECT_NE(editor->GetSceneData(9001), nullptr);
  EXPECT_NE(editor->GetSceneData(9101), nullptr);
  EXPECT_NE(editor->GetUnitInfo(1001), nullptr);
  EXPECT_NE(editor->GetUnitAllSkills(1001), nullptr);
  EXPECT_FALSE(BattleResLoad::LoadJson("HeroUnit").empty());
  for (const char* name : {"BattleGlobal", "BattleFunc", "BattleFormula", "BattleConfigHelper", "BattleJson"})
    EXPECT_NE(BattleLuaState::allLoadedLuaFile.Find(name), nullptr) << name;
  EXPECT_NE(HalvoCommon::HalvoLuaFactory::Instance(), nullptr);
  EXPECT_NE(HalvoCommon::HalvoMapFactory::Instance(), nullptr);
  EXPECT_NE(module->GetSkillActionName(100101), nullptr);

  // The bundled line-ups at seed 7: the digest `tolvane battle` gives over
  // the bundled editor root and script folder.
  std::vector<VerifyTesting::Heard> heard;
  // Battle id and seed are both 7 here, and the callback's id is checked against that value below.
  module->AppendBattleReportTask(7, 7, Home(), Visit(), Stage(9001),
                                 [&heard](int64_t id, const CommonLang::Ref<ClientReportBattleResult>& r) {
                                   heard.push_back({id, r});
                                 });
  ASSERT_TRUE(FramesUntil([&] { return !heard.empty(); }));
  ASSERT_NE(heard[0].result, nullptr);
  EXPECT_EQ(heard[0].battleId, 7);
  EXPECT_TRUE(heard[0].result->isWin);
  // The digest pins the whole report: a change to the rules or the data that alters the report
  // fails here even if the winner stays the same.
  EXPECT_EQ(heard[0].result->reportMd5, "f76cfaa75b8444fa67eebbe48a3e8052");
}

}  // namespace
