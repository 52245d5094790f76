#pragma once

// AssetLoader: the loader an owner (a panel, a pool, a manager, a script)
// holds for what it loads. It caches each loaded asset by the path the
// caller passed, with its own count of holders, over one resource
// reference taken through ResourceManager; loading a cached path again
// touches only the cache. It also takes uses of shared atlases and sprite
// textures in GameUsedResComp, and spawns and despawns instances (which it
// does not cache; the pools track them). Destroy gives everything back and
// leaves the loader empty and usable; a loader dropped without Destroy
// keeps what it holds referenced.
//
// Paths are short paths below "Assets/ABResource/" without extension. A
// sprite path containing "UIAtlas" names a sprite of the atlas named after
// its folder ("UIAtlas/Common/icon" is "icon" of ".../UIAtlas/Common/
// Common.png"), served through GameUsedResComp::Current(); with no such
// component, atlas operations give nothing.
//
// Missing assets give nothing (or a callback with nothing, or no callback,
// as each operation says) with an error entry; nothing throws for them.
// Asynchronous completions run in the resource updater's frame pass, or at
// once when the result is cached. A pending completion keeps the loader's
// cache alive, so it may finish after the loader object is gone.
//
// Threading: main thread only.

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/assets/asset.h"
#include "platform/engine/engine_object.h"
#include "platform/engine/routine.h"
#include "resources/resource_asset_kind.h"
#include "resources/resource_manager.h"

namespace CommonLang {
class MemoryStream;
}
namespace Platform::Engine {
class SceneObject;
class Transform;
}  // namespace Platform::Engine

class ResourceLoadHandle;
class ResourceAtlasHandle;
class ResourceSpawnHandle;

// One asset in a loader's cache.
class ObjectRes {
 public:
  ObjectRes(std::string resName, std::shared_ptr<Platform::Assets::Asset> obj)
      : resName(std::move(resName)), obj(std::move(obj)) {}

  // The asset's name; empty once the asset is taken out.
  std::string ObjName() const { return obj != nullptr ? obj->GetName() : std::string(); }
  void AddRef() noexcept { ++refCount; }
  // Takes one holder away; true iff fewer than one is left.
  bool ReduceRef() noexcept { return --refCount < 1; }

  std::string resName;
  std::shared_ptr<Platform::Assets::Asset> obj;
  int32_t refCount = 1;
};

// The holder LoadGameObjectByCoroutine fills.
class CoroutineGameObject {
 public:
  std::string fileName;
  Platform::Engine::Handle<Platform::Engine::SceneObject> gameObject;
};

class AssetLoader {
 public:
  using Asset = Platform::Assets::Asset;
  using Sprite = Platform::Assets::Sprite;
  using Texture = Platform::Assets::Texture;
  using GameObject = Platform::Engine::Handle<Platform::Engine::SceneObject>;
  using Parent = Platform::Engine::Handle<Platform::Engine::Transform>;
  using SpriteArray = std::vector<std::shared_ptr<Sprite>>;
  using AssetsLoadCallback = std::function<void(std::shared_ptr<Asset>)>;
  using GameObjectLoadCallback = std::function<void(GameObject)>;
  using SpriteCallback = std::function<void(std::shared_ptr<Sprite>)>;
  using SpritesCallback = std::function<void(std::optional<SpriteArray>)>;
  using JsonCallback = std::function<void(const std::string&)>;
  using StreamCallback = std::function<void(std::shared_ptr<CommonLang::MemoryStream>)>;

  // Loaders made without a key so far (the next such loader's key).
  static inline std::atomic<int32_t> Count{0};
  static constexpr std::string_view Suffix_Png = ".png";

  // A loader keyed by Count in decimal (Count goes up by one).
  AssetLoader();
  explicit AssetLoader(std::string key);
  // Keeps what it holds referenced (call Destroy first to give it back).
  ~AssetLoader();
  AssetLoader(const AssetLoader&) = delete;
  AssetLoader& operator=(const AssetLoader&) = delete;

  const std::string& Key() const noexcept { return key; }

  // --- cached loads ---

  // Returns the asset at `path` as T, or null.
  template <class T>
  std::shared_ptr<T> LoadSync(std::string_view path) {
    return std::static_pointer_cast<T>(LoadSyncKind(path, ResourceAssetKind<T>::kKind, &FacadeLoad<T>));
  }
  // Runs `callback` with the asset at `path` as T, or with null.
  template <class T>
  void LoadAsync(std::string_view path, std::function<void(std::shared_ptr<T>)> callback) {
    LoadAsyncKind(path, ResourceAssetKind<T>::kKind, &FacadeLoadAsync<T>,
                  [callback = std::move(callback)](std::shared_ptr<Asset> asset) {
                    if (callback) callback(std::static_pointer_cast<T>(std::move(asset)));
                  });
  }
  std::shared_ptr<Asset> LoadAssetSync(std::string_view path) { return LoadSync<Asset>(path); }
  void LoadAssetAsync(std::string_view path, AssetsLoadCallback assetsLoadCallback) {
    LoadAsync<Asset>(path, std::move(assetsLoadCallback));
  }
  // Runs `callback` with the text of the text asset at `path`; a missing
  // one is logged and runs nothing.
  void LoadJsonSync(std::string_view path, const JsonCallback& callback);
  void LoadJsonAsync(std::string_view path, JsonCallback callback);
  // Returns a new stream over the bytes of the text asset at `path`, or
  // null. A cached entry adds no holder.
  std::shared_ptr<CommonLang::MemoryStream> LoadStream(std::string_view path);
  // Runs `callback` with such a stream; not at all when there is none.
  void LoadStreamAsync(std::string_view path, StreamCallback callback);
  // Returns true iff a bundle holds the asset (bundle mode only). A path
  // containing "ABResource" is taken as a full asset path.
  bool IsExist(std::string_view path) const;

  // --- sprites and atlases ---

  std::shared_ptr<Sprite> LoadSpritSync(std::string_view spritePath);
  void LoadSpriteAsync(std::string_view spritePath, SpriteCallback action);
  // LoadSpritSync for a path always taken as an atlas sprite.
  std::shared_ptr<Sprite> LoadSpriteLocalPath(std::string_view spritePath);
  // The atlas forms need a path containing "UIAtlas"; the local-path forms
  // take any path. The sprites come as the atlas holds them.
  std::optional<SpriteArray> LoadAtlasSprites(std::string_view path);
  std::optional<SpriteArray> LoadAtlasSpritesByLocalPath(std::string_view localPath);
  void LoadAtlasSpritesAsync(std::string_view path, SpritesCallback callback);
  void LoadAtlasSpritesLocalPathAsync(std::string_view path, SpritesCallback callback);
  // Returns the sprite from the shared table; null when the atlas is not
  // loaded there. `atlasPath` is an atlas asset path with ".png".
  std::shared_ptr<Sprite> TryGetAtlasSprite(std::string_view atlasPath,
                                            std::string_view spriteName) const;
  // Releases one use of the atlas at the short path `atlasPath`.
  void RemoveAtlas(std::string_view atlasPath);
  // Registers (once per name) or releases this loader's use of a texture.
  void AppendSpriteTexture(const std::shared_ptr<Texture>& texture);
  void UnloadSpriteTexture(const std::shared_ptr<Texture>& texture);
  static bool IsAtlasSprite(std::string_view path);
  template <class T>
  static bool IsAtlas(std::string_view path) {
    return std::is_same_v<T, Sprite> && IsAtlasSprite(path);
  }

  // --- instances ---

  // Returns a spawned instance, or an empty handle.
  GameObject LoadGameObjectSync(std::string_view path);
  // The same, placed under `parent` at local position zero with its own
  // local scale; a failure is logged.
  GameObject LoadGameObjectSync(std::string_view path, const Parent& parent);
  // Runs the callback with the spawned instance; a failed spawn is logged
  // and runs nothing.
  void LoadGameObjectASync(std::string_view path, GameObjectLoadCallback gameObjectLoadCallback);
  // The same, placed under `parent` at local position zero, local scale
  // one and world rotation zero.
  void LoadGameObjectASync(std::string_view path, const Parent& parent,
                           GameObjectLoadCallback gameObjectLoadCallback);
  // The same without touching the rotation.
  void LoadParticleGameObjectASync(std::string_view path, const Parent& parent,
                                   GameObjectLoadCallback gameObjectLoadCallback);
  // A routine that spawns `path` under `parent` into the holder's
  // gameObject and ends at the first step at which that is set. A failed
  // spawn is logged and leaves the routine waiting until stopped.
  Platform::Engine::Routine LoadGameObjectByCoroutine(
      std::string path, Parent parent, std::shared_ptr<CoroutineGameObject> coroutineGameObject);
  // Destroys a live instance, whatever `despawnType` says.
  void DestroyGameObject(const GameObject& gameObject, DespawnType despawnType);
  void ClearAllGameObject() {}

  // --- releasing ---

  // Gives back one holder of the cached asset at `path`; the last unloads.
  void DestroyObjectByPath(std::string_view path);
  // Gives back one holder of the first cached entries named as `obj`.
  void DestroyObject(const std::shared_ptr<Asset>& obj);
  // Gives back everything; the loader stays usable, empty.
  void Destroy();

  // --- inspection ---

  // The cache entry of `path`; null when there is none.
  const ObjectRes* FindObjectRes(std::string_view path) const;
  int32_t LoadedObjCount() const noexcept;
  const std::vector<std::string>& LoadedTextures() const noexcept;
  const std::vector<std::string>& LoadedAtlas() const noexcept;

  struct State;

 private:
  using FacadeLoadFn = std::shared_ptr<Asset> (*)(const std::string& path);
  using FacadeLoadAsyncFn = std::shared_ptr<ResourceLoadHandle> (*)(const std::string& path);
  template <class T>
  static std::shared_ptr<Asset> FacadeLoad(const std::string& path) {
    return ResourceManager::Load<T>(path);
  }
  template <class T>
  static std::shared_ptr<ResourceLoadHandle> FacadeLoadAsync(const std::string& path) {
    return ResourceManager::LoadAsync<T>(path, LoadingPriority::Normal);
  }

  std::shared_ptr<Asset> LoadSyncKind(std::string_view path, Platform::Assets::AssetKind kind,
                                      FacadeLoadFn load);
  void LoadAsyncKind(std::string_view path, Platform::Assets::AssetKind kind, FacadeLoadAsyncFn load,
                     AssetsLoadCallback callback);
  std::shared_ptr<Sprite> LoadAtlasSprite(std::string_view spritePath);
  std::optional<SpriteArray> LoadAtlasSpritesOf(std::string_view path);
  void LoadAtlasSpritesOfAsync(std::string_view path, SpritesCallback callback);
  static void SpawnAsync(const std::string& path, GameObjectLoadCallback completion);
  static Platform::Engine::Routine SpawnRoutine(std::string path, Parent parent,
                                                std::shared_ptr<CoroutineGameObject> holder);

  static void AddAsyncList(const std::shared_ptr<ResourceLoadHandle>& handle,
                           AssetsLoadCallback callback);
  static void AddAsyncList(const std::shared_ptr<ResourceSpawnHandle>& handle,
                           GameObjectLoadCallback callback);
  static void AddAtlasAsyncList(
      const std::shared_ptr<ResourceAtlasHandle>& handle,
      std::function<void(std::vector<std::shared_ptr<Asset>>)> callback);

  std::string key;
  std::shared_ptr<State> mState;  // the cache and lists; completions share it
};
