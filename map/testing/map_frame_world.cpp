#include "map/testing/map_frame_world.h"

#include <filesystem>
#include <functional>
#include <string>
#include <utility>

#include "frame/coroutine_mgr.h"
#include "frame/game_app.h"
#include "frame/game_event_manager.h"
#include "frame/game_module_mgr.h"
#include "frame/lua_env_manager.h"
#include "frame/lua_script.h"
#include "frame/ports/lua_asset_loader.h"
#include "game_utils/ports/data_tools.h"
#include "game_utils/time_helper.h"
#include "map/frame/game_module_map.h"
#include "map/frame/map_ctrl.h"
#include "map/frame/map_frame_components.h"
#include "map/frame/map_frame_template.h"
#include "map/frame/map_main.h"
#include "map/frame/map_main_slots.h"
#include "map_data/map_resource.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/screen.h"
#include "platform/engine/wall_clock.h"
#include "resources/game_used_res_comp.h"
#include "resources/resource_manager.h"
#include "tolvane_paths.h"
#include "ui/manager/ui_manager.h"

namespace MapFrameTesting {

// A battle module that only keeps its subscriptions, so the map frame can
// follow battles without a battle subsystem.
class RecordingBattleModule final : public IGameModule, public IGameBattleEvents {
 public:
  GameModuleTypeEnum ModuleType() const override { return GameModuleTypeEnum::Battle; }
  void OnInit() override {}
  bool Enable() const override { return true; }
  void Enable(bool) override {}
  void OnDestroy() override {}
  void ConfigLoadSuccess() override {}
  void OnEnterGameSuccess() override {}
  void OnStartOuterGame(bool) override {}

  void BattleStart() override { start.Invoke(); }
  void BattleExit() override { exit.Invoke(); }
  void AddOnBattleStartAction(BattleAction handler) override { start.Add(std::move(handler)); }
  void RemoveOnBattleStartAction(const BattleAction& handler) override { start.Remove(handler); }
  void AddOnBattleShowAction(BattleShowAction handler) override { show.Add(std::move(handler)); }
  void RemoveOnBattleShowAction(const BattleShowAction& handler) override { show.Remove(handler); }
  void AddOnBattleExitAction(BattleAction handler) override { exit.Add(std::move(handler)); }
  void RemoveOnBattleExitAction(const BattleAction& handler) override { exit.Remove(handler); }

  // The chains are public because the world fires show and exit on them directly; the methods
  // above offer no call that fires show.
  GameBattleActionChain<> start;
  GameBattleActionChain<bool> show;
  GameBattleActionChain<> exit;
};

namespace {

// Runs at both ends of a world's life, since statics outlast the runtime that used them.
void MapFrameWorldResetStatics() {
  MapMain::TEST_Reset();
  MapMainSlots::Reset();
  GameModuleMap::ClearHooks();
  GameModuleMgr::ClearModuleCreators();
  DataTools::HandlerUpdateData = nullptr;
  GameApp::InGame = false;
  UIManager::TEST_Reset();
  MapResource::TEST_Reset();
  ResourceManager::TEST_Reset();
  GameUsedResComp::ResetForTests();
  TimeHelper::ClearServerTime();
  Platform::Engine::WallClock::UseReal();
  Platform::Engine::Screen::Reset();
}

}  // namespace

MapFrameWorld::MapFrameWorld() : maps(std::make_shared<RecordingSceneMapFactory>(journal)) {
  MapFrameWorldResetStatics();
  // Has to come after the reset, which switches back to the real clock.
  Platform::Engine::WallClock::SetFixed(kStartMs);
  const std::string folder = std::string(TOLVANE_TESTDATA) + "/app/res";
  ResourceManager::ResourceType = ::ResourceType::Local;
  ResourceManager::SetLocalFolder(folder);
  RegisterMapFrameTemplate();

  auto& registry = runtime.Registry();
  RegisterMapFrameStackComponents(registry);

  lua = std::make_unique<LuaEnvManager>(std::make_unique<FolderLuaAssetLoader>(folder));
  // LuaScript gets a bare pointer while `lua` keeps the ownership, so the pointer must be cleared
  // before the manager goes.
  LuaScript::SetLuaEnvManager(lua.get());

  const auto host = runtime.CreateObject("Frame");
  GameUsedResComp* shared = host->AddComponent<GameUsedResComp>().Get();
  shared->SetResourceType(Resource::ResourceType::Editor);
  routines = host->AddComponent<CoroutineMgr>().Get();
  host->AddComponent<GameEventManager>();
  modules = host->AddComponent<GameModuleMgr>().Get();
  // The world keeps its own share so that BattleShow and BattleExit can reach the chains.
  battle = std::make_shared<RecordingBattleModule>();
  // Added here, ahead of CreateModule, so the battle module is already in place when the map
  // module arrives.
  modules->AddGameModule(battle);
}

MapFrameWorld::~MapFrameWorld() {
  // The objects go while the script state and the maps they reach exist.
  for (const auto& root : runtime.RootObjects()) runtime.DestroyImmediate(root.Get());
  // Members are destroyed only after this body ends, so the manager still exists while the pointer
  // to it is cleared.
  LuaScript::SetLuaEnvManager(nullptr);
  module = nullptr;
  // Also drops the creator set by CreateModule, whose captured `this` would dangle once the world
  // is gone.
  MapFrameWorldResetStatics();
}

GameModuleMap& MapFrameWorld::CreateModule() {
  GameModuleMgr::SetModuleCreator(GameModuleTypeEnum::Map, [this] {
    // Filled in while AddGameModule runs the creator; the dereference at the end of CreateModule
    // relies on that having happened.
    module = std::make_shared<GameModuleMap>(maps);
    return module;
  });
  modules->AddGameModule(GameModuleTypeEnum::Map);
  return *module;
}

void MapFrameWorld::Step(int32_t frames, float dt) {
  // Each pass is one whole runtime step of dt, so 3 frames at 0.5 advance by 1.5 in all; a count
  // of zero or less does nothing.
  for (int32_t i = 0; i < frames; ++i) runtime.Step(dt);
}

MapMain* MapFrameWorld::Frame() const {
  return MapMain::Instance();
}

MapCtrl* MapFrameWorld::Ctrl() const {
  return MapCtrl::Instance();
}

void MapFrameWorld::BattleShow(bool isShowUI) {
  // Reaches only the handlers subscribed to the show chain; the start chain is not fired first.
  battle->show.Invoke(isShowUI);
}

void MapFrameWorld::BattleExit() {
  battle->exit.Invoke();
}

}  // namespace MapFrameTesting
