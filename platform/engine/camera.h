#pragma once

// Camera: a view of the scene from its object's transform, and Ray, a
// half-line in world space (Ray2D, its kind on the screen plane). Headless: a camera draws nothing; it computes
// where world points land on the screen and which rays a screen point
// casts.
//
// The camera sits at its transform's world position and looks along its
// forward, rotation × (0, 0, 1); its up is rotation × (0, 1, 0) and its
// right rotation × (1, 0, 0) (left-handed: +x right, +y up, +z forward).
// Its scale plays no part. Viewport points are fractions of the camera's
// viewport (0, 0 at its lower left, 1, 1 at its upper right) with z the
// distance along the forward; screen points are pixels from the screen's
// lower left with z the same distance. The viewport is `rect`, fractions
// of the screen (Screen::Width/Height read at each call), so pixelRect is
// rect × screen size and the aspect is its width over its height.
//
// Projection: an orthographic camera shows a box 2 × orthographicSize
// high and aspect × that wide; a perspective one a frustum whose vertical
// angle is fieldOfView (degrees). A point in the camera's own plane (z 0)
// of a perspective camera lands on the viewport's centre.
//
// Main(): the first camera, by its object's creation order, that is live
// (enabled on an object active in the hierarchy) and marked main with
// SetMain(true), among the cameras of Runtime::Current(); null when none
// is. The mark stands in for the "main" tag engines give a scene's camera.
//
// Threading: main thread only.

#include <cstdint>
#include <memory>
#include <utility>

#include "platform/engine/component.h"
#include "platform/engine/component_registry.h"
#include "platform/engine/placement.h"
#include "platform/engine/rect_transform.h"
#include "platform/engine/render/render_texture.h"

namespace Platform::Engine {

class RenderTexture;

struct Ray {
  Vector3 origin;
  Vector3 direction;  // unit length

  // Returns the point `distance` along the ray.
  Vector3 GetPoint(float distance) const noexcept;
};

struct Ray2D {
  Vector2 origin;
  Vector2 direction;  // unit length

  // Returns the point `distance` along the ray.
  Vector2 GetPoint(float distance) const noexcept {
    return {origin.x + direction.x * distance, origin.y + direction.y * distance};
  }
};

class Camera : public Behaviour {
 public:
  // Defaults: perspective, fieldOfView 60, orthographicSize 5, clip
  // planes 0.3 and 1000, rect (0, 0, 1, 1), every layer, depth 0.
  bool IsOrthographic() const noexcept { return mOrthographic; }
  void SetOrthographic(bool orthographic) noexcept { mOrthographic = orthographic; }
  float GetOrthographicSize() const noexcept { return mOrthographicSize; }
  void SetOrthographicSize(float size) noexcept { mOrthographicSize = size; }
  float GetFieldOfView() const noexcept { return mFieldOfView; }
  void SetFieldOfView(float degrees) noexcept { mFieldOfView = degrees; }
  float GetNearClipPlane() const noexcept { return mNear; }
  void SetNearClipPlane(float distance) noexcept { mNear = distance; }
  float GetFarClipPlane() const noexcept { return mFar; }
  void SetFarClipPlane(float distance) noexcept { mFar = distance; }
  // The viewport in fractions of the screen.
  const Rect& GetRect() const noexcept { return mRect; }
  void SetRect(const Rect& rect) noexcept { mRect = rect; }
  // The viewport in pixels.
  Rect GetPixelRect() const noexcept;
  void SetPixelRect(const Rect& pixels) noexcept;
  int32_t PixelWidth() const noexcept;
  int32_t PixelHeight() const noexcept;
  // Width over height of the pixel rectangle; 1 for an empty one.
  float Aspect() const noexcept;
  // Layers the camera sees, one bit per layer.
  int32_t GetCullingMask() const noexcept { return mCullingMask; }
  void SetCullingMask(int32_t mask) noexcept { mCullingMask = mask; }
  float GetDepth() const noexcept { return mDepth; }
  void SetDepth(float depth) noexcept { mDepth = depth; }

  // The off-screen image the camera draws into; null for the screen. A
  // copy of the camera draws into the same texture.
  const std::shared_ptr<RenderTexture>& GetTargetTexture() const noexcept { return mTargetTexture; }
  void SetTargetTexture(std::shared_ptr<RenderTexture> texture) noexcept { mTargetTexture = std::move(texture); }

  bool IsMain() const noexcept { return mMain; }
  void SetMain(bool main) noexcept { mMain = main; }

  // See the top comment.
  static Camera* Main();

  Vector3 WorldToViewportPoint(const Vector3& world) const noexcept;
  Vector3 ViewportToWorldPoint(const Vector3& viewport) const noexcept;
  Vector3 WorldToScreenPoint(const Vector3& world) const noexcept;
  // `screen` is (pixel x, pixel y, distance along the forward).
  Vector3 ScreenToWorldPoint(const Vector3& screen) const noexcept;
  Vector3 ScreenToViewportPoint(const Vector3& screen) const noexcept;
  Vector3 ViewportToScreenPoint(const Vector3& viewport) const noexcept;
  // Returns the ray from the near plane through the point (z ignored):
  // along the forward for an orthographic camera, away from the camera's
  // position for a perspective one.
  Ray ViewportPointToRay(const Vector3& viewport) const noexcept;
  Ray ScreenPointToRay(const Vector3& screen) const noexcept;

 protected:
  void CloneInto(Component& copy) const override;

 private:
  // Half the view's height and width at distance 1 (perspective) or at
  // any distance (orthographic).
  void HalfExtents(float& halfWidth, float& halfHeight) const noexcept;

  bool mOrthographic = false;
  float mOrthographicSize = 5;
  float mFieldOfView = 60;
  float mNear = 0.3f;
  float mFar = 1000;
  Rect mRect{0, 0, 1, 1};
  int32_t mCullingMask = -1;
  float mDepth = 0;
  bool mMain = false;
  std::shared_ptr<RenderTexture> mTargetTexture;
};

// Registers Camera ("Engine.Camera"), the colliders and the UI behaviours
// (layout element, content size fitter, scroll view) of this folder.
void RegisterCameraComponents(ComponentRegistry& registry);

}  // namespace Platform::Engine
