#pragma once

// SelectedLayer: four pulsing arrows around the selected building's
// footprint, on the view's child "SelectedLayer" (children "Arrow_T",
// "Arrow_L", "Arrow_R", "Arrow_B"). At rest the arrows are inactive at
// scale Scale.
//
// Ownership: the host and the transform are not owned.
//
// Threading: main thread only.

#include <array>

#include "platform/engine/engine_object.h"
#include "platform/engine/placement.h"
#include "platform/engine/tween.h"

namespace Platform::Engine {
class Transform;
}

class ElementArea;
class HomeBuildingDE;
class HomeWorkerUnit;
class IHomePropHost;

class SelectedLayer {
 public:
  using Vector3 = Platform::Engine::Vector3;

  static constexpr Vector3 Scale{0.03f, 0.03f, 1};
  static constexpr float kPulseTime = 0.6f;
  // Arrows sit off the footprint's edges by the tile's half size over this.
  static constexpr float kEdgeOffset = 1.35f;

  SelectedLayer(IHomePropHost* mapObject, Platform::Engine::Transform* transform);
  SelectedLayer(const SelectedLayer&) = delete;
  SelectedLayer& operator=(const SelectedLayer&) = delete;
  ~SelectedLayer() { KillTween(); }

  // Earlier pulses are not stopped: callers hide the arrows first.
  void SetSelectedBuilding(HomeBuildingDE* buildingDE);
  void ShowArrows(const ElementArea& elementArea);
  void SyncPos(const ElementArea& elementArea) { ShowArrows(elementArea); }
  void HideSelectedBuilding();
  void HideArrows();
  // Stops the pulses where they are and puts the arrows back at rest scale.
  void KillTween();
  void SetSelectWorker(HomeWorkerUnit* /*workerUnit*/) {}
  // The view's "SelectedLayer" node.
  Platform::Engine::Transform* Transform() const noexcept { return transform; }

  Platform::Engine::Handle<Platform::Engine::Transform> arrow_T;
  Platform::Engine::Handle<Platform::Engine::Transform> arrow_L;
  Platform::Engine::Handle<Platform::Engine::Transform> arrow_R;
  Platform::Engine::Handle<Platform::Engine::Transform> arrow_B;

 private:
  Platform::Engine::TweenHandle Pulse(Platform::Engine::Transform* arrow, float start, float end);
  // The four arrows that still exist (null for gone ones), T, L, R, B.
  std::array<Platform::Engine::Transform*, 4> Arrows() const;

  IHomePropHost* mapObject = nullptr;
  Platform::Engine::Transform* transform = nullptr;
  Platform::Engine::TweenHandle tw_T, tw_L, tw_R, tw_B;
};
