/*
 * Finds the UI graphics under a screen point and turns pointer presses, moves and releases into
 * events for the object that handles them. A raycaster appends the hits of its own canvas to a
 * shared list; the event system numbers them as found, sorts them across canvases and walks up
 * from the top hit to an object with a live handler. A press keeps that object in a per-pointer
 * record, moves send drags to it, and a release removes the record before it sends anything.
 * Handlers may call back into the event system, so pointer code works on copies once events start.
 */
#include "platform/engine/ui_raycast.h"

#include <algorithm>
#include <numeric>
#include <optional>

#include "platform/engine/camera.h"
#include "platform/engine/component_registry.h"
#include "platform/engine/placement_math.h"
#include "platform/engine/rect_transform.h"
#include "platform/engine/rect_utility.h"
#include "platform/engine/render/canvas.h"
#include "platform/engine/render/canvas_group.h"
#include "platform/engine/render/graphic.h"
#include "platform/engine/runtime.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/screen.h"
#include "platform/engine/transform.h"

namespace Platform::Engine {

namespace {

// Both edges count as inside, so on a 1920 pixel wide screen x = 1920 gives 1.0 and still passes.
// A NaN coordinate fails the comparisons and counts as outside.
bool UiRaycastInUnitSquare(float x, float y) noexcept {
  return x >= 0 && x <= 1 && y >= 0 && y <= 1;
}

// The sibling indexes from the root down to `transform`: comparing two
// such paths orders transforms depth first in sibling order.
std::vector<int32_t> UiRaycastHierarchyPath(const Transform& transform) {
  std::vector<int32_t> path;
  for (const Transform* at = &transform; at != nullptr; at = at->GetParent().Get())
    path.push_back(at->GetSiblingIndex());
  // The walk collects indexes from the leaf up, while a lexicographic comparison needs the root
  // first. Then {1, 0} is greater than {0, 5}, and a child's {0, 2} is greater than its parent's
  // {0}, so greater means later in the hierarchy.
  std::reverse(path.begin(), path.end());
  return path;
}

}  // namespace

Canvas* GraphicRaycaster::GetCanvas() const {
  for (const Handle<Canvas>& canvas : GetSceneObject().GetComponents<Canvas>())
    if (canvas->IsEnabled()) return canvas.Get();
  return nullptr;
}

Camera* GraphicRaycaster::GetEventCamera() const {
  const Canvas* canvas = GetCanvas();
  if (canvas == nullptr) return nullptr;
  // The root canvas decides the render mode and the camera, so a nested canvas is cast with the
  // same camera as the canvas it sits in.
  const Canvas& root = canvas->GetRootCanvas();
  auto* camera = dynamic_cast<Camera*>(root.GetWorldCamera().Get());
  switch (root.GetRenderMode()) {
    case Canvas::RenderMode::ScreenSpaceOverlay:
      return nullptr;
    case Canvas::RenderMode::ScreenSpaceCamera:
      return camera;
    case Canvas::RenderMode::WorldSpace:
      return camera != nullptr ? camera : Camera::Main();
  }
  return nullptr;
}

void GraphicRaycaster::Raycast(const Vector2& screenPoint,
                               std::vector<RaycastResult>& resultAppendList) {
  Canvas* canvas = GetCanvas();
  if (canvas == nullptr || !canvas->IsActiveAndEnabled()) return;
  // A null camera is a valid result here, not a failure: the point is then checked against the
  // screen size, and the hits keep distance 0.
  const Camera* camera = GetEventCamera();
  if (camera != nullptr) {
    const Vector3 viewport = camera->ScreenToViewportPoint({screenPoint.x, screenPoint.y, 0});
    if (!UiRaycastInUnitSquare(viewport.x, viewport.y)) return;
  } else {
    const float width = static_cast<float>(Screen::Width());
    const float height = static_cast<float>(Screen::Height());
    // Guards the divisions below while the screen has no size.
    if (width <= 0 || height <= 0) return;
    if (!UiRaycastInUnitSquare(screenPoint.x / width, screenPoint.y / height)) return;
  }

  // Marks where this raycaster's hits begin, so the sort at the end leaves hits that earlier
  // raycasters appended in place.
  const size_t first = resultAppendList.size();
  int32_t depth = 0;
  for (const Handle<Graphic>& graphic :
       canvas->GetRootCanvas().GetSceneObject().GetComponentsInChildren<Graphic>()) {
    if (!graphic->IsEnabled()) continue;  // not drawn: no place in the draw order
    // The place is taken before the canvas and target checks, so graphics of nested canvases and
    // those that are no targets use up numbers too. Raycasters under one root canvas thus give
    // comparable depths. With enabled A, disabled B and enabled C, A gets 0 and C gets 1.
    const int32_t drawn = depth++;
    if (graphic->GetCanvas() != canvas || !graphic->GetRaycastTarget()) continue;
    const RectTransform* rect = graphic->GetRectTransform();
    if (rect == nullptr) continue;
    const std::optional<Vector2> local =
        RectUtility::ScreenPointToLocalPointInRectangle(*rect, screenPoint, camera);
    if (!local || !rect->GetRect().Contains(*local)) continue;
    if (!CanvasGroup::EffectiveBlocksRaycasts(graphic->GetSceneObject())) continue;

    RaycastResult hit;
    hit.gameObject = HandleOf(&graphic->GetSceneObject());
    hit.graphic = graphic;
    hit.module = HandleOf(this);
    hit.depth = drawn;
    hit.sortingOrder = graphic->GetDrawSortingOrder();
    hit.screenPosition = screenPoint;
    if (camera != nullptr) {
      const Ray ray = camera->ScreenPointToRay({screenPoint.x, screenPoint.y, 0});
      const Vector3 normal = Normalize(rect->GetRotation()) * Vector3{0, 0, 1};
      // Ray and plane intersection: the plane passes through the rectangle's position with its
      // rotated z axis as normal. With origin z = 0, direction and normal (0, 0, 1) and the
      // rectangle at z = 10, this gives 10 / 1 = 10.
      hit.distance = Dot(normal, rect->GetPosition() - ray.origin) / Dot(normal, ray.direction);
    }
    resultAppendList.push_back(std::move(hit));
  }
  std::stable_sort(
      resultAppendList.begin() + static_cast<std::ptrdiff_t>(first), resultAppendList.end(),
      [](const RaycastResult& a, const RaycastResult& b) { return a.depth > b.depth; });
}

// Ties the event system to its runtime. Callers may hold the shared pointer longer than the
// runtime lives, so the destructor clears the back pointer, which the ray cast and pointer methods
// test before they use the runtime. Copying is deleted because destroying a copy would cut off a
// system still in use.
struct EventSystem::Slot {
  explicit Slot(Runtime& runtime) : system(new EventSystem(runtime)) {}
  ~Slot() { system->mRuntime = nullptr; }
  Slot(const Slot&) = delete;
  Slot& operator=(const Slot&) = delete;

  std::shared_ptr<EventSystem> system;
};

std::shared_ptr<EventSystem> EventSystem::Current() {
  Runtime* runtime = Runtime::Current();
  if (runtime == nullptr) return nullptr;
  return runtime->Service<Slot>().system;
}

std::vector<RaycastResult> EventSystem::RaycastAll(const Vector2& screenPoint) const {
  std::vector<RaycastResult> results;
  if (mRuntime == nullptr) return results;
  for (const Handle<GraphicRaycaster>& raycaster : mRuntime->FindObjectsOfType<GraphicRaycaster>())
    if (raycaster->IsActiveAndEnabled()) raycaster->Raycast(screenPoint, results);
  // Numbered before the sort, so `index` still tells the order of discovery after the hits are
  // rearranged.
  for (size_t i = 0; i < results.size(); ++i) results[i].index = static_cast<int32_t>(i);
  SortResults(results);
  return results;
}

void EventSystem::SortResults(std::vector<RaycastResult>& results) {
  // The root canvases' places, looked up once per hit.
  std::vector<std::vector<int32_t>> rootPaths;
  // One path per hit, in step with `results`. A hit without a graphic or canvas gets an empty
  // path, which is less than any other and so comes last among hits of equal sorting order.
  rootPaths.reserve(results.size());
  for (const RaycastResult& hit : results) {
    const Graphic* graphic = hit.graphic.Get();
    const Canvas* canvas = graphic != nullptr ? graphic->GetCanvas() : nullptr;
    rootPaths.push_back(canvas != nullptr
                            ? UiRaycastHierarchyPath(canvas->GetRootCanvas().GetTransform())
                            : std::vector<int32_t>{});
  }
  // Sorts indexes rather than the hits, since moving hits during the sort would break their
  // pairing with `rootPaths`. Stability keeps full ties in the order they came in.
  std::vector<size_t> order(results.size());
  std::iota(order.begin(), order.end(), size_t{0});
  std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
    const RaycastResult& x = results[a];
    const RaycastResult& y = results[b];
    if (x.sortingOrder != y.sortingOrder) return x.sortingOrder > y.sortingOrder;
    if (rootPaths[a] != rootPaths[b]) return rootPaths[a] > rootPaths[b];
    if (x.depth != y.depth) return x.depth > y.depth;
    return x.distance < y.distance;
  });
  std::vector<RaycastResult> sorted;
  sorted.reserve(results.size());
  // Each index occurs once in `order`, so no hit is moved from twice.
  for (size_t i : order) sorted.push_back(std::move(results[i]));
  results = std::move(sorted);
}

namespace {

bool UiRaycastHasLiveHandler(const SceneObject& object) {
  for (int32_t i = 0; i < object.ComponentCount(); ++i) {
    auto* behaviour = dynamic_cast<Behaviour*>(object.GetComponentAt(i).Get());
    // Casts across from the behaviour to the handler interface, which works only if the object's
    // actual class has both. A disabled handler does not count, so the search can go on to an
    // ancestor.
    if (behaviour != nullptr && dynamic_cast<IPointerHandler*>(behaviour) != nullptr &&
        behaviour->IsActiveAndEnabled())
      return true;
  }
  return false;
}

PointerEvent UiRaycastPointerEvent(PointerEventKind kind, int32_t pointerId, const Vector2& point,
                                   PointerButton button, ScreenPoint pressPosition, bool dragging) {
  PointerEvent event;
  event.kind = kind;
  event.position = {point.x, point.y};
  event.pointerId = pointerId;
  event.button = button;
  event.pressPosition = pressPosition;
  event.dragging = dragging;
  return event;
}

}  // namespace

Handle<SceneObject> EventSystem::HandlerObjectAt(const Vector2& screenPoint) const {
  const std::vector<RaycastResult> hits = RaycastAll(screenPoint);
  // Only the top hit is considered. If neither it nor an ancestor has a live handler the result is
  // empty, even when a lower hit has one, so a plain graphic on top blocks what lies beneath.
  if (hits.empty() || !hits.front().gameObject) return {};
  for (Handle<Transform> at = HandleOf(&hits.front().gameObject->GetTransform()); at; at = at->GetParent())
    if (UiRaycastHasLiveHandler(at->GetSceneObject())) return HandleOf(&at->GetSceneObject());
  return {};
}

// The pointer leads into `mPointers` and is invalid once a record is added or erased, which any
// event handler may cause.
EventSystem::PointerState* EventSystem::StateOf(int32_t pointerId) {
  for (PointerState& state : mPointers)
    if (state.pointerId == pointerId) return &state;
  return nullptr;
}

Handle<SceneObject> EventSystem::PressedObject(int32_t pointerId) const {
  for (const PointerState& state : mPointers)
    if (state.pointerId == pointerId) return state.pressed;
  return {};
}

void EventSystem::PointerPress(int32_t pointerId, const Vector2& screenPoint, PointerButton button) {
  if (mRuntime == nullptr) return;
  if (PointerState* old = StateOf(pointerId)) {
    // Copied out because the release erases the record. The record holds no later position, so the
    // forced release happens at the old press point.
    const ScreenPoint at = old->pressPosition;
    PointerRelease(pointerId, {at.x, at.y});
  }
  PointerState state;
  state.pointerId = pointerId;
  state.button = button;
  state.pressPosition = {screenPoint.x, screenPoint.y};
  state.pressed = HandlerObjectAt(screenPoint);
  // Stored before Down is sent, so a handler that asks for the pressed object or releases this
  // pointer finds the record. A press that hits nothing is stored as well. The event below uses
  // the local copy, which stays valid if the handler changes the list.
  mPointers.push_back(state);
  if (state.pressed)
    SendPointerEvent(*state.pressed, UiRaycastPointerEvent(PointerEventKind::Down, pointerId, screenPoint,
                                                           button, state.pressPosition, false));
}

void EventSystem::PointerMove(int32_t pointerId, const Vector2& screenPoint) {
  PointerState* state = StateOf(pointerId);
  if (state == nullptr || mRuntime == nullptr) return;
  const float dx = screenPoint.x - state->pressPosition.x;
  const float dy = screenPoint.y - state->pressPosition.y;
  // Copies: a handler may press or release pointers and move the state.
  const Handle<SceneObject> pressed = state->pressed;
  const PointerButton button = state->button;
  const ScreenPoint pressAt = state->pressPosition;
  bool begin = false;
  // Compares squared lengths, which avoids a square root. A move of (6, 8) gives 36 + 64 = 100,
  // equal to 10 * 10, so it begins a drag. The flag stays set until release, even if the pointer
  // comes back to its press point.
  if (!state->dragging && dx * dx + dy * dy >= kDragThreshold * kDragThreshold) {
    state->dragging = true;
    begin = true;
  }
  if (!state->dragging || !pressed) return;
  if (begin)
    SendPointerEvent(*pressed, UiRaycastPointerEvent(PointerEventKind::BeginDrag, pointerId, screenPoint,
                                                     button, pressAt, true));
  // Tested again because the BeginDrag handler may have destroyed the object. The move that begins
  // a drag also sends the first Drag.
  if (pressed)
    SendPointerEvent(*pressed,
                     UiRaycastPointerEvent(PointerEventKind::Drag, pointerId, screenPoint, button, pressAt, true));
}

void EventSystem::PointerRelease(int32_t pointerId, const Vector2& screenPoint) {
  PointerState* found = StateOf(pointerId);
  if (found == nullptr) return;
  const PointerState state = *found;
  // Erased before any event goes out, so handlers already see this pointer as up and may press it
  // again. The events below draw on the copy.
  mPointers.erase(mPointers.begin() + (found - mPointers.data()));
  if (mRuntime == nullptr) return;
  // Looked up before Up is sent, so changes the Up handler makes to the scene do not alter which
  // object counts as under the release.
  const Handle<SceneObject> over = HandlerObjectAt(screenPoint);
  const auto event = [&](PointerEventKind kind) {
    return UiRaycastPointerEvent(kind, pointerId, screenPoint, state.button, state.pressPosition,
                                 state.dragging);
  };
  if (state.pressed) SendPointerEvent(*state.pressed, event(PointerEventKind::Up));
  if (!state.dragging) {
    // Both handles are tested after Up, since its handler may have destroyed either object.
    if (state.pressed && over && over.Get() == state.pressed.Get())
      SendPointerEvent(*state.pressed, event(PointerEventKind::Click));
    return;
  }
  if (!state.pressed) return;  // nothing was dragged, so nothing drops
  if (over) SendPointerEvent(*over, event(PointerEventKind::Drop));
  // Drop goes first, and its handler may destroy the dragged object, hence the new test.
  if (state.pressed) SendPointerEvent(*state.pressed, event(PointerEventKind::EndDrag));
}

void RegisterUiRaycastComponents(ComponentRegistry& registry) {
  // Makes a repeated call harmless instead of registering the type twice.
  if (registry.Of<GraphicRaycaster>() != nullptr) return;
  registry.Register<GraphicRaycaster, Behaviour>("GraphicRaycaster", "Engine.UI.GraphicRaycaster");
}

}  // namespace Platform::Engine
