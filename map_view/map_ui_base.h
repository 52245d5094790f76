#pragma once

// MapUIBase: a small UI element floating over a scene object of the map.
// Each frame while bound it projects the object's position (raised by
// Height(), moved sideways by Weight()) through the map camera and places
// itself there, relative to the screen centre plus its offsets; it
// rescales (ScaleUI) only when the camera's size has changed. Once the
// object is gone it deactivates itself.
// MapUIPool: the idle elements, by element type.
//
// Elements load through the map frame's asset loader under the cache
// root. Threading: main thread only.

#include <cstdint>
#include <map>
#include <span>
#include <string_view>
#include <typeindex>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/engine_object.h"
#include "platform/engine/placement.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/transform.h"

namespace Platform::Engine {
class ComponentRegistry;
}

class MapUIBase : public Platform::Engine::Behaviour {
 public:
  using Vector3 = Platform::Engine::Vector3;
  using ObjectHandle = Platform::Engine::Handle<Platform::Engine::SceneObject>;
  using TransformHandle = Platform::Engine::Handle<Platform::Engine::Transform>;

  // Registers MapUIBase and its kinds (reminder, text bubble).
  static void RegisterTypes(Platform::Engine::ComponentRegistry& registry);

  // The template at `path`, loaded under the cache root; empty when it
  // does not load.
  static ObjectHandle LoadSceneObject(std::string_view path);
  // An idle T, else the T of a newly loaded template; parented under
  // `parent` (local placement kept). Empty when neither exists.
  template <class T>
  static Platform::Engine::Handle<T> GetUIBase(std::string_view path, Platform::Engine::Transform* parent);
  // Preloads max(1, maxCount) elements into the pool.
  template <class T>
  static void Load(std::string_view path, int32_t maxCount);

  // The template loaded once and copied up to max(1, count) objects in
  // all, under the cache root.
  static std::vector<ObjectHandle> LoadCopies(std::string_view path, int32_t count);

  // Follows `gameObject` at `height`; an empty one is ignored.
  void BindObject(ObjectHandle gameObject, float height);
  void SetOffset(float x, float y) {
    offsetX = x;
    offsetY = y;
  }
  virtual void Recover();
  virtual float ScaleUI() { return minScale; }
  virtual float Height() { return height; }
  virtual float Weight() { return weight; }

  ObjectHandle bindObject;
  float height = 0;
  float weight = 0;
  bool isValid = false;
  Vector3 UIScale{1, 1, 1};
  float offsetY = 0;
  float offsetX = 0;
  float maxScale = 0;
  float minScale = 0;
  float maxCameraSize = 0;
  float minCameraSize = 0;
  int32_t visibleLayer = 0;
  float scale = 0;
  float lastOrthographicSize = 0;

 protected:
  void Update() override;
  // maxScale + (size - minCameraSize) × -0.43 at the range's ends and
  // between, unclamped.
  float RangeScale(float size) const;
};

class MapUIPool {
 public:
  using Item = Platform::Engine::Handle<MapUIBase>;

  template <class T>
  static int32_t Count() {
    const auto* list = Find(typeid(T));
    return list != nullptr ? static_cast<int32_t>(list->size()) : 0;
  }
  // The first idle T whose object still exists (those before it are
  // dropped); empty when none.
  template <class T>
  static Platform::Engine::Handle<T> Get() {
    auto* list = Find(typeid(T));
    if (list == nullptr) return {};
    while (!list->empty()) {
      Item item = list->front();
      list->erase(list->begin());
      if (item) return Platform::Engine::HandleCast<T>(item);
    }
    return {};
  }
  // Appends `uIBase` unless it is idle already.
  template <class T>
  static void Put(const Item& uIBase) {
    PutOne(Lists()[typeid(T)], uIBase);
  }
  template <class T>
  static void PutList(std::span<const Item> cacheList) {
    auto& list = Lists()[typeid(T)];
    for (const Item& item : cacheList) PutOne(list, item);
  }
  // Destroys every idle element's object and empties the pool.
  static void ClearAll();
  // Forgets every idle element without touching it.
  static void TEST_Reset() { Lists().clear(); }

 private:
  static std::map<std::type_index, std::vector<Item>>& Lists();
  static std::vector<Item>* Find(std::type_index type);
  static void PutOne(std::vector<Item>& list, const Item& item);
};

template <class T>
Platform::Engine::Handle<T> MapUIBase::GetUIBase(std::string_view path,
                                                Platform::Engine::Transform* parent) {
  Platform::Engine::Handle<T> ui = MapUIPool::Get<T>();
  if (!ui) {
    ObjectHandle object = LoadSceneObject(path);
    if (object) ui = object->GetComponent<T>();
  }
  if (ui) ui->GetTransform().SetParent(parent);
  return ui;
}

template <class T>
void MapUIBase::Load(std::string_view path, int32_t maxCount) {
  std::vector<MapUIPool::Item> loaded;
  for (const ObjectHandle& object : LoadCopies(path, maxCount))
    if (auto ui = object->GetComponent<T>()) loaded.push_back(ui);
  MapUIPool::PutList<T>(loaded);
}
