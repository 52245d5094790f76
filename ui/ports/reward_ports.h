#pragma once

// What the drop flights need of the map and the stage map, which sit above
// the UI: the map's UI root (parent of idle flights and effects), the map
// camera (start points are map-scene positions), and the stage-map object
// that started a flight, which the flights only keep.
//
// Nothing connected: no root (idle flights are scene roots) and no camera.
//
// Threading: main thread only.

#include <memory>

#include "platform/engine/engine_object.h"

class StageMapObject;

namespace Platform::Engine {
class Camera;
class Transform;
}  // namespace Platform::Engine

class RewardMapPort {
 public:
  RewardMapPort() = delete;

  static Platform::Engine::Transform* UIRoot() { return uiRoot.Get(); }
  static Platform::Engine::Camera* MapCamera() { return mapCamera.Get(); }
  static void Connect(Platform::Engine::Handle<Platform::Engine::Transform> root,
                      Platform::Engine::Handle<Platform::Engine::Camera> camera);
  static void Disconnect() { Connect({}, {}); }

 private:
  static inline Platform::Engine::Handle<Platform::Engine::Transform> uiRoot;
  static inline Platform::Engine::Handle<Platform::Engine::Camera> mapCamera;
};
