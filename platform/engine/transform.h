#pragma once

// Transform: the place of a scene object in the hierarchy. Every object has
// exactly one, made with it as its first component; it cannot be added,
// removed or destroyed on its own.
//
// Children keep an order (the sibling index); root objects keep theirs in
// the engine. Moving an object (SetParent) can change whether it and its
// subtree are active in the hierarchy, with the callbacks that follow.
//
// Placement is stored local (position, rotation, scale relative to the
// parent), as given. World values are derived through the parent chain:
// a point of this object's space reaches the world through its own local
// scale, rotation and position, then its parent's, up to the root.
// Setting a world value stores the local one that gives it under the
// parent as it is now. In world math a rotation counts as its normalised
// direction (a zero quaternion as the identity); an axis of zero scale
// flattens, and reading back through it gives zero on that axis.
//
// Threading: main thread only.

#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/placement.h"

namespace Platform::Engine {

class Transform : public Component {
 public:
  // Returns the parent's transform; empty for a root object.
  Handle<Transform> GetParent() const;
  // The parent for a moment's use (no handle made); null for a root.
  const Transform* ParentOrNull() const noexcept { return mParent; }
  int32_t ChildCount() const noexcept { return static_cast<int32_t>(mChildren.size()); }
  // Throws CommonLang::ArgumentOutOfRangeException unless 0 <= index < ChildCount().
  Handle<Transform> GetChild(int32_t index) const;
  // Returns the first direct child named `name`, by sibling order; empty
  // when there is none.
  Handle<Transform> Find(std::string_view name) const;
  // Returns the index among the parent's children (or among the roots).
  int32_t GetSiblingIndex() const;
  // Moves this object to `index` among its siblings, clamped to the range.
  void SetSiblingIndex(int32_t index);
  // Makes this object the last child of `parent`, or a root for null;
  // nothing when `parent` is its parent already. The local placement
  // values stay as they are (for a RectTransform: its anchored position
  // and those of the rectangles below it).
  // Throws CommonLang::ArgumentException when `parent` is this object or
  // below it, or is destroyed or being destroyed.
  void SetParent(Transform* parent);
  // Returns true iff `ancestor` is this transform or above it.
  bool IsChildOf(const Transform& ancestor) const;

  // Local placement; (0, 0, 0), the identity rotation and (1, 1, 1) for a
  // new object.
  const Vector3& GetLocalPosition() const noexcept { return mLocalPosition; }
  void SetLocalPosition(const Vector3& position) noexcept { mLocalPosition = position; }
  const Quaternion& GetLocalRotation() const noexcept { return mLocalRotation; }
  void SetLocalRotation(const Quaternion& rotation) noexcept { mLocalRotation = rotation; }
  const Vector3& GetLocalScale() const noexcept { return mLocalScale; }
  void SetLocalScale(const Vector3& scale) noexcept { mLocalScale = scale; }
  // Local rotation as Euler angles in degrees (placement_math.h).
  Vector3 GetLocalEulerAngles() const noexcept;
  void SetLocalEulerAngles(const Vector3& degrees) noexcept;

  // World placement.
  Vector3 GetPosition() const noexcept;
  void SetPosition(const Vector3& position) noexcept;
  Quaternion GetRotation() const noexcept;
  void SetRotation(const Quaternion& rotation) noexcept;
  Vector3 GetEulerAngles() const noexcept;
  void SetEulerAngles(const Vector3& degrees) noexcept;

  // Returns `point`, given in this object's space, in world space.
  Vector3 TransformPoint(const Vector3& point) const noexcept;
  // Returns the world `point` in this object's space.
  Vector3 InverseTransformPoint(const Vector3& point) const noexcept;
  // `point`, local to this transform, in the local space of `space` (the
  // world for null): the same as space->InverseTransformPoint(
  // TransformPoint(point)), but when `space` is above this transform only
  // the transforms between the two are applied.
  Vector3 TransformPointInto(const Vector3& point, const Transform* space) const noexcept;

 protected:
  Transform() = default;

 private:
  friend class Runtime;
  friend class SceneObject;
  friend class RectTransform;

  Transform* mParent = nullptr;
  std::vector<Transform*> mChildren;  // the engine frees children first
  Vector3 mLocalPosition;
  Quaternion mLocalRotation;
  Vector3 mLocalScale{1, 1, 1};
};

}  // namespace Platform::Engine
