#pragma once

// ArrowTracking: a screen-edge arrow pointing at a target off screen. After
// each frame's updates it projects the target; while the target is off
// screen the root shows, kept 100 units from the left and right edges,
// 300 from the top and 500 from the bottom, and the arrow turns towards
// the target (degrees from up, counter-clockwise positive). A target that
// stays put recomputes nothing.
//
// Threading: main thread only.

#include "platform/engine/component.h"
#include "platform/engine/engine_object.h"
#include "platform/engine/placement.h"

namespace Platform::Engine {
class Camera;
class ComponentRegistry;
class RectTransform;
class Transform;
}  // namespace Platform::Engine

class ArrowTracking : public Platform::Engine::Behaviour {
 public:
  using Vector2 = Platform::Engine::Vector2;
  using Vector3 = Platform::Engine::Vector3;

  // Registers "ArrowTracking" ("Game.Map.ArrowTracking").
  static void RegisterType(Platform::Engine::ComponentRegistry& registry);
  // The arrow's angle for a screen offset from the centre; 0 for none.
  static float SignedAngleFromUp(const Vector2& offset);

  void BindCamera(Platform::Engine::Handle<Platform::Engine::Camera> camera) { mainCamera = std::move(camera); }
  void BindTraget(Platform::Engine::Handle<Platform::Engine::Transform> targetTrans) {
    targetTransform = std::move(targetTrans);
  }
  void BindRoot(Platform::Engine::Handle<Platform::Engine::RectTransform> rectTrans) {
    rootRectTrans = std::move(rectTrans);
  }
  void BindArrow(Platform::Engine::Handle<Platform::Engine::RectTransform> rectTrans) {
    arrowRectTrans = std::move(rectTrans);
  }
  void VisibleRoot(bool isVisible);

  Platform::Engine::Handle<Platform::Engine::Camera> mainCamera;
  Platform::Engine::Handle<Platform::Engine::Transform> targetTransform;
  Platform::Engine::Handle<Platform::Engine::RectTransform> rootRectTrans;
  Platform::Engine::Handle<Platform::Engine::RectTransform> arrowRectTrans;
  Vector2 ScreenSize;
  Vector2 ScreenCenter;
  float ConstrainLeftOffset = 0;
  float ConstrainRightOffset = 0;
  float ConstrainTopOffset = 0;
  float ConstrainBottomOffset = 0;
  bool isOutScreen = false;
  Vector2 lastScreenPos;
  Vector3 angle;

 protected:
  void Start() override;
  void LateUpdate() override;
};
