#pragma once

// IMapBasicLayer: the camera layer of a map view (MapBasicLayer), as the
// map frame and the map controllers reach it. The map view implements it;
// tests use a recording fake.
//
// Positions are view positions in map units. Each move or zoom calls its
// callback (when given) once it has finished.
//
// Threading: main thread only.

#include <cstdint>
#include <functional>

#include "platform/engine/engine_object.h"
#include "platform/engine/tween.h"

namespace Platform::Engine {
class SceneObject;
}

class IMapBasicLayer {
 public:
  using Callback = std::function<void()>;

  virtual ~IMapBasicLayer() = default;

  // Moves the camera to (x, y) over `frames` frames.
  virtual void MoveCameraByFrame(float x, float y, int32_t frames, Callback callback) = 0;
  // Moves the camera to (x, y) over `time` seconds with `ease`.
  virtual void MoveCameraByTween(float x, float y, float time, Callback callback,
                                 Platform::Engine::Ease ease) = 0;
  // Zooms to `toScale` (clamped into the layer's range) at `scaleSpeed`.
  virtual void CameraScaleTo(float toScale, float scaleSpeed, Callback callback) = 0;
  virtual void ScaleToNormal(bool isAct, float startScale) = 0;
  // The object the camera follows (bindObject); empty for none.
  virtual void SetBindObject(Platform::Engine::Handle<Platform::Engine::SceneObject> object) = 0;
};
