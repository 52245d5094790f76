#pragma once

// ComponentRegistry: the component types an engine knows, each with its
// short name ("EventLuaScript"), its full name with namespace
// ("Game.App.Lua.EventLuaScript"), its base type and, for a type that can be
// added to objects, a factory. Client code and script bindings reach types
// by name through it; no type registers itself (each library offers one
// Register… function that its users call).
//
// Full names are unique. Short names may repeat across namespaces: Find
// prefers an exact full name, then the first type registered with that
// short name.
//
// Threading: registration and lookups on the main thread.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "platform/engine/component_storage.h"

namespace Platform::Engine {

class Component;

class ComponentType {
 public:
  const std::string& ShortName() const noexcept { return mShortName; }
  const std::string& FullName() const noexcept { return mFullName; }
  // The registered base type; null for Component itself.
  const ComponentType* Base() const noexcept { return mBase; }
  // Returns true iff this type is `other` or derives from it.
  bool IsA(const ComponentType& other) const noexcept;
  // Returns true iff components of this type can be added by type or name.
  bool CanCreate() const noexcept { return static_cast<bool>(mFactory); }

 private:
  friend class ComponentRegistry;
  friend class SceneObject;
  ComponentType(std::string shortName, std::string fullName, const ComponentType* base,
                std::function<std::shared_ptr<Component>(ComponentStorage*)> factory);

  std::string mShortName;
  std::string mFullName;
  const ComponentType* mBase;
  // Makes one in the given runtime's component memory.
  std::function<std::shared_ptr<Component>(ComponentStorage*)> mFactory;
};

class ComponentRegistry {
 public:
  // Holds Component, "Component" / "Engine.Component".
  ComponentRegistry();
  ComponentRegistry(const ComponentRegistry&) = delete;
  ComponentRegistry& operator=(const ComponentRegistry&) = delete;
  ~ComponentRegistry();

  // Registers T with its registered base `Base`; T gets a factory when it
  // has a public default constructor. Throws CommonLang::ArgumentException
  // when T or `fullName` is registered already, a name is empty, or Base is
  // not registered.
  template <class T, class Base>
  requires std::is_base_of_v<Base, T> && std::is_base_of_v<Component, Base>
  const ComponentType& Register(std::string shortName, std::string fullName) {
    std::function<std::shared_ptr<Component>(ComponentStorage*)> factory;
    if constexpr (std::is_default_constructible_v<T> && !std::is_abstract_v<T>)
      factory = [](ComponentStorage* storage) { return std::shared_ptr<Component>(MakeComponent<T>(storage)); };
    return Add(typeid(T), typeid(Base), std::move(shortName), std::move(fullName),
               std::move(factory));
  }

  // Returns the type registered under the full name `name`, else the first
  // under the short name `name`; null when none is.
  const ComponentType* Find(std::string_view name) const;
  const ComponentType* FindFullName(std::string_view fullName) const;
  // Returns the type registered for the C++ type; null when none is.
  const ComponentType* Of(std::type_index type) const;
  template <class T>
  const ComponentType* Of() const {
    return Of(typeid(T));
  }
  // Every type, in registration order.
  std::vector<const ComponentType*> Types() const;

  // T::RegisterType(*this) unless T is registered already: for start-up
  // entries that may run again.
  template <class T>
  void RegisterOnce() {
    if (Of<T>() == nullptr) T::RegisterType(*this);
  }

 private:
  const ComponentType& Add(std::type_index type, std::type_index base, std::string shortName,
                           std::string fullName,
                           std::function<std::shared_ptr<Component>(ComponentStorage*)> factory);

  std::vector<std::unique_ptr<ComponentType>> mTypes;
  std::map<std::string, const ComponentType*, std::less<>> mByFullName;
  std::map<std::string, const ComponentType*, std::less<>> mByShortName;  // first registered
  std::map<std::type_index, const ComponentType*> mByCppType;
};

// Registers the engine's own types: Behaviour ("Engine.Behaviour") and
// Transform ("Engine.Transform"). Every engine calls it on its registry.
void RegisterEngineComponents(ComponentRegistry& registry);

}  // namespace Platform::Engine
