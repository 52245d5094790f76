/*
 * Ties an effect to a skeleton bone and registers the component types that follow bones.
 */
#include "anim/skeleton/actor_bone_effect.h"

#include "anim/skeleton/skelan_bone_mount_object.h"
#include "platform/engine/component_registry.h"

void ActorBoneEffect::BindBone(Platform::Engine::Handle<Platform::Skeleton::SkeletonAnimation> renderer,
                               const std::string& bone, float x, float y, float z) {
  skeletonRenderer = std::move(renderer);
  boneName = bone;
  offset = {x, y, z};
  // Comes last because initialisation depends on the skeleton and bone name stored above.
  Initialize();
}

void ActorBoneEffect::Awake() { followBoneRotation = false; }

// The flag is atomic, so IsDestroy can be polled without a lock; nothing here sets it back.
void ActorBoneEffect::OnDestroy() { mIsDestroy.store(true); }

void RegisterBoneFollowerComponents(Platform::Engine::ComponentRegistry& registry) {
  // The base type goes first, since both registrations below name it as their base.
  Platform::Skeleton::RegisterBoneFollowerType(registry);
  if (registry.Of(typeid(ActorBoneEffect)) == nullptr)
    registry.Register<ActorBoneEffect, Platform::Skeleton::BoneFollower>("ActorBoneEffect", "Game.ActorBoneEffect");
  if (registry.Of(typeid(SkelanBoneMountObject)) == nullptr)
    registry.Register<SkelanBoneMountObject, Platform::Skeleton::BoneFollower>("SkelanBoneMountObject",
                                                                             "Game.SkelanBoneMountObject");
}
