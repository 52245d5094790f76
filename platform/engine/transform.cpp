/*
 * Keeps the object tree linked and converts placements between local and world space. The sibling
 * lists come from the runtime, for children and roots alike, and reordering and reparenting both
 * edit the list that SiblingsOf returns. World values are not stored: points, rotations and
 * positions are worked out along the parent links at each call, so a change to an ancestor shows
 * in the next read.
 */
#include "platform/engine/transform.h"

#include <algorithm>

#include "base/lang/exceptions.h"
#include "platform/engine/placement_math.h"
#include "platform/engine/rect_transform.h"
#include "platform/engine/runtime.h"
#include "platform/engine/scene_object.h"

namespace Platform::Engine {

Handle<Transform> Transform::GetParent() const {
  return HandleOf(mParent);
}

Handle<Transform> Transform::GetChild(int32_t index) const {
  if (index < 0 || index >= ChildCount())
    throw CommonLang::ArgumentOutOfRangeException("index", "The child index is out of range.");
  return HandleOf(mChildren[static_cast<size_t>(index)]);
}

Handle<Transform> Transform::Find(std::string_view name) const {
  for (Transform* child : mChildren)
    if (child->GetSceneObject().GetName() == name) return HandleOf(child);
  return {};
}

int32_t Transform::GetSiblingIndex() const {
  const std::vector<Transform*>& siblings = GetSceneObject().GetRuntime().SiblingsOf(*this);
  const auto found = std::find(siblings.begin(), siblings.end(), this);
  return found == siblings.end() ? 0 : static_cast<int32_t>(found - siblings.begin());
}

void Transform::SetSiblingIndex(int32_t index) {
  std::vector<Transform*>& siblings = GetSceneObject().GetRuntime().SiblingsOf(*this);
  const auto found = std::find(siblings.begin(), siblings.end(), this);
  if (found == siblings.end()) return;  // destroyed: in no list
  siblings.erase(found);
  const int32_t last = static_cast<int32_t>(siblings.size());
  // index counts positions after the removal. Moving A to 2 in A, B, C leaves B, C with last 2,
  // and A goes in at the end.
  siblings.insert(siblings.begin() + std::clamp(index, 0, last), this);
}

void Transform::SetParent(Transform* parent) {
  if (parent == mParent) return;
  SceneObject& self = GetSceneObject();
  if (self.mDestroyed || self.mDestroying)
    throw CommonLang::InvalidOperationException("Cannot move a destroyed object.");
  if (parent != nullptr) {
    const SceneObject& target = parent->GetSceneObject();
    if (target.mDestroyed || target.mDestroying)
      throw CommonLang::ArgumentException("The new parent is destroyed.", "parent");
    // Without this test the parent links could form a loop, and a walk up to the root would never
    // end.
    if (parent->IsChildOf(*this))
      throw CommonLang::ArgumentException(
          "An object cannot become a child of itself or of its subtree.", "parent");
  }
  Runtime& engine = self.GetRuntime();
  const auto move = [&] {
    engine.ChangeActive(self, [&] {
      // SiblingsOf goes by the current mParent, so the old list must be fetched and edited before
      // the link changes, and the new list fetched after it.
      std::vector<Transform*>& from = engine.SiblingsOf(*this);
      from.erase(std::find(from.begin(), from.end(), this));
      mParent = parent;
      engine.SiblingsOf(*this).push_back(this);
    });
  };
  if (auto* rect = dynamic_cast<RectTransform*>(this))
    rect->KeepAnchorsAcross(move);
  else
    move();
}

bool Transform::IsChildOf(const Transform& ancestor) const {
  for (const Transform* t = this; t != nullptr; t = t->mParent)
    if (t == &ancestor) return true;
  return false;
}

Vector3 Transform::GetLocalEulerAngles() const noexcept {
  return EulerFromQuaternion(mLocalRotation);
}

void Transform::SetLocalEulerAngles(const Vector3& degrees) noexcept {
  mLocalRotation = QuaternionFromEuler(degrees);
}

Vector3 Transform::GetPosition() const noexcept {
  return mParent == nullptr ? mLocalPosition : mParent->TransformPoint(mLocalPosition);
}

void Transform::SetPosition(const Vector3& position) noexcept {
  mLocalPosition = mParent == nullptr ? position : mParent->InverseTransformPoint(position);
}

Quaternion Transform::GetRotation() const noexcept {
  Quaternion rotation = Normalize(mLocalRotation);
  // Each ancestor's rotation goes on the left, so it is applied after those below it.
  for (const Transform* t = mParent; t != nullptr; t = t->mParent)
    rotation = Normalize(t->mLocalRotation) * rotation;
  return rotation;
}

void Transform::SetRotation(const Quaternion& rotation) noexcept {
  // Cancels the parent's world rotation, so the product in GetRotation gives the requested turn
  // back.
  mLocalRotation = mParent == nullptr ? rotation : Inverse(mParent->GetRotation()) * rotation;
}

Vector3 Transform::GetEulerAngles() const noexcept {
  return EulerFromQuaternion(GetRotation());
}

void Transform::SetEulerAngles(const Vector3& degrees) noexcept {
  SetRotation(QuaternionFromEuler(degrees));
}

Vector3 Transform::TransformPoint(const Vector3& point) const noexcept {
  Vector3 p = point;
  for (const Transform* t = this; t != nullptr; t = t->mParent)
    p = t->mLocalPosition + Normalize(t->mLocalRotation) * Scale(t->mLocalScale, p);
  return p;
}

Vector3 Transform::TransformPointInto(const Vector3& point, const Transform* space) const noexcept {
  Vector3 p = point;
  for (const Transform* t = this; t != nullptr; t = t->mParent) {
    // Tested before the step is applied: p is at this moment in t's own space. If space is this
    // transform, the point comes back unchanged.
    if (t == space) return p;
    p = t->mLocalPosition + Normalize(t->mLocalRotation) * Scale(t->mLocalScale, p);
  }
  return space == nullptr ? p : space->InverseTransformPoint(p);
}

Vector3 Transform::InverseTransformPoint(const Vector3& point) const noexcept {
  // Undone from the root down, the reverse of TransformPoint's order.
  const Vector3 p = mParent == nullptr ? point : mParent->InverseTransformPoint(point);
  // Takes off position, rotation and scale in that order. With position 10 and scale 2, point 3
  // goes out as 2 * 3 + 10 = 16 and comes back as (16 - 10) / 2 = 3.
  return InverseScale(Inverse(Normalize(mLocalRotation)) * (p - mLocalPosition), mLocalScale);
}

}  // namespace Platform::Engine
