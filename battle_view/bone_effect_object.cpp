/*
 * Keeps an effect's scene object on a skeleton bone through a follower component that Awake adds
 * and BindBone configures. EffectScale reads the launchEffect field, whereas BindBone takes
 * offsets from its own argument and does not set that field, so the caller has to.
 */
#include "battle_view/bone_effect_object.h"

#include "battle_view/base_battle_object.h"
#include "battle_view/base_render_unit.h"
#include "platform/engine/component_registry.h"
#include "platform/engine/runtime.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/transform.h"
#include "platform/skeleton/bone_follower.h"
#include "platform/skeleton/skeleton_animation.h"
#include "zone/data/launch_effect.h"

void BoneEffectObject::RegisterType(Platform::Engine::ComponentRegistry& registry) {
  Platform::Skeleton::RegisterBoneFollowerType(registry);
  registry.Register<BoneEffectObject, Platform::Engine::Behaviour>("BoneEffectObject",
                                                                   "Game.Battle.BoneEffectObject");
}

void BoneEffectObject::Awake() {
  follower = GetSceneObject().AddComponent<Platform::Skeleton::BoneFollower>();
  if (Platform::Skeleton::BoneFollower* f = follower.Get()) f->followBoneRotation = false;
}

void BoneEffectObject::OnDestroy() {
  IsDestroy = true;
  if (Platform::Skeleton::BoneFollower* f = follower.Get())
    f->GetSceneObject().GetRuntime().Destroy(f);
  follower = nullptr;
}

float BoneEffectObject::EffectScale() const {
  return launchEffect != nullptr ? launchEffect->ScaleToBodySize : 0;
}

void BoneEffectObject::BindBone(
    BaseBattleObject* view,
    const Platform::Engine::Handle<Platform::Skeleton::SkeletonAnimation>& skRender,
    const std::string& name, const CommonLang::Ref<CommonAI::Zone::LaunchEffect>& effect) {
  battleObject = view;
  // Runs before the follower and bone checks, so the effect is scaled even when it cannot be
  // bound.
  if (view != nullptr) view->InitEffectScaleBoneObject(this);
  Platform::Skeleton::BoneFollower* f = follower.Get();
  if (f == nullptr) return;
  f->skeletonRenderer = skRender;
  // The layer comes from the parent, so attach the object before binding.
  if (auto parent = GetTransform().GetParent())
    GetSceneObject().SetLayer(parent->GetSceneObject().GetLayer());
  f->boneName = name;
  // HasBone needs the renderer and name set above.
  if (!f->HasBone()) return;
  f->Initialize();
  // The view kind's offset scale; no offset without a view.
  const float s = view != nullptr ? view->Placement().offsetXY : 0.0f;
  if (effect == nullptr) return;
  // All three axes use offsetXY: with s = 0.5, an OffsetX of 20 becomes 10.
  f->offset = {effect->OffsetX * s, effect->OffsetY * s, effect->RealyOffsetZ * s};
}
