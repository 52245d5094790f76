/*
 * Looks up the four controls when the component starts and adds an empty listener to each one
 * found. The handles are therefore empty until Start has run. The listeners capture nothing, so
 * they need no handle back to this component.
 */
#include "ui/widgets/button_sound.h"

#include "platform/engine/render/selectable.h"
#include "platform/engine/scene_object.h"

void ButtonSound::Start() {
  const Platform::Engine::SceneObject& object = GetSceneObject();
  button = object.GetComponent<Platform::Engine::Button>();
  toggle = object.GetComponent<Platform::Engine::Toggle>();
  slider = object.GetComponent<Platform::Engine::Slider>();
  Input = object.GetComponent<Platform::Engine::InputField>();
  if (Input) Input->OnSelect().AddListener([] {});
  if (button) button->OnClick().AddListener([] {});
  if (toggle) toggle->OnValueChanged().AddListener([](bool) {});
  if (slider) slider->OnValueChanged().AddListener([](float) {});
}
