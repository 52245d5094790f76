#pragma once

// SceneObject: a named node of the scene with a Transform and an ordered
// list of components, made by Runtime::CreateObject or as a copy by
// Runtime::Instantiate.
//
// Active: an object is active in the hierarchy iff it is active itself and
// so are all its ancestors. Persistent: a root object with the mark
// survives Runtime::LoadScene, with its whole subtree; on an object below a
// root the mark counts only once the object becomes a root.
//
// Component lookups match by C++ type (dynamic_cast) or by registered type
// (including derived types), in component order; the "InChildren" forms
// walk this object and then its subtree, depth first in sibling order,
// skipping objects that are not active in the hierarchy unless asked.
//
// Threading: main thread only.

#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/component_registry.h"
#include "platform/engine/engine_object.h"
#include "platform/engine/transform.h"

namespace Platform::Engine {

class SceneObject final : public EngineObject {
 public:
  ~SceneObject() override;

  const std::string& GetName() const override { return mName; }
  void SetName(std::string name) { mName = std::move(name); }
  Transform& GetTransform() const noexcept { return *mTransform; }
  Runtime& GetRuntime() const noexcept { return *mRuntime; }

  bool ActiveSelf() const noexcept { return mActiveSelf; }
  bool ActiveInHierarchy() const;
  // Switches the object on or off; behaviours of the subtree whose state
  // changes get OnEnable/OnDisable, and leaving the hierarchy's active part
  // stops their routines.
  void SetActive(bool active);

  // The engine layer, 0 to 31 (0 for a new object); cameras and ray casts
  // pick objects by layer mask. Copies keep it.
  int32_t GetLayer() const noexcept { return mLayer; }
  // Throws CommonLang::ArgumentOutOfRangeException outside 0 to 31.
  void SetLayer(int32_t layer);

  bool IsPersistent() const noexcept { return mPersistent; }
  void SetPersistent(bool persistent) noexcept { mPersistent = persistent; }

  // Adds a T, runs its Awake (and OnEnable when it is live) and returns it.
  // Throws CommonLang::ArgumentException when T is not registered, and
  // CommonLang::InvalidOperationException on a destroyed object.
  template <class T>
  Handle<T> AddComponent();
  // Adds a component of `type`; empty when the type cannot be made (no
  // factory: Transform, abstract types).
  Handle<Component> AddComponent(const ComponentType& type);
  // Adds a component of the type registered as `typeName` (full or short
  // name, see ComponentRegistry::Find); empty for an unknown name or a type
  // that cannot be made.
  Handle<Component> AddComponent(std::string_view typeName);

  int32_t ComponentCount() const noexcept { return static_cast<int32_t>(mComponents.size()); }
  // Throws CommonLang::ArgumentOutOfRangeException for a bad index.
  Handle<Component> GetComponentAt(int32_t index) const;

  template <class T>
  Handle<T> GetComponent() const;
  Handle<Component> GetComponent(const ComponentType& type) const;
  // Empty for an unknown name.
  Handle<Component> GetComponent(std::string_view typeName) const;
  template <class T>
  std::vector<Handle<T>> GetComponents() const;
  std::vector<Handle<Component>> GetComponents(const ComponentType& type) const;

  template <class T>
  Handle<T> GetComponentInChildren(bool includeInactive = false) const;
  template <class T>
  std::vector<Handle<T>> GetComponentsInChildren(bool includeInactive = false) const;
  std::vector<Handle<Component>> GetComponentsInChildren(const ComponentType& type,
                                                         bool includeInactive = false) const;
  // Empty for an unknown name.
  std::vector<Handle<Component>> GetComponentsInChildren(std::string_view typeName,
                                                         bool includeInactive = false) const;

 private:
  friend class Runtime;
  friend class Transform;
  SceneObject(Runtime& engine, std::string name);

  // Adds a made component and runs its life cycle (null: returns empty).
  Handle<Component> Attach(std::shared_ptr<Component> component, const ComponentType& type);
  // Adds a made component without running anything on it.
  void Adopt(const std::shared_ptr<Component>& component, const ComponentType& type);
  // Makes a component of `type` with its factory and adopts it; null when
  // the type cannot be made.
  std::shared_ptr<Component> AdoptNew(const ComponentType& type);
  // The runtime's component memory.
  ComponentStorage* ComponentMemory() const noexcept;
  // This object and its subtree, depth first in sibling order, skipping
  // inactive parts unless `includeInactive`.
  std::vector<const SceneObject*> Subtree(bool includeInactive) const;

  Runtime* mRuntime;
  std::string mName;
  std::shared_ptr<Transform> mTransform;
  std::vector<std::shared_ptr<Component>> mComponents;
  bool mActiveSelf = true;
  bool mPersistent = false;
  int32_t mLayer = 0;
  // ActiveInHierarchy as of the runtime's hierarchy epoch mActiveEpoch.
  mutable uint64_t mActiveEpoch = 0;
  mutable bool mActiveCached = false;
};

// Returns the registered type of T in the engine of `object`.
const ComponentType& RegisteredTypeOf(const SceneObject& object, std::type_index type);

template <class T>
Handle<T> SceneObject::AddComponent() {
  const ComponentType& type = RegisteredTypeOf(*this, typeid(T));
  return HandleCast<T>(Attach(MakeComponent<T>(ComponentMemory()), type));
}

template <class T>
Handle<T> SceneObject::GetComponent() const {
  for (const std::shared_ptr<Component>& c : mComponents)
    if (auto typed = std::dynamic_pointer_cast<T>(c); typed != nullptr && !c->IsDestroyed())
      return typed;
  return {};
}

template <class T>
std::vector<Handle<T>> SceneObject::GetComponents() const {
  std::vector<Handle<T>> found;
  for (const std::shared_ptr<Component>& c : mComponents)
    if (auto typed = std::dynamic_pointer_cast<T>(c); typed != nullptr && !c->IsDestroyed())
      found.emplace_back(typed);
  return found;
}

template <class T>
Handle<T> SceneObject::GetComponentInChildren(bool includeInactive) const {
  for (const SceneObject* object : Subtree(includeInactive))
    if (Handle<T> found = object->GetComponent<T>()) return found;
  return {};
}

template <class T>
std::vector<Handle<T>> SceneObject::GetComponentsInChildren(bool includeInactive) const {
  std::vector<Handle<T>> found;
  for (const SceneObject* object : Subtree(includeInactive))
    for (Handle<T>& c : object->GetComponents<T>()) found.push_back(std::move(c));
  return found;
}

}  // namespace Platform::Engine
