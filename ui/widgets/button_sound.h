#pragma once

// ButtonSound: holds the sound id of its control and, from its start on,
// listens to the events of the button, toggle, slider and text field on
// its object. Its listeners play nothing: the sound is AudioComp's job,
// and scripts read SoundID.
//
// Threading: main thread only.

#include <string>

#include "platform/engine/component.h"
#include "platform/engine/engine_object.h"

namespace Platform::Engine {
class Button;
class InputField;
class Slider;
class Toggle;
}  // namespace Platform::Engine

class ButtonSound : public Platform::Engine::Behaviour {
 public:
  std::string SoundID = "Sfx_Btn_Click_Common";
  Platform::Engine::Handle<Platform::Engine::Button> button;
  Platform::Engine::Handle<Platform::Engine::Toggle> toggle;
  Platform::Engine::Handle<Platform::Engine::Slider> slider;
  Platform::Engine::Handle<Platform::Engine::InputField> Input;

 protected:
  void Start() override;
};
