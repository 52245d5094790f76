/*
 * Keeps the component list of a scene node, searches it, and works out whether the node is active
 * through its ancestors. A new component passes through Adopt, which ties it to the object and its
 * type; Attach then hands it to the runtime, while AdoptNew leaves that step to its caller.
 * Lookups by name find the type in the runtime's registry and go on through the overloads that
 * take a type. Searches below the object run over the list that Subtree builds.
 */
#include "platform/engine/scene_object.h"

#include <utility>

#include "base/lang/exceptions.h"
#include "platform/engine/runtime.h"

namespace Platform::Engine {

void SceneObject::SetLayer(int32_t layer) {
  if (layer < 0 || layer > 31)
    throw CommonLang::ArgumentOutOfRangeException("layer", "A layer is 0 to 31.");
  mLayer = layer;
}

SceneObject::SceneObject(Runtime& engine, std::string name)
    : mRuntime(&engine), mName(std::move(name)) {}

SceneObject::~SceneObject() = default;

ComponentStorage* SceneObject::ComponentMemory() const noexcept {
  return mRuntime->mComponentStorage.get();
}

bool SceneObject::ActiveInHierarchy() const {
  // Asked for every behaviour in every frame; the hierarchy seldom changes.
  const uint64_t epoch = mRuntime->mHierarchyEpoch;
  // The cached answer counts only for the epoch it was worked out in, so a change to an active
  // flag or a parent link has to move mHierarchyEpoch on, or stale answers come back.
  if (mActiveEpoch == epoch) return mActiveCached;
  bool active = true;
  // Ends at the first inactive node: for an active child of an inactive parent, active goes true,
  // then false, and the grandparent is not read.
  for (const Transform* t = mTransform.get(); t != nullptr && active; t = t->mParent)
    active = t->mSceneObject->mActiveSelf;
  mActiveEpoch = epoch;
  mActiveCached = active;
  return active;
}

void SceneObject::SetActive(bool active) {
  if (mActiveSelf == active) return;
  mRuntime->ChangeActive(*this, [&] { mActiveSelf = active; });
}

Handle<Component> SceneObject::Attach(std::shared_ptr<Component> component,
                                      const ComponentType& type) {
  if (component == nullptr) return {};
  if (mDestroyed || mDestroying)
    throw CommonLang::InvalidOperationException("Cannot add a component to a destroyed object.");
  // Adopt comes first so that Created receives a component that already knows its object and type.
  Adopt(component, type);
  mRuntime->Created(component);
  return component;
}

void SceneObject::Adopt(const std::shared_ptr<Component>& component, const ComponentType& type) {
  component->mSceneObject = this;
  // shared_from_this needs a shared_ptr that already owns this object, so nothing can be adopted
  // from the constructor.
  component->mOwner = std::static_pointer_cast<SceneObject>(shared_from_this());
  component->mType = &type;
  mComponents.push_back(component);
}

std::shared_ptr<Component> SceneObject::AdoptNew(const ComponentType& type) {
  if (!type.CanCreate()) return nullptr;
  std::shared_ptr<Component> component = type.mFactory(ComponentMemory());
  if (component != nullptr) Adopt(component, type);
  return component;
}

Handle<Component> SceneObject::AddComponent(const ComponentType& type) {
  // Returns before Attach, so a type that cannot be made gives an empty handle even on a destroyed
  // object.
  if (!type.CanCreate()) return {};
  return Attach(type.mFactory(ComponentMemory()), type);
}

Handle<Component> SceneObject::AddComponent(std::string_view typeName) {
  const ComponentType* type = mRuntime->Registry().Find(typeName);
  return type == nullptr ? Handle<Component>() : AddComponent(*type);
}

Handle<Component> SceneObject::GetComponentAt(int32_t index) const {
  // The index counts each entry of mComponents, including a destroyed one still in the list, which
  // the typed lookups pass over.
  if (index < 0 || index >= ComponentCount())
    throw CommonLang::ArgumentOutOfRangeException("index", "The component index is out of range.");
  return mComponents[static_cast<size_t>(index)];
}

Handle<Component> SceneObject::GetComponent(const ComponentType& type) const {
  for (const std::shared_ptr<Component>& c : mComponents)
    if (!c->IsDestroyed() && c->GetComponentType().IsA(type)) return c;
  return {};
}

Handle<Component> SceneObject::GetComponent(std::string_view typeName) const {
  const ComponentType* type = mRuntime->Registry().Find(typeName);
  return type == nullptr ? Handle<Component>() : GetComponent(*type);
}

std::vector<Handle<Component>> SceneObject::GetComponents(const ComponentType& type) const {
  std::vector<Handle<Component>> found;
  for (const std::shared_ptr<Component>& c : mComponents)
    if (!c->IsDestroyed() && c->GetComponentType().IsA(type)) found.emplace_back(c);
  return found;
}

std::vector<Handle<Component>> SceneObject::GetComponentsInChildren(const ComponentType& type,
                                                                    bool includeInactive) const {
  std::vector<Handle<Component>> found;
  for (const SceneObject* object : Subtree(includeInactive))
    for (Handle<Component>& c : object->GetComponents(type)) found.push_back(std::move(c));
  return found;
}

std::vector<Handle<Component>> SceneObject::GetComponentsInChildren(std::string_view typeName,
                                                                    bool includeInactive) const {
  const ComponentType* type = mRuntime->Registry().Find(typeName);
  if (type == nullptr) return {};
  return GetComponentsInChildren(*type, includeInactive);
}

std::vector<const SceneObject*> SceneObject::Subtree(bool includeInactive) const {
  std::vector<const SceneObject*> objects;
  // Ancestors are checked once, here. Further down a node's own flag is enough, because the
  // children of a skipped node are never pushed.
  if (!includeInactive && !ActiveInHierarchy()) return objects;
  std::vector<const Transform*> pending{mTransform.get()};
  while (!pending.empty()) {
    const Transform* t = pending.back();
    pending.pop_back();
    const SceneObject* object = t->mSceneObject;
    if (!includeInactive && !object->mActiveSelf) continue;
    objects.push_back(object);
    // Pushed last to first, so the first child is popped next: with children A and B, and C under
    // A, the order is A, C, B.
    for (auto child = t->mChildren.rbegin(); child != t->mChildren.rend(); ++child)
      pending.push_back(*child);
  }
  return objects;
}

// AddComponent<T> calls this before it makes the component, so an unregistered type throws with
// the object unchanged.
const ComponentType& RegisteredTypeOf(const SceneObject& object, std::type_index type) {
  const ComponentType* registered = object.GetRuntime().Registry().Of(type);
  if (registered == nullptr)
    throw CommonLang::ArgumentException(
        std::string("The component type ") + type.name() + " is not registered.", "T");
  return *registered;
}

}  // namespace Platform::Engine
