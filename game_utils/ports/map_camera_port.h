#pragma once

// MapCameraPort: the camera that draws the maps, which the map frame
// installs when it builds the map view. Empty until then; map positions
// cannot be projected without it.
//
// Threading: main thread only.

#include "platform/engine/camera.h"
#include "platform/engine/engine_object.h"

class MapCameraPort {
 public:
  MapCameraPort() = delete;

  static inline Platform::Engine::Handle<Platform::Engine::Camera> MapCamera;

  static void Reset() noexcept { MapCamera = nullptr; }
};
