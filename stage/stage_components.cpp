/*
 * Makes the stage's component types known to the engine registry and supplies object templates
 * built in code. The fog layer's template is stored under StageMapFogCloudRender's prefab path, so
 * a lookup by that path can be answered without a prefab asset.
 */
#include "stage/stage_components.h"

#include <memory>
#include <string>

#include "platform/engine/component_registry.h"
#include "platform/engine/scene_description.h"
#include "resources/resource_manager.h"

#include "stage/fog/map_day_night_comp.h"
#include "stage/fog/stage_map_cloud_render_comp.h"
#include "stage/fog/stage_map_fog_cloud_render.h"
#include "stage/fog/stage_map_fog_render_comp.h"
#include "stage/fog/stage_map_render_cloud_comp.h"
#include "stage/map_obj_mesh_renderer.h"
#include "stage/stage_map_obj_renderer.h"
#include "stage/stage_map_object.h"
#include "stage/stage_sort_object.h"

namespace {

// The fog and cloud layers' object: a mesh drawn over the map.
std::shared_ptr<const Platform::Engine::ObjectDescription> ScFogLayerTemplate() {
  Platform::Engine::ObjectDescription layer;
  layer.name = "StageMapFogRenderer";
  // The two types belong together: MeshFilter holds the mesh and MeshRenderer draws it, so the
  // layer shows nothing with either one missing.
  for (const char* type : {"MeshFilter", "MeshRenderer"}) {
    Platform::Engine::ComponentDescription component;
    component.type = type;
    layer.components.push_back(std::move(component));
  }
  // The description is moved into a shared const object, so its holders share one copy and cannot
  // change it through this pointer.
  return std::make_shared<const Platform::Engine::ObjectDescription>(std::move(layer));
}

}  // namespace

void RegisterStageComponents(Platform::Engine::ComponentRegistry& registry) {
  registry.RegisterOnce<StageMapObject>();
  StageMapObject::RegisterTemplate();
  // The key has to be the same FogPrefabPath constant the renderer class declares; a separately
  // typed path could drift away from it.
  ResourceManager::SetCodeTemplate(std::string(StageMapFogCloudRender::FogPrefabPath), ScFogLayerTemplate());
  registry.RegisterOnce<StageMapObjRenderer>();
  registry.RegisterOnce<StageSortObject>();
  registry.RegisterOnce<MapObjMeshRenderer>();
  registry.RegisterOnce<MapDayNightComp>();
  registry.RegisterOnce<StageMapFogCloudRender>();
  registry.RegisterOnce<StageMapFogRenderComp>();
  registry.RegisterOnce<PersonalStageFogOutsideRenderer>();
  registry.RegisterOnce<StageMapCloudRenderComp>();
  registry.RegisterOnce<StageMapRenderCloudComp>();
}
