#pragma once

// MonoSingletonT<T>: a component with one instance across the loaded
// scenes. The instance is the first T made (placed in a scene or added by
// Instance()), or what Instance() finds or makes; it is named
// "[MonoSingleton]" plus T's short name and survives scene loads. Nothing
// clears the slot: once the instance's object is destroyed the slot reads
// as absent, and the next Instance() searches the scenes again and makes a
// new object only when it finds none. Extra T components are left alone.
//
// REQUIRES: T derives from MonoSingletonT<T> and is registered with the
// current runtime; a subclass that overrides Awake calls this class's
// Awake. Threading: main thread only (no lock).

#include <string>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/runtime.h"
#include "platform/engine/scene_object.h"

namespace GameUtils {

// The engine log lines of the component singleton.
void LogMonoSingletonDuplicates();
void LogMonoSingletonCreated(const std::string& fullTypeName,
                             const Platform::Engine::SceneObject& object);
void LogMonoSingletonFound(const Platform::Engine::SceneObject& object);

}  // namespace GameUtils

template <class T>
class MonoSingletonT : public Platform::Engine::Behaviour {
 public:
  // Returns the instance; an absent handle only when no runtime exists.
  static Platform::Engine::Handle<T> Instance() {
    if (_instance) return _instance;
    Platform::Engine::Runtime* engine = Platform::Engine::Runtime::Current();
    if (engine == nullptr) return {};
    _instance = engine->FindObjectOfType<T>();
    const std::vector<Platform::Engine::Handle<T>> all = engine->FindObjectsOfType<T>();
    if (all.size() >= 2) {
      GameUtils::LogMonoSingletonDuplicates();
      return _instance;
    }
    if (!_instance) {
      Platform::Engine::Handle<Platform::Engine::SceneObject> object =
          engine->CreateObject(std::string());
      _instance = object->AddComponent<T>();
      const Platform::Engine::ComponentType& type = _instance->GetComponentType();
      object->SetName("[MonoSingleton]" + type.ShortName());
      object->SetPersistent(true);
      GameUtils::LogMonoSingletonCreated(type.FullName(), *object);
    } else {
      GameUtils::LogMonoSingletonFound(_instance->GetSceneObject());
    }
    return _instance;
  }

 protected:
  MonoSingletonT() = default;

  // The first T made while the slot is absent becomes the instance.
  void Awake() override {
    if (_instance) return;
    Platform::Engine::SceneObject& object = GetSceneObject();
    _instance = object.GetComponent<T>();
    object.SetPersistent(true);
    object.SetName("[MonoSingleton]" + GetComponentType().ShortName());
  }

 private:
  inline static Platform::Engine::Handle<T> _instance;
};
