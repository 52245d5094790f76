#pragma once

// GameResource::ObjectPool<T>: an engine component that keeps copies of
// one template (ObjectPath) for reuse, T being a component on them. Get
// lends a parked copy or a new one; Put parks a copy, and past Max (20)
// parked gives the oldest back to its template store. The pool's object
// and its LoadObject<T> live under the hidden "__Global" node; when the
// engine destroys the pool, every parked copy and every template goes.
//
// Each T needs its pool type registered (RegisterType) before a pool is
// added; T itself must be registered too.
//
// Threading: main thread only.

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "frame/global_node.h"
#include "platform/engine/component.h"
#include "platform/engine/component_registry.h"
#include "platform/engine/engine_object.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/transform.h"
#include "resources/load_object.h"

namespace GameResource {

template <class T>
class ObjectPool : public Platform::Engine::Behaviour {
 public:
  using Item = Platform::Engine::Handle<T>;

  static void RegisterType(Platform::Engine::ComponentRegistry& registry, std::string shortName,
                           std::string fullName) {
    registry.Register<ObjectPool<T>, Platform::Engine::Behaviour>(std::move(shortName), std::move(fullName));
  }

  // Lends the oldest parked copy, placed under `parent` at local position
  // zero and scale one, or a new copy of ObjectPath; empty for an empty
  // ObjectPath or a template that does not spawn. Parked copies destroyed
  // from outside are skipped.
  Item Get(Platform::Engine::Transform* parent) {
    if (ObjectPath.empty()) return {};
    while (!allCacheList.empty()) {
      Item parked = std::move(allCacheList.front());
      allCacheList.erase(allCacheList.begin());
      T* live = parked.Get();
      if (live == nullptr) continue;
      Platform::Engine::Transform& transform = live->GetTransform();
      transform.SetParent(parent);
      transform.SetLocalPosition({0, 0, 0});
      transform.SetLocalScale({1, 1, 1});
      return parked;
    }
    return loadObject != nullptr ? loadObject->LoadSync(ObjectPath, parent) : Item();
  }
  // Parks `t` (left where it is); nothing for one parked already or
  // destroyed. Past Max, the oldest parked copy is destroyed.
  void Put(const Item& t) {
    if (!t || std::find(allCacheList.begin(), allCacheList.end(), t) != allCacheList.end()) return;
    allCacheList.push_back(t);
    if (static_cast<int32_t>(allCacheList.size()) <= Max) return;
    Item oldest = std::move(allCacheList.front());
    allCacheList.erase(allCacheList.begin());
    if (loadObject != nullptr) loadObject->Destroy(oldest);
  }

  int32_t Max = 20;
  std::string ObjectPath;
  std::shared_ptr<LoadObject<T>> loadObject;
  std::vector<Item> allCacheList;  // oldest first

 protected:
  void Awake() override {
    if (Platform::Engine::Handle<GlobalNode> global = Global::Instance())
      GetTransform().SetParent(&global->GetTransform());
    loadObject = LoadObject<T>::Create();
  }
  void OnDestroy() override {
    if (loadObject == nullptr) return;
    for (const Item& parked : allCacheList) loadObject->Destroy(parked);
    allCacheList.clear();
    loadObject->Clear();
  }
};

}  // namespace GameResource
