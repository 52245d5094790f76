/*
 * Forwards registration and selection of lights renderers to one shared task, keeping no list
 * here.
 */
#include "map/frame/all_map_lights_comp.h"

#include "map/frame/map_render_tasks.h"

AllMapLightsComp::AllMapLightsComp() : lightTask(std::make_shared<MapRenderTask_Lights>()) {}

int32_t AllMapLightsComp::AppendMapRenderer(const std::shared_ptr<IMapRenderThreadLights>& renderer) {
  return lightTask->AppendMapRenderer(renderer);
}

void AllMapLightsComp::PlayMapRenderer(int32_t index) { lightTask->PlayRenderer(index); }

// Index -1 is outside any list, so nothing stays selected.
void AllMapLightsComp::Clear() { lightTask->PlayRenderer(-1); }
