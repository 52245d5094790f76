#pragma once

// UIDragComp: lets the player drag a UI rect inside its parent, kept
// wholly inside (bounds taken at each press, for a parent anchored and
// pivoted at its centre), and tells on which half of the screen it sits.
//
// Threading: main thread only.

#include <functional>
#include <type_traits>

#include "game_utils/lifecycle_comp.h"
#include "platform/engine/engine_object.h"
#include "platform/engine/placement.h"
#include "platform/engine/pointer_events.h"

namespace Platform::Engine {
class RectTransform;
}

namespace Game::UI::Tools::Comp {

class UIDragComp : public LifecycleComp, public Platform::Engine::IPointerHandler {
 public:
  using EndDragHandler = std::function<void()>;
  using Vector2 = Platform::Engine::Vector2;
  using PointerEventData = Platform::Engine::PointerEvent;

  Platform::Engine::Handle<Platform::Engine::RectTransform> parentRectTransform;
  Platform::Engine::Handle<Platform::Engine::RectTransform> dragRectTransform;  // from the template
  Vector2 offset;
  Vector2 minPosition;
  Vector2 maxPosition;
  float screenWidthHalf = 0;
  bool isDragging = false;
  EndDragHandler onEndDrag;

  bool IsDragging() const noexcept { return isDragging; }
  void CalculateMoveBounds();
  Vector2 ClampPosition(Vector2 position) const;
  bool CheckIsScreenLeft() const;

  template <class T>
  void AddListener(T handler) {
    if constexpr (std::is_same_v<T, EndDragHandler>) onEndDrag = std::move(handler);
  }
  template <class T>
  void RemoveListener(const T& /*handler*/) {
    if constexpr (std::is_same_v<T, EndDragHandler>) onEndDrag = nullptr;
  }
  void ClearAllListeners() { onEndDrag = nullptr; }

  void OnPointerDown(const PointerEventData& eventData) override;
  void OnDrag(const PointerEventData& eventData) override;
  void OnPointerUp(const PointerEventData& eventData) override;
  void OnEndDrag(const PointerEventData& eventData) override;

 protected:
  void OnCreate() override;
};

}  // namespace Game::UI::Tools::Comp
