/*
 * Turns the engine's mouse and touch state into two answers: whether the pointer went down or up
 * this frame, and whether it lies over UI that accepts it. IsTouchOnUI asks IsTouch first, so ray
 * casts are paid for only in frames with a matching press or release. It then hands each candidate
 * point to IsPointerOverUIObject. Nothing is remembered between calls.
 */
#include "game_utils/touch_helper.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "game_utils/ports/ui_manager_port.h"
#include "platform/engine/render/canvas_group.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/screen.h"
#include "platform/engine/ui_raycast.h"

namespace {

using Platform::Engine::Input;

constexpr int32_t kTouchPrimaryButton = 0;
// Canvas groups this faint read as hidden, whatever their switches say.
constexpr float kTouchVisibleAlpha = 0.1f;

// The viewport is in fractions of the screen, the point in pixels. With x 0.1, width 0.8 and a
// 2000 pixel screen, the bars are x below 200 and x above 1800; the two edges themselves belong to
// the viewport.
bool TouchHelperInSideBar(float x) {
  const Platform::Engine::Rect& view = UIManagerPort::cameraViewRect;
  const float width = static_cast<float>(Platform::Engine::Screen::Width());
  return x < view.x * width || x > (view.x + view.width) * width;
}

// True unless one of the object's own canvas groups shuts it off.
bool TouchHelperTakesTouch(const Platform::Engine::SceneObject& object) {
  // An object without canvas groups passes. The negated comparison also treats an alpha that is
  // not a number as hidden.
  for (const auto& group : object.GetComponents<Platform::Engine::CanvasGroup>())
    if (!group->GetInteractable() || !(group->GetAlpha() > kTouchVisibleAlpha)) return false;
  return true;
}

}  // namespace

bool TouchHelper::IsTouch(const EventSystem* /*eventSystem*/, bool up) {
  const bool held =
      Platform::Engine::Application::IsEditor() && Input::GetMouseButton(kTouchPrimaryButton);
  if (!held && !Input::TouchSupported())
    return up ? Input::GetMouseButtonUp(kTouchPrimaryButton)
              : Input::GetMouseButtonDown(kTouchPrimaryButton);
  if (held) return true;
  // GetTouch(0) needs at least one touch, so the count is tested first.
  if (Input::TouchCount() <= 0) return false;
  const Platform::Engine::TouchPhase phase = Input::GetTouch(0).phase;
  return up ? phase == Platform::Engine::TouchPhase::Ended
            : phase == Platform::Engine::TouchPhase::Began;
}

bool TouchHelper::IsTouchOnUI(const EventSystem* eventSystem, bool up) {
  if (!IsTouch(eventSystem, up)) return false;
  if (!Input::TouchSupported()) {
    const Platform::Engine::Vector3 mouse = Input::MousePosition();
    return IsPointerOverUIObject({mouse.x, mouse.y});
  }
  for (int32_t i = 0; i < Input::TouchCount(); ++i)
    if (IsPointerOverUIObject(Input::GetTouch(i).position)) return true;
  return false;
}

bool TouchHelper::IsPointerOverUIObject(const Vector2& screenPosition) {
  const std::shared_ptr<EventSystem> system = EventSystem::Current();
  std::vector<Platform::Engine::RaycastResult> hits;
  if (system != nullptr) hits = system->RaycastAll(screenPosition);
  // The side bars count only when the ray cast hits nothing. Hits that all refuse the touch end in
  // false, even inside a bar.
  if (hits.empty()) return UIManagerPort::isTablet && TouchHelperInSideBar(screenPosition.x);
  std::stable_sort(hits.begin(), hits.end(),
                   [](const auto& a, const auto& b) { return a.sortingOrder > b.sortingOrder; });
  for (const Platform::Engine::RaycastResult& hit : hits) {
    const Platform::Engine::SceneObject* object = hit.gameObject.Get();
    // One accepting hit is enough; a hit that refuses, or whose object is gone, lets the search go
    // on to those behind it.
    if (object != nullptr && TouchHelperTakesTouch(*object)) return true;
  }
  return false;
}
