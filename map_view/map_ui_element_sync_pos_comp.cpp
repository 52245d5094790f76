/*
 * Keeps a UI element over a fixed map point or a moving object, and fits its scale to the camera.
 * The two start methods choose the mode and set startSync; Update then places the element each
 * frame and rescales it when the camera size changes. CancelSyncPos or Dispose ends this.
 */
#include "map_view/map_ui_element_sync_pos_comp.h"

#include "map/frame/map_main.h"
#include "map/widgets/map_zoom_scale.h"
#include "platform/engine/camera.h"
#include "platform/engine/component_registry.h"
#include "platform/engine/transform.h"

void MapUIElementSyncPosComp::RegisterType(Platform::Engine::ComponentRegistry& registry) {
  registry.Register<MapUIElementSyncPosComp, LifecycleComp>("MapUIElementSyncPosComp",
                                                           "Game.Map.MapUIElementSyncPosComp");
}

float MapUIElementSyncPosComp::ScaleForSize(float size) {
  // At -0.43 a unit, size 2.0 gives 1 - 0.5 × 0.43 = 0.785. Size 2.6 would give 0.527 and is held
  // at 0.6, so the floor is reached well before MaxCameraSize.
  return MapZoomScale::At(size, MaxScale, MinScale, MaxCameraSize, MinCameraSize, true);
}

void MapUIElementSyncPosComp::StartSyncPosByPos(const Vector3& fixedPos, float offsetX,
                                                float offsetY) {
  bindType = kBindFixed;
  FixedPos = fixedPos;
  OffsetX = offsetX;
  OffsetY = offsetY;
  startSync = true;
}

void MapUIElementSyncPosComp::StartSyncPosByObj(Platform::Engine::Handle<LifecycleComp> bindObj,
                                                float offsetX, float offsetY,
                                                const SyncPosCallback& syncPosCallback) {
  bindType = kBindObject;
  TargetObj = std::move(bindObj);
  OffsetX = offsetX;
  OffsetY = offsetY;
  startSync = true;
  // Position and scale are set before the callback runs, so it sees the element in place.
  SyncPos();
  GetScale();
  GetTransform().SetLocalScale({BindScale, BindScale, BindScale});
  if (syncPosCallback) syncPosCallback();
}

void MapUIElementSyncPosComp::Dispose() {
  startSync = false;
  TargetObj = {};
  LifecycleComp::Dispose();
}

void MapUIElementSyncPosComp::Update() {
  if (!startSync || IsDestroy()) return;
  SyncPos();
  Platform::Engine::Camera* camera = MapMain::MapCamera.Get();
  if (camera == nullptr) return;
  const float size = camera->GetOrthographicSize();
  if (size != LastOrthographicSize) {
    GetScale();
    GetTransform().SetLocalScale({BindScale, BindScale, BindScale});
    LastOrthographicSize = size;
  }
}

void MapUIElementSyncPosComp::SyncPos() {
  if (bindType == kBindObject) {
    LifecycleComp* target = TargetObj.Get();
    // A lost target leaves the element at its last position; startSync stays set, so each later
    // frame tests the target again.
    if (target == nullptr || target->IsDestroy()) return;
    const Vector3 at = target->GetTransform().GetPosition();
    TargetPos = {at.x + OffsetX, at.y + OffsetY, at.z};
  } else {
    TargetPos = FixedPos;
  }
  Platform::Engine::Camera* camera = MapMain::MapCamera.Get();
  if (camera == nullptr) return;
  const Vector3 screen = camera->WorldToScreenPoint(TargetPos);
  BindPos = {screen.x - MapMain::ScreenSizeHW, screen.y - MapMain::ScreenSizeHH, screen.z};
  // BindPos keeps the projected depth, but the element itself stays at local z 0.
  GetTransform().SetLocalPosition({BindPos.x, BindPos.y, 0});
}

void MapUIElementSyncPosComp::GetScale() {
  Platform::Engine::Camera* camera = MapMain::MapCamera.Get();
  if (camera != nullptr) BindScale = ScaleForSize(camera->GetOrthographicSize());
}
