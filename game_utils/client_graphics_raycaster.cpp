/*
 * Finds the front-most graphic under a pointer on one canvas and appends it as a hit. Raycast
 * turns away drags and off-screen canvases, maps the pointer to display pixels and viewport, scans
 * the canvas's registered graphics for the greatest depth, then checks the winner's facing and
 * distance. GetEventCamera serves both the off-screen check and the cast; without a camera the
 * distance stays 0. Awake must run first, since it fills the canvas handle.
 */
#include "game_utils/client_graphics_raycaster.h"

#include <cmath>

#include "platform/engine/camera.h"
#include "platform/engine/display.h"
#include "platform/engine/placement_math.h"
#include "platform/engine/rect_transform.h"
#include "platform/engine/rect_utility.h"
#include "platform/engine/render/canvas.h"
#include "platform/engine/render/canvas_group.h"
#include "platform/engine/render/graphic.h"
#include "platform/engine/render/ui_graphic_registry.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/screen.h"
#include "platform/engine/transform.h"

using Platform::Engine::Camera;
using Platform::Engine::Canvas;
using Platform::Engine::Display;
using Platform::Engine::Graphic;
using Platform::Engine::RectUtility;
using Platform::Engine::Screen;
using Platform::Engine::GraphicRegistry;
using Platform::Engine::RaycastResult;
using Platform::Engine::Vector2;
using Platform::Engine::Vector3;

namespace {

// Every canvas and camera of the runtime draws on the main display.
constexpr int32_t kClientRaycastTargetDisplay = 0;

Vector3 ClientRaycastForward(const Platform::Engine::Transform& transform) {
  return Normalize(transform.GetRotation()) * Vector3{0, 0, 1};
}

}  // namespace

Canvas* ClientGraphicsRaycaster::canvas() const { return _canvas.Get(); }

void ClientGraphicsRaycaster::Awake() {
  _canvas = GetSceneObject().GetComponent<Canvas>();
}

// A camera already set wins; the base class is asked while the handle tests empty, and its answer
// is kept for later calls.
Camera* ClientGraphicsRaycaster::GetEventCamera() const {
  if (!TargetCamera) TargetCamera = Platform::Engine::HandleOf(GraphicRaycaster::GetEventCamera());
  return TargetCamera.Get();
}

bool ClientGraphicsRaycaster::IsOutScreen() {
  const Vector3 position = GetTransform().GetPosition();
  if (!(position == mLastCheckPostion)) {
    mLastCheckPostion = position;
    CheckOutScreenMethod(position);
  }
  return _IsOutScreen;
}

void ClientGraphicsRaycaster::CheckOutScreenMethod(const Vector3& curPos) {
  const Camera* camera = GetEventCamera();
  // The earlier answer stays, false at the start, so a canvas without a camera is still
  // hit-tested.
  if (camera == nullptr) return;
  const Vector3 viewport = camera->WorldToViewportPoint(curPos);
  // Four decimals, halves to even, so a canvas resting on the edge stays.
  const float a = std::nearbyint(viewport.x * 10000.0f);
  const float b = std::nearbyint(viewport.y * 10000.0f);
  // With the scaling by 10000, x = 1.00004 rounds to 10000 and counts as inside, while 1.0001
  // gives 10001 and counts as outside.
  _IsOutScreen = a < 0 || a > 10000 || b < 0 || b > 10000;
}

void ClientGraphicsRaycaster::Raycast(const Vector2& screenPoint,
                                      std::vector<RaycastResult>& resultAppendList) {
  Raycast(PointerEventData{screenPoint, false}, resultAppendList);
}

void ClientGraphicsRaycaster::Raycast(const PointerEventData& e,
                                      std::vector<RaycastResult>& resultAppendList) {
  Canvas* canvas = _canvas.Get();
  if (e.dragging || canvas == nullptr || IsOutScreen()) return;
  const std::vector<Platform::Engine::Handle<Graphic>> graphics =
      GraphicRegistry::GetGraphicsForCanvas(*canvas);
  if (graphics.empty()) return;
  const Camera* camera = GetEventCamera();

  const bool overlay = canvas->GetRenderMode() == Canvas::RenderMode::ScreenSpaceOverlay;
  const int32_t displayIndex = kClientRaycastTargetDisplay;
  Vector3 eventPosition = Display::RelativeMouseAt({e.position.x, e.position.y, 0});
  // An all-zero answer means the raw pointer position is used instead; otherwise z carries the
  // display index, so z = 1 ends the cast here.
  if (eventPosition == Vector3{}) {
    eventPosition = {e.position.x, e.position.y, 0};
  } else if (static_cast<int32_t>(eventPosition.z) != displayIndex) {
    return;
  }
  const Vector2 point{eventPosition.x, eventPosition.y};

  Vector2 viewport;
  if (camera == nullptr) {
    float width = static_cast<float>(Screen::Width());
    float height = static_cast<float>(Screen::Height());
    if (displayIndex > 0 && displayIndex < Display::Count()) {
      width = static_cast<float>(Display::SystemWidth(displayIndex));
      height = static_cast<float>(Display::SystemHeight(displayIndex));
    }
    viewport = {point.x / width, point.y / height};
  } else {
    const Vector3 v = camera->ScreenToViewportPoint(eventPosition);
    viewport = {v.x, v.y};
  }
  // The negated range test also turns away NaN, as from 0 divided by a zero screen width; the
  // edges 0 and 1 count as inside.
  if (!(viewport.x >= 0 && viewport.x <= 1 && viewport.y >= 0 && viewport.y <= 1)) return;

  Platform::Engine::Ray ray;
  if (camera != nullptr) ray = camera->ScreenPointToRay(eventPosition);

  // Only the front-most graphic counts; on equal depth the first met stays.
  m_RaycastResults.clear();
  Graphic* front = nullptr;
  int32_t frontDepth = -1;
  for (const auto& handle : graphics) {
    Graphic& graphic = *handle;
    const int32_t depth = GraphicRegistry::GetDepth(graphic);
    if (depth == -1 || !graphic.GetRaycastTarget() || GraphicRegistry::IsCulled(graphic)) continue;
    const Platform::Engine::RectTransform* rect = graphic.GetRectTransform();
    if (rect == nullptr || !RectUtility::RectangleContainsScreenPoint(*rect, point, camera)) continue;
    // Judges the rect by its position alone, not by its corners.
    if (camera != nullptr &&
        camera->WorldToScreenPoint(rect->GetPosition()).z > camera->GetFarClipPlane())
      continue;
    if (!Platform::Engine::CanvasGroup::EffectiveBlocksRaycasts(graphic.GetSceneObject())) continue;
    if (front == nullptr || depth > frontDepth) {
      front = &graphic;
      frontDepth = depth;
    }
  }
  if (front == nullptr) return;
  // This raw pointer outlives the call in the member list, but the list is cleared before the
  // scan, so the loop below reads just this call's pick.
  m_RaycastResults.push_back(front);

  for (Graphic* graphic : m_RaycastResults) {
    const Vector3 forward = ClientRaycastForward(graphic->GetTransform());
    if (ignoreReversedGraphics) {
      const Vector3 facing =
          camera != nullptr ? ClientRaycastForward(camera->GetTransform()) : Vector3{0, 0, 1};
      // Comes after the front-most choice, so a reversed front graphic gives no hit at all rather
      // than the one behind it. Edge-on graphics, with a product of 0, are dropped too.
      if (!(Dot(facing, forward) > 0)) continue;
    }
    float distance = 0;
    if (camera != nullptr && !overlay) {
      // Ray against the graphic's plane: from origin z = 0 along (0,0,1), a graphic at z = 5
      // facing the same way gives 5 / 1 = 5. A parallel ray divides by zero and a plane behind the
      // origin gives a negative value; the next test drops both.
      distance = Dot(forward, graphic->GetTransform().GetPosition() - ray.origin) /
                 Dot(forward, ray.direction);
      if (!std::isfinite(distance) || distance < 0) continue;
    }
    RaycastResult result;
    result.gameObject = Platform::Engine::HandleOf(&graphic->GetSceneObject());
    result.graphic = Platform::Engine::HandleOf(graphic);
    result.module = Platform::Engine::HandleOf(static_cast<GraphicRaycaster*>(this));
    result.distance = distance;
    result.screenPosition = point;
    // Taken before the push, so it equals the hit's position in the caller's list, counting hits
    // already there.
    result.index = static_cast<int32_t>(resultAppendList.size());
    result.depth = frontDepth;
    result.sortingOrder = canvas->GetDrawSortingOrder();
    resultAppendList.push_back(std::move(result));
  }
}
