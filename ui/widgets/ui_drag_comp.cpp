/*
 * Lets the user drag a rect inside its parent, keeping it within bounds and reporting the end of
 * the drag. A press computes the bounds and the grab offset, each drag event turns the pointer
 * into a clamped position, and the release clears the event system's selection. OnDrag relies on
 * the offset and bounds left by OnPointerDown.
 */
#include "ui/widgets/ui_drag_comp.h"

#include <optional>

#include "platform/engine/camera.h"
#include "platform/engine/placement_math.h"
#include "platform/engine/rect_transform.h"
#include "platform/engine/rect_utility.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/screen.h"
#include "platform/engine/transform.h"
#include "platform/engine/ui_raycast.h"
#include "ui/manager/ui_manager.h"

namespace Game::UI::Tools::Comp {
namespace {

Platform::Engine::Camera* DragCompUiCamera() {
  UIManager* manager = UIManager::Instance();
  return manager != nullptr ? manager->UICamera().Get() : nullptr;
}

}  // namespace

void UIDragComp::OnCreate() {
  LifecycleComp::OnCreate();
  const auto parent = GetSceneObject().GetTransform().GetParent();
  // A parent that is not a RectTransform leaves this handle empty, and pressing and dragging then
  // move nothing.
  parentRectTransform = Platform::Engine::HandleOf(dynamic_cast<Platform::Engine::RectTransform*>(parent.Get()));
  // Taken once at creation; CheckIsScreenLeft compares against this stored value.
  screenWidthHalf = static_cast<float>(Platform::Engine::Screen::Width()) * 0.5f;
}

void UIDragComp::CalculateMoveBounds() {
  if (!parentRectTransform || !dragRectTransform) return;
  const auto p = parentRectTransform->GetRect();
  const auto d = dragRectTransform->GetRect();
  // Half the size difference on each side of zero: a 200 wide rect in a 1000 wide parent may move
  // from 100 - 500 = -400 to 400.
  minPosition = {d.width / 2 - p.width / 2, d.height / 2 - p.height / 2};
  maxPosition = {p.width / 2 - d.width / 2, p.height / 2 - d.height / 2};
}

UIDragComp::Vector2 UIDragComp::ClampPosition(Vector2 position) const {
  // Below the minimum wins, as the bounds may cross for a rect wider than its parent.
  if (position.x < minPosition.x) position.x = minPosition.x;
  else if (position.x > maxPosition.x) position.x = maxPosition.x;
  if (position.y < minPosition.y) position.y = minPosition.y;
  else if (position.y > maxPosition.y) position.y = maxPosition.y;
  return position;
}

void UIDragComp::OnPointerDown(const PointerEventData& eventData) {
  CalculateMoveBounds();
  if (!parentRectTransform || !dragRectTransform) return;
  const auto local = Platform::Engine::RectUtility::ScreenPointToLocalPointInRectangle(
      *parentRectTransform, {eventData.position.x, eventData.position.y}, DragCompUiCamera());
  if (!local) return;
  const Vector2 anchored = dragRectTransform->GetAnchoredPosition();
  // Keeps the grabbed point under the pointer. With the rect at 20 and the pointer at 50 the
  // offset is -30, so a drag to 80 places the rect at 50.
  offset = {anchored.x - local->x, anchored.y - local->y};
  if (const auto system = Platform::Engine::EventSystem::Current())
    system->SetSelectedGameObject(Platform::Engine::HandleOf(&GetSceneObject()));
}

void UIDragComp::OnDrag(const PointerEventData& eventData) {
  isDragging = true;
  if (!parentRectTransform || !dragRectTransform) return;
  const auto local = Platform::Engine::RectUtility::ScreenPointToLocalPointInRectangle(
      *parentRectTransform, {eventData.position.x, eventData.position.y}, DragCompUiCamera());
  if (!local) return;
  dragRectTransform->SetAnchoredPosition(ClampPosition({local->x + offset.x, local->y + offset.y}));
}

void UIDragComp::OnPointerUp(const PointerEventData& /*eventData*/) {
  if (const auto system = Platform::Engine::EventSystem::Current()) system->SetSelectedGameObject({});
}

void UIDragComp::OnEndDrag(const PointerEventData& /*eventData*/) {
  // Cleared before the callback, so a handler that reads isDragging sees the drag as over.
  isDragging = false;
  if (onEndDrag) onEndDrag();
}

bool UIDragComp::CheckIsScreenLeft() const {
  if (!dragRectTransform) return false;
  const auto screen =
      Platform::Engine::RectUtility::WorldToScreenPoint(DragCompUiCamera(), dragRectTransform->GetPosition());
  // A rect exactly on the middle counts as right.
  return screen.x < screenWidthHalf;
}

}  // namespace Game::UI::Tools::Comp
