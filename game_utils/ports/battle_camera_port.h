#pragma once

// BattleCameraPort: the camera that draws the battle scene, which the
// battle flow installs when it builds the battle view. Empty until then;
// battle positions cannot be projected without it.
//
// Threading: main thread only.

#include "platform/engine/camera.h"
#include "platform/engine/engine_object.h"

class BattleCameraPort {
 public:
  BattleCameraPort() = delete;

  static inline Platform::Engine::Handle<Platform::Engine::Camera> BattleCamera;

  static void Reset() noexcept { BattleCamera = nullptr; }
};
