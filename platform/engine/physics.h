#pragma once

// Colliders and ray casts. A collider is a shape on a scene object, in
// the object's own space, so it moves, turns and scales with the
// transform. Physics casts rays against the enabled colliders on objects
// active in the hierarchy of Runtime::Current(), choosing objects by
// their layer (SceneObject::GetLayer) against a mask, one bit per layer.
//
// A hit lies at a distance from 0 to maxDistance along the ray. A ray that
// starts inside a box does not hit that box (it is reported neither on
// the way out nor at its start), as ray casts of real engines behave; a
// plane is two-sided, its normal turned toward the ray's origin.
//
// Threading: main thread only.

#include <cstdint>
#include <limits>
#include <optional>
#include <vector>

#include "platform/engine/camera.h"
#include "platform/engine/component.h"
#include "platform/engine/placement.h"

namespace Platform::Engine {

class Collider;

struct RaycastHit {
  Vector3 point;
  Vector3 normal;  // unit length, facing the ray
  float distance = 0;
  Handle<Collider> collider;  // empty once the collider is destroyed

  friend bool operator==(const RaycastHit&, const RaycastHit&) = default;
};

class Collider : public Component {
 public:
  bool IsEnabled() const noexcept { return mEnabled; }
  void SetEnabled(bool enabled) noexcept { mEnabled = enabled; }

  // Returns the nearest hit of `ray` on this shape at a distance from 0
  // to `maxDistance`, enabled switch and layer not considered.
  virtual std::optional<RaycastHit> Intersect(const Ray& ray, float maxDistance) const = 0;

 protected:
  Collider() = default;
  void CloneInto(Component& copy) const override;

 private:
  bool mEnabled = true;
};

class BoxCollider final : public Collider {
 public:
  // Defaults: centre (0, 0, 0), size (1, 1, 1), in the object's space.
  const Vector3& GetCenter() const noexcept { return mCenter; }
  void SetCenter(const Vector3& center) noexcept { mCenter = center; }
  const Vector3& GetSize() const noexcept { return mSize; }
  void SetSize(const Vector3& size) noexcept { mSize = size; }

  std::optional<RaycastHit> Intersect(const Ray& ray, float maxDistance) const override;

 protected:
  void CloneInto(Component& copy) const override;

 private:
  Vector3 mCenter;
  Vector3 mSize{1, 1, 1};
};

// The plane through the object's position whose normal is the object's
// up; endless unless given a size, the extent along the object's local x
// and z (scaled with the transform), centred on its position.
class PlaneCollider final : public Collider {
 public:
  const std::optional<Vector2>& GetSize() const noexcept { return mSize; }
  void SetSize(std::optional<Vector2> size) noexcept { mSize = size; }

  std::optional<RaycastHit> Intersect(const Ray& ray, float maxDistance) const override;

 protected:
  void CloneInto(Component& copy) const override;

 private:
  std::optional<Vector2> mSize;
};

class Physics {
 public:
  static constexpr int32_t kAllLayers = -1;
  static constexpr float kInfinity = std::numeric_limits<float>::infinity();

  Physics() = delete;

  // Returns the nearest hit (the first collider by object creation and
  // component order on a tie); none without a runtime.
  static std::optional<RaycastHit> Raycast(const Ray& ray, float maxDistance = kInfinity,
                                           int32_t layerMask = kAllLayers);
  // Returns every collider's nearest hit, nearest first (ties as above).
  static std::vector<RaycastHit> RaycastAll(const Ray& ray, float maxDistance = kInfinity,
                                            int32_t layerMask = kAllLayers);
};

}  // namespace Platform::Engine
