/*
 * Tracks whether a map item is in the view area and whether the camera layer reaches its show
 * layer, and turns changes of either into show and hide calls. The flags are set before those
 * calls, so an override sees the new state. The fog flag picks the branch in both paths.
 */
#include "map_view/base_map_item_obj.h"

#include "base/lang/exceptions.h"
#include "map/frame/game_base_map.h"
#include "map_view/map_object.h"
#include "platform/engine/scene_object.h"

Platform::Engine::Transform* BaseMapItemObj::Transform() const {
  return IsDestroyed() ? nullptr : &GetTransform();
}

float BaseMapItemObj::X() const { throw CommonLang::NotImplementedException(); }
float BaseMapItemObj::Y() const { throw CommonLang::NotImplementedException(); }
float BaseMapItemObj::Z() const { throw CommonLang::NotImplementedException(); }

int32_t BaseMapItemObj::SetSortingOrder(int32_t order) {
  sortingOrder = order;
  return order;
}

void BaseMapItemObj::OnFog(bool onFog) {
  isOnFog = onFog;
  InvokeOnFog();
}

// False without a map object or a map; otherwise the item's cell must be unlocked.
bool BaseMapItemObj::IsInExploreArea() {
  ::MapObject* owner = mapObject.Get();
  if (owner == nullptr) return false;
  ::GameBaseMap* map = owner->GameBaseMap();
  return map != nullptr && !map->IsLock(posIndex);
}

void BaseMapItemObj::EnterViewArea() {
  if (isInViewArea) return;
  isInViewArea = true;
  if (isOnFog) {
    OnShow();
  } else {
    OnHide();
  }
}

void BaseMapItemObj::OuterViewArea() {
  if (!isInViewArea) return;
  isInViewArea = false;
  OnHide();
}

void BaseMapItemObj::OnCameraLayerChanged(int32_t cameraLayer) {
  // With showLayer 1, going from layer 0 to 1 is a change, while going from 1 to 2 returns early.
  if (cameraLayer >= showLayer) {
    if (isInCameraLayer) return;
    isInCameraLayer = true;
    if (isOnFog && isInViewArea) {
      InvokeCameraLayerShow();
    } else {
      OnHide();
    }
  } else {
    if (!isInCameraLayer) return;
    isInCameraLayer = false;
    if (isOnFog && isInViewArea) {
      InvokeCameraLayerHide();
    } else {
      OnHide();
    }
  }
}
