#include "ui/ui_ports.h"

#include <memory>
#include <string>

#include "ui/audio/audio_manager.h"
#include "ui/panels/float_text.h"
#include "ui/ports/ui_sound_port.h"

namespace {

class UiAudioSoundPort final : public IUISoundPort {
 public:
  void Play(const std::string& soundName) override {
    if (AudioManager* audio = AudioManager::Instance()) audio->Play(soundName);
  }
};

}  // namespace

void InstallUiPorts() {
  InstallFloatTextPort();
  UISoundPort::Install(std::make_shared<UiAudioSoundPort>());
}
