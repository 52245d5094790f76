#include "ui/ui_ports.h"

#include <memory>
#include <string>

#include "frame/ports/main_panel_port.h"
#include "frame/ports/ui_tools_port.h"
#include "resources/ports/boot_services_port.h"
#include "ui/audio/audio_manager.h"
#include "ui/manager/ui_manager.h"
#include "ui/manager/ui_tools.h"
#include "ui/panels/float_text.h"
#include "ui/panels/ui_main_panel.h"
#include "ui/ports/ui_sound_port.h"

namespace {

class UiAudioSoundPort final : public IUISoundPort {
 public:
  void Play(const std::string& soundName) override {
    if (AudioManager* audio = AudioManager::Instance()) audio->Play(soundName);
  }
};

// The resource boot's config-success notice reaches the running form
// manager. The animation pools it also asks for stay the default's until
// the animation layer exists.
class UiBootServices final : public Resource::IBootServices {
 public:
  void UIManagerConfigLoadSuccess() override {
    if (UIManager* manager = UIManager::Existing()) manager->ConfigLoadSuccess();
  }
};

}  // namespace

void InstallUiPorts() {
  InstallFloatTextPort();
  UISoundPort::Install(std::make_shared<UiAudioSoundPort>());
  MainPanelPort::Install(UI_MainPanel::NewPort());
  UIToolsPort::Install(UITools::NewPort());
  Resource::BootServicesPort::Install(std::make_shared<UiBootServices>());
}
