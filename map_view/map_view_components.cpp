/*
 * Gathers the start-up registrations of the map view behind three entry points: component types,
 * frame slots with code templates, and Lua types. Each one calls the classes directly or passes
 * the registry on to a function for a whole group. Code templates name their components by string,
 * so the component types must be registered before such a template is instantiated.
 */
#include "map_view/map_view_components.h"

#include "map/widgets/map_widgets.h"
#include "map/widgets/map_widgets_lua_types.h"
#include "map_view/base_unit_obj.h"
#include "map_view/basic_layer.h"
#include "map_view/basic_layer_lua_types.h"
#include "map_view/camera_bind_comp.h"
#include "map_view/cell_node.h"
#include "map_view/layer_mesh_prefab.h"
#include "map_view/map_atlas_effect_comp.h"
#include "map_view/map_atlas_effect_lua_types.h"
#include "map_view/map_atlas_effect_pool.h"
#include "map_view/map_basic_layer.h"
#include "map_view/map_finger_touch_comp.h"
#include "map_view/map_object.h"
#include "map_view/map_object_lua_types.h"
#include "map_view/map_renderer.h"
#include "map_view/map_sort_object.h"
#include "map_view/map_suface_layer.h"
#include "map_view/map_suface_layer_lua_types.h"
#include "map_view/map_touch_finger_core.h"
#include "map_view/map_view_ui.h"
#include "map_view/map_view_ui_lua_types.h"
#include "map_view/sorting_layer.h"
#include "map_view/stage_map_sync_cloud_comp.h"
#include "map_view/suface_layer.h"
#include "map_view/tiled_node.h"
#include "map_view/unit_view_lua_types.h"
#include "map_view/water_node.h"
#include "platform/engine/component_registry.h"

void RegisterMapViewComponents(Platform::Engine::ComponentRegistry& registry) {
  registry.RegisterOnce<MapBasicLayer>();
  registry.RegisterOnce<CameraBindComp>();
  registry.RegisterOnce<TiledNode>();
  registry.RegisterOnce<LayerMeshPrefab>();
  registry.RegisterOnce<MapAtlasEffectPool>();
  registry.RegisterOnce<MapAtlasEffectComp>();
  registry.RegisterOnce<CellNode>();
  registry.RegisterOnce<WaterNode>();
  registry.RegisterOnce<MapSortObject>();
  registry.RegisterOnce<MapSufaceLayer>();
  registry.RegisterOnce<SufaceLayer>();
  registry.RegisterOnce<MapTouchFingerCore>();
  registry.RegisterOnce<BasicLayer>();
  registry.RegisterOnce<MapFingerTouchComp>();
  // From here on whole groups register themselves. The unit view group does its own check by C++
  // type instead of using RegisterOnce.
  RegisterMapObjectComponents(registry);
  RegisterMapUnitViewComponents(registry);
  RegisterMapViewUiComponents(registry);
  RegisterMapWidgetComponents(registry);
}

void InstallMapViewSlots() {
  MapAtlasEffectPool::InstallSlot();
  MapSufaceLayer::InstallSlot();
  InstallSortingLayerSlots();
  InstallMapObjectSlots();
  InstallMapRendererSlot();
  InstallStageMapSyncCloudSlot();
  // The touch core does not step itself; without its slot the map frame could not reach it and
  // touches would go unpolled.
  MapTouchFingerCore::InstallSlot();
  InstallMapViewUiSlots();
  // The last three calls register templates, not slots, so a start-up that leaves this function
  // out loses both.
  CellNode::RegisterTemplate();
  RegisterMapViewUiTemplates();
  RegisterMapWidgetTemplates();
}

// Fills the Lua registry only; a component type exposed here still needs its own entry in the
// component registry.
void RegisterMapViewLuaTypes(Platform::Lua::LuaTypeRegistry& registry) {
  RegisterMapAtlasEffectLuaTypes(registry);
  RegisterMapSufaceLayerLuaTypes(registry);
  RegisterMapObjectLuaTypes(registry);
  RegisterUnitViewLuaTypes(registry);
  RegisterMapViewUiLuaTypes(registry);
  RegisterMapWidgetsLuaTypes(registry);
  RegisterBasicLayerLuaTypes(registry);
}
