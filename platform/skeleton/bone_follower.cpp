/*
 * Keeps an object on one bone of an animated skeleton. Initialize checks that the bone exists and
 * places the object at once; from then on LateUpdate repeats the placement through Follow. The
 * bone is read under the animation's lock, and the transforms are worked out after that lock is
 * released. The bone's index is cached, so names are searched again when the skeleton data or the
 * name changes.
 */
#include "platform/skeleton/bone_follower.h"

#include "base/math/math_wrapper.h"
#include "platform/engine/component_registry.h"
#include "platform/engine/placement_math.h"
#include "platform/engine/transform.h"
#include "platform/skeleton/skeleton.h"
#include "platform/skeleton/skeleton_data.h"
#include "platform/skeleton/skeleton_animation.h"

namespace Platform::Skeleton {

namespace {

// The bone the follower names, or null; the caller holds the animation's lock.
const Bone* BoneFollowerFind(SkeletonAnimation* animation, const std::string& name) {
  if (animation == nullptr || animation->IsSkeletonDestroyed()) return nullptr;
  const Skeleton* skeleton = animation->GetSkeleton();
  return skeleton != nullptr ? skeleton->FindBone(name) : nullptr;
}

}  // namespace

bool BoneFollower::HasBone() const {
  SkeletonAnimation* animation = skeletonRenderer.Get();
  if (animation == nullptr) return false;
  const auto lock = animation->Lock();
  return BoneFollowerFind(animation, boneName) != nullptr;
}

bool BoneFollower::Initialize() {
  // Follow returns early while mValid is false, so the flag has to be set before it is called.
  mValid = HasBone();
  if (!mValid) return false;
  Follow();
  return true;
}

void BoneFollower::Follow() {
  if (!mValid) return;
  SkeletonAnimation* animation = skeletonRenderer.Get();
  if (animation == nullptr) return;
  Engine::Vector3 local;
  float degrees = 0;
  {
    const auto lock = animation->Lock();
    const Skeleton* skeleton = animation->IsSkeletonDestroyed() ? nullptr : animation->GetSkeleton();
    const Bone* bone = skeleton != nullptr ? FindBone(*skeleton) : nullptr;
    if (bone == nullptr) return;
    // Copied out by value, because the bone pointer must not outlive the lock: Initialize(true) on
    // the animation replaces the whole skeleton.
    local = {bone->worldX + offset.x, bone->worldY + offset.y, offset.z};
    // Only a follower that turns with the bone needs its angle.
    if (followBoneRotation) degrees = CommonLang::MathAtan2F(bone->c, bone->a) * Engine::kRadToDeg;
  }
  const Engine::Transform& from = animation->GetTransform();
  Engine::Transform& self = GetTransform();
  // Straight into the follower's parent space: a mount under the unit that
  // also carries the skeleton needs only the transforms between them.
  self.SetLocalPosition(from.TransformPointInto(local, self.ParentOrNull()));
  // The angle is that of the bone's x axis, the pair (a, c): a = 0 and c = 1 give 90 degrees.
  if (followBoneRotation) self.SetRotation(from.GetRotation() * Engine::QuaternionFromEuler({0, 0, degrees}));
}

// Caches an index and not a pointer, since a rebuilt skeleton has a new bone array while the same
// data keeps the same order. A name that is not found is cached too, as -1.
const Bone* BoneFollower::FindBone(const Skeleton& skeleton) {
  const SkeletonData* data = skeleton.Data().get();
  if (data != mFoundIn.get() || boneName != mFoundName) {
    mFoundIn = skeleton.Data();
    mFoundName = boneName;
    mFoundIndex = data != nullptr ? data->FindBone(boneName) : -1;
  }
  const std::vector<Bone>& bones = skeleton.Bones();
  if (mFoundIndex < 0 || static_cast<size_t>(mFoundIndex) >= bones.size()) return nullptr;
  return &bones[static_cast<size_t>(mFoundIndex)];
}

void BoneFollower::LateUpdate() { Follow(); }

void RegisterBoneFollowerType(Engine::ComponentRegistry& registry) {
  if (registry.Of(typeid(BoneFollower)) == nullptr)
    registry.Register<BoneFollower, Engine::Behaviour>("BoneFollower", "Skeleton.BoneFollower");
}

}  // namespace Platform::Skeleton
