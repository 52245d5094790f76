#include "config/config_main_port.h"

#include <memory>

#include "config/config_main.h"
#include "frame/ports/config_port.h"

namespace {

class ConfigMainPort final : public IConfigPort {
 public:
  bool ConfigReady() override { return ConfigMain::ready; }
  void ClearConfigAssetLoader() override {
    if (ConfigMain::instance != nullptr) ConfigMain::instance->ClearAssetLoader();
  }
};

}  // namespace

void InstallConfigPorts() { ConfigPort::Install(std::make_shared<ConfigMainPort>()); }

void UninstallConfigPorts() { ConfigPort::Reset(); }
