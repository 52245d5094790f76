/*
 * Shared steps for the floating UI kinds: building a one-component template, reading the camera
 * size, and deciding whether a returned element is kept.
 */
#include "map_view/map_ui_recover_internal.h"

#include "map/frame/map_main.h"
#include "map_view/map_ui_base.h"
#include "platform/engine/camera.h"
#include "platform/engine/runtime.h"

namespace MapUIRecover {

Platform::Engine::ObjectDescription UITemplate(const char* name, const char* type) {
  Platform::Engine::ObjectDescription ui;
  ui.name = name;
  ui.ui = true;
  Platform::Engine::ComponentDescription comp;
  comp.type = type;
  ui.components.push_back(std::move(comp));
  return ui;
}

float CameraSize() {
  Platform::Engine::Camera* camera = MapMain::MapCamera.Get();
  return camera != nullptr ? camera->GetOrthographicSize() : 0;
}

bool ParkOrDestroy(MapUIBase& ui, int32_t idle, int32_t maxCount) {
  Platform::Engine::SceneObject& object = ui.GetSceneObject();
  // With maxCount 30, an element arriving when 29 wait is parked and one arriving at 30 is
  // destroyed. The caller adds it to the pool only on true.
  if (idle == maxCount || !MapMain::CacheRoot) {
    object.GetRuntime().Destroy(&object);
    return false;
  }
  ui.GetTransform().SetParent(&MapMain::CacheRoot->GetTransform());
  return true;
}

}  // namespace MapUIRecover
