/*
 * Hands out reminders and tracks them in allUse until they are recovered. GetReminder adds the
 * entry; Recover unbinds the element, pools or destroys it, and removes the entry.
 */
#include "map_view/map_ui_reminder.h"

#include <memory>
#include <utility>

#include "map/frame/map_main.h"
#include "map/widgets/map_zoom_scale.h"
#include "map_view/map_ui_recover_internal.h"
#include "platform/engine/scene_description.h"
#include "resources/resource_manager.h"

void MapUIReminder::RegisterTemplate() {
  ResourceManager::SetCodeTemplate(
      PrefabPath, std::make_shared<const Platform::Engine::ObjectDescription>(
                      MapUIRecover::UITemplate("Map_Reminder", "MapUIReminder")));
}

void MapUIReminder::Awake() {
  maxScale = MaxScale;
  minScale = MinScale;
  minCameraSize = 0.5f;
  maxCameraSize = 1.5f;
}

Platform::Engine::Handle<MapUIReminder> MapUIReminder::GetReminder(
    Platform::Engine::Transform* parent) {
  auto ui = GetUIBase<MapUIReminder>(PrefabPath, parent);
  if (ui) allUse.push_back(ui);
  return ui;
}

void MapUIReminder::ResetAllUse() {
  // Works through a copy of allUse, since each Recover erases its own entry from the real list.
  MapUIRecover::RecoverAll(allUse);
}

void MapUIReminder::Recover() {
  MapUIBase::Recover();
  // Taken before ParkOrDestroy, which may destroy the object; the erase below still needs the
  // handle to find the entry.
  const auto self = Platform::Engine::HandleOf(this);
  if (MapUIRecover::ParkOrDestroy(*this, MapUIPool::Count<MapUIReminder>(), MaxCacheCount))
    MapUIPool::Put<MapUIReminder>(self);
  std::erase(allUse, self);
}

float MapUIReminder::ScaleUI() {
  return MapZoomScale::At(MapUIRecover::CameraSize(), maxScale, minScale, maxCameraSize,
                          minCameraSize, true);
}
