/*
 * Casts rays against box and plane colliders. Physics gathers the colliders from the current
 * runtime, filters them by switch and layer, asks each for its own hit through Intersect, then
 * sorts by distance. The box is tested in local space and the plane in world space, yet both
 * report world points and distances. Distances are true lengths only if the ray's direction has
 * unit length.
 */
#include "platform/engine/physics.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/engine/placement_math.h"
#include "platform/engine/runtime.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/transform.h"

namespace Platform::Engine {

namespace {

constexpr float kPhysicsUnbounded = std::numeric_limits<float>::infinity();

float& PhysicsAxis(Vector3& v, int axis) {
  return axis == 0 ? v.x : axis == 1 ? v.y : v.z;
}
float PhysicsAxis(const Vector3& v, int axis) {
  return axis == 0 ? v.x : axis == 1 ? v.y : v.z;
}

// The unit normal of the plane spanned by the world images of the local
// directions `u` and `v` at `at`, turned to face against `direction`.
Vector3 PhysicsFacingNormal(const Transform& transform, const Vector3& at, const Vector3& u,
                            const Vector3& v, const Vector3& direction) {
  // Two edges of the face are mapped as points and then crossed, which keeps the normal
  // perpendicular to the face under uneven scale; mapping the normal itself as a direction would
  // not.
  const Vector3 origin = transform.TransformPoint(at);
  const Vector3 normal = Normalized(
      Cross(transform.TransformPoint(at + u) - origin, transform.TransformPoint(at + v) - origin));
  return Dot(normal, direction) > 0 ? -normal : normal;
}

bool PhysicsInLayers(const SceneObject& object, int32_t layerMask) {
  // The shift is unsigned so that a mask of -1 reads as 32 set bits. With mask 48, layer 5 passes
  // (48 >> 5 is 1) and layer 3 does not (48 >> 3 is 6, even).
  return ((static_cast<uint32_t>(layerMask) >> object.GetLayer()) & 1u) != 0;
}

}  // namespace

void Collider::CloneInto(Component& copy) const {
  static_cast<Collider&>(copy).mEnabled = mEnabled;
}

std::optional<RaycastHit> BoxCollider::Intersect(const Ray& ray, float maxDistance) const {
  // Into the object's space: an affine map keeps the ray's parameter, so
  // distances found there are world distances along the unit direction.
  const Transform& transform = GetTransform();
  const Vector3 origin = transform.InverseTransformPoint(ray.origin);
  // Subtracting two mapped points cancels the translation but keeps the scale, so this must not be
  // normalized. At scale 2, a ray from z = -5 along +z becomes origin -2.5 and direction 0.5,
  // entering the unit box at (-0.5 + 2.5) / 0.5 = 4, the world distance.
  const Vector3 direction = transform.InverseTransformPoint(ray.origin + ray.direction) - origin;
  float enter = -kPhysicsUnbounded;
  float exit = kPhysicsUnbounded;
  int enterAxis = -1;
  for (int axis = 0; axis < 3; ++axis) {
    const float half = std::fabs(PhysicsAxis(mSize, axis)) * 0.5f;
    const float low = PhysicsAxis(mCenter, axis) - half;
    const float high = PhysicsAxis(mCenter, axis) + half;
    const float o = PhysicsAxis(origin, axis);
    const float d = PhysicsAxis(direction, axis);
    // Parallel to this pair of faces: division is impossible, and the ray either lies between them
    // throughout or misses the box.
    if (d == 0) {
      if (o < low || o > high) return std::nullopt;
      continue;
    }
    float t0 = (low - o) / d;
    float t1 = (high - o) / d;
    // A negative direction meets the high face first.
    if (t0 > t1) std::swap(t0, t1);
    // The box is entered at the latest of the three entries. The strict comparison gives an edge
    // or corner hit to the lowest axis.
    if (t0 > enter) {
      enter = t0;
      enterAxis = axis;
    }
    exit = std::min(exit, t1);
    if (enter > exit) return std::nullopt;
  }
  if (enterAxis < 0 || enter < 0 || enter > maxDistance)
    return std::nullopt;  // inside, behind or too far
  RaycastHit hit;
  hit.distance = enter;
  hit.point = ray.GetPoint(enter);
  Vector3 u;
  Vector3 v;
  // The two axes other than the entered one span the face; entering on axis 2 sets x and y.
  PhysicsAxis(u, (enterAxis + 1) % 3) = 1;
  PhysicsAxis(v, (enterAxis + 2) % 3) = 1;
  hit.normal = PhysicsFacingNormal(transform, origin + direction * enter, u, v, ray.direction);
  hit.collider = HandleOf(const_cast<BoxCollider*>(this));
  return hit;
}

void BoxCollider::CloneInto(Component& copy) const {
  Collider::CloneInto(copy);
  auto& box = static_cast<BoxCollider&>(copy);
  box.mCenter = mCenter;
  box.mSize = mSize;
}

std::optional<RaycastHit> PlaneCollider::Intersect(const Ray& ray, float maxDistance) const {
  const Transform& transform = GetTransform();
  const Vector3 position = transform.GetPosition();
  const Vector3 up = Normalize(transform.GetRotation()) * Vector3{0, 1, 0};
  const float along = Dot(ray.direction, up);
  if (std::fabs(along) < 1e-6f) return std::nullopt;  // parallel
  // From height 10 straight down to a plane at height 0, this is -10 / -1 = 10.
  const float distance = Dot(position - ray.origin, up) / along;
  // The negated test also turns away NaN.
  if (!(distance >= 0) || distance > maxDistance) return std::nullopt;
  const Vector3 point = ray.GetPoint(distance);
  if (mSize) {
    // The extent is compared in local space, so scale and rotation apply to it. The size's y is
    // the extent along local z.
    const Vector3 local = transform.InverseTransformPoint(point);
    if (std::fabs(local.x) > std::fabs(mSize->x) * 0.5f ||
        std::fabs(local.z) > std::fabs(mSize->y) * 0.5f)
      return std::nullopt;
  }
  return RaycastHit{point, along > 0 ? -up : up, distance,
                    HandleOf(const_cast<PlaneCollider*>(this))};
}

void PlaneCollider::CloneInto(Component& copy) const {
  Collider::CloneInto(copy);
  static_cast<PlaneCollider&>(copy).mSize = mSize;
}

std::vector<RaycastHit> Physics::RaycastAll(const Ray& ray, float maxDistance, int32_t layerMask) {
  std::vector<RaycastHit> hits;
  Runtime* runtime = Runtime::Current();
  if (runtime == nullptr) return hits;
  for (const Handle<Collider>& collider : runtime->FindObjectsOfType<Collider>()) {
    if (!collider->IsEnabled() || !PhysicsInLayers(collider->GetSceneObject(), layerMask)) continue;
    if (std::optional<RaycastHit> hit = collider->Intersect(ray, maxDistance)) hits.push_back(*hit);
  }
  // Stability matters: colliders at equal distance keep the order in which the runtime listed
  // them, which decides the hit Raycast returns.
  std::stable_sort(hits.begin(), hits.end(), [](const RaycastHit& a, const RaycastHit& b) {
    return a.distance < b.distance;
  });
  return hits;
}

std::optional<RaycastHit> Physics::Raycast(const Ray& ray, float maxDistance, int32_t layerMask) {
  // Tests every collider even though one hit is wanted, so it costs as much as RaycastAll.
  std::vector<RaycastHit> hits = RaycastAll(ray, maxDistance, layerMask);
  if (hits.empty()) return std::nullopt;
  return hits.front();
}

}  // namespace Platform::Engine
