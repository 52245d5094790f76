#pragma once

// LifecycleCompPool<T, Loader>: keeps loaded scene objects for reuse. Each
// item is a T (a LifecycleComp) on its own scene object. Idle items are
// parked under a cache transform, oldest first, up to `maxCacheCount`;
// past that, returned items are destroyed. New items come from the
// owner's load function; a reused item is prepared by the owner's reset
// function before it is lent.
//
// Only the oldest idle item is tried by Get: when it was destroyed from
// outside it is dropped and a new item is loaded, even if newer idle
// items exist. An item already in a cache (its InCache flag set, in this
// pool or another) is never taken back a second time. While the
// application quits (GameUtils::AppQuitState) Put does nothing; PutList's
// overflow and Clear still destroy.
//
// Items are destroyed through the pool's loader once it has been read
// (AssetLoader()), else through GameUtils::ResourceDespawnPort. `Loader`
// is the owner-scoped asset loader type: default-constructible, with
// Destroy() and DestroyGameObject(object, DespawnType).
//
// Ownership: idle items belong to the pool; a lent item to its borrower
// until it is put back. Nothing is logged. Threading: main thread only.

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <span>
#include <utility>

#include "game_utils/app_quit_state.h"
#include "game_utils/lifecycle_comp.h"
#include "game_utils/ports/resource_despawn_port.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/transform.h"

namespace GameUtils {

template <class L>
concept LifecyclePoolLoader = std::default_initializable<L> &&
    requires(L loader, const Platform::Engine::Handle<Platform::Engine::SceneObject>& object) {
  loader.Destroy();
  loader.DestroyGameObject(object, DespawnType::Destroy);
};

}  // namespace GameUtils

template <class T, GameUtils::LifecyclePoolLoader Loader = GameUtils::PoolAssetLoader>
requires std::derived_from<T, LifecycleComp>
class LifecycleCompPool {
 public:
  using Item = Platform::Engine::Handle<T>;
  using GameObject = Platform::Engine::Handle<Platform::Engine::SceneObject>;
  // Makes the scene object of a new item under `parent` (null: a root);
  // empty for none.
  using DelegateCreateObject = std::function<GameObject(Platform::Engine::Transform* parent)>;
  // Prepares a reused item for the parent it is lent to.
  using ResetFunc = std::function<void(const Item& item, Platform::Engine::Transform* parent)>;

  // Finds the LifecycleComp on the cache transform's object, or adds one,
  // as the cache holder. Throws CommonLang::InvalidOperationException when
  // that object is destroyed, and CommonLang::ArgumentException when
  // LifecycleComp is not registered in its runtime.
  LifecycleCompPool(DelegateCreateObject loadFunc, ResetFunc resetFunc,
                    Platform::Engine::Transform& cacheTrans, int32_t maxCount = 20)
      : loadFunc(std::move(loadFunc)), resetFunc(std::move(resetFunc)), maxCacheCount(maxCount) {
    Platform::Engine::SceneObject& holder = cacheTrans.GetSceneObject();
    cacheTransObj = holder.GetComponent<LifecycleComp>();
    if (!cacheTransObj) cacheTransObj = holder.AddComponent<LifecycleComp>();
  }
  LifecycleCompPool(const LifecycleCompPool&) = delete;
  LifecycleCompPool& operator=(const LifecycleCompPool&) = delete;
  virtual ~LifecycleCompPool() = default;

  // The pool's loader, made on the first read.
  Loader& AssetLoader() {
    if (assetLoader == nullptr) assetLoader = std::make_unique<Loader>();
    return *assetLoader;
  }
  // The number of idle items.
  int32_t CacheCount() const noexcept { return static_cast<int32_t>(cacheList.size()); }
  int32_t MaxCacheCount() const noexcept { return maxCacheCount; }

  // Lends the oldest idle item, reset for `parent`, or a new one. Empty
  // when the load function makes nothing. Throws std::bad_function_call
  // when the function it needs is absent.
  virtual Item Get(Platform::Engine::Transform* parent) {
    if (!cacheList.empty()) {
      Item item = std::move(cacheList.front());
      cacheList.pop_front();
      if (IsLive(item)) {
        try {
          resetFunc(item, parent);
        } catch (...) {
          item->InCache = false;  // out of the cache either way; may be put back
          throw;
        }
        item->InCache = false;
        return item;
      }
    }
    return LoadT(parent);
  }

  // Parks `t` as an idle item, or destroys it when the cache is full or
  // its holder is gone. Nothing while quitting, for a destroyed item, or
  // for one already in a cache.
  virtual void Put(const Item& t) {
    if (GameUtils::AppQuitState::IsQuitting() || !IsLive(t) || t->InCache) return;
    if (CacheCount() == maxCacheCount || !IsLive(cacheTransObj)) {
      DestroyItem(t);
      return;
    }
    try {
      t->GetTransform().SetParent(&cacheTransObj->GetTransform());
      cacheList.push_back(t);
    } catch (const std::exception&) {
      DestroyItem(t);
      return;
    }
    t->InCache = true;
  }

  // Puts back as many items of `list` as the cache has room for, in list
  // order (each through Put), and destroys the rest that still exist. The
  // list itself is left as it was.
  virtual void PutList(std::span<const Item> list) {
    const int64_t count = CacheCount();
    const int64_t free = maxCacheCount - count;
    const int64_t size = static_cast<int64_t>(list.size());
    if (count + size <= maxCacheCount) {
      for (const Item& item : list) Put(item);
      return;
    }
    const int64_t first = free > 0 ? free : 0;
    for (int64_t i = 0; i < first; ++i) Put(list[static_cast<std::size_t>(i)]);
    for (int64_t i = first; i < size; ++i) DestroyItem(list[static_cast<std::size_t>(i)]);
  }

  // Destroys every idle item, oldest first, and empties the cache.
  void Clear() {
    for (const Item& item : cacheList) DestroyItem(item);
    cacheList.clear();
  }

  // Clear, then unloads what the loader loaded when the pool has one (the
  // loader stays with the pool).
  void Destroy() {
    Clear();
    if (assetLoader != nullptr) assetLoader->Destroy();
  }

 protected:
  // Makes a new item under `parent`: the T on the loaded object, added
  // when the object has none. Empty when the load function makes nothing.
  virtual Item LoadT(Platform::Engine::Transform* parent) {
    const GameObject object = loadFunc(parent);
    Platform::Engine::SceneObject* live = object.Get();
    if (live == nullptr) return {};
    if (Item t = live->GetComponent<T>()) return t;
    return live->AddComponent<T>();
  }

  // Destroys `comp`'s object through the loader when the pool has one
  // (reading nothing into existence), else through the resource despawn.
  void DestroyItem(const Item& comp) {
    if (!IsLive(comp)) return;
    const GameObject object = Platform::Engine::HandleOf(&comp->GetSceneObject());
    if (assetLoader != nullptr)
      assetLoader->DestroyGameObject(object, GameUtils::DespawnType::Destroy);
    else
      GameUtils::ResourceDespawnPort::Despawn(object, GameUtils::DespawnType::Destroy);
  }

  template <class C>
  static bool IsLive(const Platform::Engine::Handle<C>& comp) {
    const C* live = comp.Get();
    return live != nullptr && !live->IsDestroy();
  }

  std::deque<Item> cacheList;
  Platform::Engine::Handle<LifecycleComp> cacheTransObj;
  DelegateCreateObject loadFunc;
  ResetFunc resetFunc;
  std::unique_ptr<Loader> assetLoader;
  int32_t maxCacheCount;
};
