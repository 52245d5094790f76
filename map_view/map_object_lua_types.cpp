/*
 * Describes the map object to the script side and registers that description. Registration hands
 * over the binder function and the delegate types under their full script names, and also arranges
 * for the class-wide delegates to be cleared when the script state is replaced. The binder itself
 * holds no map object: its accessors receive the object they act on with each call.
 */
#include "map_view/map_object_lua_types.h"

#include <memory>
#include <string>

#include "anim/effects/map_effect_object.h"
#include "frame/lua_env_manager.h"
#include "game_utils/lifecycle_comp.h"
#include "map_view/map_basic_layer.h"
#include "map_view/map_object.h"
#include "platform/lua/base_lua_types.h"
#include "platform/lua/lua_class_binder.h"
#include "platform/lua/lua_delegate.h"
#include "platform/lua/lua_type_registry.h"

namespace {

// The worker-mood delegates are class-wide: a script's are dropped when
// its state is replaced.
void MapObjectLuaForgetScriptHooks() {
  // A Lua function belongs to the state that created it, while these static delegates outlive both
  // that state and any single map object. Left in place, they could be called into a state that is
  // gone. Hooks bound below as per-object fields are not touched here.
  Platform::Lua::ForgetScriptHook(MapObject::OnVisibleWorkerMoodBubbleDelegate);
  Platform::Lua::ForgetScriptHook(MapObject::OnChangeWorkerMoodDelegate);
}

}  // namespace

// Builds a fresh binder on each call and returns it by value, so a derived type can extend its
// copy without changing what others get.
Platform::Lua::ClassBinder<MapObject> MapObjectLuaBinder() {
  using M = MapObject;
  Platform::Lua::ClassBinder<M> b("MapObject");
  // The base comes first, so engine behaviour members are reachable on a map object too. Lambdas
  // stand where a name serves as both getter and setter, as with IsVisible and IsEmpty, because a
  // plain member pointer would be ambiguous there. A property given one lambda has no setter:
  // IsDestroy can be written by scripts, while InterfaceIsDestroyed reads the same flag without
  // offering a write. The names in braces follow the parameter order, so a changed signature needs
  // its list changed as well.
  b.Base(Platform::Lua::EngineBehaviourBinder())
      .Constant("LAYER_SORTING_MAP", std::string(M::LAYER_SORTING_MAP))
      .Constant("LAYER_SORTING_MAPSORTING", std::string(M::LAYER_SORTING_MAPSORTING))
      .Constant("LAYER_SORTING_CONSTRUCTION", std::string(M::LAYER_SORTING_CONSTRUCTION))
      .Constant("LAYER_SUFACE", M::LAYER_SUFACE)
      .Constant("LAYER_UP", M::LAYER_UP)
      .Constant("LAYER_SORT", M::LAYER_SORT)
      .Constant("LAYER_EFFECT", M::LAYER_EFFECT)
      .Constant("LAYER_TOP", M::LAYER_TOP)
      .Constant("LAYER_FOG", M::LAYER_FOG)
      .Constant("LAYER_UP_FOG", M::LAYER_UP_FOG)
      .Constant("Layer_UI", M::Layer_UI)
      .Property(
          "IsVisible", [](const M& m) { return m.IsVisible(); },
          [](M& m, bool v) { m.IsVisible(v); })
      .Property(
          "IsEmpty", [](const M& m) { return m.IsEmpty(); }, [](M& m, bool v) { m.IsEmpty(v); })
      .Property(
          "IsDestroy", [](const M& m) { return m.IsDestroy; },
          [](M& m, bool v) { m.IsDestroy = v; })
      .Property("InterfaceIsDestroyed", [](const M& m) { return m.IsDestroy; })
      .Property("IsReady", [](M& m) { return m.IsReady(); })
      .Property("IsActive", [](const M& m) { return m.IsActive(); })
      .Property("IsForeground", [](const M& m) { return m.IsForeground(); })
      .Property("MapBasicLayer", [](M& m) { return m.MapBasicLayer(); })
      .Field("NeedSortingUnit", &M::NeedSortingUnit)
      .Field("HandlerConfigLoadSuccess", &M::HandlerConfigLoadSuccess)
      .Field("HandlerEnterMapSuccess", &M::HandlerEnterMapSuccess)
      .Method("IsHomeMapObject", [](const M& m) { return m.IsHomeMapObject(); })
      .Method("Show", [](M& m, const M::Callback& loadOverAction) { m.Show(loadOverAction); },
              {"loadOverAction"})
      .Method("Hide", [](M& m, bool clear) { m.Hide(clear); }, {"clear"})
      .Method("OnVisible", [](M& m, bool visible) { m.OnVisible(visible); }, {"visible"})
      .Method("GridIsExplore", &M::GridIsExplore, {"point"})
      .Method("SetCameraMapLocation", &M::SetCameraMapLocation, {"mapLocation", "callback"})
      .Method("BackGroundUpdateAnimation", &M::BackGroundUpdateAnimation)
      .Method("ForeGroundUpdateAnimation", &M::ForeGroundUpdateAnimation)
      .Method("AppendUnitDayNight", &M::AppendUnitDayNight, {"unitId"})
      .Method("RemoveUnitDayNight", &M::RemoveUnitDayNight, {"unitId"})
      .Method("ShowSceneEffect", &M::ShowSceneEffect, {"launchEffect", "isLoop"})
      .Method("PlayEffectInMap", &M::PlayEffectInMap,
              {"effectName", "particleName", "effectPos", "effectScale", "effectOrder", "save"})
      .Method("ResetMArea", &M::ResetMArea)
      .Method("OnSyncMapViewArea", &M::OnSyncMapViewArea)
      .StaticField("OnVisibleWorkerMoodBubbleDelegate", &M::OnVisibleWorkerMoodBubbleDelegate)
      .StaticField("OnChangeWorkerMoodDelegate", &M::OnChangeWorkerMoodDelegate)
      .Static("OnVisibleWorkerMoodBubble", &M::OnVisibleWorkerMoodBubble,
              {"workerUid", "isVisible", "workerUnitObj", "resName", "parentTrans"})
      .Static("OnChangeWorkerMood", &M::OnChangeWorkerMood, {"workerUid", "moodPath"});
  return b;
}

void RegisterMapObjectLuaTypes(Platform::Lua::LuaTypeRegistry& registry) {
  // A function-local static is initialised once, so registering the types again, with another
  // registry for instance, does not add the clear callback a second time. The token is kept but
  // not read, hence maybe_unused.
  [[maybe_unused]] static const int64_t clearToken = LuaEnvManager::AddClearOnReplace(&MapObjectLuaForgetScriptHooks);
  registry.AddBinder("Game.GameMap.MapObject", &MapObjectLuaBinder);
  // Each delegate type is registered separately from the class, under the class name, "::" and the
  // type's own name. A new hook type on the map object needs its own line here.
  registry.AddHook<MapObject::VisibleWorkerMoodBubbleDelegate>("Game.GameMap.MapObject::VisibleWorkerMoodBubbleDelegate");
  registry.AddHook<MapObject::ChangeWorkerMoodDelegate>("Game.GameMap.MapObject::ChangeWorkerMoodDelegate");
  registry.AddHook<MapObject::EnterMapSuccessHandler>("Game.GameMap.MapObject::EnterMapSuccessHandler");
  registry.AddHook<MapObject::ConfigLoadSuccessHandler>(
      "Game.GameMap.MapObject::ConfigLoadSuccessHandler");
}
