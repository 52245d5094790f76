#pragma once

// MapCameraControl: plays tweened camera moves with update and completion
// hooks. A move is refused while MoveOnlyOnePlaying is set and swallowed
// (reported as played) while one is marked playing; nothing here clears
// PlayingMove, its owner does. Zooms are not played.
//
// Threading: main thread only.

#include <cstdint>
#include <functional>
#include <vector>

#include "map/frame/map_main_slots.h"
#include "platform/engine/tween.h"

class MapCameraControl {
 public:
  using Handler = std::function<void()>;
  using Ease = Platform::Engine::Ease;

  MapCameraControl() = default;
  // Kills the moves still playing (their hooks reach this object).
  ~MapCameraControl();
  MapCameraControl(const MapCameraControl&) = delete;
  MapCameraControl& operator=(const MapCameraControl&) = delete;

  // Hooks, called on each step and at the end of a move (or zoom).
  Handler CameraMoveUpdateHandler;
  Handler CameraScaleUpdateHandler;
  Handler CameraMoveCompletedHandler;
  Handler CameraScaleCompletedHandler;
  bool PlayingMove = false;
  bool MoveOnlyOnePlaying = false;
  bool PlayingScale = false;

  // Distance from the map camera to (x, y); 0 without a camera.
  float DistanceWithCameraPos(float x, float y) const;
  // `size` − the camera size.
  float DistanceWithCameraSize(float size) const;

  // False while MoveOnlyOnePlaying; true, doing nothing, while
  // PlayingMove. Otherwise stores both hooks, tweens the map camera to
  // (x, y, 0) over `time` with `ease`, joins the tween to the sequence,
  // marks the move playing and returns true; false without a map camera.
  // `mapObject` and `onlyOne` are not used.
  bool PlayCameraMoveTo(const MapViewObjectHandle& mapObject, float x, float y, float time,
                        Ease ease, Handler updateAct, Handler finishAct, bool onlyOne);
  // Does nothing.
  void PlayCameraScaleTo(const MapViewObjectHandle& mapObject, float size, float time, Ease ease,
                         Handler updateAct, Handler finishAct);

  // The tweens joined so far that have not ended.
  const std::vector<Platform::Engine::TweenHandle>& Sequence() const noexcept {
    return cameraPlaySequence;
  }

 private:
  std::vector<Platform::Engine::TweenHandle> cameraPlaySequence;
};
