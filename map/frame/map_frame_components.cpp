/*
 * Registers the map frame's component types with the engine, either alone or as the last step
 * after the components the frame runs on.
 */
#include "map/frame/map_frame_components.h"

#include "anim/anim_components.h"
#include "frame/frame_components.h"
#include "game_utils/lifecycle_comp.h"
#include "map/frame/map_ctrl.h"
#include "map/frame/map_main.h"
#include "platform/engine/component_registry.h"
#include "resources/game_used_res_comp.h"
#include "ui/ui_lua_types.h"

void RegisterMapFrameComponents(Platform::Engine::ComponentRegistry& registry) {
  // The lookup by name lets this run again on the same registry: a name already present is skipped
  // instead of being registered a second time.
  if (registry.Find("MapMain") == nullptr) MapMain::RegisterType(registry);
  if (registry.Find("MapCtrl") == nullptr) MapCtrl::RegisterType(registry);
}

void RegisterMapFrameStackComponents(Platform::Engine::ComponentRegistry& registry) {
  GameUtils::RegisterGameUtilsComponents(registry);
  RegisterFrameComponents(registry);
  GameUsedResComp::RegisterType(registry);
  RegisterAnimComponents(registry);
  RegisterUiComponents(registry);
  RegisterMapFrameComponents(registry);
}
