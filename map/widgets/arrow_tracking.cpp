/*
 * Keeps an arrow at the screen edge turned towards an off-screen target. Start derives the centre
 * and the allowed offsets from the canvas size, and LateUpdate projects the target, toggles the
 * root, clamps its position and turns the arrow.
 */
#include "map/widgets/arrow_tracking.h"

#include <algorithm>
#include <cmath>

#include "base/math/math_wrapper.h"
#include "platform/engine/camera.h"
#include "platform/engine/component_registry.h"
#include "platform/engine/placement_math.h"
#include "platform/engine/rect_transform.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/transform.h"
#include "ui/manager/ui_manager.h"

void ArrowTracking::RegisterType(Platform::Engine::ComponentRegistry& registry) {
  registry.Register<ArrowTracking, Platform::Engine::Behaviour>("ArrowTracking", "Game.Map.ArrowTracking");
}

// Measured from up with left positive: (-100, 0) gives +90 and (100, 0) gives -90.
float ArrowTracking::SignedAngleFromUp(const Vector2& offset) {
  if (offset.x == 0 && offset.y == 0) return 0;
  // The unsigned angle, then the side: straight down counts as +180.
  const float unsignedAngle = CommonLang::MathAtan2F(std::fabs(offset.x), offset.y);
  const float sign = -offset.x >= 0 ? 1.0f : -1.0f;
  return sign * unsignedAngle * Platform::Engine::kRadToDeg;
}

void ArrowTracking::Start() {
  ScreenSize = UIManager::CanvasSize;
  ScreenCenter = {ScreenSize.x * 0.5f, ScreenSize.y * 0.5f};
  // Limits are offsets from the centre: a 1080 x 1920 canvas gives x from -440 to 440 and y from
  // -460 to 660.
  ConstrainLeftOffset = 100 - ScreenCenter.x;
  ConstrainRightOffset = ScreenCenter.x - 100;
  ConstrainTopOffset = ScreenCenter.y - 300;
  ConstrainBottomOffset = 500 - ScreenCenter.y;
}

void ArrowTracking::VisibleRoot(bool isVisible) {
  Platform::Engine::RectTransform* root = rootRectTrans.Get();
  if (root != nullptr && root->GetSceneObject().ActiveSelf() != isVisible)
    root->GetSceneObject().SetActive(isVisible);
}

void ArrowTracking::LateUpdate() {
  Platform::Engine::Camera* camera = mainCamera.Get();
  Platform::Engine::Transform* target = targetTransform.Get();
  if (camera == nullptr || target == nullptr) return;
  const Vector3 screen = camera->WorldToScreenPoint(target->GetPosition());
  const float dx = screen.x - lastScreenPos.x;
  const float dy = screen.y - lastScreenPos.y;
  // Compares squared distance, so the threshold is 1e-5 units. The stored position stays put on
  // this return, so slow drift adds up until it counts.
  if (dx * dx + dy * dy < 1e-10f) return;
  lastScreenPos = {screen.x, screen.y};
  isOutScreen = screen.x < 0 || screen.y < 0 || screen.x > ScreenSize.x || screen.y > ScreenSize.y;
  VisibleRoot(isOutScreen);
  if (!isOutScreen) return;
  const Vector2 offset{screen.x - ScreenCenter.x, screen.y - ScreenCenter.y};
  // max then min: a canvas too small for the margins pins to the upper bound.
  const float x = std::min(std::max(offset.x, ConstrainLeftOffset), ConstrainRightOffset);
  const float y = std::min(std::max(offset.y, ConstrainBottomOffset), ConstrainTopOffset);
  if (Platform::Engine::RectTransform* root = rootRectTrans.Get()) root->SetAnchoredPosition({x, y});
  // Uses the unclamped offset, so the arrow keeps the target's true direction from the centre even
  // where the root is pinned.
  angle = {0, 0, SignedAngleFromUp(offset)};
  if (Platform::Engine::RectTransform* arrow = arrowRectTrans.Get()) arrow->SetLocalEulerAngles(angle);
}
