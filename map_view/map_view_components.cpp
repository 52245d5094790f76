#include "map_view/map_view_components.h"

#include <string>

#include "map_view/camera_bind_comp.h"
#include "map_view/cell_node.h"
#include "map_view/layer_mesh_prefab.h"
#include "map_view/map_atlas_effect_comp.h"
#include "map_view/map_atlas_effect_lua_types.h"
#include "map_view/map_atlas_effect_pool.h"
#include "map_view/map_basic_layer.h"
#include "map_view/map_object.h"
#include "map_view/map_object_lua_types.h"
#include "map_view/map_sort_object.h"
#include "map_view/map_suface_layer.h"
#include "map_view/map_suface_layer_lua_types.h"
#include "map_view/sorting_layer.h"
#include "map_view/suface_layer.h"
#include "map_view/tiled_node.h"
#include "map_view/water_node.h"
#include "platform/engine/component_registry.h"

namespace {

// By full name: short names may repeat across namespaces.
template <class T>
void MapViewRegisterOnce(Platform::Engine::ComponentRegistry& registry, const char* name) {
  if (registry.FindFullName(std::string("Game.Map.") + name) == nullptr) T::RegisterType(registry);
}

}  // namespace

void RegisterMapViewComponents(Platform::Engine::ComponentRegistry& registry) {
  MapViewRegisterOnce<MapBasicLayer>(registry, "MapBasicLayer");
  MapViewRegisterOnce<CameraBindComp>(registry, "CameraBindComp");
  MapViewRegisterOnce<TiledNode>(registry, "TiledNode");
  MapViewRegisterOnce<LayerMeshPrefab>(registry, "LayerMeshPrefab");
  MapViewRegisterOnce<MapAtlasEffectPool>(registry, "MapAtlasEffectPool");
  MapViewRegisterOnce<MapAtlasEffectComp>(registry, "MapAtlasEffectComp");
  MapViewRegisterOnce<CellNode>(registry, "CellNode");
  MapViewRegisterOnce<WaterNode>(registry, "WaterNode");
  MapViewRegisterOnce<MapSortObject>(registry, "MapSortObject");
  MapViewRegisterOnce<MapSufaceLayer>(registry, "MapSufaceLayer");
  MapViewRegisterOnce<SufaceLayer>(registry, "SufaceLayer");
  RegisterMapObjectComponents(registry);
}

void InstallMapViewSlots() {
  MapAtlasEffectPool::InstallSlot();
  MapSufaceLayer::InstallSlot();
  InstallSortingLayerSlots();
  InstallMapObjectSlots();
  CellNode::RegisterTemplate();
}

void RegisterMapViewLuaTypes(Platform::Lua::LuaTypeRegistry& registry) {
  RegisterMapAtlasEffectLuaTypes(registry);
  RegisterMapSufaceLayerLuaTypes(registry);
  RegisterMapObjectLuaTypes(registry);
}
