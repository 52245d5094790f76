#pragma once

// MapBindEffect: one looped particle effect played under a parent with an
// offset and a scale, through the shared effect pool. Its sorting order
// is always 5 in "MapSorting", whatever a caller asks.
//
// Threading: main thread only.

#include <cstdint>
#include <string>

#include "anim/effects/client_effect_comp.h"
#include "platform/engine/component.h"
#include "platform/engine/engine_object.h"
#include "platform/engine/placement.h"

namespace Platform::Engine {
class ComponentRegistry;
class Transform;
}  // namespace Platform::Engine

class MapBindEffect : public Platform::Engine::Behaviour {
 public:
  using Vector3 = Platform::Engine::Vector3;

  static constexpr int32_t kEffectOrder = 5;

  // Registers the component as "MapBindEffect" ("Game.Map.MapBindEffect").
  static void RegisterType(Platform::Engine::ComponentRegistry& registry);

  // Stores `parent`; without an effect yet, plays `effectName` from
  // `filePath` under it, moved by the offset's x and y in world space and
  // scaled to `scale`. `show` is not used.
  void BindParent(Platform::Engine::Handle<Platform::Engine::Transform> parent,
                  const std::string& effectName, const std::string& filePath, const Vector3& scale,
                  const Vector3& offsetPos, bool show);
  // Order 5 of "MapSorting"; `order` is not used.
  void SetOrder(int32_t order);
  void Show();
  void Hide();

  const EffectCompHandle& EffectComp() const noexcept { return effectComp; }

  bool IsDestroy = false;

 protected:
  void OnDestroy() override { IsDestroy = true; }

 private:
  Platform::Engine::Handle<Platform::Engine::Transform> parent;
  EffectCompHandle effectComp;
};
