#include "app/cli/map_frame_run.h"

#include <fmt/format.h>

#include <stdexcept>
#include <utility>

#include "battle_flow/game_module_battle.h"
#include "config/config_main.h"
#include "config/constant_config.h"
#include "config/lang_text.h"
#include "frame/coroutine_mgr.h"
#include "frame/game_app.h"
#include "frame/game_event_manager.h"
#include "frame/game_module_mgr.h"
#include "frame/lua_script.h"
#include "frame/ports/lua_asset_loader.h"
#include "frame/ports/map_port.h"
#include "game_utils/ports/data_tools.h"
#include "game_utils/time_helper.h"
#include "map/frame/game_module_map.h"
#include "map/frame/map_frame_components.h"
#include "home/view/home_view_components.h"
#include "map_view/map_view_components.h"
#include "stage/stage_components.h"
#include "map/frame/map_main.h"
#include "platform/engine/engine_log.h"
#include "platform/engine/runtime.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/wall_clock.h"
#include "resources/game_used_res_comp.h"
#include "resources/resource_manager.h"

namespace tolvane {
namespace {

namespace Engine = Platform::Engine;

// The pinned wall clock's start: 2026-01-01 00:00:00 UTC.
constexpr int64_t kMapFrameStartMs = 1767225600000;

// These runs hold no battle data: their battle module has no load to run,
// whatever an earlier run of the process installed.
void ClearBattleLoad() {
  GameModuleBattle::LoadSteps.clear();
  GameModuleBattle::LoadFinished = nullptr;
}

}  // namespace

MapFrameInstall::Pin::Pin() {
  ClearBattleLoad();
  Engine::WallClock::SetFixed(kMapFrameStartMs);
  TimeHelper::ClearServerTime();
  GameApp::InGame = false;
}

MapFrameInstall::MapFrameInstall(GameMapNotice notice) : mConstant(ConfigMain::constant), mMaps(std::move(notice)) {}

MapFrameInstall::~MapFrameInstall() {
  GameModuleMgr::SetModuleCreator(GameModuleTypeEnum::Battle, nullptr);
  ClearBattleLoad();
  ConfigMain::constant = mConstant;
  GameApp::InGame = false;
  DataTools::HandlerUpdateData = nullptr;
  TimeHelper::ClearServerTime();
  Engine::WallClock::UseReal();
}

MapFrameLua::MapFrameLua(const std::filesystem::path& folder)
    : mLua(std::make_unique<FolderLuaAssetLoader>(folder)) {
  LuaScript::SetLuaEnvManager(&mLua);
}

MapFrameLua::~MapFrameLua() { LuaScript::SetLuaEnvManager(nullptr); }

void MapFrameStep(Engine::Runtime& runtime) {
  const int64_t frame = runtime.FrameCount() + 1;
  Engine::WallClock::SetFixed(kMapFrameStartMs + frame * 1000 / kMapFrameStepsPerSecond);
  runtime.Step(kMapFrameStep);
}

void MapFrameStepUntil(Engine::Runtime& runtime, const std::function<bool()>& done,
                       const char* what) {
  for (int32_t i = 0; i < kMapFrameBootFrames && !done(); ++i) MapFrameStep(runtime);
  if (!done())
    throw std::runtime_error(fmt::format("{} within {} frames", what, kMapFrameBootFrames));
}

void CountMapFrameErrors(const Engine::LogCapture& log, int32_t& errors, std::string& firstError) {
  for (const Engine::LogEntry& entry : log.Entries()) {
    if (entry.type != Engine::LogType::Error && entry.type != Engine::LogType::Exception) continue;
    if (errors++ == 0) firstError = entry.text;
  }
}

MapFrameBoot BootMapFrame(
    Engine::Runtime& runtime, std::shared_ptr<ISceneMapFactory> maps,
    const std::function<void(Engine::ComponentRegistry&)>& moreComponents) {
  RegisterMapFrameStackComponents(runtime.Registry());
  RegisterMapViewComponents(runtime.Registry());
  RegisterHomeViewComponents(runtime.Registry());
  RegisterStageComponents(runtime.Registry());
  ConfigMain::RegisterType(runtime.Registry());
  runtime.Registry().RegisterOnce<LangText>();
  if (moreComponents) moreComponents(runtime.Registry());
  const Engine::Handle<Engine::SceneObject> host = runtime.CreateObject("GameRoot");
  host->AddComponent<GameUsedResComp>()->SetResourceType(Resource::ResourceType::Editor);
  host->AddComponent<CoroutineMgr>();
  host->AddComponent<GameEventManager>();
  GameModuleMgr* modules = host->AddComponent<GameModuleMgr>().Get();
  // The zoom layers and display values come from the Constant table,
  // which the game's first load reads before it adds the modules; they
  // hear the config is in once their maps have loaded.
  bool constantLoaded = false;
  runtime.CreateObject("ConfigMain")->AddComponent<ConfigMain>()->StartGameLoading(
      [&constantLoaded] { constantLoaded = true; });
  MapFrameStepUntil(
      runtime, [&constantLoaded] { return constantLoaded; }, "the Constant table did not load");

  // The map frame follows battles through the battle module; these runs
  // hold no battle data, so the module has nothing to load.
  GameModuleMgr::SetModuleCreator(GameModuleTypeEnum::Battle, [] { return std::make_shared<GameModuleBattle>(); });
  GameModuleMgr::SetModuleCreator(GameModuleTypeEnum::Map, [maps = std::move(maps)] {
    return std::make_shared<GameModuleMap>(maps);
  });
  // As the application root does when it starts.
  MapPort::Get()->MapMainStaticAwake();
  modules->AddGameModule(GameModuleTypeEnum::Battle);
  modules->AddGameModule(GameModuleTypeEnum::Map);
  MapFrameBoot boot;
  boot.module =
      std::dynamic_pointer_cast<GameModuleMap>(modules->GetGameModule(GameModuleTypeEnum::Map));
  if (boot.module == nullptr) throw std::runtime_error("the module manager made no map module");
  MapFrameStepUntil(
      runtime, [&boot] { return boot.module->MapLoadSuccess(); }, "the scene maps did not load");
  modules->ConfigLoadSuccess();
  // The loads finish on the loader's threads, a frame sooner or later; the
  // boot ends on one frame, so all that follows is the same in every run.
  while (runtime.FrameCount() < kMapFrameBootEnd) MapFrameStep(runtime);
  return boot;
}

}  // namespace tolvane
