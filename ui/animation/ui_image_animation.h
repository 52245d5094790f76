#pragma once

// UIImageAnimation: flips the sprite of the object's UI image through the
// frames of one atlas at `Framerate` frames a second, looping or once with
// a finish callback (FrameFlip::Animation holds the shared part).
//
// The frame time is fixed when the component is created, so a later
// change of `Framerate` does not change the speed. At most one frame
// advances per engine frame; the time gathered past a frame carries over
// to the next. A rate of 0 never advances; a negative one advances every
// frame. A template sets `Framerate`, `isLoop`, `isSetSnap` and
// `atlasName`; list the image before this component.
//
// Threading: main thread only.

#include <functional>

#include "platform/engine/render/graphic.h"
#include "ui/animation/frame_flip_internal.h"

class UIImageAnimation : public FrameFlip::Animation<Platform::Engine::Image> {
 public:
  using Callback = std::function<void()>;

  // Run once when a pass that does not loop has ended.
  Callback playFinishCallback;
  float tempRate = 0;  // 1 / Framerate, fixed at creation

  // Plays the pass again from the first frame with `callback` (may be
  // empty) as its finish callback; the gathered time stays.
  void ReStart(Callback callback);

 protected:
  void OnSettingsRead() override;
  void Update() override;
};
