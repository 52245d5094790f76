/*
 * Loads assets, sprites and instances for one owner and remembers what it took, so that Destroy
 * can give it back. A shared State does the remembering: a cache of counted entries by path, and
 * the names of textures and atlases registered with the current GameUsedResComp. The entry counts
 * are the loader's own: ResourceManager gets a single Unload when an entry is released, however
 * often its asset was handed out. Asynchronous callbacks capture the State instead of the loader,
 * so a load may finish after the loader is gone. Spawned instances are not recorded, and Destroy
 * leaves them alone.
 */
#include "resources/asset_loader.h"

#include <algorithm>
#include <exception>
#include <span>
#include <utility>

#include "base/containers/hash_map.h"
#include "base/io/memory_stream.h"
#include "game_utils/fun.h"
#include "platform/engine/placement.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/transform.h"
#include "resources/game_used_res_comp.h"
#include "resources/resource_load_handle.h"
#include "resources/resource_manager.h"
#include "resources/resource_spawn_handle.h"

// Held through a shared pointer that pending callbacks copy, so it lives until the loader and the
// last of those callbacks are gone.
struct AssetLoader::State {
  // The key is the path exactly as the caller gave it: two spellings of one path make two entries,
  // each with its own count.
  CommonLang::HashMap<std::string, std::shared_ptr<ObjectRes>> allLoadedObjs;
  // Each name stands here at most once, so one report to GameUsedResComp is matched by one
  // UnloadTexture.
  std::vector<std::string> allLoadedTextures;
  std::vector<std::string> allLoadedAtlas;
};

namespace {

using Platform::Assets::Asset;
using Platform::Assets::AssetKind;
using Platform::Assets::Sprite;
using Platform::Assets::TextAsset;
using Platform::Assets::Texture;
using AssetLoaderState = AssetLoader::State;
using AssetLoaderGameObject = AssetLoader::GameObject;

constexpr std::string_view kAssetLoaderAtlasMark = "UIAtlas";
constexpr std::string_view kAssetLoaderRootMark = "ABResource";
constexpr std::string_view kAssetLoaderRoot = "Assets/ABResource/";

bool AssetLoaderHas(const std::vector<std::string>& list, const std::string& name) {
  return std::find(list.begin(), list.end(), name) != list.end();
}

void AssetLoaderAddOnce(std::vector<std::string>& list, const std::string& name) {
  if (!AssetLoaderHas(list, name)) list.push_back(name);
}

bool AssetLoaderIsKind(const std::shared_ptr<Asset>& asset, AssetKind kind) {
  // The order matters: the pointer may be null or its asset already destroyed, and Kind() must not
  // be asked then.
  return Platform::Assets::IsAlive(asset.get()) && Platform::Assets::KindMatches(asset->Kind(), kind);
}

std::shared_ptr<CommonLang::MemoryStream> AssetLoaderStreamOver(const std::shared_ptr<Asset>& asset) {
  // The cast gives null both for a null pointer and for an asset that is not a text, so callers
  // need no check of their own.
  const auto* text = dynamic_cast<const TextAsset*>(asset.get());
  if (text == nullptr) return nullptr;
  const std::string& bytes = text->Text();
  return std::make_shared<CommonLang::MemoryStream>(
      std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()));
}

std::string AssetLoaderSpriteName(std::string_view spritePath) {
  const size_t slash = spritePath.rfind('/');
  // The extension stays: "UIAtlas/Main/ok.png" gives "ok.png". A path without a slash is returned
  // whole, and one that ends in a slash gives an empty name.
  return std::string(slash == std::string_view::npos ? spritePath : spritePath.substr(slash + 1));
}

void AssetLoaderAppendTexture(AssetLoaderState& state, const std::shared_ptr<Texture>& texture) {
  GameUsedResComp* comp = GameUsedResComp::Current();
  // Without a current component nothing is recorded either. The list thus holds only names a
  // component was told of, and a later call can still report the texture.
  if (texture == nullptr || comp == nullptr) return;
  if (AssetLoaderHas(state.allLoadedTextures, texture->GetName())) return;
  state.allLoadedTextures.push_back(texture->GetName());
  comp->AppendUseTexture(texture);
}

void AssetLoaderUnloadTexture(AssetLoaderState& state, const std::shared_ptr<Texture>& texture) {
  if (texture == nullptr) return;
  const auto it = std::find(state.allLoadedTextures.begin(), state.allLoadedTextures.end(), texture->GetName());
  // A texture this loader never reported is left alone, so a use reported by another loader is not
  // given back here.
  if (it == state.allLoadedTextures.end()) return;
  state.allLoadedTextures.erase(it);
  if (GameUsedResComp* comp = GameUsedResComp::Current()) comp->UnloadTexture(texture->GetName());
}

// Takes the entry of `path` out of the cache and gives its reference back.
void AssetLoaderRelease(AssetLoaderState& state, const std::string& path) {
  // The caller must know that `path` is in the cache, since the entry is used unchecked below.
  // This copy of the pointer keeps the entry alive past Remove.
  std::shared_ptr<ObjectRes> res = state.allLoadedObjs.Get(path);
  state.allLoadedObjs.Remove(path);
  std::shared_ptr<Asset> asset = std::exchange(res->obj, nullptr);
  if (asset == nullptr) return;
  ResourceManager::Unload(asset);
  if (const auto sprite = std::dynamic_pointer_cast<Sprite>(asset)) AssetLoaderUnloadTexture(state, sprite->GetTexture());
}

// Places a spawned instance under `parent` as the asynchronous spawns do.
void AssetLoaderPlace(const AssetLoaderGameObject& obj, const AssetLoader::Parent& parent, bool zeroRotation) {
  // The object is looked up when the spawn arrives, and one that is already gone is skipped.
  Platform::Engine::SceneObject* object = obj.Get();
  if (object == nullptr) return;
  Platform::Engine::Transform& transform = object->GetTransform();
  // The parent comes first, so that the local position and scale set next are relative to it. Its
  // handle is also resolved only now, not when the spawn was asked for.
  transform.SetParent(parent.Get());
  transform.SetLocalPosition({0, 0, 0});
  transform.SetLocalScale({1, 1, 1});
  if (zeroRotation) transform.SetRotation(Platform::Engine::Quaternion{});
}

}  // namespace

// fetch_add returns the value before the increment, so loaders made this way get rising numbers as
// keys. A key chosen by the caller does not advance the counter.
AssetLoader::AssetLoader() : AssetLoader(std::to_string(Count.fetch_add(1))) {}

AssetLoader::AssetLoader(std::string key) : key(std::move(key)), mState(std::make_shared<State>()) {}

// What the loader holds stays referenced, as for any loader dropped
// without Destroy.
AssetLoader::~AssetLoader() = default;

// --- cached loads ---

std::shared_ptr<Platform::Assets::Asset> AssetLoader::LoadSyncKind(std::string_view path, AssetKind kind,
                                                                   FacadeLoadFn load) {
  // A cached entry serves the call only while its asset is alive and of the asked kind. Each such
  // hit adds one reference, to be given back through DestroyObjectByPath or DestroyObject.
  // Otherwise the entry is dropped and the path loaded anew, with a fresh entry and count.
  State& state = *mState;
  const std::string name(path);
  if (const std::shared_ptr<ObjectRes>* found = state.allLoadedObjs.Find(name)) {
    ObjectRes& res = **found;
    if (AssetLoaderIsKind(res.obj, kind)) {
      res.AddRef();
      return res.obj;
    }
    // Forgotten without giving its reference back: the bundle build
    // counts this the same way.
    state.allLoadedObjs.Remove(name);
  }
  std::shared_ptr<Asset> asset = load(name);
  // A failed load leaves no entry, so the next call for the path tries again.
  if (asset != nullptr) state.allLoadedObjs.Put(name, std::make_shared<ObjectRes>(name, asset));
  return asset;
}

void AssetLoader::LoadAsyncKind(std::string_view path, AssetKind kind, FacadeLoadAsyncFn load,
                                AssetsLoadCallback callback) {
  // On a cache hit the callback runs before this method returns, as it does when the handle comes
  // back null or already done. Callers must therefore have their own state ready before they ask.
  State& state = *mState;
  const std::string name(path);
  if (const std::shared_ptr<ObjectRes>* found = state.allLoadedObjs.Find(name)) {
    ObjectRes& res = **found;
    // Counted before the kind check, unlike in LoadSyncKind. On a mismatch the whole entry is
    // dropped and this reference goes with it. `res` must not be used after that Remove, which may
    // free the entry.
    res.AddRef();
    if (AssetLoaderIsKind(res.obj, kind)) {
      if (callback) callback(res.obj);
      return;
    }
    state.allLoadedObjs.Remove(name);
  }
  const std::shared_ptr<ResourceLoadHandle> handle = load(name);
  if (handle != nullptr) handle->path = name;
  // The state and the name are captured by value, because neither the loader nor the caller's path
  // need exist when the load ends.
  AddAsyncList(handle, [state = mState, name, kind, callback = std::move(callback)](std::shared_ptr<Asset> asset) {
    if (asset == nullptr) {
      if (callback) callback(nullptr);
      return;
    }
    // A load of the same path that finished first keeps its entry; this
    // handle's reference then stays taken, as in the bundle build.
    if (!state->allLoadedObjs.ContainsKey(name))
      state->allLoadedObjs.Put(name, std::make_shared<ObjectRes>(name, asset));
    // An asset of another kind reaches the caller as null but stays cached under its path, where
    // DestroyObjectByPath or Destroy can still release it.
    if (callback) callback(AssetLoaderIsKind(asset, kind) ? asset : nullptr);
  });
}

void AssetLoader::LoadJsonSync(std::string_view path, const JsonCallback& callback) {
  // The text stays in the cache after the callback, and each further call for the path adds a
  // reference, although the caller never sees the asset.
  const std::shared_ptr<TextAsset> text = LoadSync<TextAsset>(path);
  if (text == nullptr) {
    Fun::LogErr("LoadJsonSync Error path = " + std::string(path));
    return;
  }
  if (callback) callback(text->Text());
}

void AssetLoader::LoadJsonAsync(std::string_view path, JsonCallback callback) {
  // A failure is only logged. The callback is not called then, so a caller must not wait for it as
  // a sign that the load ended.
  LoadAsync<TextAsset>(path, [name = std::string(path), callback = std::move(callback)](std::shared_ptr<TextAsset> text) {
    if (text == nullptr) {
      Fun::LogErr("LoadJsonAsync Error path = " + name);
      return;
    }
    if (callback) callback(text->Text());
  });
}

// Unlike LoadSync, a hit adds no reference, so any number of streams over one path still leaves a
// single reference to give back. A cached asset that is not a text gives null and keeps its entry.
std::shared_ptr<CommonLang::MemoryStream> AssetLoader::LoadStream(std::string_view path) {
  State& state = *mState;
  const std::string name(path);
  if (const std::shared_ptr<ObjectRes>* found = state.allLoadedObjs.Find(name))
    return AssetLoaderStreamOver((*found)->obj);
  std::shared_ptr<TextAsset> text = ResourceManager::Load<TextAsset>(name);
  if (text == nullptr) return nullptr;
  state.allLoadedObjs.Put(name, std::make_shared<ObjectRes>(name, text));
  return AssetLoaderStreamOver(text);
}

// The callback comes only with a stream: a failed load, or a cached asset that is not a text, ends
// without a call. As in LoadStream, a hit adds no reference, and it calls back before this
// returns.
void AssetLoader::LoadStreamAsync(std::string_view path, StreamCallback callback) {
  if (const std::shared_ptr<ObjectRes>* found = mState->allLoadedObjs.Find(std::string(path))) {
    if (auto stream = AssetLoaderStreamOver((*found)->obj); stream != nullptr && callback) callback(std::move(stream));
    return;
  }
  LoadAsync<TextAsset>(path, [callback = std::move(callback)](std::shared_ptr<TextAsset> text) {
    if (text != nullptr && callback) callback(AssetLoaderStreamOver(text));
  });
}

bool AssetLoader::IsExist(std::string_view path) const {
  // A path with the root mark anywhere in it is taken as complete. Any other is put under the
  // root: "UI/a.prefab" is looked up as "Assets/ABResource/UI/a.prefab".
  if (path.find(kAssetLoaderRootMark) != std::string_view::npos) return ResourceManager::IsExist(std::string(path));
  return ResourceManager::IsExist(std::string(kAssetLoaderRoot) + std::string(path));
}

// --- sprites and atlases ---

bool AssetLoader::IsAtlasSprite(std::string_view path) {
  return path.find(kAssetLoaderAtlasMark) != std::string_view::npos;
}

std::shared_ptr<Platform::Assets::Sprite> AssetLoader::LoadSpritSync(std::string_view spritePath) {
  if (spritePath.empty()) return nullptr;
  // Atlas sprites belong to the shared component and get no entry in this loader's cache. A single
  // sprite is cached by path, and its texture is reported as in use.
  if (IsAtlasSprite(spritePath)) return LoadAtlasSprite(spritePath);
  // Covers the load as well as the texture report: a standard exception from either becomes a log
  // entry and a null result.
  try {
    std::shared_ptr<Sprite> sprite = LoadSync<Sprite>(spritePath);
    if (sprite == nullptr) {
      Fun::LogErr("AssetLoader LoadSpritSync Err: sprite = null  spritePath = " + std::string(spritePath));
      return nullptr;
    }
    AssetLoaderAppendTexture(*mState, sprite->GetTexture());
    return sprite;
  } catch (const std::exception& e) {
    Fun::LogErr("AssetLoader LoadSpritSync Err: " + std::string(e.what()) + "  spritePath = " + std::string(spritePath));
    return nullptr;
  }
}

std::shared_ptr<Platform::Assets::Sprite> AssetLoader::LoadSpriteLocalPath(std::string_view spritePath) {
  if (spritePath.empty()) return nullptr;
  // Goes to the atlas without the IsAtlasSprite test, so a path that lacks the atlas mark is
  // resolved as an atlas sprite too.
  return LoadAtlasSprite(spritePath);
}

std::shared_ptr<Platform::Assets::Sprite> AssetLoader::LoadAtlasSprite(std::string_view spritePath) {
  GameUsedResComp* comp = GameUsedResComp::Current();
  if (comp == nullptr) return nullptr;
  const std::string path(spritePath);
  const std::string atlasPath = GameUsedResComp::GetSpriteAtlasFullName(path, std::string(Suffix_Png));
  if (atlasPath.empty()) {
    Fun::LogErr("AssetLoader LoadSpritSync Err: atlasPath = null  spritePath = " + path);
    return nullptr;
  }
  const std::string spriteName = AssetLoaderSpriteName(path);
  // A sprite the component can already serve is returned without recording the atlas, so Destroy
  // does not unload that atlas on this loader's account.
  if (std::shared_ptr<Sprite> shared = comp->GetAtlasSprite(atlasPath, spriteName)) return shared;
  const std::shared_ptr<GameSpriteAtlasRes> res = comp->AppendUseAtlas(atlasPath);
  if (res == nullptr) {
    Fun::LogErr("AssetLoader LoadSpritSync Err: atlasRes = null  atlasPath = " + atlasPath + " spritePath = " + path);
    return nullptr;
  }
  // Recorded under the name the component gave back, which the lookup below uses too. Destroy
  // passes the same name to UnloadAtlas.
  AssetLoaderAddOnce(mState->allLoadedAtlas, res->atlasName);
  return comp->GetAtlasSprite(res->atlasName, spriteName);
}

// The action is not called in every case. An empty path, a missing component, an unresolved atlas
// name or a failed single sprite end without a call, the last with a log entry. After an atlas
// load the action does run, with null when the sprite cannot be found.
void AssetLoader::LoadSpriteAsync(std::string_view spritePath, SpriteCallback action) {
  if (spritePath.empty()) return;
  const std::string path(spritePath);
  if (!IsAtlasSprite(path)) {
    LoadAsync<Sprite>(path, [state = mState, path, action = std::move(action)](std::shared_ptr<Sprite> sprite) {
      if (sprite == nullptr) {
        Fun::OutputLog(2, " LoadSpriteAsync error path = " + path);
        return;
      }
      // The caller's action runs inside this try as well: a standard exception it throws is logged
      // as a load error and goes no further.
      try {
        AssetLoaderAppendTexture(*state, sprite->GetTexture());
        if (action) action(sprite);
      } catch (const std::exception&) {
        Fun::OutputLog(2, " LoadSpriteAsync error path = " + path);
      }
    });
    return;
  }
  GameUsedResComp* comp = GameUsedResComp::Current();
  if (comp == nullptr) return;
  const std::string atlasPath = GameUsedResComp::GetSpriteAtlasFullName(path, std::string(Suffix_Png));
  if (atlasPath.empty()) return;
  std::string spriteName = AssetLoaderSpriteName(path);
  if (std::shared_ptr<Sprite> shared = comp->GetAtlasSprite(atlasPath, spriteName)) {
    if (action) action(std::move(shared));
    return;
  }
  comp->AppendUseAtlasASync(atlasPath, [state = mState, atlasPath, spriteName, action = std::move(action)](
                                           const std::shared_ptr<GameSpriteAtlasRes>& res) {
    // Recorded before the action runs, so a Destroy called from inside the action already covers
    // this atlas.
    if (res != nullptr) AssetLoaderAddOnce(state->allLoadedAtlas, res->atlasName);
    // Asked for again instead of capturing `comp`: the component that was current at the start may
    // have been replaced or be gone by now.
    GameUsedResComp* now = GameUsedResComp::Current();
    if (action) action(now != nullptr ? now->GetAtlasSprite(atlasPath, spriteName) : nullptr);
  });
}

std::optional<AssetLoader::SpriteArray> AssetLoader::LoadAtlasSprites(std::string_view path) {
  if (!IsAtlasSprite(path)) return std::nullopt;
  return LoadAtlasSpritesOf(path);
}

std::optional<AssetLoader::SpriteArray> AssetLoader::LoadAtlasSpritesByLocalPath(std::string_view localPath) {
  return LoadAtlasSpritesOf(localPath);
}

// An empty optional means that no component was current or the atlas could not be loaded. As with
// single atlas sprites, only an atlas loaded by this call is recorded for Destroy, not one the
// component already had.
std::optional<AssetLoader::SpriteArray> AssetLoader::LoadAtlasSpritesOf(std::string_view path) {
  GameUsedResComp* comp = GameUsedResComp::Current();
  if (comp == nullptr) return std::nullopt;
  const std::string atlasName = GameUsedResComp::GetAtlasFullPath(std::string(path), std::string(Suffix_Png));
  if (auto sprites = comp->TryGetAtlasSprites(atlasName)) return sprites;
  const std::shared_ptr<GameSpriteAtlasRes> res = comp->AppendUseAtlas(atlasName);
  if (res == nullptr) {
    Fun::OutputLog(2, "AssetLoader LoadAtlasSprites Err: atlasRes = null  atlasPath = " + atlasName);
    return std::nullopt;
  }
  AssetLoaderAddOnce(mState->allLoadedAtlas, atlasName);
  return res->allSprites;
}

void AssetLoader::LoadAtlasSpritesAsync(std::string_view path, SpritesCallback callback) {
  // A path without the atlas mark ends here silently: the callback is not called, whereas a failed
  // load calls it with an empty optional.
  if (!IsAtlasSprite(path)) return;
  LoadAtlasSpritesOfAsync(path, std::move(callback));
}

void AssetLoader::LoadAtlasSpritesLocalPathAsync(std::string_view path, SpritesCallback callback) {
  LoadAtlasSpritesOfAsync(path, std::move(callback));
}

void AssetLoader::LoadAtlasSpritesOfAsync(std::string_view path, SpritesCallback callback) {
  GameUsedResComp* comp = GameUsedResComp::Current();
  if (comp == nullptr) return;
  const std::string atlasName = GameUsedResComp::GetAtlasFullPath(std::string(path), std::string(Suffix_Png));
  // An atlas that is already loaded calls back before this returns and is not recorded.
  if (auto sprites = comp->TryGetAtlasSprites(atlasName)) {
    if (callback) callback(std::move(sprites));
    return;
  }
  comp->AppendUseAtlasASync(atlasName, [state = mState, atlasName, callback = std::move(callback)](
                                           const std::shared_ptr<GameSpriteAtlasRes>& res) {
    if (res == nullptr) {
      Fun::OutputLog(2, "AssetLoader LoadAtlasSprites Err: atlasRes = null  atlasPath = " + atlasName);
      if (callback) callback(std::nullopt);
      return;
    }
    // Recorded under the full atlas name, the same one the component was asked with, so that
    // Destroy can unload it by that name.
    AssetLoaderAddOnce(state->allLoadedAtlas, atlasName);
    if (callback) callback(res->allSprites);
  });
}

std::shared_ptr<Platform::Assets::Sprite> AssetLoader::TryGetAtlasSprite(std::string_view atlasPath,
                                                                         std::string_view spriteName) const {
  GameUsedResComp* comp = GameUsedResComp::Current();
  if (comp == nullptr) return nullptr;
  // Both names go to the component unchanged, so `atlasPath` must already be in the form the
  // component knows. RemoveAtlas differs: it converts its path with GetAtlasFullPath first.
  return comp->GetAtlasSprite(std::string(atlasPath), std::string(spriteName));
}

void AssetLoader::RemoveAtlas(std::string_view atlasPath) {
  GameUsedResComp* comp = GameUsedResComp::Current();
  if (comp == nullptr) return;
  comp->UnloadAtlas(GameUsedResComp::GetAtlasFullPath(std::string(atlasPath), std::string(Suffix_Png)));
}

void AssetLoader::AppendSpriteTexture(const std::shared_ptr<Texture>& texture) {
  // Appending a texture of the same name again has no effect, so a single UnloadSpriteTexture
  // undoes any number of appends.
  AssetLoaderAppendTexture(*mState, texture);
}

void AssetLoader::UnloadSpriteTexture(const std::shared_ptr<Texture>& texture) {
  AssetLoaderUnloadTexture(*mState, texture);
}

// --- instances ---

AssetLoader::GameObject AssetLoader::LoadGameObjectSync(std::string_view path) {
  // The instance is left where the spawn put it. A failed spawn is not logged here, unlike in the
  // overload with a parent, and shows only when Get() on the result gives null.
  return ResourceManager::Spawn(std::string(path));
}

AssetLoader::GameObject AssetLoader::LoadGameObjectSync(std::string_view path, const Parent& parent) {
  GameObject obj = ResourceManager::Spawn(std::string(path));
  Platform::Engine::SceneObject* object = obj.Get();
  if (object == nullptr) {
    Fun::LogErr("LoadGameObjectSync  Error path = " + std::string(path));
    return {};
  }
  Platform::Engine::Transform& transform = object->GetTransform();
  // Read before SetParent and written back after it, so the instance keeps its own local scale
  // whatever the change of parent does to it. A template scaled to 2 stays at 2 here, while the
  // asynchronous spawns set it to 1.
  const Platform::Engine::Vector3 scale = transform.GetLocalScale();
  transform.SetParent(parent.Get());
  transform.SetLocalPosition({0, 0, 0});
  transform.SetLocalScale(scale);
  return obj;
}

// The common path of the asynchronous spawns. The completion runs only with a live object; a
// failed spawn is logged and ends there. Nothing of the loader is captured, so the spawn does not
// depend on it.
void AssetLoader::SpawnAsync(const std::string& path, GameObjectLoadCallback completion) {
  const std::shared_ptr<ResourceSpawnHandle> handle = ResourceManager::SpawnAsync(path, LoadingPriority::Normal);
  if (handle != nullptr) handle->path = path;
  AddAsyncList(handle, [path, completion = std::move(completion)](GameObject obj) {
    if (obj.Get() == nullptr) {
      Fun::LogErr("LoadGameObjectASync  Error path = " + path);
      return;
    }
    if (completion) completion(std::move(obj));
  });
}

// The parameters are taken by value because the coroutine frame then owns them. References could
// dangle once the routine is suspended and its caller has returned.
Platform::Engine::Routine AssetLoader::SpawnRoutine(std::string path, Parent parent,
                                                    std::shared_ptr<CoroutineGameObject> holder) {
  if (holder == nullptr) co_return;
  // The callback shares the holder with the routine, so a spawn that arrives after the routine was
  // stopped still has a valid place to store its object.
  SpawnAsync(path, [parent, holder](GameObject obj) {
    AssetLoaderPlace(obj, parent, true);
    holder->gameObject = std::move(obj);
  });
  // A failed spawn never fills the holder: the routine then waits until
  // its owner stops it.
  while (holder->gameObject.InstanceId() == 0) co_await Platform::Engine::NextFrame{};
}

void AssetLoader::LoadGameObjectASync(std::string_view path, GameObjectLoadCallback gameObjectLoadCallback) {
  SpawnAsync(std::string(path), std::move(gameObjectLoadCallback));
}

void AssetLoader::LoadGameObjectASync(std::string_view path, const Parent& parent,
                                      GameObjectLoadCallback gameObjectLoadCallback) {
  // The parent is captured as a handle and not as a pointer, since it may be destroyed before the
  // spawn arrives.
  SpawnAsync(std::string(path), [parent, callback = std::move(gameObjectLoadCallback)](GameObject obj) {
    AssetLoaderPlace(obj, parent, true);
    if (callback) callback(std::move(obj));
  });
}

void AssetLoader::LoadParticleGameObjectASync(std::string_view path, const Parent& parent,
                                              GameObjectLoadCallback gameObjectLoadCallback) {
  SpawnAsync(std::string(path), [parent, callback = std::move(gameObjectLoadCallback)](GameObject obj) {
    // False leaves out the rotation reset that the other asynchronous spawns apply; parent,
    // position and scale are set in the same way.
    AssetLoaderPlace(obj, parent, false);
    if (callback) callback(std::move(obj));
  });
}

Platform::Engine::Routine AssetLoader::LoadGameObjectByCoroutine(
    std::string path, Parent parent, std::shared_ptr<CoroutineGameObject> coroutineGameObject) {
  // The routine runs on its own: it never reaches back into this loader.
  return SpawnRoutine(std::move(path), std::move(parent), std::move(coroutineGameObject));
}

void AssetLoader::DestroyGameObject(const GameObject& gameObject, DespawnType /*despawnType*/) {
  if (gameObject.Get() == nullptr) return;
  // The caller's despawn type is ignored: the instance is despawned with Destroy whatever was
  // passed.
  ResourceManager::Despawn(gameObject, DespawnType::Destroy);
}

// --- releasing ---

void AssetLoader::DestroyObjectByPath(std::string_view path) {
  const std::string name(path);
  const std::shared_ptr<ObjectRes>* found = mState->allLoadedObjs.Find(name);
  if (found == nullptr) return;
  // Each call gives back one reference. The asset stays cached until ReduceRef reports that the
  // count has run out, and only then is it unloaded.
  if (!(*found)->ReduceRef()) return;
  AssetLoaderRelease(*mState, name);
}

void AssetLoader::DestroyObject(const std::shared_ptr<Asset>& obj) {
  if (obj == nullptr) return;
  const std::string& objName = obj->GetName();
  std::string released;
  bool hit = false;
  // Entries are matched by object name, not by path or pointer. Each match met loses one
  // reference, and the walk stops at the first whose count runs out.
  for (auto entry : mState->allLoadedObjs) {
    ObjectRes& res = *entry.Value;
    if (res.ObjName() != objName) continue;
    if (res.ReduceRef()) {
      // The key is copied and the release left until after the loop, because removing the entry
      // here would change the map while it is being walked.
      released = entry.Key;
      hit = true;
      break;
    }
  }
  if (hit) AssetLoaderRelease(*mState, released);
}

void AssetLoader::Destroy() {
  State& state = *mState;
  // The assets are moved out and the cache cleared before the first Unload, so code that an unload
  // sets off finds the loader already empty. The entry counts are ignored: each entry gets one
  // Unload, however many references callers still hold.
  std::vector<std::shared_ptr<Asset>> assets;
  assets.reserve(static_cast<size_t>(state.allLoadedObjs.Count()));
  for (auto entry : state.allLoadedObjs) {
    if (entry.Value->obj != nullptr) assets.push_back(std::exchange(entry.Value->obj, nullptr));
  }
  state.allLoadedObjs.Clear();
  for (const std::shared_ptr<Asset>& asset : assets) ResourceManager::Unload(asset);

  // Both lists are emptied before the component is looked up, so the names are forgotten even when
  // none is current. A second Destroy finds nothing to do, and the loader can go on loading.
  const std::vector<std::string> atlases = std::exchange(state.allLoadedAtlas, {});
  const std::vector<std::string> textures = std::exchange(state.allLoadedTextures, {});
  GameUsedResComp* comp = GameUsedResComp::Current();
  if (comp == nullptr) return;
  for (const std::string& atlas : atlases) comp->UnloadAtlas(atlas);
  for (const std::string& texture : textures) comp->UnloadTexture(texture);
}

// --- inspection ---

const ObjectRes* AssetLoader::FindObjectRes(std::string_view path) const {
  // The result is borrowed and takes no reference: it is valid only while the entry stays in the
  // cache.
  const std::shared_ptr<ObjectRes>* found = mState->allLoadedObjs.Find(std::string(path));
  return found != nullptr ? found->get() : nullptr;
}

int32_t AssetLoader::LoadedObjCount() const noexcept {
  return mState->allLoadedObjs.Count();
}

const std::vector<std::string>& AssetLoader::LoadedTextures() const noexcept {
  // The live list and not a copy: later loads and releases change it under the caller, who must
  // copy it to keep it.
  return mState->allLoadedTextures;
}

const std::vector<std::string>& AssetLoader::LoadedAtlas() const noexcept {
  return mState->allLoadedAtlas;
}

// --- handles ---

void AssetLoader::AddAsyncList(const std::shared_ptr<ResourceLoadHandle>& handle, AssetsLoadCallback callback) {
  // A null handle counts as a failed load and a finished one is answered at once. In both cases
  // the callback runs inside this call.
  if (handle == nullptr) {
    if (callback) callback(nullptr);
    return;
  }
  if (handle->isDone) {
    if (callback) callback(handle->asset());
    return;
  }
  // Assigned, not added: a handle holds one callback, and setting another replaces it.
  handle->callback = std::move(callback);
}

void AssetLoader::AddAsyncList(const std::shared_ptr<ResourceSpawnHandle>& handle, GameObjectLoadCallback callback) {
  if (handle == nullptr) {
    // The empty handle stands for a failed spawn; SpawnAsync recognises it by a null Get().
    if (callback) callback({});
    return;
  }
  if (handle->isDone) {
    if (callback) callback(handle->gameObject());
    return;
  }
  handle->callback = std::move(callback);
}

void AssetLoader::AddAtlasAsyncList(const std::shared_ptr<ResourceAtlasHandle>& handle,
                                    std::function<void(std::vector<std::shared_ptr<Asset>>)> callback) {
  GameUsedResComp::AddAtlasAsyncList(handle, [callback = std::move(callback)](const std::vector<std::shared_ptr<Asset>>& assets) {
    // The assets arrive by const reference while the callback takes them by value, so it gets a
    // vector of its own to keep or change.
    if (callback) callback(assets);
  });
}
