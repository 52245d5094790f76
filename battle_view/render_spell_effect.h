#pragma once

// RenderSpellEffect: one shown battle effect, an engine component on the
// effect instance's scene object. The effect object makes it, keeps it in
// its lists and counts its life down once per view step; the component
// itself steps the effect animation every frame, follows the render it is
// bound to and hides with it.
//
// Life is kept on the animation in seconds and counted in view time (the
// fixed step, whatever the time scale).
//
// Threading: main thread only.

#include <cstdint>
#include <memory>

#include "base/lang/object.h"
#include "platform/engine/component.h"
#include "platform/engine/engine_object.h"

namespace CommonAI::Zone {
class LaunchEffect;
}
namespace Platform::Engine {
class ComponentRegistry;
}
class BaseBattleObject;
class ClientBattleEffectResComp;
class RenderBase;
class SpellEffectAnimation;

class RenderSpellEffect : public Platform::Engine::Behaviour {
 public:
  using LaunchEffectRef = CommonLang::Ref<CommonAI::Zone::LaunchEffect>;

  static void RegisterType(Platform::Engine::ComponentRegistry& registry);

  // Counts the life down by `detalMS` seconds (sic: seconds); true once it
  // has run out. A paused animation does not age.
  bool UpdateAnimation(float detalMS);
  // A buff's life was extended.
  void AddLifeMS(int32_t lifeMS);
  // Stops the sound and hands the instance back (pool, else loader).
  void DestroyEffect();
  void SetTimeScale(float timeScale);
  // Asks the view to place the effect again.
  void SyncPos();
  void SetLaunchEffect(BaseBattleObject* view, const LaunchEffectRef& effect);

  const LaunchEffectRef& LaunchEffect() const noexcept { return launchEffect; }
  const Platform::Engine::Handle<ClientBattleEffectResComp>& ResComp() const noexcept {
    return resComp;
  }
  // The life left on the animation, seconds; 0 without one.
  float LifeTime() const;

  bool isDestroy = false;
  LaunchEffectRef launchEffect;
  std::shared_ptr<SpellEffectAnimation> EffectAnimation;
  bool isValid = true;
  bool ignoralUnitDead = false;
  // 1, or -1 when mirrored to follow a unit facing left.
  int32_t face = 1;
  // The render whose position the effect follows every frame.
  Platform::Engine::Handle<RenderBase> bindRender;
  // While this render is paused the effect does not update.
  Platform::Engine::Handle<RenderBase> launcherRender;
  uint32_t targetId = 0;
  int32_t buffTemplateId = 0;
  BaseBattleObject* battleObject = nullptr;
  Platform::Engine::Handle<ClientBattleEffectResComp> resComp;

 protected:
  void Awake() override;
  void Update() override;
  void OnDestroy() override;
};
