#pragma once

// UIAssetLoaderAdapter: the frame's UI loader port over a real AssetLoader,
// one loader per UIBase. The sprite-path mapping is ResMain's
// HandlerGetSpritePath (empty while none is installed).
//
// InstallUIAssetLoaderAdapter makes new UIBase loaders adapters (the
// application calls it at start-up, tests before they make UI objects);
// UninstallUIAssetLoaderAdapter puts the port's default back.
//
// Threading: main thread only, as the loader.

#include <memory>
#include <string>
#include <string_view>

#include "frame/ports/ui_asset_loader_port.h"
#include "resources/asset_loader.h"

namespace Platform::Lua {
class LuaTypeRegistry;
}

class UIAssetLoaderAdapter final : public UIAssetLoaderPort {
 public:
  UIAssetLoaderAdapter();
  explicit UIAssetLoaderAdapter(std::shared_ptr<AssetLoader> loader);

  GameObject LoadGameObjectSync(std::string_view path) override;
  GameObject LoadGameObjectSync(std::string_view path, const Parent& parent) override;
  void LoadGameObjectASync(std::string_view path, GameObjectCallback callback) override;
  void LoadGameObjectASync(std::string_view path, const Parent& parent, GameObjectCallback callback) override;
  void DestroyGameObject(const GameObject& gameObject, GameUtils::DespawnType despawnType) override;
  SpritePtr LoadSpritSync(std::string_view spritePath) override;
  void LoadSpriteAsync(std::string_view spritePath, SpriteCallback callback) override;
  SpritePtr LoadSpriteLocalPath(std::string_view spritePath) override;
  std::optional<SpriteArray> LoadAtlasSprites(std::string_view atlasPath) override;
  void Destroy() override;
  std::string GetSpritePath(const std::string& key) override;
  std::shared_ptr<::AssetLoader> GetAssetLoader() override { return mLoader; }

  // AssetLoader::LoadGameObjectASync with a parent, except that a failed
  // spawn also answers: after the loader's error line the callback gets an
  // empty handle. For owners that must learn of the failure.
  static void LoadGameObjectASyncAnswered(std::string_view path, const Parent& parent,
                                          GameObjectCallback callback);

 private:
  std::shared_ptr<AssetLoader> mLoader;
};

// Installs the adapter's factory as UIAssetLoaderPort's.
void InstallUIAssetLoaderAdapter();
void UninstallUIAssetLoaderAdapter();

// Adds the "AssetLoader" property (the loader behind the component's) to
// the script classes UIBase, LuaScript and EventLuaScript.
void RegisterUIAssetLoaderLuaTypes(Platform::Lua::LuaTypeRegistry& registry);
