#pragma once

// UIAssetLoaderPort: the owner-scoped asset loader a UIBase holds, as the
// frame sees it. The loader itself (AssetLoader) belongs to the resource
// layer, which sits above the frame; the composition root installs a
// factory that wraps a real one (resources/ui_asset_loader_adapter.h).
// Each operation behaves as the AssetLoader operation of the same name:
// the loader owns what it loads, a failed synchronous load yields
// nothing, a failed asynchronous one never calls back.
//
// With no factory installed, Make gives a loader whose loads all yield
// nothing (and call nothing back); the first load through such a loader
// in the process writes one warning.
//
// Threading: a loader belongs to its owner on the main thread; the factory
// may be set and read from any thread.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game_utils/ports/resource_despawn_port.h"
#include "platform/assets/asset.h"
#include "platform/engine/engine_object.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/transform.h"

class AssetLoader;

class UIAssetLoaderPort {
 public:
  using GameObject = Platform::Engine::Handle<Platform::Engine::SceneObject>;
  using Parent = Platform::Engine::Handle<Platform::Engine::Transform>;
  using SpritePtr = std::shared_ptr<Platform::Assets::Sprite>;
  using SpriteArray = std::vector<SpritePtr>;
  using GameObjectCallback = std::function<void(GameObject)>;
  using SpriteCallback = std::function<void(SpritePtr)>;
  using Factory = std::function<std::unique_ptr<UIAssetLoaderPort>()>;

  virtual ~UIAssetLoaderPort() = default;

  virtual GameObject LoadGameObjectSync(std::string_view path) = 0;
  // Placed under `parent` at local position zero, its own scale kept.
  virtual GameObject LoadGameObjectSync(std::string_view path, const Parent& parent) = 0;
  virtual void LoadGameObjectASync(std::string_view path, GameObjectCallback callback) = 0;
  // Placed under `parent` at local position zero, unit scale and zero
  // rotation before the callback.
  virtual void LoadGameObjectASync(std::string_view path, const Parent& parent,
                                   GameObjectCallback callback) = 0;
  // Destroys a live instance whatever `despawnType` says.
  virtual void DestroyGameObject(const GameObject& gameObject,
                                 GameUtils::DespawnType despawnType) = 0;
  virtual SpritePtr LoadSpritSync(std::string_view spritePath) = 0;
  // Calls back only when a sprite was found; an empty path calls nothing.
  virtual void LoadSpriteAsync(std::string_view spritePath, SpriteCallback callback) = 0;
  virtual SpritePtr LoadSpriteLocalPath(std::string_view spritePath) = 0;
  virtual std::optional<SpriteArray> LoadAtlasSprites(std::string_view atlasPath) = 0;
  // Gives back everything loaded; the loader stays usable, empty.
  virtual void Destroy() = 0;

  // The sprite path of a short art key, through the resource boot's
  // sprite-path hook; empty while no hook is installed.
  virtual std::string GetSpritePath(const std::string& key) = 0;
  // The resource layer's loader behind this port; null for none.
  virtual std::shared_ptr<::AssetLoader> GetAssetLoader() = 0;

  // Installs the factory of new loaders; null puts the default back.
  static void SetFactory(Factory factory);
  // A new loader from the installed factory, or one that loads nothing.
  static std::unique_ptr<UIAssetLoaderPort> Make();
};
