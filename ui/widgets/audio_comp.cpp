/*
 * Finds the controls at creation and hooks their events at the start, each event leading to
 * PlayAudio. Sound name and audio manager are both looked up when the event fires, so a later
 * change of AudioName counts from the next event on.
 */
#include "ui/widgets/audio_comp.h"

#include "platform/engine/render/selectable.h"
#include "platform/engine/scene_object.h"
#include "ui/audio/audio_manager.h"

void AudioComp::OnCreate() {
  LifecycleComp::OnCreate();
  const Platform::Engine::SceneObject& object = GetSceneObject();
  _btn = object.GetComponent<Platform::Engine::Button>();
  _toggle = object.GetComponent<Platform::Engine::Toggle>();
  _input = object.GetComponent<Platform::Engine::InputField>();
}

void AudioComp::PlayAudio() const {
  if (AudioManager* manager = AudioManager::Instance()) manager->Play(AudioName);
}

void AudioComp::Start() {
  // Through a handle: the controls' events may outlive this component.
  const Platform::Engine::Handle<AudioComp> self = Platform::Engine::HandleOf(this);
  // An object may carry several of these controls; each one found gets its own listener, and an
  // empty handle skips its block.
  if (Platform::Engine::Button* button = _btn.Get())
    button->OnClick().AddListener([self] {
      if (self) self->PlayAudio();
    });
  if (Platform::Engine::Toggle* toggle = _toggle.Get())
    toggle->OnValueChanged().AddListener([self](bool) {
      if (self) self->PlayAudio();
    });
  if (Platform::Engine::InputField* input = _input.Get())
    input->OnSelect().AddListener([self] {
      if (self) self->PlayAudio();
    });
}
