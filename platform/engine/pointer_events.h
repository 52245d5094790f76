#pragma once

// Pointer events (a touch or the mouse) delivered to the components of one
// scene object. The host's input layer decides which object a pointer is
// over; this is the delivery: every component of the object that
// implements IPointerHandler and is a live behaviour (enabled, not being
// destroyed, on an object active in the hierarchy) gets the event, in
// component order. Liveness is checked right before each call, so a
// handler that disables or destroys a later one keeps the event from it;
// components added meanwhile wait for the next event. An exception from a
// handler is written to the engine log as an exception entry (stack trace
// "<ShortTypeName>.OnPointerClick" and so on) and delivery goes on.
//
// Threading: main thread only.

#include <cstdint>

namespace Platform::Engine {

class SceneObject;

enum class PointerEventKind { Down, Up, Click, Enter, Exit, BeginDrag, Drag, EndDrag, Drop };

// The mouse button behind a pointer; touches count as the left one.
enum class PointerButton : int32_t { Left = 0, Right = 1, Middle = 2 };

// Returns "OnPointerDown", "OnPointerUp", "OnPointerClick", "OnPointerEnter",
// "OnPointerExit", "OnBeginDrag", "OnDrag", "OnEndDrag" or "OnDrop": the
// handler's callback for the kind.
const char* PointerCallbackName(PointerEventKind kind) noexcept;

// A point on the screen in pixels, origin at the bottom left.
struct ScreenPoint {
  float x = 0;
  float y = 0;

  friend bool operator==(const ScreenPoint&, const ScreenPoint&) = default;
};

struct PointerEvent {
  constexpr PointerEvent() = default;
  constexpr PointerEvent(PointerEventKind eventKind, ScreenPoint at, int32_t id,
               PointerButton pointerButton = PointerButton::Left)
      : kind(eventKind), position(at), pointerId(id), button(pointerButton), pressPosition(at) {}

  PointerEventKind kind = PointerEventKind::Click;
  ScreenPoint position;
  int32_t pointerId = 0;  // the touch's finger id; -1 for the left mouse button
  PointerButton button = PointerButton::Left;
  ScreenPoint pressPosition;  // where the press began
  bool dragging = false;      // a drag of this pointer is under way

  friend bool operator==(const PointerEvent&, const PointerEvent&) = default;
};

// Implemented by behaviours that hear pointer events; each callback does
// nothing unless overridden.
class IPointerHandler {
 public:
  virtual void OnPointerDown(const PointerEvent& /*event*/) {}
  virtual void OnPointerUp(const PointerEvent& /*event*/) {}
  virtual void OnPointerClick(const PointerEvent& /*event*/) {}
  virtual void OnPointerEnter(const PointerEvent& /*event*/) {}
  virtual void OnPointerExit(const PointerEvent& /*event*/) {}
  virtual void OnBeginDrag(const PointerEvent& /*event*/) {}
  virtual void OnDrag(const PointerEvent& /*event*/) {}
  virtual void OnEndDrag(const PointerEvent& /*event*/) {}
  virtual void OnDrop(const PointerEvent& /*event*/) {}

 protected:
  ~IPointerHandler() = default;
};

// Delivers `event` to the handlers of `object` (see the top comment) and
// returns how many were called, those that threw included. Nothing for a
// destroyed object.
int32_t SendPointerEvent(SceneObject& object, const PointerEvent& event);

}  // namespace Platform::Engine
