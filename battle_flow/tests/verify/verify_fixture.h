#pragma once

// The world of the verification tests: the bundled 5-v-5 battle data
// (testdata/battle: the editor root loaded once per process, the Lua
// scripts behind a real battle script factory), a running engine with the
// keyed routines and the dispatcher, and a battle host without a scene,
// whose per-frame step the tests call after each engine frame. The script
// factory can hold the workers that ask it for a state, so that a test
// decides when a run goes on.

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "base/lang/list.h"
#include "battle_flow/battle_main.h"
#include "battle_flow/verify/battle_report_result.h"
#include "battle_flow/verify/battle_report_task.h"
#include "battle_flow/verify/client_report_battle.h"
#include "battle_flow/verify/client_report_battle_result.h"
#include "battle_flow/verify/verify_template_loader.h"
#include "battle_play/client_editor_mgr.h"
#include "battle_play/halvo_battle_play.h"
#include "battle_rules/scenes/battle_army.h"
#include "battle_rules/scenes/debug_log.h"
#include "battle_rules/scenes/formation.h"
#include "battle_rules/scenes/halvo_base_scene.h"
#include "battle_rules/scenes/halvo_lua_factory.h"
#include "battle_rules/scenes/halvo_unit_view.h"
#include "frame/coroutine_mgr.h"
#include "game_utils/loom.h"
#include "platform/engine/runtime.h"
#include "platform/lua/battle_lua_state.h"
#include "platform/lua/script_root.h"
#include "tolvane_paths.h"

namespace VerifyTesting {

using CommonLang::New;
using CommonLang::Ref;
using HalvoCommon::Formation;

constexpr float kFrame = 1.0f / 32;
constexpr int32_t kScene = 9001;

inline std::filesystem::path BattleFolder() { return TOLVANE_BATTLE_DATA; }

// The editor data root, loaded once for the process (it installs the
// game's zone factory).
inline HalvoCommon::ClientEditorMgr& Editor() {
  static std::unique_ptr<HalvoCommon::ClientEditorMgr> editor = [] {
    auto made = std::make_unique<HalvoCommon::ClientEditorMgr>();
    made->GameEditorData = (BattleFolder() / "root").string();
    made->Init();
    return made;
  }();
  return *editor;
}

// The bundled line-ups: the home side enters by slot, the visiting side
// by minus its slot.
inline Ref<Formation> Side(const std::vector<int32_t>& templates, bool home) {
  auto formation = New<Formation>();
  for (size_t i = 0; i < templates.size(); ++i) {
    auto view = New<HalvoCommon::HalvoUnitView>();
    view->TemplateID = templates[i];
    view->Index = static_cast<int32_t>(i);
    view->Level = 1;
    view->EnterFormateIndex = home ? view->Index : -view->Index;
    formation->addUnit(view);
  }
  return formation;
}
inline Ref<Formation> Home() { return Side({1003, 1001, 1001, 1002, 1002}, true); }
inline Ref<Formation> Visit() { return Side({1001, 1003, 1002, 1001, 1002}, false); }

inline Ref<BattleControl::FormationList> Visits(int count) {
  auto list = New<BattleControl::FormationList>();
  for (int i = 0; i < count; ++i) {
    auto formation = Visit();
    formation->Index = i;
    list->Add(formation);
  }
  return list;
}

inline Ref<HalvoCommon::StageScene> Stage(int32_t templateID = kScene) {
  auto stage = New<HalvoCommon::StageScene>();
  stage->templateID = templateID;
  stage->stageName = "verify";
  return stage;
}

inline Ref<BattleControl::StageSceneList> Stages(std::vector<int32_t> ids = {kScene}) {
  auto list = New<BattleControl::StageSceneList>();
  for (const int32_t id : ids) list->Add(Stage(id));
  return list;
}

// The real battle script factory; while closed, a worker asking it for a
// state waits (the main thread never does).
class GatedLuaFactory final : public HalvoCommon::HalvoLuaFactory {
 public:
  explicit GatedLuaFactory(std::unique_ptr<Platform::Lua::BattleLuaFactory> inner)
      : mInner(std::move(inner)), mMain(std::this_thread::get_id()) {}
  ~GatedLuaFactory() override { Open(); }

  std::shared_ptr<HalvoCommon::ILuaState> CreateLuaState() override {
    if (std::this_thread::get_id() != mMain) {
      std::unique_lock lock(mLock);
      ++mWaiting;
      mChanged.notify_all();
      mChanged.wait(lock, [this] { return mOpen; });
      --mWaiting;
    }
    std::lock_guard made(mLock);
    ++mMade;
    auto state = mInner->CreateLuaState();
    mStates.push_back(state);
    return state;
  }

  void Close() {
    std::lock_guard lock(mLock);
    mOpen = false;
  }
  void Open() {
    std::lock_guard lock(mLock);
    mOpen = true;
    mChanged.notify_all();
  }
  // Until `count` workers wait at the gate; false after 10 s.
  bool WaitWaiting(int count) {
    std::unique_lock lock(mLock);
    return mChanged.wait_for(lock, std::chrono::seconds(10), [&] { return mWaiting >= count; });
  }
  int Made() {
    std::lock_guard lock(mLock);
    return mMade;
  }
  std::vector<std::weak_ptr<HalvoCommon::ILuaState>> States() {
    std::lock_guard lock(mLock);
    return mStates;
  }

 private:
  std::unique_ptr<Platform::Lua::BattleLuaFactory> mInner;
  std::thread::id mMain;
  std::mutex mLock;
  std::condition_variable mChanged;
  bool mOpen = true;
  int mWaiting = 0;
  int mMade = 0;
  std::vector<std::weak_ptr<HalvoCommon::ILuaState>> mStates;
};

// What a verification callback heard.
struct Heard {
  int64_t battleId = 0;
  Ref<ClientReportBattleResult> result;
};

class VerifyFixture : public ::testing::Test {
 protected:
  VerifyFixture() {
    // The battle's own trace is not what these tests read.
    HalvoCommon::DebugLog::Enable = false;
    Editor();
    Reset();
    runtime = std::make_unique<Platform::Engine::Runtime>();
    CoroutineMgr::RegisterType(runtime->Registry());
    runtime->CreateObject("Routines")->AddComponent<CoroutineMgr>();
    Loom::Initialize();
    lua = std::make_unique<GatedLuaFactory>(std::make_unique<Platform::Lua::BattleLuaFactory>(
        std::make_shared<Platform::Lua::FolderScriptRoot>(BattleFolder() / "LuaScripts")));
    host = std::make_unique<BattleMain>();
    runtime->Step(kFrame);
  }
  ~VerifyFixture() override {
    lua->Open();
    host->StopAllRunningBattleReport();
    WaitRunsOver();
    host.reset();
    runtime.reset();  // waits for the pool's workers
    lua.reset();
    Reset();
    HalvoCommon::DebugLog::Enable = true;
  }

  static void Reset() {
    Loom::ResetForTests();
    BattleReportTask::ResetForTests();
    BattleReportResult::ResetForTests();
    ClientReportBattle::ResetForTests();
    VerifyTemplateLoader::ResetForTests();
  }

  // One engine frame, then the host's step.
  void Frame() {
    runtime->Step(kFrame);
    host->OnFrame();
  }
  // Frames until `done`; false after 60 s.
  bool FramesUntil(const std::function<bool()>& done) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!done()) {
      if (std::chrono::steady_clock::now() > end) return false;
      Frame();
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    return true;
  }
  // Until no run is under way (without stepping the host); false after 60 s.
  bool WaitRunsOver() {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (host->RunningBattleReportCount() > 0 || host->RunningSecondPathCount() > 0) {
      if (std::chrono::steady_clock::now() > end) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
  }

  // A complete task whose callback appends to `heard`.
  Ref<BattleReportTask> Task(int64_t verifyUid, std::vector<Heard>& heard, int visits = 1) {
    auto task = BattleReportTask::Get(7, verifyUid, [&heard](int64_t id, const Ref<ClientReportBattleResult>& r) {
      heard.push_back({id, r});
    });
    task->AppendHomeFormation(Home());
    const auto right = Visits(visits);
    for (const auto& visit : *right) task->AppendVisitFormation(visit);
    task->AppendStageScene(Stage());
    return task;
  }

  // The bare headless run of the same battle on this thread: the digest.
  std::string HeadlessDigest(int64_t seed, int visits = 1) {
    auto& editor = Editor();
    const auto data = editor.GetSceneData(kScene);
    auto play = New<HalvoCommon::HalvoBattlePlay>(editor.EditorTemplates, data, false,
                                                  HalvoCommon::HalvoBattlePlay::GetRandomSeed(seed));
    auto state = lua->CreateLuaState();
    play->Scene()->OnInitScene(state);
    const auto right = Visits(visits);
    for (int32_t i = 1; i < right->Count(); ++i) play->Scene()->VisitArmy()->AppendReliefFormation((*right)[i]);
    play->OurFormation = New<HalvoCommon::HalvoBattlePlay::FormationList>();
    play->OurFormation->Add(Home());
    play->EnemyFormation = right;
    play->StartGenerateReport();
    while (!play->IsSceneBattleOver() && !play->HasFrameError()) play->UpdateGenerateReport();
    EXPECT_FALSE(play->HasFrameError()) << play->FirstFrameError();
    const std::string digest = play->ToReportMd5(false);
    play->Dispose();
    state->Disposed();
    return digest;
  }

  std::unique_ptr<Platform::Engine::Runtime> runtime;
  std::unique_ptr<GatedLuaFactory> lua;
  std::unique_ptr<BattleMain> host;
};

}  // namespace VerifyTesting
