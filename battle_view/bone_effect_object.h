#pragma once

// BoneEffectObject: an effect carried by one bone of a unit's skeleton.
// It puts a bone follower (rotation not followed) on its own scene object
// when created and destroys it when removed; BindBone ties the follower to
// the bone with the view's offset.
//
// Threading: main thread only.

#include <string>

#include "base/lang/object.h"
#include "platform/engine/component.h"
#include "platform/engine/engine_object.h"

namespace CommonAI::Zone {
class LaunchEffect;
}
namespace Platform::Engine {
class ComponentRegistry;
}
namespace Platform::Skeleton {
class BoneFollower;
class SkeletonAnimation;
}  // namespace Platform::Skeleton
class BaseBattleObject;
class BaseRenderUnit;

class BoneEffectObject : public Platform::Engine::Behaviour {
 public:
  static void RegisterType(Platform::Engine::ComponentRegistry& registry);

  // Ties the follower to bone `name` of `skRender`; the follower stays
  // unbound when the skeleton has no such bone.
  void BindBone(BaseBattleObject* view,
                const Platform::Engine::Handle<Platform::Skeleton::SkeletonAnimation>& skRender,
                const std::string& name,
                const CommonLang::Ref<CommonAI::Zone::LaunchEffect>& effect);
  // The record's ScaleToBodySize; 0 without one.
  float EffectScale() const;
  const Platform::Engine::Handle<Platform::Skeleton::BoneFollower>& Follower() const noexcept {
    return follower;
  }

  std::string Key;
  bool IsDestroy = false;
  CommonLang::Ref<CommonAI::Zone::LaunchEffect> launchEffect;
  Platform::Engine::Handle<BaseRenderUnit> bindRender;
  BaseBattleObject* battleObject = nullptr;

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  Platform::Engine::Handle<Platform::Skeleton::BoneFollower> follower;
};
