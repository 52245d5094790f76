/*
 * Makes the loaders that UI components hold: Make runs the installed factory and otherwise falls
 * back to a loader that loads nothing. The factory is shared by the whole process under a lock,
 * while each loader belongs to whoever called Make.
 */
#include "frame/ports/ui_asset_loader_port.h"

#include <atomic>
#include <mutex>
#include <utility>

#include "platform/engine/engine_log.h"

namespace {

std::mutex gUIAssetLoaderFactoryLock;
UIAssetLoaderPort::Factory gUIAssetLoaderFactory;
std::atomic<bool> gUIAssetLoaderNullWarned{false};

// The loader of a client whose resource layer is not connected.
class UIAssetLoaderNull final : public UIAssetLoaderPort {
 public:
  GameObject LoadGameObjectSync(std::string_view /*path*/) override { return Nothing(); }
  GameObject LoadGameObjectSync(std::string_view /*path*/, const Parent& /*parent*/) override {
    return Nothing();
  }
  // The callback is dropped, not called with an empty object, which matches how a failed
  // asynchronous load behaves.
  void LoadGameObjectASync(std::string_view /*path*/, GameObjectCallback /*callback*/) override { Nothing(); }
  void LoadGameObjectASync(std::string_view /*path*/, const Parent& /*parent*/,
                           GameObjectCallback /*callback*/) override {
    Nothing();
  }
  // Still acts, unlike the loads, because the object can come from elsewhere; the requested type
  // is replaced by Destroy.
  void DestroyGameObject(const GameObject& gameObject, GameUtils::DespawnType /*despawnType*/) override {
    GameUtils::ResourceDespawnPort::Despawn(gameObject, GameUtils::DespawnType::Destroy);
  }
  SpritePtr LoadSpritSync(std::string_view /*spritePath*/) override {
    Nothing();
    return nullptr;
  }
  void LoadSpriteAsync(std::string_view /*spritePath*/, SpriteCallback /*callback*/) override { Nothing(); }
  SpritePtr LoadSpriteLocalPath(std::string_view /*spritePath*/) override {
    Nothing();
    return nullptr;
  }
  std::optional<SpriteArray> LoadAtlasSprites(std::string_view /*atlasPath*/) override {
    Nothing();
    return std::nullopt;
  }
  void Destroy() override {}
  std::string GetSpritePath(const std::string& /*key*/) override { return {}; }
  std::shared_ptr<::AssetLoader> GetAssetLoader() override { return nullptr; }

 private:
  // The sprite loads call this only for its warning and ignore the empty handle.
  static GameObject Nothing() {
    // exchange returns the old value, so exactly one caller sees false and logs, even when several
    // race.
    if (!gUIAssetLoaderNullWarned.exchange(true))
      Platform::Engine::EngineLog::Warning("UIBase: no asset loader is installed; UI loads yield nothing");
    return {};
  }
};

}  // namespace

void UIAssetLoaderPort::SetFactory(Factory factory) {
  std::lock_guard<std::mutex> guard(gUIAssetLoaderFactoryLock);
  gUIAssetLoaderFactory = std::move(factory);
}

std::unique_ptr<UIAssetLoaderPort> UIAssetLoaderPort::Make() {
  Factory factory;
  {
    // Copies under the lock but runs the factory outside it, so a factory may itself call Make or
    // SetFactory without deadlocking.
    std::lock_guard<std::mutex> guard(gUIAssetLoaderFactoryLock);
    factory = gUIAssetLoaderFactory;
  }
  // A factory that returns null also ends at the fallback, so callers can use the result
  // unchecked.
  if (factory)
    if (std::unique_ptr<UIAssetLoaderPort> made = factory()) return made;
  return std::make_unique<UIAssetLoaderNull>();
}
