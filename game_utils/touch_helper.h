#pragma once

// TouchHelper: whether the pointer pressed or let go this frame, and
// whether it lies over UI that takes it. The first two are extension
// members of the engine's UI event system, whose value they do not use
// (null is fine).
//
// A point lies over UI when the UI ray cast (EventSystem::Current) hits a
// graphic whose own object's canvas groups (not its parents') are all
// interactable with an alpha above 0.1, or, on a tablet
// (UIManagerPort::isTablet), when it lies in a side bar left or right of
// the UI camera's viewport (UIManagerPort::cameraViewRect).
//
// Threading: main thread only.

#include "platform/engine/placement.h"

namespace Platform::Engine {
class EventSystem;
}

class TouchHelper {
 public:
  using EventSystem = Platform::Engine::EventSystem;
  using Vector2 = Platform::Engine::Vector2;

  TouchHelper() = delete;

  // Whether a press (`up` false) or a release (`up` true) happened this
  // frame: of the primary mouse button, unless touch is supported or the
  // button is held inside the editor; then true while held in the editor,
  // else by the first touch's phase (began or ended).
  static bool IsTouch(const EventSystem* eventSystem, bool up);
  // IsTouch, and the mouse position (without touch support) or any touch
  // (with it, tried in order) lies over UI.
  static bool IsTouchOnUI(const EventSystem* eventSystem, bool up);
  // Whether the screen point lies over UI (see the top comment).
  static bool IsPointerOverUIObject(const Vector2& screenPosition);
};
