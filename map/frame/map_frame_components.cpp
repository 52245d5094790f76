#include "map/frame/map_frame_components.h"

#include "map/frame/map_ctrl.h"
#include "map/frame/map_main.h"
#include "platform/engine/component_registry.h"

void RegisterMapFrameComponents(Platform::Engine::ComponentRegistry& registry) {
  if (registry.Find("MapMain") == nullptr) MapMain::RegisterType(registry);
  if (registry.Find("MapCtrl") == nullptr) MapCtrl::RegisterType(registry);
}
