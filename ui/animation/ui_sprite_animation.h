#pragma once

// UISpriteAnimation: UIImageAnimation's twin for a sprite renderer in the
// scene. It has no finish callback (a finished pass just stops) and never
// resizes (`isSetSnap` is kept for the editor); its frame time is
// 1 / `Framerate` taken afresh every frame, so a change of `Framerate`
// shows at once. Params as UIImageAnimation's.
//
// Threading: main thread only.

#include "platform/engine/render/renderer.h"
#include "ui/animation/frame_flip_internal.h"

class UISpriteAnimation : public FrameFlip::Animation<Platform::Engine::SpriteRenderer> {
 public:
  // Plays again from the first frame.
  void ReStart() { curIndex = 0; }

 protected:
  void Update() override;
};
