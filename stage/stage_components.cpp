#include "stage/stage_components.h"

#include "platform/engine/component_registry.h"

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

template <class T>
void ScOnce(Platform::Engine::ComponentRegistry& registry, const char* name) {
  if (registry.Find(name) == nullptr) T::RegisterType(registry);
}

}  // namespace

void RegisterStageComponents(Platform::Engine::ComponentRegistry& registry) {
  ScOnce<StageMapObject>(registry, "StageMapObject");
  StageMapObject::RegisterTemplate();
  ScOnce<StageMapObjRenderer>(registry, "StageMapObjRenderer");
  ScOnce<StageSortObject>(registry, "StageSortObject");
  ScOnce<MapObjMeshRenderer>(registry, "MapObjMeshRenderer");
  ScOnce<MapDayNightComp>(registry, "MapDayNightComp");
  ScOnce<StageMapFogCloudRender>(registry, "StageMapFogCloudRender");
  ScOnce<StageMapFogRenderComp>(registry, "StageMapFogRenderComp");
  ScOnce<PersonalStageFogOutsideRenderer>(registry, "PersonalStageFogOutsideRenderer");
  ScOnce<StageMapCloudRenderComp>(registry, "StageMapCloudRenderComp");
  ScOnce<StageMapRenderCloudComp>(registry, "StageMapRenderCloudComp");
}
