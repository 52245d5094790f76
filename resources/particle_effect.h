#pragma once

// Tools::Pool::ParticleEffect: the component on a pooled UI particle
// effect. It finds the effect's particle systems and their materials,
// plays them (holding back the delayed ones until their delay has run out
// in frame time) and stops them. ParticleEffectPool lends and takes back
// the objects that carry it.
//
// Threading: main thread only.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "game_utils/lifecycle_comp.h"
#include "platform/engine/engine_object.h"

namespace Platform::Engine {
class Canvas;
class ComponentRegistry;
class Material;
class ParticleSystem;
class Transform;
}  // namespace Platform::Engine

namespace Tools::Pool {

class ParticleEffect : public LifecycleComp {
 public:
  using PlayCallback = std::function<void()>;

  // Registers "ParticleEffect" ("Tools.Pool.ParticleEffect").
  // REQUIRES: LifecycleComp is registered.
  static void RegisterType(Platform::Engine::ComponentRegistry& registry);

  // Plays the effect: nothing once destroyed or without systems. With
  // `setDelay`, every system with a start-delay multiplier above 0 has its
  // object switched off until the delay (the last such multiplier, in
  // seconds of frame time) has passed. `callback` is not used.
  void Play(const PlayCallback& callback, bool setDelay);
  // Stops every system with its children (nothing once destroyed or
  // without systems).
  void Stop();
  // Names the effect and collects its systems and materials; the mask
  // rectangle is not used.
  void SetParticleMask(std::string_view effectName, Platform::Engine::Transform* maskRectTrans);
  // Collects the particle systems of the object and its subtree (inactive
  // ones included) and adds each system's renderer material once.
  void GetMaskMaterialList();
  // Does nothing.
  void Dispose() override {}

  // The canvas of the nearest ancestor named "BottomLayer", "MiddleLayer"
  // or "TopLayer", looked up while none is known; null when none has one.
  Platform::Engine::Canvas* BelongToCanvas();

  std::string EffectName;
  std::vector<std::shared_ptr<Platform::Engine::Material>> maskMaterialList;
  std::vector<Platform::Engine::Handle<Platform::Engine::ParticleSystem>> particleSystemList;

  float DelayTime() const noexcept { return delayTime; }

 protected:
  void Update() override;

 private:
  Platform::Engine::Handle<Platform::Engine::Canvas> _belongToCanvas;
  float delayTime = 0;
};

}  // namespace Tools::Pool
