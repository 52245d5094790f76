#pragma once

// HomeAtmosphereObject: a decoration or "mess" prop the script layer puts
// on the home map: its engine instance id, sorting order and logic cell,
// the effects played on it (scaled to the map's prop scale) and a fade of
// its sprite.
//
// Ownership: the effects are the effect pool's; they go back to it when
// the prop is disposed or destroyed.
//
// Threading: main thread only.

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "anim/effects/client_effect_comp.h"
#include "game_utils/lifecycle_comp.h"
#include "platform/engine/tween.h"

namespace Platform::Engine {
class ComponentRegistry;
}

class HomeAtmosphereObject : public LifecycleComp {
 public:
  using ObjectHandle = Platform::Engine::Handle<Platform::Engine::SceneObject>;

  // Effects on props are drawn at the reward box's scale.
  static constexpr float kEffectScale = 0.06f;

  static void RegisterType(Platform::Engine::ComponentRegistry& registry);

  // An effect listed already is ignored (and scaled once).
  void BindEffect(IClientEffectComp* effectComp);
  void DisposeEffect();
  // Fades the first sprite among the prop's children to `value`; nothing
  // (and no callback) without one.
  void DOFade(float value, float time, std::function<void()> callback);

  ObjectHandle Object() const;
  int32_t ItemSortingOrder() const noexcept { return SortingOrder; }
  const std::vector<EffectCompHandle>* EffectList() const noexcept { return effectList.get(); }

  int32_t InstanceId = 0;
  int32_t SortingOrder = 0;
  int32_t LogicPoint = 0;

 protected:
  void OnRemoved() override;

 private:
  std::unique_ptr<std::vector<EffectCompHandle>> effectList;
  Platform::Engine::TweenHandle fadeTween;
};
