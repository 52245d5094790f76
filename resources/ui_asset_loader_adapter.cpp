/*
 * Forwards the UI loader port's calls to one AssetLoader held by shared pointer, the same one that
 * scripts read through the "AssetLoader" property. Two paths leave that route: sprite paths come
 * from a handler kept by ResMain, and the answered load goes to ResourceManager itself so that it
 * can report a failed spawn. The install function hands the port a factory, and the Lua
 * registration adds the property to the script classes.
 */
#include "resources/ui_asset_loader_adapter.h"

#include <utility>

#include "frame/event_lua_script.h"
#include "frame/lua_script.h"
#include "game_utils/fun.h"
#include "platform/engine/transform.h"
#include "platform/lua/lua_type_registry.h"
#include "resources/res_main.h"
#include "resources/resource_manager.h"
#include "resources/resource_spawn_handle.h"

UIAssetLoaderAdapter::UIAssetLoaderAdapter() : mLoader(std::make_shared<AssetLoader>()) {}

UIAssetLoaderAdapter::UIAssetLoaderAdapter(std::shared_ptr<AssetLoader> loader) : mLoader(std::move(loader)) {
  // Every forwarding method uses mLoader without a check, so a null argument is replaced by a
  // fresh loader here.
  if (mLoader == nullptr) mLoader = std::make_shared<AssetLoader>();
}

UIAssetLoaderAdapter::GameObject UIAssetLoaderAdapter::LoadGameObjectSync(std::string_view path) {
  return mLoader->LoadGameObjectSync(path);
}

UIAssetLoaderAdapter::GameObject UIAssetLoaderAdapter::LoadGameObjectSync(std::string_view path,
                                                                          const Parent& parent) {
  return mLoader->LoadGameObjectSync(path, parent);
}

void UIAssetLoaderAdapter::LoadGameObjectASync(std::string_view path, GameObjectCallback callback) {
  mLoader->LoadGameObjectASync(path, std::move(callback));
}

void UIAssetLoaderAdapter::LoadGameObjectASync(std::string_view path, const Parent& parent,
                                               GameObjectCallback callback) {
  mLoader->LoadGameObjectASync(path, parent, std::move(callback));
}

void UIAssetLoaderAdapter::DestroyGameObject(const GameObject& gameObject, GameUtils::DespawnType despawnType) {
  mLoader->DestroyGameObject(gameObject, despawnType);
}

UIAssetLoaderAdapter::SpritePtr UIAssetLoaderAdapter::LoadSpritSync(std::string_view spritePath) {
  return mLoader->LoadSpritSync(spritePath);
}

void UIAssetLoaderAdapter::LoadSpriteAsync(std::string_view spritePath, SpriteCallback callback) {
  mLoader->LoadSpriteAsync(spritePath, std::move(callback));
}

UIAssetLoaderAdapter::SpritePtr UIAssetLoaderAdapter::LoadSpriteLocalPath(std::string_view spritePath) {
  return mLoader->LoadSpriteLocalPath(spritePath);
}

std::optional<UIAssetLoaderAdapter::SpriteArray> UIAssetLoaderAdapter::LoadAtlasSprites(std::string_view atlasPath) {
  return mLoader->LoadAtlasSprites(atlasPath);
}

void UIAssetLoaderAdapter::Destroy() {
  mLoader->Destroy();
}

std::string UIAssetLoaderAdapter::GetSpritePath(const std::string& key) {
  // The handler is fetched anew on each call, so one installed after this adapter was made still
  // takes effect.
  const Resource::ResMain::GetSpritePathHandler handler = Resource::ResMain::GetHandlerGetSpritePath();
  return handler ? handler(key) : std::string();
}

void UIAssetLoaderAdapter::LoadGameObjectASyncAnswered(std::string_view path, const Parent& parent,
                                                       GameObjectCallback callback) {
  // The answer may run long after this call, so it owns a string copy of the path, which is only a
  // view, and its own copy of the parent handle. The callback runs last, when the object is
  // already placed.
  auto answer = [name = std::string(path), parent, callback = std::move(callback)](GameObject obj) {
    if (Platform::Engine::SceneObject* object = obj.Get()) {
      Platform::Engine::Transform& transform = object->GetTransform();
      // The parent comes first because the position and scale set next are relative to it.
      transform.SetParent(parent.Get());
      transform.SetLocalPosition({0, 0, 0});
      transform.SetLocalScale({1, 1, 1});
      transform.SetRotation(Platform::Engine::Quaternion{});
    } else {
      Fun::LogErr("LoadGameObjectASync  Error path = " + name);
      obj = {};
    }
    if (callback) callback(std::move(obj));
  };
  // There are three outcomes: no handle answers empty at once, a finished spawn answers at once
  // with its object, and an unfinished one keeps the answer for later. A callback can therefore
  // run before this function returns.
  const std::shared_ptr<ResourceSpawnHandle> handle = ResourceManager::SpawnAsync(path, LoadingPriority::Normal);
  if (handle == nullptr) {
    answer({});
    return;
  }
  handle->path = std::string(path);
  // A finished handle is answered directly; the answer is stored only on one still in progress.
  if (handle->isDone) {
    answer(handle->gameObject());
    return;
  }
  handle->callback = std::move(answer);
}

void InstallUIAssetLoaderAdapter() {
  // Each call of the factory makes an adapter with a loader of its own.
  UIAssetLoaderPort::SetFactory([] { return std::make_unique<UIAssetLoaderAdapter>(); });
}

void UninstallUIAssetLoaderAdapter() {
  UIAssetLoaderPort::SetFactory(nullptr);
}

namespace {

template <class T>
void UIAssetLoaderLuaProperty(Platform::Lua::ClassBinder<T>& binder) {
  binder.Property("AssetLoader", [](T& self) { return self.GetAssetLoader(); });
}

}  // namespace

void RegisterUIAssetLoaderLuaTypes(Platform::Lua::LuaTypeRegistry& registry) {
  registry.AddExtension<UIBase, LuaScript, EventLuaScript>([](auto& binder) { UIAssetLoaderLuaProperty(binder); });
}
