#pragma once

// OnceAnimatorComp: plays, on request, the state its object's animator
// starts in, once, and reports the end. When created it notes layer 0's
// state and switches the animator off; Play switches it on and starts the
// state from its beginning; the first frame that finds layer 0 played
// through runs HandlerPlayFinish, switches the animator off and clears the
// handler (so each play reports only when the handler was set again).
// Without an animator every call does nothing.
//
// Threading: main thread only.

#include <cstdint>
#include <functional>

#include "platform/engine/component.h"
#include "platform/engine/engine_object.h"

namespace Platform::Engine {
class Animator;
}

class OnceAnimatorComp : public Platform::Engine::Behaviour {
 public:
  using PlayFinishHandler = std::function<void()>;

  int32_t animationNameHash = 0;  // full-path hash of the state to play
  Platform::Engine::Handle<Platform::Engine::Animator> animator;
  PlayFinishHandler HandlerPlayFinish;

  void Play();
  // Switches the animator off and forgets the handler.
  void Close();
  void SetTimeScale(float timeScale);

 protected:
  void Awake() override;
  void Update() override;
};
