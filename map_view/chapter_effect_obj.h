#pragma once

// ChapterEffectObj: the component on a chapter effect's object: the cell
// it marks, its pool key, and whether it lies in the view area and is
// allowed by the camera layer; it renders only when both hold.
//
// Threading: main thread, except IsInViewArea, which the view-sync pass
// may run off it (the flags and the cell are atomic).

#include <atomic>
#include <cstdint>

#include "anim/effects/client_effect_comp.h"
#include "platform/engine/component.h"

namespace Platform::Engine {
class ComponentRegistry;
}

class ViewArea;

class ChapterEffectObj : public Platform::Engine::Behaviour {
 public:
  // Registers "ChapterEffectObj" ("Game.Map.ChapterEffectObj").
  static void RegisterType(Platform::Engine::ComponentRegistry& registry);

  void SetSortingOrder(int32_t order);
  void OnVisible(bool v);
  // Valid area: in view iff it holds Point, rendering iff also allowed;
  // invalid: out of view and hidden.
  void OnSyncViewArea(ViewArea& viewArea);
  // Stores whether `area` holds Point (false for an invalid one) and
  // returns that together with the camera-layer flag.
  bool IsInViewArea(ViewArea& area);
  void OnCameraLayerVisible(bool visible);
  void OnRecover();

  bool InView() const noexcept { return isInViewArea; }
  bool InCameraLayer() const noexcept { return isInCameraLayer; }

  bool IsDestroy = false;
  int32_t Key = 0;
  EffectCompHandle EffectComp;
  std::atomic<int32_t> Point{-1};

 protected:
  void OnDestroy() override;

 private:
  std::atomic<bool> isInViewArea{false};
  std::atomic<bool> isInCameraLayer{false};
};
