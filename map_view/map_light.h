#pragma once

// MapLight: shows the looped particle effect "Light" under a parent. It
// acts only on an effect it has; a failed load leaves it without one. The
// effect goes back to the shared effect pool when the light is destroyed.
//
// Threading: main thread only.

#include <cstdint>

#include "anim/effects/client_effect_comp.h"
#include "platform/engine/component.h"
#include "platform/engine/engine_object.h"

class MapLight : public Platform::Engine::Behaviour {
 public:
  static constexpr const char* kEffectName = "Light";
  static constexpr const char* kEffectPath = "Prefabs/Effect/Light";
  static constexpr const char* kSortingLayer = "MapSorting";

  void BindParent(Platform::Engine::Transform* parent);
  void SetOrder(int32_t order);
  void Show();
  void Hide();
  const EffectCompHandle& EffectComp() const noexcept { return effectComp; }

  bool IsDestroy = false;

 protected:
  void OnDestroy() override;

 private:
  Platform::Engine::Handle<Platform::Engine::Transform> parent;
  EffectCompHandle effectComp;
};
