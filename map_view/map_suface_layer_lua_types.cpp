/*
 * Builds the script binding for MapSufaceLayer: its drawing orders, the ground tile size and a
 * chosen set of methods go into one class binder. The registration function hands the registry a
 * pointer to the builder function, not a finished binder.
 */
#include "map_view/map_suface_layer_lua_types.h"

#include "map_view/map_suface_layer.h"
#include "platform/lua/base_lua_types.h"
#include "platform/lua/lua_class_binder.h"
#include "platform/lua/lua_type_registry.h"

namespace {

Platform::Lua::ClassBinder<MapSufaceLayer> MapSufaceLayerLuaBinder() {
  using L = MapSufaceLayer;
  Platform::Lua::ClassBinder<L> b("MapSufaceLayer");
  // Scripts see the quoted names, which are plain strings: renaming a C++ method leaves its script
  // name as it was. Methods left out of this chain, such as SetDynamicUnitPoint, are not bound
  // here.
  b.Base(Platform::Lua::EngineBehaviourBinder())
      .Constant("SortingOrder_Beach", L::SortingOrder_Beach)
      .Constant("SortingOrder_Suface", L::SortingOrder_Suface)
      .Constant("SortingOrder_Up_Down", L::SortingOrder_Up_Down)
      .Constant("SortingOrder_Up_Middle", L::SortingOrder_Up_Middle)
      .Constant("SortingOrder_Up_Top", L::SortingOrder_Up_Top)
      .Constant("SizeSuface", L::SizeSuface)
      .Method("OnCameraLayerChange", &L::OnCameraLayerChange, {"cameraLayer"})
      .Method("RegistDynamicUnit", &L::RegistDynamicUnit, {"unitId"})
      .Method("RemoveDynamicUnit", &L::RemoveDynamicUnit, {"unitId"})
      .Method("TaskDoDynamicPoint", &L::TaskDoDynamicPoint)
      .Method("TaskDoDynamicPointFinished", &L::TaskDoDynamicPointFinished)
      .Method("OnEnterExploreArea", &L::OnEnterExploreArea)
      .Method("OnOuterExploreArea", &L::OnOuterExploreArea)
      .Method("CreateWave", &L::CreateWave)
      .Method("Clear", &L::Clear);
  return b;
}

}  // namespace

void RegisterMapSufaceLayerLuaTypes(Platform::Lua::LuaTypeRegistry& registry) {
  registry.AddBinder("Game.GameMap.MapSufaceLayer", &MapSufaceLayerLuaBinder);
}
