#include "config/config_main_port.h"

#include <memory>

#include "config/config_main.h"
#include "config/local_tables.h"
#include "frame/ports/config_port.h"
#include "resources/ports/local_tables_port.h"

namespace {

class ConfigMainPort final : public IConfigPort {
 public:
  bool ConfigReady() override { return ConfigMain::ready; }
  void ClearConfigAssetLoader() override {
    if (ConfigMain::instance != nullptr) ConfigMain::instance->ClearAssetLoader();
  }
};

}  // namespace

void InstallConfigPorts() {
  ConfigPort::Install(std::make_shared<ConfigMainPort>());
  Resource::LocalTablesPort::Install(std::make_shared<LocalTables>());
}

void UninstallConfigPorts() {
  ConfigPort::Reset();
  Resource::LocalTablesPort::Install(nullptr);
}
