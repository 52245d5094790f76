#pragma once

// GameResource::LoadObject<T>: the template store of an ObjectPool<T>.
// Per path it spawns one template through its own AssetLoader, parks it
// under its holder object (named after T's registered full name, kept
// under the hidden "__Global" node) and hands out copies of it; the
// template goes back to the resources when the last copy is destroyed
// through Destroy, or on Clear.
//
// Asynchronous loads complete in the resource updater's pass; a load that
// finishes after the store is gone does nothing. When two asynchronous
// loads of one path finish, the second gives its template back and copies
// the stored one, so a path never holds two templates.
//
// Threading: main thread only.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "frame/global_node.h"
#include "platform/engine/engine_object.h"
#include "platform/engine/runtime.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/transform.h"
#include "resources/asset_loader.h"
#include "resources/despawn_type.h"
#include "resources/loaded_object.h"
#include "resources/type_component.h"

namespace GameResource {

template <class T>
class LoadObject : public std::enable_shared_from_this<LoadObject<T>> {
 public:
  using Item = Platform::Engine::Handle<T>;
  using GameObject = Platform::Engine::Handle<Platform::Engine::SceneObject>;
  using Callback = std::function<void(Item)>;

  // Makes a store with its holder object; the holder is missing when no
  // runtime runs.
  static std::shared_ptr<LoadObject> Create() {
    std::shared_ptr<LoadObject> made(new LoadObject());
    Platform::Engine::Runtime* runtime = Platform::Engine::Runtime::Current();
    if (runtime == nullptr) return made;
    const Platform::Engine::ComponentType* type = runtime->Registry().template Of<T>();
    made->gameObject = runtime->CreateObject(type != nullptr ? type->FullName() : std::string("LoadObject"));
    if (Platform::Engine::Handle<GlobalNode> global = Global::Instance())
      made->gameObject->GetTransform().SetParent(&global->GetTransform());
    return made;
  }
  LoadObject(const LoadObject&) = delete;
  LoadObject& operator=(const LoadObject&) = delete;

  // Returns a copy of the template of `path` under `parent`, spawning the
  // template first when there is none (or it was destroyed); empty when
  // the spawn fails.
  Item LoadSync(std::string_view path, Platform::Engine::Transform* parent) {
    if (LoadedObject<T>* known = Find(path)) {
      if (known->IsValid()) return known->Instantiate(parent);
      Forget(path);
    }
    const GameObject obj = assetLoader.LoadGameObjectSync(path, Platform::Engine::HandleOf(Transform()));
    if (!obj) return {};
    return Store(path, ToLoadedObject(path, obj)).Instantiate(parent);
  }
  // The same over frames: `callback` gets the copy. Kept: the template is
  // spawned under `parent`, not the holder, as the asynchronous spawn
  // places it.
  void LoadASync(std::string_view path, Platform::Engine::Transform* parent, Callback callback) {
    if (LoadedObject<T>* known = Find(path)) {
      if (known->IsValid()) {
        Item copy = known->Instantiate(parent);
        if (callback) callback(std::move(copy));
        return;
      }
      Forget(path);
    }
    const Platform::Engine::Handle<Platform::Engine::Transform> parentHandle = Platform::Engine::HandleOf(parent);
    std::weak_ptr<LoadObject> self = this->weak_from_this();
    assetLoader.LoadGameObjectASync(
        path, parentHandle,
        [self, key = std::string(path), parentHandle, callback = std::move(callback)](GameObject obj) {
          const std::shared_ptr<LoadObject> store = self.lock();
          if (store == nullptr) return;
          Item copy;
          if (obj) copy = store->Arrived(key, obj, parentHandle.Get());
          if (callback) callback(std::move(copy));
        });
  }
  // Destroys `t`'s object. A copy of a stored template is uncounted first:
  // of the stored templates of its mark, in order, each loses one copy
  // until one has none left; that one is given back to the resources.
  void Destroy(const Item& t) {
    T* live = t.Get();
    if (live == nullptr) return;
    Platform::Engine::SceneObject& object = live->GetSceneObject();
    const TypeComponent* mark = object.template GetComponent<TypeComponent>().Get();
    if (mark == nullptr) {
      object.GetRuntime().Destroy(&object);
      return;
    }
    Item removed;
    for (auto it = allLoadedObjects.begin(); it != allLoadedObjects.end(); ++it) {
      if (!it->second.IsSameType(mark->Type) || !it->second.Release()) continue;
      removed = it->second.obj;
      allLoadedObjects.erase(it);
      break;
    }
    object.GetRuntime().Destroy(&object);
    if (T* model = removed.Get())
      assetLoader.DestroyGameObject(Platform::Engine::HandleOf(&model->GetSceneObject()), DespawnType::Destroy);
  }
  // Gives every stored template back and empties the store.
  void Clear() {
    for (auto& [path, loaded] : allLoadedObjects)
      if (T* model = loaded.obj.Get())
        assetLoader.DestroyGameObject(Platform::Engine::HandleOf(&model->GetSceneObject()), DespawnType::Destroy);
    allLoadedObjects.clear();
  }
  // Marks `obj` as the template of `path`: adds T and a TypeComponent
  // whose Type is `path` when they are missing; no copies yet.
  LoadedObject<T> ToLoadedObject(std::string_view path, const GameObject& obj) {
    LoadedObject<T> loaded;
    Platform::Engine::SceneObject& object = *obj;
    loaded.obj = object.template GetComponent<T>();
    if (!loaded.obj) loaded.obj = object.template AddComponent<T>();
    loaded.typeComponent = object.template GetComponent<TypeComponent>();
    if (!loaded.typeComponent) {
      loaded.typeComponent = object.template AddComponent<TypeComponent>();
      loaded.typeComponent->Type.assign(path);
    }
    return loaded;
  }

  // The holder's transform; null without a holder.
  Platform::Engine::Transform* Transform() const {
    Platform::Engine::SceneObject* holder = gameObject.Get();
    return holder != nullptr ? &holder->GetTransform() : nullptr;
  }
  ::AssetLoader& GetAssetLoader() noexcept { return assetLoader; }
  // The template of `path`; null when none is stored.
  const LoadedObject<T>* TEST_Find(std::string_view path) const { return const_cast<LoadObject*>(this)->Find(path); }
  int32_t TEST_Count() const noexcept { return static_cast<int32_t>(allLoadedObjects.size()); }

 private:
  LoadObject() = default;

  LoadedObject<T>* Find(std::string_view path) {
    for (auto& [key, loaded] : allLoadedObjects)
      if (key == path) return &loaded;
    return nullptr;
  }
  void Forget(std::string_view path) {
    for (auto it = allLoadedObjects.begin(); it != allLoadedObjects.end(); ++it)
      if (it->first == path) {
        allLoadedObjects.erase(it);
        return;
      }
  }
  LoadedObject<T>& Store(std::string_view path, LoadedObject<T> loaded) {
    allLoadedObjects.emplace_back(std::string(path), std::move(loaded));
    return allLoadedObjects.back().second;
  }
  Item Arrived(const std::string& path, const GameObject& obj, Platform::Engine::Transform* parent) {
    if (LoadedObject<T>* known = Find(path); known != nullptr && known->IsValid()) {
      assetLoader.DestroyGameObject(obj, DespawnType::Destroy);  // one template per path
      return known->Instantiate(parent);
    }
    Forget(path);
    return Store(path, ToLoadedObject(path, obj)).Instantiate(parent);
  }

  std::vector<std::pair<std::string, LoadedObject<T>>> allLoadedObjects;  // in the order stored
  ::AssetLoader assetLoader;
  GameObject gameObject;
};

}  // namespace GameResource
