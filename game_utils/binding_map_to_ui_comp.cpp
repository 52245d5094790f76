/*
 * Turns a followed map object, the camera's zoom and the stored paddings into the element's local
 * position. The setters for height and padding only store numbers, which take effect at the next
 * SyncPosition, run by Update while both flags hold. SetValid and RenderEnabled share ApplyShown,
 * which writes the scale.
 */
#include "game_utils/binding_map_to_ui_comp.h"

#include "game_utils/position_tools.h"
#include "platform/engine/runtime.h"
#include "platform/engine/scene_object.h"

BindingMapToUIComp::Handle<BindingMapToUIComp> BindingMapToUIComp::AddBindingMapToUIComp(
    const Handle<Transform>& transform) {
  Transform* live = transform.Get();
  if (live == nullptr) return {};
  Platform::Engine::SceneObject& object = live->GetSceneObject();
  // Repeated calls get the component already there, so they don't stack followers writing the same
  // transform.
  if (Handle<BindingMapToUIComp> existing = object.GetComponent<BindingMapToUIComp>())
    return existing;
  return object.AddComponent<BindingMapToUIComp>();
}

void BindingMapToUIComp::BindingMapTrans(const Handle<Camera>& mapCamera,
                                         const Handle<Transform>& mapTrans, float scaleX,
                                         float scaleY, float scaleZ, bool isEnable) {
  this->mapCamera = mapCamera;
  _mapTrans = mapTrans;
  this->isEnable = isEnable;
  // Only stored here; the scale reaches the transform through ApplyShown.
  baseScale = {scaleX, scaleY, scaleZ};
  SyncPosition();
}

void BindingMapToUIComp::SetBaseCameraHeight(float cameraHeight, float changeScale) {
  baseMapCameraHeight = cameraHeight;
  baseChangeScale = changeScale;
}

void BindingMapToUIComp::SetPaddingHeight(float paddingHeight) {
  this->paddingHeight = paddingHeight;
}

void BindingMapToUIComp::SetTargetPadding(float px, float py, float pz) {
  targetPadding->Set(px, py, pz);
}

void BindingMapToUIComp::SetValid(bool valid) {
  if (IsDestroyed()) {
    isValid = false;
    return;
  }
  isValid = valid;
  if (valid && !isEnable) return;  // stays as it is until rendered again
  ApplyShown();
}

void BindingMapToUIComp::RenderEnabled(bool enabled) {
  isEnable = enabled;
  if (IsAlive(this)) ApplyShown();
}

void BindingMapToUIComp::ApplyShown() {
  if (isValid && isEnable) {
    // Moves the element before giving it a size, so it doesn't reappear where it was hidden.
    SyncPosition();
    GetTransform().SetLocalScale(baseScale);
  } else {
    GetTransform().SetLocalScale({0, 0, 0});
  }
}

void BindingMapToUIComp::Clear() {
  _mapTrans = nullptr;
  targetPadding->Clear();
  paddingHeight = 0;
  // Hides even when isEnable is off. BindingMapTrans leaves isValid alone, so showing a new
  // binding also takes SetValid(true).
  SetValid(false);
}

void BindingMapToUIComp::SyncPosition() {
  const Camera* camera = mapCamera.Get();
  if (!IsAlive(this) || _mapTrans.Get() == nullptr || camera == nullptr) return;
  // With size 12, base height 10, baseChangeScale 5, y padding 3 and paddingHeight 20, zoom is 2,
  // offsetY 3 + 2 × 3 = 9, orthographicHeight 10, and y = ui.y - 10 + 20 - 4 = ui.y + 6.
  const float zoom = camera->GetOrthographicSize() - baseMapCameraHeight;
  const float py = targetPadding->y;
  const float offsetY = py == 0 ? 0 : py + zoom * py;
  const Platform::Engine::Vector2 ui = PositionTools::MapTransformToUILocalPos(
      *_mapTrans, targetPadding->x, offsetY, targetPadding->z);
  orthographicHeight = zoom * baseChangeScale;
  float y = ui.y - orthographicHeight;
  if (paddingHeight != 0) y += paddingHeight + zoom * baseChangeScale * -0.4f;
  GetTransform().SetLocalPosition({ui.x, y, 0});
}

void BindingMapToUIComp::MyDestroy() {
  if (!IsAlive(this)) return;
  Platform::Engine::SceneObject& object = GetSceneObject();
  object.GetRuntime().Destroy(&object);
}

void BindingMapToUIComp::CloneInto(Component& copy) const {
  auto& other = static_cast<BindingMapToUIComp&>(copy);
  other._mapTrans = _mapTrans;
  other.mapCamera = mapCamera;
  other.isEnable = isEnable;
  other.baseScale = baseScale;
  other.baseMapCameraHeight = baseMapCameraHeight;
  other.baseChangeScale = baseChangeScale;
  other.orthographicHeight = orthographicHeight;
  other.paddingHeight = paddingHeight;
  // Copies the numbers; assigning the Ref would let SetTargetPadding on one element shift the
  // other.
  other.targetPadding->Set(*targetPadding);
  other.isValid = isValid;
}

void BindingMapToUIComp::Update() {
  if (isEnable && isValid) SyncPosition();
}
