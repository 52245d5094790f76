/*
 * Connects three ports to the config code: loader state and requests go to ConfigMain, UI form
 * paths come from ConfigTools, and the local tables port gets a LocalTables. The two adapters
 * defined here hold no state and look up ConfigMain::instance when a call needs it, so they can be
 * installed before the component wakes and can outlive it.
 */
#include "config/config_main_port.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "config/config_main.h"
#include "config/config_params.h"
#include "config/config_tools.h"
#include "config/local_tables.h"
#include "frame/ports/config_port.h"
#include "resources/ports/local_tables_port.h"
#include "resources/ports/ui_resource_rows_port.h"

namespace {

class ConfigMainPort final : public IConfigPort {
 public:
  bool ConfigReady() override { return ConfigMain::ready; }
  void ClearConfigAssetLoader() override {
    if (ConfigMain::instance != nullptr) ConfigMain::instance->ClearAssetLoader();
  }
  // Without a loader component there is no load to start and none left.
  void StartGameLoading(std::function<void()> finishCallback) override {
    // With no component the callback is dropped without being run.
    if (ConfigMain::instance != nullptr) ConfigMain::instance->StartGameLoading(std::move(finishCallback));
  }
  void StartLoadConfig() override {
    if (ConfigMain::instance != nullptr) ConfigMain::instance->StartLoadConfig();
  }
  int32_t LoadProgress() override {
    return ConfigMain::instance != nullptr ? ConfigMain::instance->LoadProgress() : 0;
  }
};

// The UI form rows the scripts lend through ConfigTools.
class ConfigUiResourceRows final : public Resource::IUiResourceRows {
 public:
  std::optional<CommonLang::Str> FindUIPath(const std::string& uiName) const override {
    const auto row = ConfigTools::GetUIResourceConfigParam(CommonLang::Str(uiName));
    // Only a missing row gives nullopt; a row with an absent UIPath still gives a value, which
    // holds that absent text.
    if (row == nullptr) return std::nullopt;
    return row->UIPath;
  }
};

}  // namespace

void InstallConfigPorts() {
  ConfigPort::Install(std::make_shared<ConfigMainPort>());
  Resource::LocalTablesPort::Install(std::make_shared<LocalTables>());
  Resource::UiResourceRowsPort::Install(std::make_shared<ConfigUiResourceRows>());
}

void UninstallConfigPorts() {
  ConfigPort::Reset();
  Resource::LocalTablesPort::Install(nullptr);
  Resource::UiResourceRowsPort::Install(nullptr);
}
