#pragma once

// A form's asset loader for widget tests: every sprite path gives a 1x1
// sprite named after the path (none for an empty path), a key's sprite
// path lies under the given atlas folder, and objects are never loaded.

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "frame/ports/ui_asset_loader_port.h"
#include "platform/assets/asset.h"

namespace UiTesting {

class SpriteNamingLoader final : public UIAssetLoaderPort {
 public:
  explicit SpriteNamingLoader(std::string atlasFolder) : mAtlasFolder(std::move(atlasFolder)) {}

  GameObject LoadGameObjectSync(std::string_view) override { return {}; }
  GameObject LoadGameObjectSync(std::string_view, const Parent&) override { return {}; }
  void LoadGameObjectASync(std::string_view, GameObjectCallback) override {}
  void LoadGameObjectASync(std::string_view, const Parent&, GameObjectCallback) override {}
  void DestroyGameObject(const GameObject&, GameUtils::DespawnType) override {}
  SpritePtr LoadSpritSync(std::string_view path) override {
    if (path.empty()) return nullptr;
    return std::make_shared<Platform::Assets::Sprite>(std::string(path),
                                                      std::make_shared<Platform::Assets::Texture>("t", 1, 1));
  }
  void LoadSpriteAsync(std::string_view, SpriteCallback) override {}
  SpritePtr LoadSpriteLocalPath(std::string_view) override { return nullptr; }
  std::optional<SpriteArray> LoadAtlasSprites(std::string_view) override { return std::nullopt; }
  void Destroy() override {}
  std::string GetSpritePath(const std::string& key) override { return mAtlasFolder + "/" + key; }
  std::shared_ptr<::AssetLoader> GetAssetLoader() override { return nullptr; }

 private:
  std::string mAtlasFolder;
};

}  // namespace UiTesting
