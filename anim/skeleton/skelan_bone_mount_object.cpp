/*
 * Attaches an object to a named bone by filling in the follower's fields before initialising it.
 */
#include "anim/skeleton/skelan_bone_mount_object.h"

#include "platform/engine/scene_object.h"
#include "platform/skeleton/skeleton_animation.h"

void SkelanBoneMountObject::BindBone(Platform::Engine::Handle<Platform::Skeleton::SkeletonAnimation> renderer,
                                     const std::string& bone, bool followRotation) {
  skeletonRenderer = std::move(renderer);
  boneName = bone;
  if (Platform::Skeleton::SkeletonAnimation* animation = skeletonRenderer.Get())
    GetSceneObject().SetLayer(animation->GetSceneObject().GetLayer());
  // Asked only now, after the skeleton and the bone name have been set above.
  if (HasBone()) followBoneRotation = followRotation;
  Initialize();
}
