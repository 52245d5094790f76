#include "game_utils/transform_helper.h"

#include "platform/engine/placement_math.h"

namespace {

using Platform::Engine::Quaternion;
using Platform::Engine::Vector3;

Platform::Engine::Transform& HelperLive(Platform::Engine::Transform& transform) {
  if (transform.IsDestroyed()) Platform::Engine::ThrowAbsentObject(transform.GetInstanceID());
  return transform;
}

}  // namespace

void TransformHelper::SetPosition(Transform& parent, float x, float y, float z) {
  HelperLive(parent).SetPosition(Vector3{x, y, z});
}

void TransformHelper::SetLocalPosition(Transform& parent, float x, float y, float z) {
  HelperLive(parent).SetLocalPosition(Vector3{x, y, z});
}

void TransformHelper::SetScale(Transform& parent, float x, float y, float z) {
  HelperLive(parent).SetLocalScale(Vector3{x, y, z});
}

void TransformHelper::SetRotation(Transform& parent, float x, float y, float z) {
  // Degrees to radians with the engine's factor, for the radian builder:
  // the same rotation as the local form's.
  const Vector3 radians{x * Platform::Engine::kDegToRad, y * Platform::Engine::kDegToRad,
                        z * Platform::Engine::kDegToRad};
  HelperLive(parent).SetRotation(Platform::Engine::QuaternionFromEulerRadians(radians));
}

void TransformHelper::SetRotation(Transform& parent, float x, float y, float z, float w) {
  HelperLive(parent).SetRotation(Quaternion{x, y, z, w});
}

void TransformHelper::SetLocalRotation(Transform& parent, float x, float y, float z) {
  HelperLive(parent).SetLocalEulerAngles(Vector3{x, y, z});
}

void TransformHelper::SetLocalRotation(Transform& parent, float x, float y, float z, float w) {
  HelperLive(parent).SetLocalRotation(Quaternion{x, y, z, w});
}

void TransformHelper::SetDirection(Transform& parent, float direction) {
  HelperLive(parent).SetLocalEulerAngles(Vector3{0, 0, direction * Platform::Engine::kRadToDeg});
}

void TransformHelper::SetTransformPos(const TransformHandle& transform, float x, float y,
                                      float z) {
  if (Transform* t = transform.Get()) SetPosition(*t, x, y, z);
}

void TransformHelper::SetTransformLocalPos(const TransformHandle& transform, float x, float y,
                                           float z) {
  if (Transform* t = transform.Get()) SetLocalPosition(*t, x, y, z);
}

void TransformHelper::SetTransformScale(const TransformHandle& transform, float x, float y,
                                        float z) {
  if (Transform* t = transform.Get()) SetScale(*t, x, y, z);
}

void TransformHelper::SetTransformRotationAngle(const TransformHandle& transform, float x,
                                                float y, float z) {
  if (Transform* t = transform.Get()) SetRotation(*t, x, y, z);
}

void TransformHelper::SetTransformRotation(const TransformHandle& transform, float x, float y,
                                           float z) {
  if (Transform* t = transform.Get()) t->SetEulerAngles(Vector3{x, y, z});
}

void TransformHelper::SetTransformLocalRotation(const TransformHandle& transform, float x,
                                                float y, float z) {
  if (Transform* t = transform.Get()) SetLocalRotation(*t, x, y, z);
}

void TransformHelper::SetTransformDirection(const TransformHandle& transform, float direction) {
  if (Transform* t = transform.Get()) SetDirection(*t, direction);
}

void TransformHelper::SetTransformDegree(const TransformHandle& transform, float degree) {
  if (Transform* t = transform.Get()) t->SetLocalEulerAngles(Vector3{0, 0, degree});
}

bool TransformHelper::SameTransformPosition(const TransformHandle& transform, float x, float y) {
  const Vector3 position = transform->GetPosition();
  return position.x == x && position.y == y;
}
