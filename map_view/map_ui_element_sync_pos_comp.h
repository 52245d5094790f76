#pragma once

// MapUIElementSyncPosComp: keeps a UI element on the screen position of a
// map point (fixed mode) or of a map scene object (object mode), relative
// to the screen centre, and scales it with the map camera's zoom: 1 up to
// size 1.5, 0.6 from size 2.8, linear (-0.43 a unit) between, kept within
// [0.6, 1]. The scripts put it on their elements.
//
// Threading: main thread only.

#include <cstdint>
#include <functional>

#include "game_utils/lifecycle_comp.h"
#include "platform/engine/engine_object.h"
#include "platform/engine/placement.h"

namespace Platform::Engine {
class ComponentRegistry;
}

class MapUIElementSyncPosComp : public LifecycleComp {
 public:
  using Vector3 = Platform::Engine::Vector3;
  using SyncPosCallback = std::function<void()>;

  static constexpr int32_t kBindFixed = 1;
  static constexpr int32_t kBindObject = 2;
  static constexpr float MinScale = 0.6f;
  static constexpr float MaxScale = 1.0f;
  static constexpr float MinCameraSize = 1.5f;
  static constexpr float MaxCameraSize = 2.8f;

  // Registers "MapUIElementSyncPosComp" ("Game.Map.MapUIElementSyncPosComp").
  static void RegisterType(Platform::Engine::ComponentRegistry& registry);

  // Fixed mode from the next frame on; the offsets are kept but not used.
  void StartSyncPosByPos(const Vector3& fixedPos, float offsetX, float offsetY);
  // Object mode: placed and scaled at once, then `syncPosCallback` (when
  // given).
  void StartSyncPosByObj(Platform::Engine::Handle<LifecycleComp> bindObj, float offsetX,
                         float offsetY, const SyncPosCallback& syncPosCallback);
  void CancelSyncPos() { startSync = false; }
  void Dispose() override;

  // Places the element over its point; nothing in object mode without a
  // live object.
  void SyncPos();
  // BindScale for the map camera's size.
  void GetScale();
  // The scale for a camera size.
  static float ScaleForSize(float size);

  int32_t bindType = 0;
  bool startSync = false;
  float OffsetX = 0;
  float OffsetY = 0;
  Vector3 FixedPos;
  Platform::Engine::Handle<LifecycleComp> TargetObj;
  Vector3 TargetPos;
  Vector3 BindPos;
  float LastOrthographicSize = 0;
  float BindScale = 1;

 protected:
  void Update() override;
};
