#pragma once

// Connects the resource layer to the ports of the layers below it: the
// consent gate's update (frame/ports/res_update_port.h) is
// GameResUploading, the utilities' despawn
// (GameUtils::ResourceDespawnPort) goes to ResourceManager::Despawn, the Lua environment reads its script texts
// through an AssetLoader (frame/ports/lua_asset_loader.h), and the
// utilities' material loaders (GameUtils::MaterialAssetLoader) are
// AssetLoaders too.
//
// Threading: install and uninstall on the main thread, before and after
// the frames that use them.

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "frame/ports/lua_asset_loader.h"
#include "game_utils/ports/material_asset_loader.h"
#include "resources/asset_loader.h"

namespace Resource {

// The Lua environment's text loader over an AssetLoader of its own. Paths
// are checked as confined paths first: a refused one reads as absent to
// IsExist and throws CommonLang::PathRefusedException from LoadText.
class LuaScriptAssetLoader final : public ILuaAssetLoader {
 public:
  // In bundle mode: a bundle holds the asset; in local mode: the local
  // folder has a file of that short path.
  bool IsExist(std::string_view path) override;
  std::optional<std::string> LoadText(std::string_view path) override;
  void Destroy() override { mLoader.Destroy(); }

  const AssetLoader& Loader() const noexcept { return mLoader; }

 private:
  AssetLoader mLoader;
};

// The utilities' material loader over an AssetLoader of its own.
class MaterialAssetLoaderOverAssets final : public GameUtils::MaterialAssetLoader {
 public:
  std::shared_ptr<Platform::Engine::Material> LoadSync(std::string_view path) override;

  const AssetLoader& Loader() const noexcept { return mLoader; }

 private:
  AssetLoader mLoader;
};

// Installs the resource layer into the ports.
void InstallResourcePorts();
// Puts the facade in local mode over the development folder `folder`
// (ResourceManager::SetLocalFolder) and installs the ports.
void InstallResourcePorts(const std::filesystem::path& folder);
// Undoes InstallResourcePorts: the ports' defaults come back and local
// mode finds nothing (an empty local table).
void UninstallResourcePorts();

}  // namespace Resource
