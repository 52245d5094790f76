#pragma once

// The world cameras that the position helpers project with, each installed
// by the subsystem that builds its view: MapCameraPort::MapCamera, the
// camera that draws the maps (the map frame), and
// BattleCameraPort::BattleCamera, the camera that draws the battle scene
// (the battle flow). Both are empty until then; positions of that world
// cannot be projected without its camera.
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

class BattleCameraPort {
 public:
  BattleCameraPort() = delete;

  static inline Platform::Engine::Handle<Platform::Engine::Camera> BattleCamera;

  static void Reset() noexcept { BattleCamera = nullptr; }
};
