/*
 * Exposes the scene class to Lua and keeps its hooks from outliving the Lua state their functions
 * belong to. Each hook set from a script passes through a property setter that first notes the
 * scene in a weak list. When the Lua environment is replaced, a callback walks that list, empties
 * the slots that hold script functions and then clears the list.
 */
#include "home/scene_other_home_map_lua_types.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "frame/lua_env_manager.h"
#include "home/scene_other_home_map.h"
#include "platform/lua/lua_class_binder.h"
#include "platform/lua/lua_delegate.h"
#include "platform/lua/lua_type_registry.h"

namespace {

using Platform::Lua::ClassBinder;
using VisLuaScene = SceneOtherHomeMap;

// The scenes a script set a hook on: the only ones that can hold script
// functions.
std::vector<std::weak_ptr<VisLuaScene>>& VisLuaTouchedScenes() {
  // One list for the whole process. It holds weak pointers, so being listed does not keep a scene
  // alive.
  static std::vector<std::weak_ptr<VisLuaScene>> scenes;
  return scenes;
}

void VisLuaTouch(VisLuaScene& scene) {
  auto& scenes = VisLuaTouchedScenes();
  // Dead entries are dropped on each touch, which keeps the list from growing as scenes come and
  // go.
  std::erase_if(scenes, [](const std::weak_ptr<VisLuaScene>& weak) { return weak.expired(); });
  std::shared_ptr<VisLuaScene> self = scene.weak_from_this().lock();
  if (self == nullptr) return;
  for (const auto& weak : scenes)
    if (weak.lock() == self) return;
  scenes.push_back(std::move(self));
}

// Script functions of a state that is going away are forgotten; native
// hooks stay.
template <class Sig>
void VisLuaForget(GameUtils::HookSlot<std::function<Sig>>& slot) {
  if (Platform::Lua::Delegate<Sig>::ScriptOf(slot.Get()) != nullptr) slot = nullptr;
}

void VisLuaForgetScriptHooks() {
  for (const auto& weak : VisLuaTouchedScenes()) {
    // The strong reference keeps the scene alive until all four slots have been checked.
    const std::shared_ptr<VisLuaScene> scene = weak.lock();
    if (scene == nullptr) continue;
    VisLuaForget(scene->HomeMapSetHomeInfoHandler);
    VisLuaForget(scene->OuterMapHandler);
    VisLuaForget(scene->HomeMapToForeGroundHandler);
    VisLuaForget(scene->HomeMapToBackGroundHandler);
  }
  // A scene gets back on the list the next time a script sets one of its hooks.
  VisLuaTouchedScenes().clear();
}

// The pointer to member lets one helper serve all four slots, whatever their function type.
// Scripts must set hooks through this property: a slot bound as a plain field would skip
// VisLuaTouch, and its script function would survive the clearing.
template <class Delegate>
void VisLuaHook(ClassBinder<VisLuaScene>& b, const std::string& name,
                GameUtils::HookSlot<Delegate> VisLuaScene::*slot) {
  b.Property(
      name, [slot](const VisLuaScene& s) { return (s.*slot).Get(); },
      [slot](VisLuaScene& s, Delegate hook) {
        VisLuaTouch(s);
        s.*slot = std::move(hook);
      });
}

ClassBinder<VisLuaScene> VisLuaSceneBinder() {
  using S = VisLuaScene;
  ClassBinder<S> b("SceneOtherHomeMap");
  // OuterMap is bound through a lambda because the name is overloaded and its address alone would
  // be ambiguous. Scripts get the immediate form under that name and reach the frame-stepped one
  // through StartOuterOtherHomeMap.
  b.Constant("TAG", std::string(S::TAG))
      .Constant("PrefabPath", std::string(S::PrefabPath))
      .Constant("MapType", static_cast<int32_t>(S::MapType))
      .Field("EnterSuccess", &S::EnterSuccess)
      .Method("SetHomeInfo", &S::SetHomeInfo, {"homeData"})
      .Method("ToForeGround", &S::ToForeGround)
      .Method("ToBackGround", &S::ToBackGround)
      .Method("OuterMap", [](S& s) { s.OuterMap(); })
      .Method("StartOuterOtherHomeMap", &S::StartOuterOtherHomeMap, {"finishCallback"});
  VisLuaHook(b, "HomeMapSetHomeInfoHandler", &S::HomeMapSetHomeInfoHandler);
  VisLuaHook(b, "OuterMapHandler", &S::OuterMapHandler);
  VisLuaHook(b, "HomeMapToForeGroundHandler", &S::HomeMapToForeGroundHandler);
  VisLuaHook(b, "HomeMapToBackGroundHandler", &S::HomeMapToBackGroundHandler);
  return b;
}

}  // namespace

void RegisterSceneOtherHomeMapLuaTypes(Platform::Lua::LuaTypeRegistry& registry) {
  // A function-local static is initialised once, so registering the types again, even on another
  // registry, does not add a second clear callback.
  [[maybe_unused]] static const int64_t clearToken = LuaEnvManager::AddClearOnReplace(&VisLuaForgetScriptHooks);
  registry.AddBinder("Game.GameMap.SceneOtherHomeMap", &VisLuaSceneBinder);
  registry.AddHook<VisLuaScene::HandlerSetHomeInfo>("Game.GameMap.SceneOtherHomeMap::HandlerSetHomeInfo");
  // This type and the two ground handlers are all std::function<void()>, so these three
  // registrations differ in name only.
  registry.AddHook<VisLuaScene::HandlerOuterMap>("Game.GameMap.SceneOtherHomeMap::HandlerOuterMap");
  registry.AddHook<VisLuaScene::HandlerHomeMapToForeGround>(
      "Game.GameMap.SceneOtherHomeMap::HandlerHomeMapToForeGround");
  registry.AddHook<VisLuaScene::HandlerHomeMapToBackGround>(
      "Game.GameMap.SceneOtherHomeMap::HandlerHomeMapToBackGround");
}
