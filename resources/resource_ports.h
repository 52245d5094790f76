#pragma once

// Connects the resource layer to the ports of the layers below it: the
// utilities' despawn (GameUtils::ResourceDespawnPort) goes to
// LegacyResourceManager::Despawn, and the Lua environment reads its script texts
// through a LegacyAssetLoader (frame/ports/lua_asset_loader.h).
//
// Threading: install and uninstall on the main thread, before and after
// the frames that use them.

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "frame/ports/lua_asset_loader.h"
#include "resources/legacy_asset_loader.h"
#include "resources/legacy_resource_manager.h"

namespace Resource {

// The Lua environment's text loader over a LegacyAssetLoader of its own.
class LuaScriptAssetLoader final : public ILuaAssetLoader {
 public:
  bool IsExist(std::string_view path) override { return mLoader.IsExist(path); }
  std::optional<std::string> LoadText(std::string_view path) override;
  void Destroy() override { mLoader.Destroy(); }

  const LegacyAssetLoader& Loader() const noexcept { return mLoader; }

 private:
  LegacyAssetLoader mLoader;
};

// Installs `manager` as the resource manager, its despawn into the
// utilities' port and its loaders as the Lua environment's. Throws
// CommonLang::ArgumentNullException for a null manager.
void InstallResourcePorts(std::shared_ptr<LegacyResourceManager> manager);
// Undoes InstallResourcePorts: the ports' defaults come back and no
// manager is installed.
void UninstallResourcePorts();

}  // namespace Resource
