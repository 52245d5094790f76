#pragma once

// RectUtility: screen points against UI rectangles. A rectangle lies in
// the plane through its object's world position whose normal is its
// world rotation × (0, 0, 1). With a camera, a screen point casts the
// camera's ray (Camera::ScreenPointToRay) at that plane; with none (an
// overlay canvas, where screen pixels are world x and y) the point casts
// the line through (x, y, 0) along +z, both ways.
//
// Threading: main thread only.

#include <optional>

#include "platform/engine/placement.h"

namespace Platform::Engine {

class Camera;
class RectTransform;

class RectUtility {
 public:
  RectUtility() = delete;

  // Returns the point of the rectangle's plane that `screenPoint` casts
  // onto, in the rectangle's own space (x, y); none when the ray runs
  // parallel to the plane or the plane lies behind the camera.
  static std::optional<Vector2> ScreenPointToLocalPointInRectangle(const RectTransform& rect,
                                                                   const Vector2& screenPoint,
                                                                   const Camera* camera);
  // Returns the screen pixel of `world`: the camera's projection, or
  // (x, y) of the point without a camera.
  static Vector2 WorldToScreenPoint(const Camera* camera, const Vector3& world);
  // Returns true iff the local point of `screenPoint` lies inside the
  // rectangle (edges included).
  static bool RectangleContainsScreenPoint(const RectTransform& rect, const Vector2& screenPoint,
                                           const Camera* camera);
};

}  // namespace Platform::Engine
