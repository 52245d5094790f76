/*
 * A screen point becomes a ray, the ray is intersected with the rectangle's plane, and the hit is
 * taken into the rectangle's own space. The containment test builds on that conversion, because
 * GetRect is expressed in the same space.
 */
#include "platform/engine/rect_utility.h"

#include <cmath>

#include "platform/engine/camera.h"
#include "platform/engine/placement_math.h"
#include "platform/engine/rect_transform.h"

namespace Platform::Engine {

std::optional<Vector2> RectUtility::ScreenPointToLocalPointInRectangle(const RectTransform& rect,
                                                                       const Vector2& screenPoint,
                                                                       const Camera* camera) {
  Ray ray{{screenPoint.x, screenPoint.y, 0}, {0, 0, 1}};
  if (camera != nullptr) ray = camera->ScreenPointToRay({screenPoint.x, screenPoint.y, 0});
  const Vector3 normal = Normalize(rect.GetRotation()) * Vector3{0, 0, 1};
  const float along = Dot(ray.direction, normal);
  if (std::fabs(along) < 1e-6f) return std::nullopt;  // parallel
  // Solves (origin + distance × direction - position) · normal = 0. The normal's sign cancels, so
  // either face can be hit: a plane at z 5 seen from z 0 along +z gives 5 / 1 or -5 / -1. Without
  // a camera a negative distance is accepted.
  const float distance = Dot(rect.GetPosition() - ray.origin, normal) / along;
  if (camera != nullptr && distance < 0) return std::nullopt;  // behind the camera
  const Vector3 local = rect.InverseTransformPoint(ray.GetPoint(distance));
  return Vector2{local.x, local.y};
}

Vector2 RectUtility::WorldToScreenPoint(const Camera* camera, const Vector3& world) {
  if (camera == nullptr) return {world.x, world.y};
  const Vector3 screen = camera->WorldToScreenPoint(world);
  return {screen.x, screen.y};
}

bool RectUtility::RectangleContainsScreenPoint(const RectTransform& rect,
                                               const Vector2& screenPoint, const Camera* camera) {
  const std::optional<Vector2> local =
      ScreenPointToLocalPointInRectangle(rect, screenPoint, camera);
  return local && rect.GetRect().Contains(*local);
}

}  // namespace Platform::Engine
