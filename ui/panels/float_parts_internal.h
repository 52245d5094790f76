#pragma once

// What the float components share: the editor fields bound from a
// template's params as slash-separated paths below the component's object.

#include <string>
#include <string_view>

#include "base/lang/exceptions.h"
#include "platform/engine/engine_object.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/transform.h"

namespace FloatParts {

// The transform at `path` below `from` ("" is `from` itself); throws when
// a step is missing, so a template error shows at once.
inline Platform::Engine::Handle<Platform::Engine::Transform> At(Platform::Engine::Transform& from,
                                                                 std::string_view path) {
  Platform::Engine::Handle<Platform::Engine::Transform> at = Platform::Engine::HandleOf(&from);
  for (std::string_view rest = path; at && !rest.empty();) {
    const size_t slash = rest.find('/');
    at = at->Find(rest.substr(0, slash));
    rest = slash == std::string_view::npos ? std::string_view() : rest.substr(slash + 1);
  }
  if (!at) throw CommonLang::ArgumentException("no object at '" + std::string(path) + "'");
  return at;
}

template <class T>
Platform::Engine::Handle<T> Part(Platform::Engine::Transform& from, std::string_view path) {
  Platform::Engine::Handle<T> part = At(from, path)->GetSceneObject().template GetComponent<T>();
  if (!part) throw CommonLang::ArgumentException("no part at '" + std::string(path) + "'");
  return part;
}

inline Platform::Engine::Handle<Platform::Engine::SceneObject> Object(Platform::Engine::Transform& from,
                                                                       std::string_view path) {
  return Platform::Engine::HandleOf(&At(from, path)->GetSceneObject());
}

template <class T>
Platform::Engine::Handle<T> GetOrAdd(Platform::Engine::SceneObject& object) {
  if (Platform::Engine::Handle<T> found = object.GetComponent<T>()) return found;
  return object.AddComponent<T>();
}

}  // namespace FloatParts
