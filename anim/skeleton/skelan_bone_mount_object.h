#pragma once

// SkelanBoneMountObject: an object mounted on a bone of a unit's skeleton,
// drawn on the skeleton object's layer. Battle views mount objects with
// it.

#include <string>

#include "platform/engine/engine_object.h"
#include "platform/skeleton/bone_follower.h"

namespace Platform::Skeleton {
class SkeletonAnimation;
}

class SkelanBoneMountObject final : public Platform::Skeleton::BoneFollower {
 public:
  // Follows `boneName` of `renderer`, turning with it when
  // `followBoneRotation`; its object takes the renderer object's layer
  // either way. Not initialised (and left in place) without that bone.
  void BindBone(Platform::Engine::Handle<Platform::Skeleton::SkeletonAnimation> renderer,
                const std::string& boneName, bool followBoneRotation);
};
