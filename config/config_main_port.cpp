#include "config/config_main_port.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>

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
  // Without a loader component there is no load to start and none left.
  void StartGameLoading(std::function<void()> finishCallback) override {
    if (ConfigMain::instance != nullptr) ConfigMain::instance->StartGameLoading(std::move(finishCallback));
  }
  void StartLoadConfig() override {
    if (ConfigMain::instance != nullptr) ConfigMain::instance->StartLoadConfig();
  }
  int32_t LoadProgress() override {
    return ConfigMain::instance != nullptr ? ConfigMain::instance->LoadProgress() : 0;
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
