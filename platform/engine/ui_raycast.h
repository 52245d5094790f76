#pragma once

// The UI ray cast: which UI graphics lie under a screen point.
//
// GraphicRaycaster: the hit test of one canvas, a behaviour on the
// canvas's object. It hits the graphics that draw with that canvas (their
// nearest enabled canvas is the one on the raycaster's object; a nested
// canvas needs its own raycaster) and that are enabled on an active
// object, ray cast targets, not shut off by a canvas group that blocks no
// ray casts, and whose rectangle holds the point (RectUtility, with the
// event camera). Points outside the event camera's viewport, or outside
// the screen for an overlay canvas, hit nothing. Subclasses may change the
// test by overriding Raycast.
//
// EventSystem: the runtime's UI event system; RaycastAll asks every live
// raycaster (enabled on an active object, by its object's creation order)
// and sorts the hits, top first:
//  1. by the sorting order the hit draws with, highest first;
//  2. hits under different root canvases: the root canvas later in the
//     hierarchy (depth first, sibling order) first;
//  3. by depth, highest first: the graphic's place in its root canvas's
//     draw order (enabled graphics on active objects, depth first in
//     sibling order), so the graphic drawn later, which lies on top, wins;
//  4. by distance along the event camera's ray, nearest first;
//  5. as found: raycasters in the order above, each one's hits in its own
//     order.
//
// Pointer delivery: the host (or a test) feeds each pointer's press, moves
// and release. The press goes to the handler object of the top hit (the hit
// object or its nearest ancestor with a live pointer handler), which keeps
// the pointer's later events: a move of kDragThreshold pixels or more from
// the press begins a drag (OnBeginDrag, then OnDrag on every move), the
// release sends OnPointerUp, then OnPointerClick when no drag began and the
// release lies over the same handler object, else (when the press
// reached a handler) OnDrop to the handler object under the release point
// and OnEndDrag to the pressed one.
//
// Threading: main thread only.

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/engine_object.h"
#include "platform/engine/placement.h"
#include "platform/engine/pointer_events.h"

namespace Platform::Engine {

class Camera;
class Canvas;
class ComponentRegistry;
class Graphic;
class GraphicRaycaster;
class Runtime;
class SceneObject;

// One hit of a UI ray cast.
struct RaycastResult {
  Handle<SceneObject> gameObject;   // the hit graphic's object
  Handle<Graphic> graphic;          // empty when a custom test hit something else
  Handle<GraphicRaycaster> module;  // the raycaster that found it
  float distance = 0;               // along the event camera's ray; 0 without a camera
  int32_t index = 0;                // place among all hits as found, before sorting
  int32_t depth = 0;                // see the top comment
  int32_t sortingOrder = 0;         // the sorting order the graphic draws with
  Vector2 screenPosition;

  friend bool operator==(const RaycastResult&, const RaycastResult&) = default;
};

class GraphicRaycaster : public Behaviour {
 public:
  // The enabled canvas on this object; null for none.
  Canvas* GetCanvas() const;
  // The camera points are cast with: none for an overlay root canvas or a
  // screen-space camera one without a camera, else the root canvas's
  // camera (for a world-space one without a camera, Camera::Main()).
  virtual Camera* GetEventCamera() const;
  // Appends the hits at `screenPoint` to `resultAppendList`, top first
  // (depth, highest first), with `module` set and `index` left 0.
  virtual void Raycast(const Vector2& screenPoint, std::vector<RaycastResult>& resultAppendList);
};

class EventSystem : public std::enable_shared_from_this<EventSystem> {
 public:
  EventSystem(const EventSystem&) = delete;
  EventSystem& operator=(const EventSystem&) = delete;

  // The event system of Runtime::Current(), made on first use; null while
  // no runtime exists.
  static std::shared_ptr<EventSystem> Current();

  // Returns every hit at `screenPoint` in the order of the top comment.
  // Nothing once this system's runtime has ended (a kept reference).
  std::vector<RaycastResult> RaycastAll(const Vector2& screenPoint) const;
  // Sorts `results` into the order of the top comment.
  static void SortResults(std::vector<RaycastResult>& results);

  // Pixels a pointer moves from its press before a drag begins.
  static constexpr float kDragThreshold = 10;
  // Pointer delivery (top comment). A press of a pointer already down
  // releases it first; moves and releases of unknown pointers do nothing.
  void PointerPress(int32_t pointerId, const Vector2& screenPoint,
                    PointerButton button = PointerButton::Left);
  void PointerMove(int32_t pointerId, const Vector2& screenPoint);
  void PointerRelease(int32_t pointerId, const Vector2& screenPoint);
  // The object the handler of this pointer's press sits on; empty when the
  // pointer is up or hit nothing.
  Handle<SceneObject> PressedObject(int32_t pointerId) const;

  // The selected object; a destroyed one reads as none.
  Handle<SceneObject> GetCurrentSelectedGameObject() const { return mSelected; }
  void SetSelectedGameObject(Handle<SceneObject> selected) { mSelected = std::move(selected); }

 private:
  struct Slot;  // the runtime's service that owns the current system
  struct PointerState {
    int32_t pointerId = 0;
    Handle<SceneObject> pressed;
    PointerButton button = PointerButton::Left;
    ScreenPoint pressPosition;
    bool dragging = false;
  };
  explicit EventSystem(Runtime& runtime) : mRuntime(&runtime) {}
  // The handler object of the top hit at `screenPoint`; empty for none.
  Handle<SceneObject> HandlerObjectAt(const Vector2& screenPoint) const;
  PointerState* StateOf(int32_t pointerId);

  Runtime* mRuntime;  // null once the runtime has ended
  std::vector<PointerState> mPointers;  // pointers down, by press order
  Handle<SceneObject> mSelected;
};

// Registers GraphicRaycaster ("Engine.UI.GraphicRaycaster"); nothing when
// it is registered already.
void RegisterUiRaycastComponents(ComponentRegistry& registry);

}  // namespace Platform::Engine
