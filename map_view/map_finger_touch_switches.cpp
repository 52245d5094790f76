/*
 * Tells whether the shared map camera is on; a missing camera counts as off.
 */
#include "map_view/map_finger_touch_switches.h"

#include "map/frame/map_main.h"
#include "platform/engine/camera.h"

bool MapFingerTouchSwitches::MapCameraOn() {
  const Platform::Engine::Camera* camera = MapMain::MapCamera.Get();
  return camera != nullptr && camera->IsEnabled();
}
