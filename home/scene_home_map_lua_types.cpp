// The home scene's script surface (declared in scene_home_map.h).

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "frame/lua_env_manager.h"
#include "game_utils/list_int_pool.h"
#include "home/scene_home_map.h"
#include "map/frame/game_module_map.h"
#include "map/map_logic_events.h"
#include "map/script_hook_owners.h"
#include "platform/lua/lua_class_binder.h"
#include "platform/lua/lua_type_registry.h"

namespace {

using Platform::Lua::ClassBinder;

ScriptHookOwners<SceneHomeMap>& ShmLuaTouched() {
  // A function-local static, created on first use, so binding and forgetting share one record of
  // scenes.
  static ScriptHookOwners<SceneHomeMap> scenes;
  return scenes;
}

// Every hook scripts may set, so binding and forgetting name the same list.
const auto ShmLuaEachHook = [](auto&& fn) {
  using S = SceneHomeMap;
  // Each entry pairs the script name with the member it sets. A hook missing from this list can be
  // neither bound nor forgotten through it.
  fn("RecvB2MEventHandler", &S::RecvB2MEventHandler);
  fn("EnterServerMapHandler", &S::EnterServerMapHandler);
  fn("EnterLocalMapHandler", &S::EnterLocalMapHandler);
  fn("OuterMapHandler", &S::OuterMapHandler);
  fn("HomeMapToForeGroundHandler", &S::HomeMapToForeGroundHandler);
  fn("HomeMapToBackGroundHandler", &S::HomeMapToBackGroundHandler);
  fn("ConfigLoadedSuccessHandler", &S::ConfigLoadedSuccessHandler);
  fn("CanMoveablePointHandler", &S::CanMoveablePointHandler);
  fn("LoadMapHandler", &S::LoadMapHandler);
  fn("EnterServerMapStepHandler", &S::EnterServerMapStepHandler);
  fn("EnterMapFailHandler", &S::EnterMapFailHandler);
};

// Takes no arguments, so it can be registered as a plain callback with LuaEnvManager below.
void ShmLuaForgetScriptHooks() { ForgetScriptHooks(ShmLuaTouched(), ShmLuaEachHook); }

ClassBinder<SceneHomeMap> ShmLuaBinder() {
  using S = SceneHomeMap;
  ClassBinder<S> b("SceneHomeMap");
  b.Constant("TAG", std::string(S::TAG))
      .Constant("PrefabPath", std::string(S::PrefabPath))
      .Constant("LogicGridSize", S::LogicGridSize)
      .Method("SetSuccess", &S::SetSuccess)
      .Method("RandomRange", &S::RandomRange, {"min", "max"})
      .Method("StartEnterServerMap", &S::StartEnterServerMap, {"finishAction", "prgsAction"})
      .Method("StartEnterLocalMap", &S::StartEnterLocalMap, {"finishAction", "prgsAction"})
      .Method("StartOuterHomeMap", &S::StartOuterHomeMap, {"finishCallback"})
      .Method("ToForeGround", &S::ToForeGround)
      .Method("ToBackGround", &S::ToBackGround)
      .Method("ConfigLoadSuccess", &S::ConfigLoadSuccess)
      .Method("OuterMapLogic", &S::OuterMapLogic)
      .Method(
          "UnitFindRoute",
          [](S& s, int64_t unitId, int32_t start, int32_t final, std::function<void(bool, std::vector<int32_t>)> done) {
            // `done` is moved into the inner callback because the result may arrive after this
            // call has returned.
            s.UnitFindRoute(unitId, start, final, [done = std::move(done)](bool found, ListInt route) {
              // The route is copied from the list into a plain vector, the type the script
              // callback takes. A null route becomes an empty vector, so scripts should judge
              // success by `found`.
              std::vector<int32_t> cells;
              if (route != nullptr)
                for (int32_t i = 0; i < route->Count(); ++i) cells.push_back((*route)[i]);
              // Calling an empty std::function would throw, hence the check for a script that
              // passed no callback.
              if (done) done(found, std::move(cells));
            });
          },
          {"unitId", "startLogicPoint", "finalLogicPoint", "resultCallback"})
      .Method("OuterMapClearAllFindRouteTask", &S::OuterMapClearAllFindRouteTask)
      .Property("QueuedRouteCount", &S::QueuedRouteCount)
      .Property("IsLocal", [](S& self) { return self.IsLocal; })
      .Property("EnterSuccess", [](S& self) { return self.EnterSuccess; })
      .Property("EnterProgress", [](S& self) { return self.EnterProgress(); })
      .Property("LastUpdateTime", &S::LastUpdateTime)
      .Property("IntervalTime", &S::IntervalTime)
      .Field("EnterWaitMaxFrames", &S::EnterWaitMaxFrames);
  // Uses the same owners and the same hook list as ShmLuaForgetScriptHooks; changing one side
  // alone would leave hooks that are bound but not forgotten.
  BindScriptHooks(b, ShmLuaTouched(), ShmLuaEachHook);
  return b;
}

}  // namespace

void RegisterSceneHomeMapLuaTypes(Platform::Lua::LuaTypeRegistry& registry) {
  using S = SceneHomeMap;
  // Being static, the initialiser runs once, so a repeated registration does not add the clear
  // callback again. The token itself is not read.
  [[maybe_unused]] static const int64_t clearToken = LuaEnvManager::AddClearOnReplace(&ShmLuaForgetScriptHooks);
  // Hands over the function, not a finished binder, so the registry decides when it is built.
  registry.AddBinder("Game.GameMap.SceneHomeMap", &ShmLuaBinder);
  // The map module knows its home only as a port; scripts see the scene.
  registry.AddExtension<GameModuleMap>([](ClassBinder<GameModuleMap>& b) {
    // The cast yields null if the module has no home or its home is another kind of object, so
    // scripts must be ready for an absent scene.
    b.Property("HomeMap", [](const GameModuleMap& m) { return std::dynamic_pointer_cast<S>(m.HomeMap()); });
  });
  const std::string owner = "Game.GameMap.SceneHomeMap::";
  // The template argument is the callback type and the string its script name. A renamed type
  // needs both changed, since the compiler cannot check the string.
  registry.AddHook<S::HandlerCanMoveablePoint>(owner + "HandlerCanMoveablePoint");
  registry.AddHook<S::HandlerLoadMap>(owner + "HandlerLoadMap");
  registry.AddHook<S::HandlerEnterServerMap>(owner + "HandlerEnterServerMap");
  registry.AddHook<S::HandlerEnterLocalMap>(owner + "HandlerEnterLocalMap");
  registry.AddHook<S::HandlerOuterMap>(owner + "HandlerOuterMap");
  registry.AddHook<S::HandlerEnterServerMapStep>(owner + "HandlerEnterServerMapStep");
  registry.AddHook<S::HandlerHomeMapToForeGround>(owner + "HandlerHomeMapToForeGround");
  registry.AddHook<S::HandlerHomeMapToBackGround>(owner + "HandlerHomeMapToBackGround");
  registry.AddHook<S::HandlerConfigLoadedSuccess>(owner + "HandlerConfigLoadedSuccess");
}
