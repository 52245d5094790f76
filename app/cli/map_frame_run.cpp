#include "app/cli/map_frame_run.h"

#include <fmt/format.h>

#include <stdexcept>
#include <utility>

#include "app/start/demo_game.h"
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
#include "map/frame/map_frame_ports.h"
#include "map/frame/map_frame_template.h"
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

}  // namespace

MapFrameInstall::MapFrameInstall() {
  Engine::WallClock::SetFixed(kMapFrameStartMs);
  TimeHelper::ClearServerTime();
  GameApp::InGame = false;
  RegisterMapFrameTemplate();
  InstallMapFramePorts();
}

MapFrameInstall::~MapFrameInstall() {
  GameApp::InGame = false;
  DataTools::HandlerUpdateData = nullptr;
  GameModuleMap::ClearHooks();
  GameModuleMgr::ClearModuleCreators();
  // The module it names went with the run.
  MapMain::MapModule = nullptr;
  ResetMapFramePorts();
  ResourceManager::SetCodeTemplate(MapMain::kFrameTemplatePath, nullptr);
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
    Engine::Runtime& runtime, DemoMapNotice notice,
    const std::function<void(Engine::ComponentRegistry&)>& moreComponents) {
  RegisterMapFrameStackComponents(runtime.Registry());
  if (moreComponents) moreComponents(runtime.Registry());
  const Engine::Handle<Engine::SceneObject> host = runtime.CreateObject("GameRoot");
  host->AddComponent<GameUsedResComp>()->SetResourceType(Resource::ResourceType::Editor);
  host->AddComponent<CoroutineMgr>();
  host->AddComponent<GameEventManager>();
  GameModuleMgr* modules = host->AddComponent<GameModuleMgr>().Get();
  // The frame follows battles through the battle module.
  modules->AddGameModule(MakeStartDemoBattleModule(nullptr));

  MapFrameBoot boot;
  boot.maps = std::make_shared<DemoSceneMapFactory>(notice);
  GameModuleMgr::SetModuleCreator(GameModuleTypeEnum::Map, [maps = boot.maps] {
    return std::make_shared<GameModuleMap>(maps);
  });
  // As the application root does when it starts.
  MapPort::Get()->MapMainStaticAwake();
  notice(DemoMapNote::Happening, "map module added");
  modules->AddGameModule(GameModuleTypeEnum::Map);
  boot.module =
      std::dynamic_pointer_cast<GameModuleMap>(modules->GetGameModule(GameModuleTypeEnum::Map));
  if (boot.module == nullptr) throw std::runtime_error("the module manager made no map module");
  MapFrameStepUntil(
      runtime, [&boot] { return boot.module->MapLoadSuccess(); }, "the scene maps did not load");
  return boot;
}

}  // namespace tolvane
