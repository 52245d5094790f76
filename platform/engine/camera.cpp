/*
 * Maps points between world, viewport and screen space and casts rays from a camera. Viewport
 * space is the hub: the world-to-screen and screen-to-world calls chain two shorter steps through
 * it. HalfExtents alone decides the size of the view, so projecting and unprojecting agree as long
 * as the settings stay the same. Nothing is cached: the transform, the viewport rectangle and the
 * screen size are read on each call, so a result holds only for the state at that moment. The last
 * function registers the camera, collider and layout types.
 */
#include "platform/engine/camera.h"

#include <cmath>

#include "base/lang/numeric.h"
#include "base/math/math_wrapper.h"
#include "platform/engine/layout.h"
#include "platform/engine/physics.h"
#include "platform/engine/placement_math.h"
#include "platform/engine/runtime.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/screen.h"
#include "platform/engine/scroll_rect.h"
#include "platform/engine/transform.h"

namespace Platform::Engine {

namespace {

// n / d, zero for a zero d (an empty viewport maps everything to its corner).
float CameraRatio(float n, float d) {
  return d == 0 ? 0.0f : n / d;
}

}  // namespace

Vector3 Ray::GetPoint(float distance) const noexcept {
  return origin + direction * distance;
}

Rect Camera::GetPixelRect() const noexcept {
  const auto width = static_cast<float>(Screen::Width());
  const auto height = static_cast<float>(Screen::Height());
  return {mRect.x * width, mRect.y * height, mRect.width * width, mRect.height * height};
}

// Stores fractions, not pixels, so the rectangle follows later screen changes: 960 pixels on a
// screen 1920 wide is kept as 0.5 and reads back as 640 once the screen is 1280 wide.
void Camera::SetPixelRect(const Rect& pixels) noexcept {
  const auto width = static_cast<float>(Screen::Width());
  const auto height = static_cast<float>(Screen::Height());
  mRect = {CameraRatio(pixels.x, width), CameraRatio(pixels.y, height),
           CameraRatio(pixels.width, width), CameraRatio(pixels.height, height)};
}

int32_t Camera::PixelWidth() const noexcept {
  // Rounds to the nearest pixel, halves away from zero (562.5 gives 563), and clamps a value
  // beyond int32_t instead of overflowing.
  return CommonLang::SaturateCast<int32_t>(std::round(GetPixelRect().width));
}

int32_t Camera::PixelHeight() const noexcept {
  return CommonLang::SaturateCast<int32_t>(std::round(GetPixelRect().height));
}

float Camera::Aspect() const noexcept {
  const Rect pixels = GetPixelRect();
  return pixels.width > 0 && pixels.height > 0 ? pixels.width / pixels.height : 1.0f;
}

// The returned pointer is borrowed: the caller doesn't own the camera and shouldn't keep it past
// the camera's life.
Camera* Camera::Main() {
  Runtime* runtime = Runtime::Current();
  if (runtime == nullptr) return nullptr;
  for (const Handle<Camera>& camera : runtime->FindObjectsOfType<Camera>())
    if (camera->IsMain() && camera->IsActiveAndEnabled()) return camera.Get();
  return nullptr;
}

void Camera::HalfExtents(float& halfWidth, float& halfHeight) const noexcept {
  if (mOrthographic) {
    halfHeight = mOrthographicSize;
  } else {
    const float half = mFieldOfView * kDegToRad * 0.5f;
    // Tangent of half the vertical angle, the half height seen at distance 1. For 60 degrees that
    // is 0.5 / 0.866, about 0.577.
    halfHeight = CommonLang::MathSinF(half) / CommonLang::MathCosF(half);
  }
  halfWidth = halfHeight * Aspect();
}

Vector3 Camera::WorldToViewportPoint(const Vector3& world) const noexcept {
  const Transform& transform = GetTransform();
  // The position comes off before the rotation is undone; ViewportToWorldPoint applies the same
  // two steps in reverse order.
  const Vector3 local =
      Inverse(Normalize(transform.GetRotation())) * (world - transform.GetPosition());
  float halfWidth = 0;
  float halfHeight = 0;
  HalfExtents(halfWidth, halfHeight);
  // A perspective view widens with distance, so offsets are divided by z; an orthographic one uses
  // 1 and keeps sizes constant. With orthographic size 5 and aspect 2 the half width is 10, so
  // local x 5 lands at 0.5 + 0.5 * 0.5 = 0.75. The true z is still returned, which lets the point
  // be mapped back.
  const float depth = mOrthographic ? 1.0f : local.z;
  return {0.5f + 0.5f * CameraRatio(local.x, depth * halfWidth),
          0.5f + 0.5f * CameraRatio(local.y, depth * halfHeight), local.z};
}

Vector3 Camera::ViewportToWorldPoint(const Vector3& viewport) const noexcept {
  const Transform& transform = GetTransform();
  float halfWidth = 0;
  float halfHeight = 0;
  HalfExtents(halfWidth, halfHeight);
  const float depth = mOrthographic ? 1.0f : viewport.z;
  // Undoes the projection: viewport 0..1 becomes -1..1, then scales by the half extents. With half
  // width 10, x 0.75 gives 0.5 * 10 = 5.
  const Vector3 local{(2 * viewport.x - 1) * halfWidth * depth,
                      (2 * viewport.y - 1) * halfHeight * depth, viewport.z};
  return transform.GetPosition() + Normalize(transform.GetRotation()) * local;
}

Vector3 Camera::ScreenToViewportPoint(const Vector3& screen) const noexcept {
  const Rect pixels = GetPixelRect();
  // The corner is subtracted before dividing: for a viewport starting at pixel 960 and 960 wide,
  // screen x 1440 gives 0.5.
  return {CameraRatio(screen.x - pixels.x, pixels.width),
          CameraRatio(screen.y - pixels.y, pixels.height), screen.z};
}

Vector3 Camera::ViewportToScreenPoint(const Vector3& viewport) const noexcept {
  const Rect pixels = GetPixelRect();
  return {pixels.x + viewport.x * pixels.width, pixels.y + viewport.y * pixels.height, viewport.z};
}

Vector3 Camera::WorldToScreenPoint(const Vector3& world) const noexcept {
  return ViewportToScreenPoint(WorldToViewportPoint(world));
}

Vector3 Camera::ScreenToWorldPoint(const Vector3& screen) const noexcept {
  return ViewportToWorldPoint(ScreenToViewportPoint(screen));
}

Ray Camera::ViewportPointToRay(const Vector3& viewport) const noexcept {
  const Vector3 origin = ViewportToWorldPoint({viewport.x, viewport.y, mNear});
  const Transform& transform = GetTransform();
  // Orthographic rays are all parallel to the forward. Perspective rays spread from the camera's
  // position through the near-plane point, so the near distance must be above 0 for that
  // difference to point forward.
  const Vector3 direction = mOrthographic ? Normalize(transform.GetRotation()) * Vector3{0, 0, 1}
                                          : Normalized(origin - transform.GetPosition());
  return {origin, direction};
}

Ray Camera::ScreenPointToRay(const Vector3& screen) const noexcept {
  return ViewportPointToRay(ScreenToViewportPoint(screen));
}

// The cast relies on the copy being of the same type. A new setting needs its own line here, or
// copies keep its default. The main mark is copied too, so Main() may then have several candidates
// and takes the first live one.
void Camera::CloneInto(Component& copy) const {
  auto& camera = static_cast<Camera&>(copy);
  camera.mOrthographic = mOrthographic;
  camera.mOrthographicSize = mOrthographicSize;
  camera.mFieldOfView = mFieldOfView;
  camera.mNear = mNear;
  camera.mFar = mFar;
  camera.mRect = mRect;
  camera.mCullingMask = mCullingMask;
  camera.mDepth = mDepth;
  camera.mMain = mMain;
  camera.mTargetTexture = mTargetTexture;
}

// Needs Behaviour registered beforehand, and Collider must precede the box and plane colliders,
// because a type whose base is unknown is refused with an exception.
void RegisterCameraComponents(ComponentRegistry& registry) {
  registry.Register<Camera, Behaviour>("Camera", "Engine.Camera");
  registry.Register<Collider, Component>("Collider", "Engine.Collider");
  registry.Register<BoxCollider, Collider>("BoxCollider", "Engine.BoxCollider");
  registry.Register<PlaneCollider, Collider>("PlaneCollider", "Engine.PlaneCollider");
  registry.Register<LayoutElement, Behaviour>("LayoutElement", "Engine.UI.LayoutElement");
  registry.Register<ContentSizeFitter, Behaviour>("ContentSizeFitter",
                                                  "Engine.UI.ContentSizeFitter");
  registry.Register<ScrollRect, Behaviour>("ScrollRect", "Engine.UI.ScrollRect");
  registry.Register<GridLayoutGroup, Behaviour>("GridLayoutGroup", "Engine.UI.GridLayoutGroup");
  registry.Register<HorizontalLayoutGroup, Behaviour>("HorizontalLayoutGroup", "Engine.UI.HorizontalLayoutGroup");
}

}  // namespace Platform::Engine
