#pragma once

// ActorBoneEffect: an effect kept on a bone of a unit's skeleton, at an
// offset and without turning with the bone. Home views attach effects
// with it.

#include <atomic>
#include <string>

#include "platform/engine/engine_object.h"
#include "platform/skeleton/bone_follower.h"

namespace Platform::Engine {
class ComponentRegistry;
}
namespace Platform::Skeleton {
class SkeletonAnimation;
}

class ActorBoneEffect final : public Platform::Skeleton::BoneFollower {
 public:
  // Follows `boneName` of `renderer` at the offset; not initialised (and
  // left in place) when the skeleton has no such bone.
  void BindBone(Platform::Engine::Handle<Platform::Skeleton::SkeletonAnimation> renderer,
                const std::string& boneName, float x, float y, float z);

  bool IsDestroy() const noexcept { return mIsDestroy.load(); }

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  std::atomic<bool> mIsDestroy{false};
};

// Registers the runtime's bone follower, ActorBoneEffect and
// SkelanBoneMountObject; nothing for types already registered.
void RegisterBoneFollowerComponents(Platform::Engine::ComponentRegistry& registry);
