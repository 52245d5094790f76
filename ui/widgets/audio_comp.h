#pragma once

// AudioComp: plays its sound (AudioName, through the audio manager) when
// the button on its object is clicked, the toggle there changes either way
// or the text field there gains focus. The controls are found at creation
// and heard from the start on.
//
// Threading: main thread only.

#include <string>

#include "game_utils/lifecycle_comp.h"
#include "platform/engine/engine_object.h"

namespace Platform::Engine {
class Button;
class InputField;
class Toggle;
}  // namespace Platform::Engine

class AudioComp : public LifecycleComp {
 public:
  Platform::Engine::Handle<Platform::Engine::Button> _btn;
  Platform::Engine::Handle<Platform::Engine::Toggle> _toggle;
  Platform::Engine::Handle<Platform::Engine::InputField> _input;
  std::string AudioName;

 protected:
  void OnCreate() override;
  void Start() override;

 private:
  // Plays AudioName while an audio manager lives.
  void PlayAudio() const;
};
