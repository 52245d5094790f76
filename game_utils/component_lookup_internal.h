#pragma once

// The get-or-add lookup the helpers share.
//
// Threading: main thread only, as the engine.

#include "platform/engine/scene_object.h"

namespace GameUtils {

// The object's component of type T (a subclass counts), added first when
// it has none. Throws as SceneObject::AddComponent does (a destroyed
// object, an unregistered type).
template <class T>
Platform::Engine::Handle<T> GetOrAddComponent(Platform::Engine::SceneObject& object) {
  if (Platform::Engine::Handle<T> found = object.GetComponent<T>()) return found;
  return object.AddComponent<T>();
}

}  // namespace GameUtils
