#pragma once

// RenderSpellEffect: one shown battle effect, as the effect object keeps
// it. This is the small form the battle views and render units need now
// (its record, binding, life and state); the next issue completes it with
// the effect instance and its animation.
//
// Threading: main thread only.

#include <cstdint>

#include "base/lang/object.h"
#include "platform/engine/engine_object.h"

namespace CommonAI::Zone {
class LaunchEffect;
}
namespace Platform::Engine {
class SceneObject;
}
class BaseBattleObject;
class RenderBase;

class RenderSpellEffect {
 public:
  // Life 0 or less: endless.
  RenderSpellEffect(BaseBattleObject* battleObject, const CommonLang::Ref<CommonAI::Zone::LaunchEffect>& launchEffect,
                    float lifeSeconds);

  // Ages the effect by `detalMS` seconds (sic: seconds); true once its
  // life has run out. Paused effects do not age.
  bool UpdateAnimation(float detalMS);
  void AddLifeMS(int32_t lifeMS);
  void DestroyEffect();
  void SetTimeScale(float scale) { timeScale = scale; }
  void SetPause(bool value) { pause = value; }
  // Asks the view to place the effect again.
  void SyncPos();
  void SetLaunchEffect(BaseBattleObject* view, const CommonLang::Ref<CommonAI::Zone::LaunchEffect>& effect);
  const CommonLang::Ref<CommonAI::Zone::LaunchEffect>& LaunchEffect() const noexcept { return launchEffect; }

  BaseBattleObject* battleObject = nullptr;
  CommonLang::Ref<CommonAI::Zone::LaunchEffect> launchEffect;
  // The effect's scene object; may be empty in this form.
  Platform::Engine::Handle<Platform::Engine::SceneObject> effectObj;
  // The render the effect follows; null when not bound.
  Platform::Engine::Handle<RenderBase> bindRender;
  uint32_t targetId = 0;
  int32_t buffTemplateId = 0;
  bool ignoralUnitDead = false;
  // 1 or -1.
  float face = 1;
  // The effect's animation kind (1: particles).
  int32_t animationType = 0;
  float lifeTime = 0;
  float timeScale = 1;
  bool pause = false;
  bool isValid = true;
  bool isDestroy = false;
};
